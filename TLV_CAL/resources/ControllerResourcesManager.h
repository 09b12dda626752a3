#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QIcon>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class QTranslator;

namespace TLV_CAL {

class CAbstractSystemController;

// The GUI resource files of connected controllers (editor forms, icons,
// firmware translations): fetched once per firmware build into a per-user
// cache folder, registered with Qt while a controller of that build is
// connected, and the names under which views find a device's or job node's
// form and icon. Process-wide.
class TLV_CAL_EXPORT CControllerResourcesManager : public QObject
{
    Q_OBJECT

public:
    static CControllerResourcesManager* instance();

    // While the controller connects: fetch (when needed) and register.
    void initializeControllerResources(CAbstractSystemController* controller);
    // While it disconnects: unregister once no other controller uses the file.
    void deinitializeControllerResources(CAbstractSystemController* controller);
    // Loads the firmware's translation for the language ("" or "en": none).
    // It is never installed in the application: it reaches only the texts of
    // the controller's own forms, through translateResourceText.
    void updateControllerTranslations(CAbstractSystemController* controller, const QString& language);
    // A text of the resource file `resourceName` (":/<build>/..."), translated
    // by that build's firmware translation; the source when there is none.
    QString translateResourceText(const QString& resourceName, const QString& context, const QString& source);

    // The folder of cached resource files (created, owner only).
    static QString cacheFolder();
    // The cache file of a controller's resources; empty when its texts make no
    // name inside the cache folder.
    static QString cacheFileName(CAbstractSystemController* controller);

    static QString deviceEditorPath(CAbstractSystemController* controller);
    static QString deviceIconPath(CAbstractSystemController* controller);
    static QString editorTranslationsPath(CAbstractSystemController* controller);
    static QString jobnodeEditorPath(CAbstractSystemController* controller);
    static QString jobnodeIconPath(CAbstractSystemController* controller);
    static QString deviceConfigEditorName(CAbstractSystemController* controller, const QString& device);
    static QString deviceParamEditorName(CAbstractSystemController* controller, const QString& device);
    static QString devicePenEditorName(CAbstractSystemController* controller, const QString& device);
    static QString jobnodeEditorName(CAbstractSystemController* controller, const QString& type);
    static QString deviceIconName(CAbstractSystemController* controller, const QString& device);
    static QString jobIconName(CAbstractSystemController* controller, const QString& type);
    static QString jobClassificationIconName(CAbstractSystemController* controller, const QString& classification);

    static QIcon loadIconFromResource(const QString& name);
    static QIcon getIconForJobClassification(CAbstractSystemController* controller, const QString& classification);
    static QIcon getIconForJobnode(CAbstractSystemController* controller, const QString& type);

private:
    CControllerResourcesManager();
    ~CControllerResourcesManager() override;
    static void releaseInstance();

    // Fetches the controller's file into `path` (written whole or not at all).
    bool fetch(CAbstractSystemController* controller, const QString& path);
    // Fetches and checks; a file that fails the check is deleted and reported.
    bool fetchChecked(CAbstractSystemController* controller, const QString& path);
    void release(const QString& path, CAbstractSystemController* controller);

    QMutex m_lock{QMutex::Recursive};
    // Registered files, each with the number of controllers that use it.
    QMap<QString, int> m_registrations;
    // The file each connected controller uses.
    QMap<const CAbstractSystemController*, QString> m_controllerFiles;
    QStringList m_translationFirmwares;
    QMap<QString, QTranslator*> m_translators;
    int m_fetches = 0;
};

} // namespace TLV_CAL
