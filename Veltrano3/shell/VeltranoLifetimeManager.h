#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtDesigner/QFormBuilder>

#include <functional>

#include "TLV_Kovlink/api/Kovlink.h"
#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "QorWidgets/interfaces/ApplicationOptionsReader.h"
#include "QorWidgets/interfaces/ControllerObjectReader.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"
#include "Veltrano3/interfaces/IActionPermissions.h"
#include "Veltrano3/interfaces/IActionProvider.h"
#include "Veltrano3/interfaces/IActionUtilities.h"
#include "Veltrano3/interfaces/IApplicationEnvironmentReader.h"
#include "Veltrano3/interfaces/IApplicationInfo11.h"
#include "Veltrano3/interfaces/IContextControllerHandleReader.h"
#include "Veltrano3/interfaces/IContextNodeHandleReader.h"
#include "Veltrano3/interfaces/IGraphicalContentProvider.h"
#include "Veltrano3/interfaces/IMessageAppender.h"
#include "Veltrano3/interfaces/IQmdTopologyDataReader.h"
#include "Veltrano3/interfaces/IViewInfo.h"
#include "Veltrano3/interfaces/VectorEditorModes.h"
#include "Veltrano3/shell/UndoStackHost.h"
// Complete for the covariant getApplicationEnvironment.
#include "Veltrano3/shell/VeltranoEnvironment.h"

class CAbstractNavNode;
class CCommandLineOptions;
class CContextManager;
class CDockManager;
class CGlobalOptions;
class CHelpManager;
class CInputOptions;
class CMainWindow;
class CPluginManager;
class CVectorEditorOverlayManager;
class CVeltranoOptions;
class ICustomUiPlugin;
class CViewManager;
class QAction;
class QDockWidget;
class QFileDialog;
class QMenu;
class QTranslator;
class QUndoCommand;
class QUndoStack;
class QWidget;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
class CDeviceNode;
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
// Plug-ins, the widget library and the views reach it through its host
// interfaces by identifier (qt_metacast); IUndoStack is answered by the first base.
class CVeltranoLifetimeManager : public CUndoStackHost,
                                 public IApplicationInfo11,
                                 public IViewInfo,
                                 public IActionProvider,
                                 public IActionPermissions,
                                 public IActionUtilities,
                                 public IGraphicalContentProvider,
                                 public IMessageAppender,
                                 public IQmdTopologyDataReader,
                                 public IContextControllerHandleReader,
                                 public IContextNodeHandleReader,
                                 public IApplicationOptionsReader,
                                 public IApplicationEnvironmentReader,
                                 public IControllerObjectReader
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInfo IApplicationInfo11 IViewInfo IActionProvider IActionPermissions IActionUtilities
                     IGraphicalContentProvider IMessageAppender IQmdTopologyDataReader IContextControllerHandleReader
                         IContextNodeHandleReader IApplicationOptionsReader IApplicationEnvironmentReader
                             IControllerObjectReader)
