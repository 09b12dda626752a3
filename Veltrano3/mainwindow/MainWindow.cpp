/*
 * Builds and runs the program's main window, from the generated form to an orderly shutdown. The
 * constructor sets up the form, collects its actions, groups them and wires undo and redo; init()
 * must follow, since the docks, the inner dock host and the settings come there. The fixed docks
 * report their destruction through one slot, which clears the window's pointers, so code that uses
 * these pointers tests them for null. Closing goes through closeEvent(), which may ask the user
 * and then runs deInit() before the window is deleted. Most longer steps catch their exceptions
 * and hand them to the message handler, so a failure ends that step and not the program.
 */
#include "Veltrano3/mainwindow/MainWindow.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/JobControlDockWidget.h"
#include "Veltrano3/docks/MessageDockWidget.h"
#include "Veltrano3/docks/NavigatorDockWidget.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IMessageViewConfiguration.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/navigator/commands/GenericControllerCommand.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/JobSelectorContainerWidget.h"
#include "Veltrano3/views/MessageViewWidget.h"
#include "ui_FMainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include <exception>
#include <typeinfo>

namespace {

// Gives the origin text of a message: place("init") becomes "CMainWindow::init()". The operation
// is a plain literal that has to be kept in step by hand when a method is renamed.
QString place(const char* operation)
{
    return QStringLiteral("CMainWindow::%1()").arg(QLatin1String(operation));
}

// Called from inside catch (...) blocks, where the exception is still the current one; no
// exception object is passed along.
void reportMainWindowException(QObject* sender, const char* operation)
{
    CVeltranoMessageHandler::instance()->appendException(sender, place(operation));
}

// "&Undo" alone, or followed by the command's text.
QString prefixedUndoText(const QString& prefix, const QString& commandText)
{
    // An empty command text means there is nothing to undo or redo, and the prefix stands alone
    // without a trailing blank. With the text "Move" the result is "&Undo Move".
    return commandText.isEmpty() ? prefix : prefix + QLatin1Char(' ') + commandText;
}

} // namespace

