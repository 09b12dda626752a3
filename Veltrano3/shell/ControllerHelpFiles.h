#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class CHelpManager;

namespace TLV_CAL {
class CAbstractSystemController;
} // namespace TLV_CAL

// Fetches a connected controller's compressed help file and help collection
// into the temporary folder, once per firmware build and controller type, and
// registers the help file with the help manager. The transfers run off the
// GUI thread; writing and registering happen on it.
class CControllerHelpFiles : public QObject
{
    Q_OBJECT

public:
    explicit CControllerHelpFiles(QObject* parent = nullptr);

    // 'tempFolder' ends with a separator; 'helpManager' may be null.
    void update(TLV_CAL::CAbstractSystemController* controller, const QString& tempFolder, CHelpManager* helpManager);

    // A name part the controller chose, reduced to [A-Za-z0-9._-], without a
    // leading dot and never empty.
    static QString safeNamePart(const QString& text);
    // "<folder><build>-<type>.<extension>", or empty when it would lie outside the
    // folder or the folder is not an absolute one.
    static QString helpFilePath(const QString& tempFolder, const QString& build, const QString& type,
                                const QString& extension);

signals:
    // The help file path was handed to the help manager (registered or not).
    void registrationAttempted(const QString& helpFile, bool registered);

private:
    QSet<QString> m_fetching;
};