public:
    static CVeltranoLifetimeManager* instance();

    static CCommandLineOptions* getCommandLineOptions();
    static QCommandLineParser* getCommandLineParser();
    static CContextManager* getContextManager();
    static TLV_CAL::CSystemControllerList* getSystemControllerList();
    static QFormBuilder* getFormBuilder();
    static CHelpManager* getHelpManager();
    CHelpManager* helpManager();
    // Deletes the help manager, which ends its search index's thread: that
    // must come before the application is torn down.
    void releaseHelpManager();
    static CVeltranoEnvironment* getEnvironment();
    static CVeltranoOptions* getOptions();
    static CInputOptions* getInputOptions();
    static CGlobalOptions* getGlobalOptions();
    // Where a new job node goes when the controller names no index: -1 (none) or 0.
    static int getJobNodeInsertPosition();
    static TLV_Common::CMessageManager* getMessageManager();
    static CPluginManager* getPluginManager();
    static QUndoStack* getUndoStack();
    static CViewManager* getViewManager();
    static CVectorEditorOverlayManager* getOverlayManager();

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

    // Switches the protocol library's request log after the options; deletes
    // the existing file first only when asked to and the options want it.
    void applyRequestLogOptions(bool deleteExisting);

    // Messages and languages.
    // The prefixes of the program's message databases ("…_<language>.ts").
    static QStringList messageDatabasePrefixes();
    // The database of that prefix for the language in the folder, the
    // English one when the language has none; empty when neither is there.
    static QString messageDatabaseFile(const QString& folder, const QString& prefix, const QString& language);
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

    // Actions by identifier ("Veltrano3::" + name): a copy of the action map.
    QMap<QString, QAction*> getActions() override { return m_ActionMap; }
    const QMap<QString, QMetaMethod>& getActionSlotMap() const { return m_SlotMap; }
    // The identifier of a main-window action name; empty for the actions that have none.
    static QString actionIdentifier(const QString& actionName);
    // A context-menu copy of the identified action that triggers the same
    // slot, owned by 'parent'; null when the identifier has no action or no slot.
    QAction* createActionCopy(const QString& identifier, QObject* parent, bool enabled);

    // Context-menu groups: each adds the enabled actions of its group.
    void addEditArrangeActions(QMenu* menu);
    void addControllerActions(QMenu* menu);
    int addFileActions(QMenu* menu);
    void addEditTreeviewActions(QMenu* menu);
    void addShowInActions(QMenu* menu);
    void addViewLockSubmenu(QObject* view, QWidget* menu);
    // For a device variable: a submenu "Add to pen" with the pens that have a
    // section of the device.
    void addAddToPenSubmenu(TLV_CAL::CAbstractNode* node, QMenu* menu);
    void prepareSaveJobFileDialog(QFileDialog* dialog, TLV_CAL::CAbstractSystemController* controller,
                                  TLV_CAL::CAbstractNode* jobNode);
    // Refresh the view submenus of the show-in actions.
    void updateVectorEditorViewsSubmenu(QMenu* menu) override;
    void updateNodePropertiesViewsSubmenu(QMenu* menu) override;
    void updateInspectorViewsSubmenu(QMenu* menu) override;
    virtual void updateConfigurationNodePropertiesViewsSubmenu(QMenu* menu);

    // The first loaded custom-user-interface plug-in, or null.
    ICustomUiPlugin* getCustomUiPlugin() const;
    // The dock kinds 1 to 6 a custom-user-interface plug-in lets a layout
    // restore; empty without such a plug-in. Kept for the dock manager.
    QList<int> getRestorableDockWidgetTypes() const { return m_RestorableDockWidgetTypes; }
    // The open views, answered from the view and dock managers.
    static CDockManager* getDockManager();
    QList<QWidget*> getViews() const override;
    QList<QWidget*> getViewsOfType(const QString& className) const override;
    QWidget* getViewByDockNumber(int dockNumber) const override;
    // The dock classes a layout reset opens besides the fixed docks.
    QList<const QMetaObject*> getLayoutResetDockClasses() const;
    // File loading into a controller; each started load puts the file first
    // in the most-recently-used list.
    void loadFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    void loadJobFile(TLV_CAL::CAbstractSystemController* controller, const QString& path, bool clearFirst,
                     bool select);
    void loadPenFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    void loadFontFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    // What every file load does once the controller answered `operation`:
    // a started load is announced and puts the file first in the
    // most-recently-used list; one refused before anything was sent (0)
    // leaves neither. False for a refused load.
    bool followStartedLoad(uint operation, const QString& path, const std::function<void()>& announce);
    // The controller's load operation, or 0 when none started (an old format, no controller).
    uint loadDistortionFile(TLV_CAL::CAbstractSystemController* controller, const QString& path);

    // Job backups on a timer and their clean-up; the new-job name dialog.
    void autoSaveBackup();
    void autoSaveBackup(TLV_CAL::CAbstractSystemController* controller);
    void autoSaveBackup(TLV_CAL::CAbstractNode* jobNode);
    void autoSaveCleanup(TLV_CAL::CAbstractNode* jobNode, int ageLimitDays);
    void autoSaveCleanupFolder(const QString& folder, int ageLimitDays);
    static void autoSaveCleanupFile(const QString& path, int ageLimitDays);
    QString autoSaveFileName(TLV_CAL::CAbstractNode* jobNode);
    QString askForNewJobName(TLV_CAL::CAbstractNode* parent, const QString& baseName);
    const QTimer& getAutoSaveTimer() const { return m_AutoSaveTimer; }
    // True when the job-node transformation must not run; the reason is reported.
    bool isJobNodeTransformationRefused(TLV_CAL::CAbstractNode* viewedNode, const QList<TLV_CAL::CAbstractNode*>& nodes,
                                        const QString& transformationName, const QString& place);
    // The execution modes a job offers; null when there are none. The caller owns the menu.
    QMenu* createExecutionModeMenu(TLV_CAL::CAbstractNode* node);
    // What the action slots act on: the object of the last context menu when
    // it is of the kind, else the context manager's context.
    TLV_CAL::CAbstractSystemController* getActionControllerContext() const;
    TLV_CAL::CAbstractNode* getActionNodeContext() const;
    QObject* getContextMenuObject() const { return m_ContextMenuObject; }
    // Creates a job node of the type for the current context.
    void createJobNode(QAction* action, const QString& type);

    // Action permissions of the given objects (the action-state updaters);
    // a null controller still may be added unless one was named on the command line.
    ControllerActionPermissions getControllerPermissions(TLV_CAL::CAbstractSystemController* controller);
    DeviceActionPermissions getDevicePermissions(TLV_CAL::CAbstractNode* node);
    NodeActionPermissions getNodePermissions(TLV_CAL::CAbstractNode* node);
    PenActionPermissions getPenPermissions(TLV_CAL::CAbstractNode* node);
    ClipboardActionPermissions getClipboardPermissions();
    ArrangeActionPermissions getArrangePermissions(TLV_CAL::CAbstractSystemController* controller);
    ArrangeActionPermissions getArrangePermissions(TLV_CAL::CAbstractNode* node);
    // The same by handles; unknown handles give all-false records.
    ControllerActionPermissions getControllerPermissions(HController controller) override;
    DeviceActionPermissions getDevicePermissions(HController controller, HNodeObject node) override;
    NodeActionPermissions getNodePermissions(HController controller, HNodeObject node) override;
    PenActionPermissions getPenPermissions(HController controller, HNodeObject node) override;
    ClipboardActionPermissions getClipboardPermissions(HController controller, HNodeObject node) override;
    ArrangeActionPermissions getArrangePermissions(HController controller, HNodeObject node) override;
    TreeNodeState getTreeNodeState(QObject* view, HNodeObject handle) override;
    // A movable job node the navigator lets move within its level.
    bool isJobNodeMovable(TLV_CAL::CAbstractNode* node);
    // The current view; for a dock, the view it hosts.
    QWidget* getActiveView() const;

    // Host interfaces.
    QString getDocumentsPath() override;
    QString getAppDataPath() override;
    QString getLanguage() override;
    QString getBinaryPath() override;
    QStringList getViewClassNames() const override;
    void updateNodeToggleSelectionAction(HController controller, HNodeObject node) override;
    quint32 createRasterGraphicsFromSubtree(QObject* receiver, HController controller, QString subtreeName,
                                            int scaleMode, int widthPX, int heightPX, float widthMM, float heightMM,
                                            float lineWidth) override;
    quint32 createVectorGraphicsFromSubtree(QObject* receiver, HController controller, QString subtreeName,
                                            float leftMM, float topMM, float widthMM, float heightMM,
                                            float lineWidth) override;
    void appendPluginException(QObject* sender, QString place, QString details) override;
    void appendPluginError(QObject* sender, QString place, QString error, QString description,
                           QString remedy) override;
    void appendPluginWarning(QObject* sender, QString place, QString warning, QString description,
                             QString remedy) override;
    void appendPluginInformation(QObject* sender, QString place, QString information, QString description) override;
    bool hasTopologyData(QObject* requester, HController controller) override;
    QList<QVector4D> getTopologyData(QObject* requester, HController controller) override;
    HController getContextControllerHandle() override;
    HNodeObject getContextNodeHandle() override;
    TLV_Common::CApplicationOptions* getApplicationOptions() override;
    CVeltranoEnvironment* getApplicationEnvironment() override;
    QObject* getControllerObject(HController controllerHandle) override;

    // View wiring by the interfaces a view answers. Lifetime wirings: made
    // when a view is added, undone when it is removed.
    void connectContextListenerInterfaces(QObject* view);
    void disconnectContextListenerInterfaces(QObject* view);
    void connectPluginConsumerInterface(QObject* view);
    void disconnectPluginConsumerInterface(QObject* view);
    void connectPositionChangedNotifier(QObject* view);
    void disconnectPositionChangedNotifier(QObject* view);
    void connectOverlayManagerSignals(QObject* view);
    void disconnectOverlayManagerSignals(QObject* view);
    // Active-view wirings, undone for the previous view and made for the new
    // one, each sequence in this order.
    void connectContextActions(QObject* view);
    void disconnectContextActions(QObject* view);
    void connectVeViewModeInterface(QObject* view);
    void disconnectVeViewModeInterface(QObject* view);
    void connectVeProjectionModeInterface(QObject* view);
    void disconnectVeProjectionModeInterface(QObject* view);
    void connectVeInteractionModeInterface(QObject* view);
    void disconnectVeInteractionModeInterface(QObject* view);
    void connectVeTransformationModeInterface(QObject* view);
    void disconnectVeTransformationModeInterface(QObject* view);
    void connectVePreviewStateSignals(QObject* view);
    void disconnectVePreviewStateSignals(QObject* view);
    void connectVeAnimationStateSignals(QObject* view);
    void disconnectVeAnimationStateSignals(QObject* view);
    void connectVeManipulatorSignals(QObject* view);
    void disconnectVeManipulatorSignals(QObject* view);
    void connectVeResourceContextSignals(QObject* view);
    void disconnectVeResourceContextSignals(QObject* view);
    void connectSelectionInterface(QObject* view);
    void disconnectSelectionInterface(QObject* view);
    // The ten active-view wirings in order.
    void connectActiveView(QObject* view);
    void disconnectActiveView(QObject* view);
    // The view kinds a layout reset opens besides the fixed docks: node
    // properties (4) and vector editor (3), or what a custom-UI plug-in wants
    // of them, and the inspector (5) only when it wants neither.
    QList<int> getLayoutResetDockCodes() const;

    // Action states from the context and the active view; each reports its
    // own failure and does nothing without a main window or once it closes.
    void updateFileActions();
    void updateEditActions();
    void updateEditClipboardActions();
    void updateEditDeleteAction();
    void updateEditTreeviewActions();
    void updateEditArrangeActions();
    void updateEditSelectActions();
    void updateViewActions();
    void updateLayoutActions();
    void updateMessageActions();
    void updateOptionsActions();
    void updateZoomActions();
    void updateJobCreationActions();
    void updateVeViewModeActions();
    void updateVeProjectionModeActions();
    void updateVeInteractionActions();
    void updateVeTransformationActions();
    void updateVePreviewActions();
    void updateVeAnimationActions();
    void updateVeLayersComboBox();
    void updateControllerActions(TLV_CAL::CAbstractSystemController* controller);
    void updateControllerJobActions(TLV_CAL::CAbstractSystemController* controller);
    void updateNodeActions(TLV_CAL::CAbstractNode* node);
    void updateDeviceActions(TLV_CAL::CAbstractNode* node);
    void updateNodeDeleteActionText(TLV_CAL::CAbstractNode* node);
    void updateNodeToggleSelectionText(TLV_CAL::CAbstractNode* node);
    // The raw-lines and vector-editor action of that name, on the active view.
    void runViewAction(const char* actionName);

    // Context menus of the views, run modally at the global position. A
    // custom-UI plug-in may supply the menu of the first seven instead.
    void showContextMenuForNavigator(QObject* sender, QObject* contextObject, QPoint position);
    void showContextMenuForMessageView(QObject* sender, QObject* contextObject, QPoint position);
    void showContextMenuForJobControlView(QObject* sender, QObject* contextObject, QPoint position);
    void showContextMenuForVectorEditorView(QObject* sender, QObject* contextObject, QPoint position);
    void showContextMenuForNodePropertiesView(QObject* sender, QObject* contextObject, QPoint position);
    void showContextMenuForInspectorView(QObject* sender, QObject* contextObject, QPoint position);
    void showContextMenuForUiFileContainer(QObject* sender, QObject* contextObject, QPoint position);
    void showCalNodeContextMenuForNavigator(QObject* sender, TLV_CAL::CAbstractSystemController* controller,
                                           TLV_CAL::CAbstractNode* node, QPoint position);
    void showNavNodeContextMenuForNavigator(QObject* sender, TLV_CAL::CAbstractSystemController* controller,
                                           CAbstractNavNode* navNode, QPoint position);
    void showControllerContextMenuForNavigator(QObject* sender, TLV_CAL::CAbstractSystemController* controller,
                                               QPoint position);
    void showModesContextMenuForVectorEditorView(QWidget* view, QPoint position);
    void showRawLinesContextMenuForVectorEditorView(QWidget* view, TLV_CAL::CAbstractSystemController* controller,
                                                    TLV_CAL::CAbstractNode* node, QPoint position);
    // One checkable entry per layer of the active vector editor.
    void updateVectorEditorLayersSubmenu(QMenu* menu);
    quint32 getContextMenuNodeHandle() const { return quint32(m_ContextMenuNodeHandle); }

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
    void autoSaveUpdate();
    void on_autoSaveTimer();
    void on_exectionmode_changed();
    void process_controllerContextChanged(TLV_CAL::CAbstractSystemController* current,
                                          TLV_CAL::CAbstractSystemController* previous);
    void process_nodeContextChanged(QObject* current, QObject* previous);
    void process_messageContextChanged(TLV_Common::CAbstractMessage* current, TLV_Common::CAbstractMessage* previous);
    void process_viewContextChanged(QWidget* current, QWidget* previous);
    // The view manager's docks: their views are wired while they live.
    void process_viewAdded(QWidget* pView);
    void process_viewRemoving(QWidget* pView);
    void on_messageListCountChanged();
    void on_newMessageReceived(TLV_Common::CAbstractMessage* message);
    void on_styleChanged();
    void on_action_fileMostRecentlyUsed_triggered();
    // Opens the view of a plug-in view action (the sender).
    void onNewPluginView();

    void process_clipboardDataChanged();
    void process_MessageListFocusLast_valueChanged(QObject* sender, bool newValue, bool oldValue);
    void process_MessageListViewMode_valueChanged(QObject* sender, int newValue, int oldValue);
    void on_action_messageShowPrevious_triggered();
    void on_action_addPenVarToPen_triggered();
    // One slot per main-window action.
    void on_action_fileLoad_triggered();
    void on_action_fileClearAndLoad_triggered();
    void on_action_fileSave_triggered();
    void on_action_fileSaveAs_triggered();
    void on_action_fileLoadJob_triggered();
    void on_action_fileSaveJob_triggered();
    void on_action_fileSaveJobAs_triggered();
    void on_action_fileSaveJobWithDependencies_triggered();
    void on_action_fileLoadSubtree_triggered();
    void on_action_fileSaveSubtree_triggered();
    void on_action_fileLoadPen_triggered();
    void on_action_fileSavePen_triggered();
    void on_action_fileSavePenAs_triggered();
    void on_action_fileLoadFont_triggered();
    void on_action_fileLoadVectorgraphics_triggered();
    void on_action_fileSaveVectorgraphics_triggered();
    // True when the user chose a file.
    bool on_action_fileLoadDistortion_triggered();
    // The load operation the last chosen distortion file started, 0 for none.
    uint lastDistortionLoadOperation() const { return m_lastDistortionLoad; }
    void on_action_fileSaveDistortion_triggered();
    void on_action_fileClose_triggered();
    void on_action_editCut_triggered();
    void on_action_editCopy_triggered();
    void on_action_editPaste_triggered();
    void on_action_editSelectAll_triggered();
    void on_action_editDeselectAll_triggered();
    void on_action_editInvertSelection_triggered();
    void on_action_editSelectNext_triggered();
    void on_action_editSelectPrev_triggered();
    void on_action_editDelete_triggered();
    void on_action_editExpandNode_triggered();
    void on_action_editExpandSubtree_triggered();
    void on_action_editCollapseNode_triggered();
    void on_action_editCollapseSubtree_triggered();
    void on_action_editMakeFirst_triggered();
    void on_action_editMoveUp_triggered();
    void on_action_editMoveDown_triggered();
    void on_action_editMakeLast_triggered();
    void on_action_controllerAdd_triggered();
    void on_action_controllerRemove_triggered();
    void on_action_controllerConnect_triggered();
    void on_action_controllerDisconnect_triggered();
    void on_action_controllerManageScanfieldCorrection_triggered();
    void on_action_controllerViewScanfieldCorrection_triggered();
    void on_action_controllerOpenWebservices_triggered();
    void on_action_controllerOpenWebInterface_triggered();
    void on_action_controllerOpenSmbPath_triggered();
    void on_action_controllerSaveConfiguration_triggered();
    void on_action_controllerJobStart_triggered();
    void on_action_controllerJobAbort_triggered();
    void on_action_viewJobControl_triggered();
    void on_action_viewVectorEditor_triggered();
    void on_action_viewNodeProperties_triggered();
    void on_action_viewInspector_triggered();
    void on_action_viewUiFileContainer_triggered();
    void on_action_layoutSplitHorz_triggered();
    void on_action_layoutSplitVert_triggered();
    void on_action_layoutRemoveView_triggered();
    void on_action_layoutReset_triggered();
    void on_action_layoutLoad_triggered();
    void on_action_layoutSave_triggered();
    void on_action_messageShowDetails_triggered();
    void on_action_messageShowList_triggered();
    void on_action_messageShowNext_triggered();
    void on_action_messageShowPrev_triggered();
    void on_action_messageDeleteCurrent_triggered();
    void on_action_messageDeleteAll_triggered();
    void on_action_messageFocusLast_triggered();
    void on_action_optionsExploreDocuments_triggered();
    void on_action_optionsExploreApplicationData_triggered();
    void on_action_optionsPreferences_triggered();
    void on_action_optionsLanguage_triggered();
    void on_action_helpAboutVeltrano_triggered();
    void on_action_helpAboutPlugins_triggered();
    void on_action_helpAboutQt_triggered();
    void on_action_helpManual_triggered();
    void on_action_zoomIn_triggered();
    void on_action_zoomOut_triggered();
    void on_action_zoomToFrame_triggered();
    void on_action_zoomToSelection_triggered();
    void on_action_zoomToAllObjects_triggered();
    void on_action_zoomToPage_triggered();
    void on_action_nodeCreate_triggered();
    void on_action_nodeDelete_triggered();
    void on_action_nodeDeleteConfirmed_triggered();
    void on_action_nodeRename_triggered();
    void on_action_nodeEditVariableValue_triggered();
    void on_action_nodeLoadBinaryValueFromFile_triggered();
    void on_action_nodeSaveBinaryValueToFile_triggered();
    void on_action_nodeToggleSelection_triggered();
    void on_action_nodeCopyValueToClipboard_triggered();
    void on_action_nodeCopyNameToClipboard_triggered();
    void on_action_nodeCopyPathToClipboard_triggered();
    void on_action_nodeShowInVectorEditor_triggered();
    void on_action_nodeShowInNodeProperties_triggered();
    void on_action_nodeShowInInspector_triggered();
    void on_action_nodeCreateJob_triggered();
    void on_action_nodeDeleteJob_triggered();
    void on_action_nodeCreatePen_triggered();
    void on_action_nodeDeletePen_triggered();
    void on_action_nodeCreatePenSection_triggered();
    void on_action_nodeDeletePenSection_triggered();
    void on_action_nodeDeleteFont_triggered();
    void on_action_veViewMode2D_triggered();
    void on_action_veViewMode3D_triggered();
    void on_action_veProjectionModeParallel_triggered();
    void on_action_veProjectionModePerspective_triggered();
    void on_action_veInteractionModeObject_triggered();
    void on_action_veInteractionModeEdit_triggered();
    void on_action_veTransformationModeMove_triggered();
    void on_action_veTransformationModeRotate_triggered();
    void on_action_veTransformationModeScale_triggered();
    void on_action_veLockView_triggered();
    void on_action_veUnlockView_triggered();
    void on_action_veFollowJobContext_triggered();
    void on_action_veFollowNodeContext_triggered();
    void on_action_veShowGrid_triggered();
    void on_action_veShowLineStartPoints_triggered();
    void on_action_veShowLineDirection_triggered();
    void on_action_veHighlightNavigatorSubtree_triggered();
    void on_action_vePreviewPerformUpdate_triggered();
    void on_action_vePreviewCancelUpdate_triggered();
    void on_action_vePreviewToggleUpdateState_triggered();
    void on_action_veLayersToggleActiveState_triggered();
    void on_action_veAnimationStart_triggered();
    void on_action_veAnimationStop_triggered();
    void on_action_veAnimationToggle_triggered();
    void on_action_veAnimationIncreaseSpeed_triggered();
    void on_action_veAnimationDecreaseSpeed_triggered();
    void on_action_deviceCreate_triggered();
    void on_action_deviceDelete_triggered();
    void on_action_deviceActivate_triggered();
    void on_action_deviceDeactivate_triggered();
    void on_action_deviceToggleActivationState_triggered();
    void on_action_deviceSetManaged_triggered();
    void on_action_deviceSetUnmanaged_triggered();
    void on_action_deviceToggleManagedState_triggered();
    void on_action_deviceReset_triggered();
    void on_action_rawlinesSelectAllVertices_triggered();
    void on_action_rawlinesDeselectAllVertices_triggered();
    void on_action_rawlinesInvertSelection_triggered();
    void on_action_rawlinesSelectNextVertex_triggered();
    void on_action_rawlinesSelectPreviousVertex_triggered();
    void on_action_rawlinesSelectNextPath_triggered();
    void on_action_rawlinesSelectPreviousPath_triggered();
    void on_action_rawlinesSelectPath_triggered();
    void on_action_rawlinesDeselectPath_triggered();
    void on_action_rawlinesEditSelection_triggered();
    void on_action_rawlinesDeleteSelection_triggered();
    void on_action_rawlinesClipboardCut_triggered();
    void on_action_rawlinesClipboardCopy_triggered();
    void on_action_rawlinesClipboardPaste_triggered();
    void on_action_rawlinesAddDot_triggered();
    void on_action_rawlinesInsertVertex_triggered();
    void on_action_rawlinesDeleteVertex_triggered();
    void on_action_rawlinesNewLine_triggered();
    void on_action_rawlinesPrependLine_triggered();
    void on_action_rawlinesAppendLine_triggered();
    void on_action_rawlinesSplit_triggered();
    void on_action_rawlinesJoin_triggered();
    void on_action_rawlinesOpen_triggered();
    void on_action_rawlinesConnect_triggered();
    void on_action_rawlinesPathMakeFirst_triggered();
    void on_action_rawlinesPathMoveUp_triggered();
    void on_action_rawlinesPathMoveDown_triggered();
    void on_action_rawlinesPathMakeLast_triggered();
    void on_action_rawlinesPathReverse_triggered();
    void on_action_rawlinesPathClose_triggered();
    void on_action_rawlinesPathSetStartPoint_triggered();
    void on_action_rawlinesCreateFromSubnodes_triggered();
    void on_action_rawlinesFill_triggered();
    void on_action_rawlinesOptimize_triggered();
    void on_action_rawlinesShuffle_triggered();
    void on_action_loadUiFile_triggered();
    void on_action_loadFromTextFile_triggered();
    void on_action_nodeEditProperties_triggered();
    void on_action_nodeShowConfigurationInNodeProperties_triggered();
    void on_action_viewTssRecorder_triggered();
    void on_action_veClearTssData_triggered();
    void on_action_rawlinesAddOffset_triggered();
    void on_action_rawlinesSetPenId_triggered();
    void on_action_createJobNode_triggered();
    void onDistortionWizardDestroyed();
    void onDistortionWizardDestroyed(QObject* obj);
    void process_requestContextMenu(QObject* sender, QObject* contextObject, QPoint position);
    // A new dock's view gets the target node, else the target controller.
    void assignTargetToNewView(QObject* dock);
    // What the active vector editor reports: each refreshes the actions that follow it.
    void process_viewModeChanged(VectorEditorViewMode current, VectorEditorViewMode previous);
    void process_projectionModeChanged(VectorEditorProjectionMode current, VectorEditorProjectionMode previous);
    void process_interactionModeChanged(VectorEditorInteractionMode current, VectorEditorInteractionMode previous);
    void process_transformationModeChanged(VectorEditorTransformationMode current,
                                           VectorEditorTransformationMode previous);
    void process_previewStateChanged(QObject* sender, bool state);
    void process_animationStateChanged(QObject* sender, bool state);
    void process_performJobNodesTranslate(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes,
                                          QPointF offset);
    void process_performJobNodesRotate(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes,
                                       float angle, QPointF center);
    void process_performJobNodesScale(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes,
                                      QPointF factors, QPointF center);
    void process_performJobNodesSlant(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes,
                                      QPointF angles, QPointF center);
    // Selects the job on its controller, or deselects it when it is the selected one.
    void process_performChangeSelection(TLV_CAL::CAbstractNode* pNodeToChange);
    void process_selectionChanged(QObject* sender);
    void process_selectableObjectsChanged(QObject* sender);
    // Fetches and registers the help files of a controller that has become Connected.
    void updateHelpFiles(TLV_CAL::CAbstractSystemController* controller);
    // The language actions carry their language code as data.
    void on_action_optionsSwitchLanguage_triggered(QAction* action);
    // Events of the controllers, docks and views.
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* pController,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_deviceActivationStateChanged(TLV_CAL::CAbstractSystemController* pController,
                                              TLV_CAL::CDeviceNode* pDeviceNode, TLV_DEVICE_ACTIVATION_STATE newState,
                                              TLV_DEVICE_ACTIVATION_STATE oldState);
    void process_deviceErrorStateChanged(TLV_CAL::CAbstractSystemController* pController,
                                         TLV_CAL::CDeviceNode* pDeviceNode, TLV_DEVICE_ERROR_STATE newState,
                                         TLV_DEVICE_ERROR_STATE oldState);
    void process_deviceManagedStateChanged(TLV_CAL::CAbstractSystemController* pController,
                                           TLV_CAL::CDeviceNode* pDeviceNode);
    void process_plcStateChanged(TLV_CAL::CAbstractSystemController* pController);
    void process_activeDockWidgetChanged(QDockWidget* dockWidget);
    void process_dockWidgetCountChanged(int newCount);
    void process_dockWidgetStateChanged(QDockWidget* dockWidget);
    void process_layoutLoaded();