// The form's actions in form order (a test compares them with the form).
const QStringList& CMainWindow::actionNames()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid. The names lack the form's "action_" prefix, just as the keys of m_Actions do.
    // An action added to the form needs its entry here at the same position.
    static const QStringList names{
        QStringLiteral("fileLoad"),
        QStringLiteral("fileClearAndLoad"),
        QStringLiteral("fileSave"),
        QStringLiteral("fileSaveAs"),
        QStringLiteral("fileLoadJob"),
        QStringLiteral("fileSaveJob"),
        QStringLiteral("fileSaveJobAs"),
        QStringLiteral("fileSaveJobWithDependencies"),
        QStringLiteral("fileLoadSubtree"),
        QStringLiteral("fileSaveSubtree"),
        QStringLiteral("fileLoadPen"),
        QStringLiteral("fileSavePen"),
        QStringLiteral("fileSavePenAs"),
        QStringLiteral("fileLoadFont"),
        QStringLiteral("fileLoadVectorgraphics"),
        QStringLiteral("fileSaveVectorgraphics"),
        QStringLiteral("fileLoadDistortion"),
        QStringLiteral("fileSaveDistortion"),
        QStringLiteral("fileClose"),
        QStringLiteral("editCut"),
        QStringLiteral("editCopy"),
        QStringLiteral("editPaste"),
        QStringLiteral("editSelectAll"),
        QStringLiteral("editDeselectAll"),
        QStringLiteral("editInvertSelection"),
        QStringLiteral("editSelectNext"),
        QStringLiteral("editSelectPrev"),
        QStringLiteral("editDelete"),
        QStringLiteral("editExpandNode"),
        QStringLiteral("editExpandSubtree"),
        QStringLiteral("editCollapseNode"),
        QStringLiteral("editCollapseSubtree"),
        QStringLiteral("editMakeFirst"),
        QStringLiteral("editMoveUp"),
        QStringLiteral("editMoveDown"),
        QStringLiteral("editMakeLast"),
        QStringLiteral("controllerAdd"),
        QStringLiteral("controllerRemove"),
        QStringLiteral("controllerConnect"),
        QStringLiteral("controllerDisconnect"),
        QStringLiteral("controllerManageScanfieldCorrection"),
        QStringLiteral("controllerViewScanfieldCorrection"),
        QStringLiteral("controllerOpenWebservices"),
        QStringLiteral("controllerOpenWebInterface"),
        QStringLiteral("controllerOpenSmbPath"),
        QStringLiteral("controllerSaveConfiguration"),
        QStringLiteral("controllerJobStart"),
        QStringLiteral("controllerJobAbort"),
        QStringLiteral("viewJobControl"),
        QStringLiteral("viewVectorEditor"),
        QStringLiteral("viewNodeProperties"),
        QStringLiteral("viewInspector"),
        QStringLiteral("viewUiFileContainer"),
        QStringLiteral("layoutSplitHorz"),
        QStringLiteral("layoutSplitVert"),
        QStringLiteral("layoutRemoveView"),
        QStringLiteral("layoutReset"),
        QStringLiteral("layoutLoad"),
        QStringLiteral("layoutSave"),
        QStringLiteral("messageShowDetails"),
        QStringLiteral("messageShowList"),
        QStringLiteral("messageShowNext"),
        QStringLiteral("messageShowPrev"),
        QStringLiteral("messageDeleteCurrent"),
        QStringLiteral("messageDeleteAll"),
        QStringLiteral("messageFocusLast"),
        QStringLiteral("optionsExploreDocuments"),
        QStringLiteral("optionsExploreApplicationData"),
        QStringLiteral("optionsPreferences"),
        QStringLiteral("optionsLanguage"),
        QStringLiteral("helpAboutVeltrano"),
        QStringLiteral("helpAboutPlugins"),
        QStringLiteral("helpAboutQt"),
        QStringLiteral("helpManual"),
        QStringLiteral("zoomIn"),
        QStringLiteral("zoomOut"),
        QStringLiteral("zoomToFrame"),
        QStringLiteral("zoomToSelection"),
        QStringLiteral("zoomToAllObjects"),
        QStringLiteral("zoomToPage"),
        QStringLiteral("nodeCreate"),
        QStringLiteral("nodeDelete"),
        QStringLiteral("nodeDeleteConfirmed"),
        QStringLiteral("nodeRename"),
        QStringLiteral("nodeEditVariableValue"),
        QStringLiteral("nodeLoadBinaryValueFromFile"),
        QStringLiteral("nodeSaveBinaryValueToFile"),
        QStringLiteral("nodeToggleSelection"),
        QStringLiteral("nodeCopyValueToClipboard"),
        QStringLiteral("nodeCopyNameToClipboard"),
        QStringLiteral("nodeCopyPathToClipboard"),
        QStringLiteral("nodeShowInVectorEditor"),
        QStringLiteral("nodeShowInNodeProperties"),
        QStringLiteral("nodeShowInInspector"),
        QStringLiteral("nodeCreateJob"),
        QStringLiteral("nodeDeleteJob"),
        QStringLiteral("nodeCreatePen"),
        QStringLiteral("nodeDeletePen"),
        QStringLiteral("nodeCreatePenSection"),
        QStringLiteral("nodeDeletePenSection"),
        QStringLiteral("nodeDeleteFont"),
        QStringLiteral("veViewMode2D"),
        QStringLiteral("veViewMode3D"),
        QStringLiteral("veProjectionModeParallel"),
        QStringLiteral("veProjectionModePerspective"),
        QStringLiteral("veInteractionModeObject"),
        QStringLiteral("veInteractionModeEdit"),
        QStringLiteral("veTransformationModeMove"),
        QStringLiteral("veTransformationModeRotate"),
        QStringLiteral("veTransformationModeScale"),
        QStringLiteral("veLockView"),
        QStringLiteral("veUnlockView"),
        QStringLiteral("veFollowJobContext"),
        QStringLiteral("veFollowNodeContext"),
        QStringLiteral("veShowGrid"),
        QStringLiteral("veShowLineStartPoints"),
        QStringLiteral("veShowLineDirection"),
        QStringLiteral("veHighlightNavigatorSubtree"),
        QStringLiteral("vePreviewPerformUpdate"),
        QStringLiteral("vePreviewCancelUpdate"),
        QStringLiteral("vePreviewToggleUpdateState"),
        QStringLiteral("veLayersToggleActiveState"),
        QStringLiteral("veAnimationStart"),
        QStringLiteral("veAnimationStop"),
        QStringLiteral("veAnimationToggle"),
        QStringLiteral("veAnimationIncreaseSpeed"),
        QStringLiteral("veAnimationDecreaseSpeed"),
        QStringLiteral("deviceCreate"),
        QStringLiteral("deviceDelete"),
        QStringLiteral("deviceActivate"),
        QStringLiteral("deviceDeactivate"),
        QStringLiteral("deviceToggleActivationState"),
        QStringLiteral("deviceSetManaged"),
        QStringLiteral("deviceSetUnmanaged"),
        QStringLiteral("deviceToggleManagedState"),
        QStringLiteral("deviceReset"),
        QStringLiteral("rawlinesSelectAllVertices"),
        QStringLiteral("rawlinesDeselectAllVertices"),
        QStringLiteral("rawlinesInvertSelection"),
        QStringLiteral("rawlinesSelectNextVertex"),
        QStringLiteral("rawlinesSelectPreviousVertex"),
        QStringLiteral("rawlinesSelectNextPath"),
        QStringLiteral("rawlinesSelectPreviousPath"),
        QStringLiteral("rawlinesSelectPath"),
        QStringLiteral("rawlinesDeselectPath"),
        QStringLiteral("rawlinesEditSelection"),
        QStringLiteral("rawlinesDeleteSelection"),
        QStringLiteral("rawlinesClipboardCut"),
        QStringLiteral("rawlinesClipboardCopy"),
        QStringLiteral("rawlinesClipboardPaste"),
        QStringLiteral("rawlinesAddDot"),
        QStringLiteral("rawlinesInsertVertex"),
        QStringLiteral("rawlinesDeleteVertex"),
        QStringLiteral("rawlinesNewLine"),
        QStringLiteral("rawlinesPrependLine"),
        QStringLiteral("rawlinesAppendLine"),
        QStringLiteral("rawlinesSplit"),
        QStringLiteral("rawlinesJoin"),
        QStringLiteral("rawlinesOpen"),
        QStringLiteral("rawlinesConnect"),
        QStringLiteral("rawlinesPathMakeFirst"),
        QStringLiteral("rawlinesPathMoveUp"),
        QStringLiteral("rawlinesPathMoveDown"),
        QStringLiteral("rawlinesPathMakeLast"),
        QStringLiteral("rawlinesPathReverse"),
        QStringLiteral("rawlinesPathClose"),
        QStringLiteral("rawlinesPathSetStartPoint"),
        QStringLiteral("rawlinesCreateFromSubnodes"),
        QStringLiteral("rawlinesFill"),
        QStringLiteral("rawlinesOptimize"),
        QStringLiteral("rawlinesShuffle"),
        QStringLiteral("loadUiFile"),
        QStringLiteral("loadFromTextFile"),
        QStringLiteral("nodeEditProperties"),
        QStringLiteral("nodeShowConfigurationInNodeProperties"),
        QStringLiteral("viewTssRecorder"),
        QStringLiteral("veClearTssData"),
        QStringLiteral("rawlinesAddOffset"),
        QStringLiteral("rawlinesSetPenId")};
    return names;
}

