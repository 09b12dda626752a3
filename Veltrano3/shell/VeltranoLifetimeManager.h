#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtDesigner/QFormBuilder>

#include "TLV_Kovlink/api/Kovlink.h"

class CCommandLineOptions;
class CContextManager;
class CDockManager;
class CGlobalOptions;
class CHelpManager;
class CInputOptions;
class CMainWindow;
class CPluginManager;
class CVectorEditorOverlayManager;
class CVeltranoEnvironment;
class CVeltranoOptions;
class CViewManager;
class QAction;
class QTranslator;
class QUndoCommand;
class QUndoStack;
class QWidget;

namespace TLV_CAL {
class CAbstractSystemController;
class CSystemControllerList;
} // namespace TLV_CAL
namespace TLV_Common {
class CAbstractMessage;
class CGenericOption;
class CMemoryInfo;
class CMessageManager;
class CMRUNameStack;
} // namespace TLV_Common

// The program's hub: creates, wires and destroys the option sets, the
// environment, the message manager, the controller list, the managers and
// the main window, in a fixed order, and switches the program's language.
// One instance per process, a child of the application object.
class CVeltranoLifetimeManager : public QObject
{
    Q_OBJECT
public:
    static CVeltranoLifetimeManager* instance();

    static CCommandLineOptions* getCommandLineOptions();
    static QCommandLineParser* getCommandLineParser();
    static CContextManager* getContextManager();
    static TLV_CAL::CSystemControllerList* getSystemControllerList();
    static QFormBuilder* getFormBuilder();
    static CHelpManager* getHelpManager();
    static CVeltranoEnvironment* getEnvironment();
    static CVeltranoOptions* getOptions();
    static CInputOptions* getInputOptions();
    static CGlobalOptions* getGlobalOptions();
    static TLV_Common::CMessageManager* getMessageManager();
    static CPluginManager* getPluginManager();
    static QUndoStack* getUndoStack();
    static CViewManager* getViewManager();

    CMainWindow* getMainWindow() const { return m_MainWindow; }
    TLV_Common::CMemoryInfo* getMemoryInfo() const { return m_MemoryInfo; }
    QString getOpenGLVendor() const { return m_OpenGLVendor; }
    QString getOpenGLRenderer() const { return m_OpenGLRenderer; }
    QString getOpenGLVersion() const { return m_OpenGLVersion; }
    const QList<QAction*>& getMostRecentlyUsedActions() const { return m_MostRecentlyUsedActions; }
    TLV_Common::CMRUNameStack* getMostRecentlyUsedList() const { return m_MostRecentlyUsedList; }

    // Start-up and shut-down.
    void initPrepare();
    void showGUI();
    void initComplete();
    void deInit();

    // Messages and languages.
    void loadMessages(const QString& language);
    QTranslator* installTranslator(const QString& fileName);
    bool isLanguageAvailable(const QString& language);
    bool isLanguageUnset();
    void selectLanguage(const QString& language);
    void removeTranslator(QTranslator* translator);
    // The first-start choice of the language from the system locale.
    void chooseFirstStartLanguage();

    // Where tests put their graphics adapters, message databases and
    // translations; set before initPrepare. Empty means the defaults.
    void setGpuInfoRoot(const QString& sysfsRoot) { m_GpuInfoRoot = sysfsRoot; }
    void setResourceFolders(const QString& messagesPath, const QString& translationsPath);

    // The folder of GlobalSettings.ini, the same for every start of a user.
    static QString globalOptionsPath();

    // File loading into a controller; each started load puts the file first
    // in the most-recently-used list.
    void loadFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    void loadJobFile(TLV_CAL::CAbstractSystemController* controller, const QString& path, bool clearFirst,
                     bool select);
    void loadPenFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    void loadFontFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    void loadDistortionFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);

signals:
    void loadFileOperationStarted(TLV_CAL::CAbstractSystemController* controller, uint operationId,
                                  HNodeObject nodeHandle);