public:
    // Status-bar controller text and the visibility of its CPU and memory fields.
    void updateMainWindowStatusBarInfo(TLV_CAL::CAbstractSystemController* controller);
    // Ctrl + keypad Enter besides the form's Ctrl+Return.
    void addNodeToggleSelectionShortcut();
    // What the graphics report compares with; tests set it after initPrepare.
    void setRecordedOpenGLStrings(const QString& vendor, const QString& renderer);

signals:
    void createNodeOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                    QString nodePath, QString requestedNodeName);
    void deleteNodeOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                    HNodeObject parentNodeHandle, HNodeObject nodeHandle);
    void renameNodeOperationRequested(QWidget* eventSource, TLV_CAL::CAbstractNode* pNode);
    void editVariableValueOperationRequested(QWidget* eventSource, TLV_CAL::CAbstractNode* pNode);
    void loadFileOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                  HNodeObject parentNodeHandle);
    void loadSubtreeOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                     QString parentNodeName);

private:
    explicit CVeltranoLifetimeManager(QObject* parent);

    void createInternalObjects();
    void initMessages();
    void createInternalConnections();
    void connectDockAndViewManagers();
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
    void createMenuAndToolBars();
    // Connects the action's triggered signal to the slot of that signature.
    void connectAction(const QString& actionName, const char* slotSignature = nullptr);
    // Adds the enabled actions of the names; true when any was added.
    bool addEnabledActions(QMenu* menu, std::initializer_list<const char*> actionNames);
    // Rebuilds the submenu of open views that the named show-in action carries.
    void rebuildViewsSubmenu(QMenu* parent, const char* showInAction);

    // Filled by later parts of the program.
    void loadSettings();
    void saveSettings();
    void initActionMap();
    void initActionSlotMap();
    void createGUIConnections();
    void destroyGUIConnections();
    void autoSaveInit();
    void autoSaveDeInit();
    void autoSaveStartupCleanup();
    // Search paths from the options, before a job, pen or font load.
    void applySearchPaths(TLV_CAL::CAbstractSystemController* controller);
    TLV_CAL::CAbstractSystemController* controllerByHandle(HController handle) const;
    TLV_CAL::CAbstractNode* nodeByHandles(HController controller, HNodeObject node) const;
    QUndoStack* hostUndoStack() const override { return m_UndoStack; }
    void connectLanguageActions();
    // Moves the active-view wirings from the previous view to the current one.
    void followActiveView(QWidget* current, QWidget* previous);
    // The vector editor's mode, preview, animation and layer controls.
    void updateVectorEditorActions();
    void connectEventSources();
    void installViewActions(QWidget* view);
    void installNavigatorViewActions();
    void clearSignalStreamSceneData(QWidget* view);
    void logGraphicsReport();
    TLV_CAL::CAbstractNode* currentContextNode() const;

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
    // True while the help manager is being made (it reports through getHelpManager()).
    bool m_HelpManagerComing = false;
    CVectorEditorOverlayManager* m_OverlayManager = nullptr;
    QUndoStack* m_UndoStack = nullptr;
    const int m_MostRecentlyUsedMaximum = 10;
    TLV_Common::CMRUNameStack* m_MostRecentlyUsedList = nullptr;
    uint m_lastDistortionLoad = 0;
    QList<QAction*> m_MostRecentlyUsedActions;
    TLV_Common::CMemoryInfo* m_MemoryInfo = nullptr;
    CMainWindow* m_MainWindow = nullptr;
    QPointer<QWidget> m_CorrectionWizard;
    QFormBuilder m_FormBuilder;
    // Reads null once the object is gone, also while a menu for it is open.
    QPointer<QObject> m_ContextMenuObject;
    int m_ContextMenuNodeHandle = -1;
    QMap<QString, QAction*> m_ActionMap;
    QMap<QString, QMetaMethod> m_SlotMap;
    bool m_SavedRequestLogEnabled = false;
    int m_SavedRequestLogMaxSizeInMB = 0;
    QTimer m_AutoSaveTimer;
    QString m_OpenGLVendor;
    QString m_OpenGLRenderer;
    QString m_OpenGLVersion;
    // Identifiers of graphics requests; the first request gets 3.
    TLV_Common::CThreadSafeCounter m_RequestCounter{2, TLV_Common::CThreadSafeCounter::LocalCounter};

    // The five translator slots: qt_, QorWidgets_, TLV_Common_, TLV_CAL_, Veltrano_.
    QTranslator* m_Translators[5] = {};
    bool m_LanguageUnsetAtStart = false;

    QList<int> m_RestorableDockWidgetTypes;

    QString m_GpuInfoRoot;
    QString m_MessagesPathOverride;
    QString m_TranslationsPathOverride;
    // The context controller whose signals reach the manager and the status bar.
    QPointer<TLV_CAL::CAbstractSystemController> m_WiredContextController;
};