// The pointers passed in are stored and not deleted by the destructor; the form object is the
// window's own. The members must be set before the body runs, because setupForm() already connects
// to the controller list and createLanguageActions() reads the translations path from the
// environment. Docks do not exist yet when the constructor returns, so the view getters give null
// until init().
CMainWindow::CMainWindow(TLV_CAL::CSystemControllerList* controllerList, CVeltranoOptions* options,
                         CVeltranoEnvironment* environment, CDockManager* dockManager, CViewManager* viewManager,
                         QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      m_Ui(new Ui::FMainWindow),
      m_ControllerList(controllerList),
      m_Environment(environment),
      m_Options(options),
      m_DockManager(dockManager),
      m_ViewManager(viewManager)
{
    // These two widgets are children of the window, so Qt deletes them with it.
    m_JobSelectorContainer = new CJobSelectorContainerWidget(this);
    m_LayersComboBox = new CVeLayersComboBox(this);
    setupForm();
    createLanguageActions();
    createStatusBar();
}

// Works both after a normal close, when deInit() has already deleted the docks and the undo group
// and set their pointers to null, and for a window that was never closed or whose deInit() broke
// off early. Deleting a null pointer does nothing, so the two paths need no distinction.
CMainWindow::~CMainWindow()
{
    // A window destroyed without closing still tells the view manager of its
    // docks while it can take the calls.
    deleteFixedDocks();
    // Without deInit the undo group, which has no Qt parent, is still here.
    delete m_UndoGroup;
    // The form object only holds pointers; the widgets and actions it names are children of the
    // window and go with it later.
    delete m_Ui;
    clearNodeCreationActions();
    qDeleteAll(m_GroupCreationActions);
}

// A dock that is still connected emits its destroying signal during the delete, and
// process_dockWidgetViewDestroying() clears the member and informs the view manager. After the
// disconnects in deInit() this no longer happens, so each pointer is set to null here as well.
void CMainWindow::deleteFixedDocks()
{
    delete m_NavigatorDock;
    m_NavigatorDock = nullptr;
    delete m_MessageDock;
    m_MessageDock = nullptr;
    delete m_JobControlDock;
    m_JobControlDock = nullptr;
}

void CMainWindow::setupForm()
{
    m_Ui->setupUi(this);
    // Registers the form's actions under their short names: "action_fileLoad" loses the 7
    // characters of "action_" and becomes "fileLoad". Only direct children are searched, and the
    // loop runs before the undo and language actions are made, so those are not in the map.
    for (QObject* child : children()) {
        auto* action = qobject_cast<QAction*>(child);
        if (action && action->objectName().startsWith(QLatin1String("action_")))
            m_Actions.insert(action->objectName().mid(7), action);
    }
    // A window that was closed is deleted by Qt, so it has to be created with new and callers must
    // not keep using its pointer after a successful close.
    setAttribute(Qt::WA_DeleteOnClose);
    setIconSize(QSize(20, 20));
    // The group has no Qt parent: deInit deletes it before the stack goes.
    m_UndoGroup = new QUndoGroup();
    // Without a stack the group stays empty and both undo actions stay disabled. The stack must be
    // active before createUndoActions() so that the first enabled state is taken from it.
    if (QUndoStack* stack = CVeltranoLifetimeManager::getUndoStack()) {
        m_UndoGroup->addStack(stack);
        m_UndoGroup->setActiveStack(stack);
    }
    createActionGroups();
    createUndoActions();
    m_Ui->action_helpAboutVeltrano->setIcon(CResourceManager::instance()->getApplicationIcon());
    readCustomUiChoices();
}

// Settles which docks may exist, and therefore runs in the constructor, ahead of init(), which
// reads both flags before it creates a dock. Without a plug-in manager or a custom-UI plug-in the
// flags keep their initial values.
void CMainWindow::readCustomUiChoices()
{
    CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager();
    if (!plugins)
        return;
    // All loaded plug-in objects: the accepted custom-UI plug-in is not among
    // the base plug-ins.
    for (QObject* object : plugins->getPlugins()) {
        auto* customUi = qobject_cast<ICustomUiPlugin*>(object);
        if (!customUi)
            continue;
        try {
            // The suppression interface is optional, so the cast may give null. A plug-in that
            // suppresses the message view ends the whole search, and its own answer about the job
            // control dock is not asked for.
            auto* configuration = qobject_cast<IMessageViewConfiguration*>(object);
            if (configuration && configuration->isMessageViewSuppressed()) {
                m_MessageDockShown = false;
                return;
            }
            // Once one plug-in has refused the message dock, later ones cannot bring it back. The
            // job control flag below works differently: it takes the answer of the plug-in asked
            // last.
            if (m_MessageDockShown)
                m_MessageDockShown = customUi->isViewAvailable(1);
            m_JobControlDockAllowed = customUi->isViewAvailable(2);
        } catch (...) {
            // The try block lies inside the loop, so a plug-in that throws is reported and the
            // next one is still asked.
            reportMainWindowException(this, "readCustomUiChoices");
        }
    }
}

void CMainWindow::createActionGroups()
{
    // The groups are children of the window but deInit() deletes them earlier. The actions belong
    // to the form and outlive their group.
    const auto group = [this](std::initializer_list<QAction*> actions) {
        auto* actionGroup = new QActionGroup(this);
        actionGroup->setExclusive(true);
        for (QAction* action : actions)
            actionGroup->addAction(action);
        return actionGroup;
    };
    m_MessageDisplayGroup = group({m_Ui->action_messageShowList, m_Ui->action_messageShowDetails});
    // Checked after the group exists, so the group knows its current action from the start and the
    // list display is the initial choice.
    m_Ui->action_messageShowList->setChecked(true);
    m_ViewModeGroup = group({m_Ui->action_veViewMode2D, m_Ui->action_veViewMode3D});
    m_ProjectionGroup = group({m_Ui->action_veProjectionModeParallel, m_Ui->action_veProjectionModePerspective});
    m_InteractionGroup = group({m_Ui->action_veInteractionModeObject, m_Ui->action_veInteractionModeEdit});
    m_TransformationGroup = group({m_Ui->action_veTransformationModeMove, m_Ui->action_veTransformationModeRotate,
                                   m_Ui->action_veTransformationModeScale});
    m_GridGroup = group({m_Ui->action_veShowGrid});
    m_LineStartPointsGroup = group({m_Ui->action_veShowLineStartPoints});
    m_LineDirectionGroup = group({m_Ui->action_veShowLineDirection});
}

// Lists the groups that exist now. Null members are left out, so the list is empty before
// createActionGroups() and again after deInit(), which uses it to delete them. The language group
// is not among them; it stays until the window itself is deleted.
QList<QActionGroup*> CMainWindow::getActionGroups() const
{
    QList<QActionGroup*> groups;
    for (QActionGroup* group : {m_MessageDisplayGroup, m_ViewModeGroup, m_ProjectionGroup, m_InteractionGroup,
                                m_TransformationGroup, m_GridGroup, m_LineStartPointsGroup, m_LineDirectionGroup})
        if (group)
            groups.append(group);
    return groups;
}

// Takes the two ready-made actions of the undo group, then removes the group's own wiring for
// text, enabled state and triggering and puts the window's in its place. The disconnects must come
// before the matching new connections; with both in force, the group would overwrite the texts and
// the enabled state set here.
void CMainWindow::createUndoActions()
{
    try {
        m_UndoAction = m_UndoGroup->createUndoAction(this, tr("&Undo"));
        m_UndoAction->setText(tr("&Undo"));
        m_UndoAction->setShortcuts(QKeySequence::Undo);
        m_UndoAction->setIcon(QIcon(QStringLiteral(":/Resources/Icons/Undo.svg")));
        m_RedoAction = m_UndoGroup->createRedoAction(this, tr("&Redo"));
        m_RedoAction->setText(tr("&Redo"));
        m_RedoAction->setShortcuts(QKeySequence::Redo);
        m_RedoAction->setIcon(QIcon(QStringLiteral(":/Resources/Icons/Redo.svg")));
        // The group's actions keep the prefix of the language they were made
        // in; their texts follow the current translation instead.
        disconnect(m_UndoGroup, &QUndoGroup::undoTextChanged, m_UndoAction, nullptr);
        disconnect(m_UndoGroup, &QUndoGroup::redoTextChanged, m_RedoAction, nullptr);
        // The text is looked up with tr() each time the signal comes, so a command pushed after a
        // language change already gets the new prefix.
        connect(m_UndoGroup, &QUndoGroup::undoTextChanged, m_UndoAction, [this](const QString& text) {
            m_UndoAction->setText(prefixedUndoText(tr("&Undo"), text));
        });
        connect(m_UndoGroup, &QUndoGroup::redoTextChanged, m_RedoAction, [this](const QString& text) {
            m_RedoAction->setText(prefixedUndoText(tr("&Redo"), text));
        });
        // A command whose controller is not connected would move the stack
        // and change nothing: the actions also follow the connections.
        disconnect(m_UndoGroup, &QUndoGroup::canUndoChanged, m_UndoAction, nullptr);
        disconnect(m_UndoGroup, &QUndoGroup::canRedoChanged, m_RedoAction, nullptr);
        // Triggered from code too, a disabled action leaves the stack alone.
        disconnect(m_UndoAction, &QAction::triggered, m_UndoGroup, nullptr);
        disconnect(m_RedoAction, &QAction::triggered, m_UndoGroup, nullptr);
        // The state is worked out afresh before the undo, since it may be stale when the action is
        // triggered. This also covers the time after deInit(): with the group gone,
        // updateUndoRedoEnabled() disables the action and the null group is not touched.
        connect(m_UndoAction, &QAction::triggered, this, [this] {
            updateUndoRedoEnabled();
            if (m_UndoAction->isEnabled())
                m_UndoGroup->undo();
        });
        connect(m_RedoAction, &QAction::triggered, this, [this] {
            updateUndoRedoEnabled();
            if (m_RedoAction->isEnabled())
                m_UndoGroup->redo();
        });
        connect(m_UndoGroup, &QUndoGroup::canUndoChanged, this, &CMainWindow::updateUndoRedoEnabled);
        connect(m_UndoGroup, &QUndoGroup::canRedoChanged, this, &CMainWindow::updateUndoRedoEnabled);
        // The index signal is needed besides the two can-signals. Going from command 2 to command
        // 1 leaves canUndo true, yet the next command may belong to another controller.
        connect(m_UndoGroup, &QUndoGroup::indexChanged, this, &CMainWindow::updateUndoRedoEnabled);
        connect(m_UndoGroup, &QUndoGroup::activeStackChanged, this, &CMainWindow::updateUndoRedoEnabled);
        if (m_ControllerList)
            connect(m_ControllerList, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                    &CMainWindow::updateUndoRedoEnabled);
        // No signal has come yet at this point, so the first state is set by hand.
        updateUndoRedoEnabled();
    } catch (...) {
        reportMainWindowException(this, "createUndoActions");
    }
}

namespace {

// Whether the command, or one of its children, needs a controller that is not connected now.
bool needsAbsentController(const QUndoCommand* command)
{
    if (!command)
        return false;
    if (const auto* controllerCommand = dynamic_cast<const CGenericControllerCommand*>(command)) {
        const TLV_CAL::CAbstractSystemController* controller = controllerCommand->getController();
        // A command that has lost its controller counts the same as one whose controller is
        // offline.
        if (!controller || controller->getConnectionState() != TLV_CAL::Connected)
            return true;
    }
    for (int child = 0; child < command->childCount(); ++child)
        if (needsAbsentController(command->child(child)))
            return true;
    return false;
}

} // namespace

// Sets both actions from the active stack and the connection states. It can run while the actions
// are still being made or after the group is gone, hence the null tests; without a stack both
// actions are disabled.
void CMainWindow::updateUndoRedoEnabled()
{
    if (!m_UndoAction || !m_RedoAction)
        return;
    const QUndoStack* stack = m_UndoGroup ? m_UndoGroup->activeStack() : nullptr;
    const int index = stack ? stack->index() : 0;
    // The stack's index is the position of the next command to redo. With 3 commands and index 2,
    // undo would revert command 1 and redo would run command 2, so these are the two that are
    // checked. At index 0 canUndo() is false and command(-1) is not asked for.
    m_UndoAction->setEnabled(stack && stack->canUndo() && !needsAbsentController(stack->command(index - 1)));
    m_RedoAction->setEnabled(stack && stack->canRedo() && !needsAbsentController(stack->command(index)));
}

// Offers one entry per translation file found, with English first because it needs no file. The
// entries are fixed when the window is built; files added later do not show up.
void CMainWindow::createLanguageActions()
{
    m_LanguageActionGroup = new QActionGroup(this);
    m_LanguageActionGroup->setExclusive(true);
    QStringList languages{QStringLiteral("en")};
    if (m_Environment) {
        const QStringList files =
            QDir(m_Environment->translationsPath()).entryList({QStringLiteral("Veltrano_*.qm")}, QDir::Files);
        for (const QString& file : files) {
            // Takes the two characters after the first underscore: "Veltrano_de.qm" gives "de". A
            // file "Veltrano_de_AT.qm" gives "de" too and adds no second entry.
            const QString code = file.mid(file.indexOf(QLatin1Char('_')) + 1).left(2);
            if (!languages.contains(code))
                languages.append(code);
        }
    }
    for (const QString& code : languages) {
        // The entry says what it chooses: "Language: English (en)".
        const QString language = QLocale(code).nativeLanguageName();
        // The group is the parent of the action, so the entries are deleted with it. An unknown
        // code has no native name and is shown as the bare code. The data holds the code for
        // whoever handles the choice, since the text is translated.
        auto* action = new QAction(language.isEmpty() ? tr("Language: %1").arg(code)
                                                      : tr("Language: %1 (%2)").arg(language, code),
                                   m_LanguageActionGroup);
        action->setObjectName(QStringLiteral("action_language_") + code);
        action->setCheckable(true);
        action->setData(code);
    }
}

QList<QAction*> CMainWindow::getLanguageActions() const
{
    return m_LanguageActionGroup ? m_LanguageActionGroup->actions() : QList<QAction*>();
}

// Gives the view inside the dock, not the dock, and null when the dock does not exist. The job
// control getter below returns the dock itself.
QWidget* CMainWindow::getNavigatorView() const
{
    return m_NavigatorDock ? m_NavigatorDock->getView() : nullptr;
}

QWidget* CMainWindow::getJobControlDockWidget() const
{
    return m_JobControlDock;
}

QWidget* CMainWindow::getMessageView() const
{
    return m_MessageDock ? m_MessageDock->getView() : nullptr;
}

// Second stage of construction, to be run once after the constructor. The order matters: the dock
// host exists before the dock manager receives it, and the navigator before its view is connected
// to the manager. An exception ends the sequence where it occurs, so later docks may be missing,
// which is why other methods test for them.
void CMainWindow::init()
{
    try {
        loadSettings();
        // Applies to the whole application: a drag needs no minimum holding time.
        QApplication::setStartDragTime(0);
        setIconSize(QSize(24, 24));
        // The colour is read once here and written into the style sheet as numbers, so a later
        // palette change does not alter the separators.
        const QColor dark = QApplication::palette().color(QPalette::Dark);
        setStyleSheet(QStringLiteral("      QMainWindow::separator:hover {          background: rgb(%1, %2, %3);       } \n")
                          .arg(dark.red())
                          .arg(dark.green())
                          .arg(dark.blue()));

        m_CentralWidget = new QWidget(this);
        // A main window inside the main window. The outer one holds the fixed docks (navigator,
        // job control, messages), the inner one is the host handed to the dock manager, so the two
        // dock layouts do not mix.
        m_DockHost = new QMainWindow(this);
        auto* layout = new QVBoxLayout(m_CentralWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_DockHost);
        setCentralWidget(m_CentralWidget);
        setObjectName(QStringLiteral("Veltrano MainWindow"));
        m_CentralWidget->setObjectName(QStringLiteral("CentralWidget of the Veltrano MainWindow"));
        m_DockHost->setObjectName(QStringLiteral("DockHost of the Veltrano MainWindow"));

        setAnimated(true);
        setDockNestingEnabled(true);
        // The side areas own all four corners. The left docks therefore reach the full height, and
        // the message dock at the bottom starts to the right of them.
        setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
        setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
        setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
        setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

        CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager();
        m_NavigatorDock =
            new CNavigatorDockWidget(m_ControllerList, plugins && plugins->hasNavigatorFilterPlugin(), this);
        m_NavigatorDock->setAllowedAreas(Qt::LeftDockWidgetArea);
        m_NavigatorDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        m_NavigatorDock->setMinimumWidth(150);
        // Connected before the view manager hears of the dock, so from then on its destruction is
        // reported too.
        connect(m_NavigatorDock, &CDockWidgetView::dockWidgetViewDestroying, this,
                &CMainWindow::process_dockWidgetViewDestroying);
        addDockWidget(Qt::LeftDockWidgetArea, m_NavigatorDock);
        if (m_ViewManager)
            m_ViewManager->process_dockWidgetCreated(m_NavigatorDock);

        if (m_JobControlDockAllowed) {
            createJobControlDock();
            placeJobControlDock();
        }
        if (m_MessageDockShown) {
            createMessageDock();
            addDockWidget(Qt::BottomDockWidgetArea, m_MessageDock);
        }

        if (m_DockManager) {
            QWidget* navigatorView = getNavigatorView();
            // The view is known here only as a QWidget, so its slots are connected by their
            // signature text. A mismatch shows up at run time and not when compiling; it is then
            // reported and the start goes on.
            if (!CUserInterfaceUtils::connectByName(m_DockManager, SIGNAL(dockWidgetCreated(QDockWidget*)),
                                                    navigatorView, SLOT(process_dockWidgetCreated(QDockWidget*))))
                CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, this, place("init"),
                                                                   QStringLiteral("SIGNAL"),
                                                                   QStringLiteral("CDockManager::dockWidgetCreated()"));
            if (!CUserInterfaceUtils::connectByName(m_DockManager, SIGNAL(dockWidgetDestroying(QDockWidget*)),
                                                    navigatorView, SLOT(process_dockWidgetDestroying(QDockWidget*))))
                CVeltranoMessageHandler::instance()->appendMessage(
                    VT_ConnectToSignalFailed, this, place("init"), QStringLiteral("SIGNAL"),
                    QStringLiteral("CDockManager::dockWidgetDestroying()"));
            // Docks in the host can be split and nested but not stacked into tabs. The options are
            // masked so that the others keep their values.
            m_DockHost->setDockOptions(m_DockHost->dockOptions() &
                                       ~(QMainWindow::AllowTabbedDocks | QMainWindow::GroupedDragging));
            m_DockHost->setAnimated(true);
            m_DockHost->setDockNestingEnabled(true);
            m_DockManager->setDockHost(m_DockHost);
            loadLayout();
        }

        // Paired with the disconnect in deInit(), which must name the same signal and slot.
        if (m_Options)
            connect(m_Options->getGUIShowQorCpuLoad(), &TLV_Common::CBooleanOption::valueChanged, this,
                    &CMainWindow::process_ShowCpuLoadChanged);
    } catch (...) {
        reportMainWindowException(this, "init");
    }
}

