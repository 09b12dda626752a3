/*
 * Declares the base that joins the host's four plug-in interfaces in one QObject and gives each
 * function a usable default. With these defaults a plug-in has an about action and no views; a
 * derived class with views overrides hasGuiWidgets() and getGuiWidget() and fills m_ViewActions.
 * The identity comes in through setPluginInfo() and the host through setPluginHost(), and the
 * menu, the action keys and the file paths are derived from the two.
 */
#pragma once

#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/interfaces/IActionProvider.h"
#include "Veltrano3/interfaces/IExtendedSetLanguage.h"
#include "Veltrano3/interfaces/IPluginHost.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"

#include <QAction>
#include <QMap>
#include <QObject>
#include <QUuid>

#include <atomic>

class QTranslator;

// What every plug-in of the program's contract needs: identity, the host
// hand-over, the view actions, the plug-in menu, the about box and the
// plug-in's own translator.
class CVeltranoPluginBase : public QObject,
                            public ITelvorPlugin,
                            public IExtendedSetLanguage,
                            public IPluginHost,
                            public IActionProvider
{
    Q_OBJECT
    Q_INTERFACES(ITelvorPlugin IExtendedSetLanguage IPluginHost IActionProvider)
public:
    explicit CVeltranoPluginBase(QObject* parent = nullptr);
    ~CVeltranoPluginBase() override;

    virtual QAction* getAboutAction();
    virtual void translateMenuActions();
    virtual void showAboutBox();

    // ITelvorPlugin
    void setPluginInfo(const QString& name, const QString& version, const QString& author, const QString& company,
                       const QString& copyright) override;
    const QString& getName() override { return m_Name; }
    const QString& getVersion() override { return m_Version; }
    const QString& getAuthor() override { return m_Author; }
    const QString& getCompany() override { return m_Company; }
    const QString& getCopyright() override { return m_Copyright; }
    void setLanguage(const QString& language) override;
    void setActiveController(quint32 controllerHandle) override;
    void setActiveNode(quint32 controllerHandle, quint32 nodeHandle) override;
    void setActiveView(QObject* view) override;
    // While this returns false, getMenu() and getActions() leave out the view actions even if
    // m_ViewActions has entries.
    bool hasGuiWidgets() override { return false; }
    QList<QAction*> getGuiWidgetActions() override;
    QList<QUuid> getGuiWidgetIds() override;
    QWidget* getGuiWidget(const QUuid& viewId) override;
    QMenu* getMenu() override;
    bool canClose() override { return true; }
    void aboutToClose() override {}

    // IExtendedSetLanguage
    void prepareLanguangeChange(const QString& language) override;
    void applyLanguangeChange() override;

    // IPluginHost
    void setPluginHost(QObject* host) override;
    QObject* getPluginHost() override { return m_Host; }

    // IActionProvider
    QMap<QString, QAction*> getActions() override;

    // Invokable, so code that holds only a QObject pointer can call the two path functions by
    // name.
    Q_INVOKABLE QString getDefaultDocumentsPath();
    Q_INVOKABLE QString getDocumentsPath();

    // Read by the protocol callbacks on the library's threads.
    HController getContextControllerHandle() const { return m_ContextController.load(); }

public slots:
    void onAboutTriggered();

protected:
    bool installTranslator(const QString& language, const QString& baseName);
    QString baseCaller(const char* method) const;
    QMenu* createOrClearMenu();

    // Also serves as menu title, as prefix of the action keys and as default base name of the
    // translation file.
    QString m_Name;
    QString m_Version;
    QString m_Author;
    QString m_Company;
    QString m_Copyright;
    // Invalid until the host names a controller.
    std::atomic<HController> m_ContextController {TLV_INVALID_HANDLE_VALUE};
    // Not atomic, unlike the controller above, so another thread must not read it without a lock.
    HNodeObject m_ContextNode = TLV_INVALID_HANDLE_VALUE;
    QObject* m_ViewContext = nullptr;
    // Created on demand without a parent, so the destructor has to delete it.
    QMenu* m_Menu = nullptr;
    QAction m_AboutAction;
    // Maps view ids to actions. This class does not delete the actions, and it skips null entries
    // when it builds the menu.
    QMap<QUuid, QAction*> m_ViewActions;
    QObject* m_Host = nullptr;
    QString m_TranslationsPath;
    // Owned; null while the English source texts are in use.
    QTranslator* m_Translator = nullptr;
};