public slots:
    void process_mainWindowDestroying(QObject* sender);
    void process_mainWindowClosing(QObject* sender);
    void process_localeChanged();
    void process_preferencesLanguage_valueChanged(QObject* sender, QString newValue, QString oldValue);
    void process_preferencesUseClientTime_valueChanged(QObject* sender, bool newValue, bool oldValue);
    void process_undoCommandTextChanged(QUndoCommand* sender);
    void process_mostRecentlyUsedFileNamesChanged();
    void process_systemControllerAdded(TLV_CAL::CAbstractSystemController* controller);
    void process_controllerNameDisplayModeChanged(QObject* sender, int newValue, int oldValue);
    void process_autoSaveExecuteOnTimerActiveChanged(QObject* sender, bool newValue, bool oldValue);
    void process_autoSaveExecuteOnTimerPeriodChanged(QObject* sender, int newValue, int oldValue);
    void process_controllerContextChanged(TLV_CAL::CAbstractSystemController* current,
                                          TLV_CAL::CAbstractSystemController* previous);
    void process_nodeContextChanged(QObject* current, QObject* previous);
    void process_messageContextChanged(TLV_Common::CAbstractMessage* current, TLV_Common::CAbstractMessage* previous);
    void process_viewContextChanged(QWidget* current, QWidget* previous);
    void on_messageListCountChanged();
    void on_newMessageReceived(TLV_Common::CAbstractMessage* message);
    void on_styleChanged();
    void on_action_fileMostRecentlyUsed_triggered();

private:
    explicit CVeltranoLifetimeManager(QObject* parent);

    void createInternalObjects();
    void initMessages();
    void createInternalConnections();
    void createGUIObjects();
    void restoreSupportModeOptions();
    void destroyGUIObjects();
    void destroyInternalConnections();
    void destroyInternalObjects();

    // Ends the process after the help, version or error box.
    void processCommandLine();
    bool isOptionSet(const QCommandLineOption& option) const;
    void clearLogFolderForSupport();
    QString collectOpenGLText();
    QString collectGpuText() const;
    void updateMainWindowCaption();

    // Filled by later parts of the program.
    void loadSettings();
    void saveSettings();
    void initActionMap();
    void initActionSlotMap();
    void createGUIConnections();
    void destroyGUIConnections();
    void applyRequestLogOptions(bool enable);
    void autoSaveInit();
    void autoSaveDeInit();
    void autoSaveStartupCleanup();
    // Search paths from the options, before a job, pen or font load.
    void applySearchPaths(TLV_CAL::CAbstractSystemController* controller);

    TLV_Common::CMessageManager* m_MessageManager = nullptr;
    CVeltranoEnvironment* m_Environment = nullptr;
    QCommandLineParser m_CommandLineParser;
    CCommandLineOptions* m_CommandLineOptions = nullptr;
    CGlobalOptions* m_GlobalOptions = nullptr;
    CVeltranoOptions* m_StandardOptions = nullptr;
    CInputOptions* m_InputOptions = nullptr;
    TLV_CAL::CSystemControllerList* m_ControllerList = nullptr;
    CContextManager* m_ContextManager = nullptr;
    CDockManager* m_DockManager = nullptr;
    CViewManager* m_ViewManager = nullptr;
    CPluginManager* m_PluginManager = nullptr;
    CHelpManager* m_HelpManager = nullptr;
    CVectorEditorOverlayManager* m_OverlayManager = nullptr;
    QUndoStack* m_UndoStack = nullptr;
    const int m_MostRecentlyUsedMaximum = 10;
    TLV_Common::CMRUNameStack* m_MostRecentlyUsedList = nullptr;
    QList<QAction*> m_MostRecentlyUsedActions;
    TLV_Common::CMemoryInfo* m_MemoryInfo = nullptr;
    CMainWindow* m_MainWindow = nullptr;
    QPointer<QWidget> m_CorrectionWizard;
    QFormBuilder m_FormBuilder;
    QObject* m_ContextMenuObject = nullptr;
    QMap<QString, QAction*> m_ActionMap;
    QMap<QString, QMetaMethod> m_SlotMap;
    bool m_SavedRequestLogEnabled = false;
    int m_SavedRequestLogMaxSizeInMB = 0;
    QTimer m_AutoSaveTimer;
    QString m_OpenGLVendor;
    QString m_OpenGLRenderer;
    QString m_OpenGLVersion;

    // The five translator slots: qt_, QorWidgets_, TLV_Common_, TLV_CAL_, Veltrano_.
    QTranslator* m_Translators[5] = {};
    bool m_LanguageUnsetAtStart = false;

    QString m_GpuInfoRoot;
    QString m_MessagesPathOverride;
    QString m_TranslationsPathOverride;
};