// Does nothing when the dock is not allowed or already exists, so it can be called repeatedly. The
// user may close this dock; that deletes it, process_dockWidgetViewDestroying() clears the
// pointer, and a later call makes a new one. The dock still has to be placed with
// placeJobControlDock().
void CMainWindow::createJobControlDock()
{
    if (!m_JobControlDockAllowed || m_JobControlDock)
        return;
    m_JobControlDock = new CJobControlDockWidget(this);
    m_JobControlDock->setAttribute(Qt::WA_DeleteOnClose);
    m_JobControlDock->setAllowedAreas(Qt::LeftDockWidgetArea);
    m_JobControlDock->setFeatures(QDockWidget::DockWidgetClosable);
    m_JobControlDock->setMinimumWidth(150);
    connect(m_JobControlDock, &CDockWidgetView::dockWidgetViewDestroying, this,
            &CMainWindow::process_dockWidgetViewDestroying);
    if (m_ViewManager)
        m_ViewManager->process_dockWidgetCreated(m_JobControlDock);
}

void CMainWindow::placeJobControlDock()
{
    if (!m_JobControlDockAllowed || !m_JobControlDock)
        return;
    // The navigator is taken out first so that job control can be added alone and then split,
    // which puts job control on top and the navigator below. removeDockWidget() hides the dock it
    // removes, hence the show() at the end.
    if (m_NavigatorDock)
        removeDockWidget(m_NavigatorDock);
    addDockWidget(Qt::LeftDockWidgetArea, m_JobControlDock);
    if (m_NavigatorDock) {
        splitDockWidget(m_JobControlDock, m_NavigatorDock, Qt::Vertical);
        m_NavigatorDock->show();
    }
}

