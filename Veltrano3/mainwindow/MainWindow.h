#pragma once

#include "Veltrano3/interfaces/IJobControlFunctions.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class CDockManager;
class CJobControlDockWidget;
class CJobSelectorContainerWidget;
class CMessageDockWidget;
class CNavigatorDockWidget;
class CPluginManager;
class CVeLayersComboBox;
class CVeltranoEnvironment;
class CVeltranoOptions;
class CViewManager;
class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QProgressBar;
class QMenu;
class QToolBar;
class QUndoGroup;
class QVector3D;
class QWidget;

namespace Ui {
class FMainWindow;
}

namespace TLV_Common {
class CMemoryInfo;
} // namespace TLV_Common

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
class CSystemControllerList;
} // namespace TLV_CAL

// The program's one top-level window: every fixed action (the form), the
// nested dock host of the view docks, the navigator, message and job-control
// docks, undo and redo, and the decision whether a close request is accepted.
class CMainWindow : public QMainWindow, public IWidgetData, public IJobControlFunctions
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData IJobControlFunctions)
public:
    CMainWindow(TLV_CAL::CSystemControllerList* controllerList, CVeltranoOptions* options,
                CVeltranoEnvironment* environment, CDockManager* dockManager, CViewManager* viewManager,
                QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMainWindow() override;

    void createMenuBar();
    void createToolBars();
    // The second construction step, after the menus and tool bars exist.
    void init();
    void deInit();
    void retranslateUi();

    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;
    void createJobControlDock() override;
    void placeJobControlDock() override;

    // Set once a close request was accepted; the window then deletes itself.
    bool isClosing() const { return m_Closing; }
    // Closes as if the user had confirmed: no plug-in veto, no quit question.
    // A stop from outside (SIGTERM, Ctrl+C) has nobody to answer them.
    void closeConfirmed();

    Ui::FMainWindow* getUi() const { return m_Ui; }
    QAction* getUndoAction() const { return m_UndoAction; }
    QAction* getRedoAction() const { return m_RedoAction; }
    // The names of the form's actions in form order; each action's object
    // name is "action_" followed by its name.
    static const QStringList& actionNames();
    // The form's action of that name, or null.
    QAction* getAction(const QString& name) const { return m_Actions.value(name); }
    // One checkable action per available language, its data the language code.
    QList<QAction*> getLanguageActions() const;
    QWidget* getNavigatorView() const;
    QWidget* getMessageView() const;
    CNavigatorDockWidget* getNavigatorDockWidget() const { return m_NavigatorDock; }
    CMessageDockWidget* getMessageDockWidget() const { return m_MessageDock; }
    // The job-control dock (a CJobControlDockWidget), or null.
    QWidget* getJobControlDockWidget() const;
    CJobSelectorContainerWidget* getJobSelectorContainerWidget() const { return m_JobSelectorContainer; }
    CVeLayersComboBox* getVeLayersComboBox() const { return m_LayersComboBox; }
    QMainWindow* getDockHost() const { return m_DockHost; }
    // The eight exclusive groups of the form's actions (empty after deInit).
    QList<QActionGroup*> getActionGroups() const;
    bool isJobControlDockAllowed() const { return m_JobControlDockAllowed; }
    bool isMessageDockShown() const { return m_MessageDockShown; }
    // The Create tool bar follows the controller (or the node's controller) and the context node.
    void updateJobCreationActions(TLV_CAL::CAbstractSystemController* controller, TLV_CAL::CAbstractNode* node);
    const QList<QAction*>& getGroupCreationActions() const { return m_GroupCreationActions; }
    QHash<QString, QAction*> getNodeCreationActions() const { return m_NodeCreationActions; }
    QToolBar* getCreateToolBar() const { return m_CreateToolBar; }
    static bool isSupportMode();
    // The status bar's memory figure follows this reader while the window is
    // on the screen; hidden or minimised, the window stops listening, so that
    // the reader can rest.
    void setMemoryInfo(TLV_Common::CMemoryInfo* info);
    // Once shown at the first start (no saved geometry), the window takes the
    // size its bars and docks ask for and is moved, on a small screen also
    // shrunk, so that it and its title bar lie on the screen it opens on. A
    // saved geometry stays as the user left it.
    void fitFirstStartIntoScreen();

signals:
    void localeChanged();
    void closing(QObject* sender);
    void destroying(QObject* sender);

public slots:
    void process_dockWidgetViewDestroying(QObject* sender);
    void process_currentPositionChanged(QVector3D* pPosition);
    void process_ShowCpuLoadChanged(QObject* sender, bool newValue, bool oldValue);
    void setStatusBarVeltranoMemoryUsage(qulonglong usedMemoryValue, float usedMemoryPercent);
    void setStatusBarFirmwareInfo(QString text);
    void setStatusBarFirmwareCpuLoad(int value);
    void setStatusBarFirmwareMemory(float value);
    void setCpuLoadVisible(bool flag = true);
    void setFwMemoryUsageVisible(bool flag = true);
    void onDontAskMeAgainCheckBoxToggled(bool state);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followMemoryInfo();
    void setupForm();
    void readCustomUiChoices();
    void createActionGroups();
    void createUndoActions();
    // Undo and redo are enabled only while what they would do can reach its controller.
    void updateUndoRedoEnabled();
    void createLanguageActions();
    void createMessageDock();
    void deleteFixedDocks();
    void createStatusBar();
    void createMostRecentlyUsedSection();
    void retranslateStatusBar();
    void createPluginMenus(CPluginManager* plugins);
    void createManualsMenu();
    void createDefaultGroupCreationActions();
    QAction* createGroupCreationAction(const QString& classification, const QString& defaultSubType,
                                       TLV_CAL::CAbstractSystemController* controller);
    void updateGroupCreationAction(const QString& classification, TLV_CAL::CAbstractSystemController* controller,
                                   const QString& defaultSubType);
    bool hasGroupCreationAction(const QString& classification) const;
    QAction* createNodeCreationAction(const QString& classification, const QString& subType,
                                      TLV_CAL::CAbstractSystemController* controller);
    void clearNodeCreationActions();
    void disableGroupCreationActions();
    void arrangeGroupCreationButtons(TLV_CAL::CAbstractSystemController* controller,
                                     const QStringList& classifications, const QMap<QString, QStringList>& subTypes);
    void updateCreationActionStates(const QMap<QString, QStringList>& subTypes, TLV_CAL::CAbstractNode* node);
    QString modifiedNodesText() const;
    // Geometry and layout of the window; filled with the layout file.
    void loadSettings();
    void saveSettings();
    bool loadLayout();
    void saveLayout();

    Ui::FMainWindow* m_Ui;
    bool m_Closing = false;
    bool m_GeometrySaved = false;
    bool m_CloseConfirmed = false;
    bool m_JobControlDockAllowed = true;
    bool m_MessageDockShown = true;
    TLV_CAL::CSystemControllerList* m_ControllerList;
    CVeltranoEnvironment* m_Environment;
    CVeltranoOptions* m_Options;
    CDockManager* m_DockManager;
    CViewManager* m_ViewManager;
    QWidget* m_CentralWidget = nullptr;
    QMainWindow* m_DockHost = nullptr;
    CJobControlDockWidget* m_JobControlDock = nullptr;
    CNavigatorDockWidget* m_NavigatorDock = nullptr;
    CMessageDockWidget* m_MessageDock = nullptr;
    QUndoGroup* m_UndoGroup = nullptr;
    QAction* m_UndoAction = nullptr;
    QAction* m_RedoAction = nullptr;
    QMenu* m_FileMenu = nullptr;
    QMenu* m_EditMenu = nullptr;
    QMenu* m_ViewMenu = nullptr;
    QMenu* m_ControllerMenu = nullptr;
    QMenu* m_MessagesMenu = nullptr;
    QMenu* m_PluginsMenu = nullptr;
    QMenu* m_ManualsMenu = nullptr;
    QMenu* m_AboutMenu = nullptr;
    QToolBar* m_FileToolBar = nullptr;
    QToolBar* m_ViewToolBar = nullptr;
    QToolBar* m_ControllerToolBar = nullptr;
    QToolBar* m_JobToolBar = nullptr;
    QToolBar* m_EditToolBar = nullptr;
    QToolBar* m_ZoomToolBar = nullptr;
    QToolBar* m_CreateToolBar = nullptr;
    QToolBar* m_ModeToolBar = nullptr;
    QActionGroup* m_MessageDisplayGroup = nullptr;
    QActionGroup* m_ViewModeGroup = nullptr;
    QActionGroup* m_ProjectionGroup = nullptr;
    QActionGroup* m_InteractionGroup = nullptr;
    QActionGroup* m_TransformationGroup = nullptr;
    QActionGroup* m_GridGroup = nullptr;
    QActionGroup* m_LineStartPointsGroup = nullptr;
    QActionGroup* m_LineDirectionGroup = nullptr;
    QActionGroup* m_LanguageActionGroup = nullptr;
    CJobSelectorContainerWidget* m_JobSelectorContainer = nullptr;
    CVeLayersComboBox* m_LayersComboBox = nullptr;
    QHash<QString, QAction*> m_Actions;
    QAction* m_MostRecentlyUsedSeparator = nullptr;
    QAction* m_MostRecentlyUsedHeader = nullptr;
    QLabel* m_MemoryCaption = nullptr;
    QLabel* m_MemoryValue = nullptr;
    QLabel* m_FirmwareInfo = nullptr;
    QLabel* m_CpuLoadCaption = nullptr;
    QLabel* m_FirmwareMemoryCaption = nullptr;
    QLabel* m_FirmwareMemoryValue = nullptr;
    QProgressBar* m_CpuLoadBar = nullptr;
    // Stands in the CPU-load field while its caption shows without the bar.
    QLabel* m_CpuLoadNone = nullptr;
    QLabel* m_Position = nullptr;
    QPointer<TLV_Common::CMemoryInfo> m_MemoryInfo;
    qulonglong m_ShownMemoryValue = 0;
    QMetaObject::Connection m_MemoryInfoConnection;
    QList<QAction*> m_GroupCreationActions;
    QHash<QString, QAction*> m_GroupCreationActionsByName;
    QHash<QString, QAction*> m_NodeCreationActions;
    TLV_CAL::CAbstractSystemController* m_LastController = nullptr;
    TLV_CAL::CAbstractNode* m_LastContextNode = nullptr;
};