void CMainWindow::createMessageDock()
{
    if (!m_MessageDockShown || m_MessageDock)
        return;
    m_MessageDock = new CMessageDockWidget(m_Options ? m_Options->getMessageViewFocusLastMessage() : nullptr, this);
    m_MessageDock->setAttribute(Qt::WA_DeleteOnClose);
    m_MessageDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_MessageDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_MessageDock->setMinimumHeight(100);
    m_MessageDock->setHideableMode(3);
    connect(m_MessageDock, &CDockWidgetView::dockWidgetViewDestroying, this,
            &CMainWindow::process_dockWidgetViewDestroying);
    if (m_ViewManager)
        m_ViewManager->process_dockWidgetCreated(m_MessageDock);
}

// Receives the signal of a dock that is being destroyed. The member is cleared before the view
// manager is told, so code called from there through the getters already finds null. A sender that
// is none of the three fixed docks leaves the members alone but is still passed on if it is a dock
// widget.
void CMainWindow::process_dockWidgetViewDestroying(QObject* sender)
{
    if (sender && sender == m_JobControlDock)
        m_JobControlDock = nullptr;
    else if (sender && sender == m_NavigatorDock)
        m_NavigatorDock = nullptr;
    else if (sender && sender == m_MessageDock)
        m_MessageDock = nullptr;
    if (m_ViewManager && sender && qobject_cast<QDockWidget*>(sender) && !m_Closing)
        m_ViewManager->process_dockWidgetDestroying(static_cast<QDockWidget*>(sender));
}

// Builds one paragraph for each connected controller with unsaved job nodes. An empty result means
// that nothing is modified, and closeEvent() relies on this to decide whether it must ask.
QString CMainWindow::modifiedNodesText() const
{
    QString text;
    if (!m_ControllerList)
        return text;
    for (int index = 0; index < m_ControllerList->count(); ++index) {
        TLV_CAL::CAbstractSystemController* controller = m_ControllerList->at(index);
        if (!controller || controller->getConnectionState() != TLV_CAL::Connected)
            continue;
        const QStringList names = controller->getModifiedJobNodeNames();
        if (names.isEmpty())
            continue;
        text += tr("The following nodes on controller %1 are modified, but not saved: ").arg(controller->getName()) +
                QLatin1Char('\n');
        // arg() fills the lowest-numbered marker present, so the lone %2 receives the name.
        for (const QString& name : names)
            text += QStringLiteral("   %2 ").arg(name) + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

// Decides whether the window may close and, if so, shuts it down in the same call. Unsaved nodes
// lead to the question whatever the preference says; without them the preference decides. A
// confirmed close skips the plug-ins, the node check and the question.
void CMainWindow::closeEvent(QCloseEvent* event)
{
    // Set once the shutdown has begun, so a further close event does not run deInit() a second
    // time.
    if (m_Closing)
        return;
    try {
        QMainWindow::closeEvent(event);
        if (event->isAccepted() && !m_CloseConfirmed) {
            CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager();
            if (plugins && !plugins->canClose())
                event->ignore();
        }
        QString text = m_CloseConfirmed ? QString() : modifiedNodesText();
        const bool modifiedNodes = !text.isEmpty();
        const bool confirm =
            !m_CloseConfirmed && m_Options && m_Options->getPreferencesConfirmVeltranoShutdown()->getValue();
        if (modifiedNodes || confirm) {
            text += tr("Do you really want to quit Veltrano ?");
            QMessageBox box;
            box.setTextFormat(Qt::PlainText);
            box.setText(text);
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            QCheckBox* dontAsk = nullptr;
            // The box for not asking again is offered only when the preference alone caused the
            // question. With unsaved nodes it would promise something that does not hold, as that
            // question comes regardless.
            if (!modifiedNodes) {
                dontAsk = new QCheckBox(tr("Do not ask me next time"));
                // The message box becomes the parent of the check box and deletes it at the end of
                // this block. onDontAskMeAgainCheckBoxToggled() finds the box through that parent.
                box.setCheckBox(dontAsk);
                connect(dontAsk, &QCheckBox::toggled, this, &CMainWindow::onDontAskMeAgainCheckBoxToggled);
            }
            if (box.exec() == QMessageBox::No)
                event->ignore();
            // The option means "ask", the check box "do not ask", hence the negation: a ticked box
            // stores false. It is stored for either answer, so ticking the box and choosing No
            // still turns the question off.
            if (dontAsk && m_Options)
                m_Options->getPreferencesConfirmVeltranoShutdown()->setValue(!dontAsk->isChecked());
        }
        m_Closing = event->isAccepted();
        // A confirmed close that came while this close asked is refused with
        // it: the next close asks again.
        if (!m_Closing)
            m_CloseConfirmed = false;
        if (m_Closing) {
            // Listeners of closing() still find the docks and the undo group; when destroying()
            // comes, deInit() has removed them.
            emit closing(this);
            deInit();
            emit destroying(this);
        }
    } catch (...) {
        reportMainWindowException(this, "closeEvent");
    }
}

// Closes without questions. If the close is refused, the flag is dropped so that the next ordinary
// close asks again. If a close is already in progress, Qt's close() returns true without sending
// another event, so the flag stays set and closeEvent() has to clear it when that first close is
// refused.
void CMainWindow::closeConfirmed()
{
    m_CloseConfirmed = true;
    if (!close())
        m_CloseConfirmed = false;
}

void CMainWindow::onDontAskMeAgainCheckBoxToggled(bool state)
{
    // Works only as a slot called by the signal, because the message box is reached through
    // sender(). Unticking passes an empty text, which removes the hint again.
    QObject* source = sender();
    auto* box = source ? qobject_cast<QMessageBox*>(source->parent()) : nullptr;
    if (!box)
        return;
    box->setInformativeText(
        state ? tr("To reenable this dialog open the Preferences and check the \"Confirm Shutdown\"-Checkbox in the "
                   "Veltrano-Options.",
                   "The help message for the Veltrano confirm shutdown dialog checkbox \"Do not ask me next time\"")
              : QString());
}

// Takes down what init() and setupForm() built, in an order that counts: the layout is saved while
// all docks still exist, connections are cut before the objects go, and the docks are deleted
// last. If a step throws, the rest is skipped and the destructor deletes the remaining docks and
// undo group.
void CMainWindow::deInit()
{
    try {
        saveLayout();
        if (CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager())
            plugins->deinit();
        if (m_Options)
            disconnect(m_Options->getGUIShowQorCpuLoad(), &TLV_Common::CBooleanOption::valueChanged, this,
                       &CMainWindow::process_ShowCpuLoadChanged);
        // After this the deletes at the end no longer reach process_dockWidgetViewDestroying(), so
        // the view manager is not informed during a shutdown.
        for (QDockWidget* dock : {static_cast<QDockWidget*>(m_NavigatorDock), static_cast<QDockWidget*>(m_MessageDock),
                                  static_cast<QDockWidget*>(m_JobControlDock)})
            if (dock)
                disconnect(dock, nullptr, this, nullptr);
        if (m_DockManager && getNavigatorView())
            disconnect(m_DockManager, nullptr, getNavigatorView(), nullptr);
        saveSettings();
        for (QActionGroup* group : getActionGroups())
            delete group;
        m_MessageDisplayGroup = m_ViewModeGroup = m_ProjectionGroup = m_InteractionGroup = m_TransformationGroup =
            m_GridGroup = m_LineStartPointsGroup = m_LineDirectionGroup = nullptr;
        if (m_UndoGroup) {
            // Dropping the active stack makes the group emit its change signals, and
            // updateUndoRedoEnabled() disables both actions while the group is still there to be
            // asked.
            m_UndoGroup->setActiveStack(nullptr);
            delete m_UndoGroup;
            m_UndoGroup = nullptr;
        }
        hide();
        deleteFixedDocks();
    } catch (...) {
        reportMainWindowException(this, "deInit");
    }
}

// Renews the texts after a change of translation. Menus and tool bars are not created in this
// method and may be missing, so null ones are skipped.
void CMainWindow::retranslateUi()
{
    try {
        const auto title = [](const char* text) { return QCoreApplication::translate("FMainWindow", text); };
        // QT_TRANSLATE_NOOP only marks the literals for the translation tools; the lookup happens
        // later in title(). Both must use the context "FMainWindow", or the marked text is not
        // found.
        const std::pair<QMenu*, const char*> menus[] = {
            {m_FileMenu, QT_TRANSLATE_NOOP("FMainWindow", "&File")},
            {m_EditMenu, QT_TRANSLATE_NOOP("FMainWindow", "Edit")},
            {m_ViewMenu, QT_TRANSLATE_NOOP("FMainWindow", "View")},
            {m_ControllerMenu, QT_TRANSLATE_NOOP("FMainWindow", "Controller")},
            {m_MessagesMenu, QT_TRANSLATE_NOOP("FMainWindow", "Messages")},
            {m_PluginsMenu, QT_TRANSLATE_NOOP("FMainWindow", "Plugins")},
            {m_ManualsMenu, QT_TRANSLATE_NOOP("FMainWindow", "Manuals")},
            {m_AboutMenu, QT_TRANSLATE_NOOP("FMainWindow", "About")}};
        for (const auto& menu : menus)
            if (menu.first)
                menu.first->setTitle(title(menu.second));
        const std::pair<QToolBar*, const char*> toolBars[] = {
            {m_FileToolBar, QT_TRANSLATE_NOOP("FMainWindow", "File")},
            {m_ViewToolBar, QT_TRANSLATE_NOOP("FMainWindow", "View")},
            {m_ControllerToolBar, QT_TRANSLATE_NOOP("FMainWindow", "Controller")},
            {m_JobToolBar, QT_TRANSLATE_NOOP("FMainWindow", "Job")},
            {m_EditToolBar, QT_TRANSLATE_NOOP("FMainWindow", "Edit")},
            {m_ZoomToolBar, QT_TRANSLATE_NOOP("FMainWindow", "Zoom")},
            {m_CreateToolBar, QT_TRANSLATE_NOOP("FMainWindow", "Create")},
            {m_ModeToolBar, QT_TRANSLATE_NOOP("FMainWindow", "Mode")}};
        for (const auto& toolBar : toolBars)
            if (toolBar.first)
                toolBar.first->setWindowTitle(title(toolBar.second));
        m_Ui->retranslateUi(this);
        // These two actions are not part of the form, so the form's retranslateUi() above does not
        // reach them. The current command text is fetched from the group because no text signal
        // comes with a language change.
        if (m_UndoAction && m_UndoGroup)
            m_UndoAction->setText(prefixedUndoText(tr("&Undo"), m_UndoGroup->undoText()));
        if (m_RedoAction && m_UndoGroup)
            m_RedoAction->setText(prefixedUndoText(tr("&Redo"), m_UndoGroup->redoText()));
        // Docks take part by implementing IUiTranslation; the cast gives null for a missing dock
        // and for one without the interface.
        for (QDockWidget* dock : {static_cast<QDockWidget*>(m_JobControlDock),
                                  static_cast<QDockWidget*>(m_NavigatorDock), static_cast<QDockWidget*>(m_MessageDock)})
            if (auto* translation = qobject_cast<IUiTranslation*>(dock))
                translation->retranslateUi();
    } catch (...) {
        reportMainWindowException(this, "retranslateUi");
    }
}

// Exceptions thrown by the window's event handlers end here, since Qt does not support them
// passing through its event loop. Such an event is reported and counts as not handled.
bool CMainWindow::event(QEvent* event)
{
    try {
        const bool handled = QMainWindow::event(event);
        // Checked after the base class has processed the event, so followMemoryInfo() sees the new
        // visibility and window state.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide
            || event->type() == QEvent::WindowStateChange)
            followMemoryInfo();
        return handled;
    } catch (const std::exception& exception) {
        CVeltranoMessageHandler::instance()->appendException(
            this, place("event"),
            QStringLiteral("%1 exception in event %2")
                .arg(QString::fromLocal8Bit(exception.what()), QLatin1String(typeid(*event).name())));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, place("event"),
            QStringLiteral("%1 exception in event %2").arg(QStringLiteral("Unknown"), QLatin1String(typeid(*event).name())));
    }
    return false;
}

// Only the status bar is renewed from here; menus, tool bars and docks get their new texts from
// retranslateUi().
void CMainWindow::changeEvent(QEvent* event)
{
    // The status bar renews its CPU-load label here on a language change.
    if (event->type() == QEvent::LanguageChange)
        retranslateStatusBar();
    QMainWindow::changeEvent(event);
}
