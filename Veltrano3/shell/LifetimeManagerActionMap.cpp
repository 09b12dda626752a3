/*
 * Ties the actions of the main window to the slots of the lifetime manager, and fills context
 * menus with those actions. Two maps share the same identifiers: one leads to the action, the
 * other to the slot, and createActionCopy needs both to build a working duplicate. The main
 * window's action names are the common key; slot signatures are formed from them, and ranges of
 * names rely on their declaration order. createGUIConnections makes the signal connections, and
 * destroyGUIConnections must undo them while the main window and its views still exist. The menu
 * helpers add the window's own actions, so a choice in a menu runs through those connections.
 */
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "QorWidgets/commands/PenVariableCommand.h"
#include "QorWidgets/commands/SetNodeValueCommand.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/graphics3d/GpuInfo.h"
#include "TLV_Common/helpers/MRUNameStack.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"
#include "TLV_Common/messages/MessageUtilities.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "TLV_Common/util/StringUtil.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IViewInitialisation.h"
#include "Veltrano3/interfaces/VectorEditorModes.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/commands/GenericControllerCommand.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/GlobalOptions.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/shell/VersionInfo.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QReadWriteLock>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QSysInfo>
#include <QThread>
#include <QTranslator>
#include <QUndoStack>
#include <QtDebug>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <cstdlib>
#include <exception>
#include <functional>

using TLV_Common::CApplicationEnvironment;
using TLV_Common::CApplicationLog;

// ------------------------------------------------------ actions by identifier

namespace {

// Put before the program's own identifiers; keys from plug-ins are taken as the plug-in delivers
// them.
const QString ActionIdentifierPrefix = QStringLiteral("Veltrano3::");

// The action names from 'first' to 'last' in declaration order.
QStringList actionNameRange(const char* first, const char* last)
{
    // The result depends on the order of this list: a name inserted between two range ends becomes
    // part of the range and gets connected without further changes.
    const QStringList& names = CMainWindow::actionNames();
    const int from = names.indexOf(QLatin1String(first));
    const int to = names.indexOf(QLatin1String(last));
    // With positions 3 and 5 this takes three names from 3 on. An unknown name gives -1, so an
    // unknown first name, an unknown last name or a reversed pair all yield an empty list; a
    // misspelt end silently drops the whole range.
    return from < 0 || to < from ? QStringList() : names.mid(from, to - from + 1);
}

// Turns literals into a list that can be joined with the results of actionNameRange by "+".
QStringList actionNames(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QLatin1String(name));
    return list;
}

} // namespace

// An empty result means that the action has no identifier, and both map builders then leave it
// out.
QString CVeltranoLifetimeManager::actionIdentifier(const QString& actionName)
{
    // An empty value marks a name without identifier, which differs from a name that is not in the
    // table. Such actions can still be fetched from the main window by name, as addFileActions
    // does with "fileSavePenAs".
    static const QMap<QString, QString> renamed{
        {QStringLiteral("controllerOpenWebservices"), QStringLiteral("openWebservices")},
        {QStringLiteral("controllerOpenWebInterface"), QStringLiteral("openWebInterface")},
        {QStringLiteral("controllerOpenSmbPath"), QStringLiteral("openSmbPath")},
        {QStringLiteral("vePreviewToggleUpdateState"), QStringLiteral("vePreviewToggleUpdate")},
        {QStringLiteral("fileSavePenAs"), QString()},
        {QStringLiteral("zoomToFrame"), QString()},
        {QStringLiteral("nodeShowConfigurationInNodeProperties"), QString()},
    };
    const auto found = renamed.constFind(actionName);
    if (found == renamed.constEnd())
        return ActionIdentifierPrefix + actionName;
    // "controllerOpenSmbPath" becomes "Veltrano3::openSmbPath", "zoomToFrame" becomes empty, and
    // an unlisted name such as "fileLoad" simply gets the prefix.
    return found->isEmpty() ? QString() : ActionIdentifierPrefix + *found;
}

// Rebuilds the map from the present actions, so it has to run again after actions are created or
// replaced. The map stores plain pointers and does not notice when an action is deleted.
void CVeltranoLifetimeManager::initActionMap()
{
    // Cleared even without a main window, so that no pointers of an earlier one remain.
    m_ActionMap.clear();
    if (m_MainWindow) {
        for (const QString& name : CMainWindow::actionNames()) {
            const QString identifier = actionIdentifier(name);
            QAction* action = m_MainWindow->getAction(name);
            if (!identifier.isEmpty() && action)
                m_ActionMap.insert(identifier, action);
        }
        // Undo and redo come from getters of their own and not from the name list, so they are
        // added by hand under fixed identifiers.
        if (QAction* undo = m_MainWindow->getUndoAction())
            m_ActionMap.insert(ActionIdentifierPrefix + QStringLiteral("editUndo"), undo);
        if (QAction* redo = m_MainWindow->getRedoAction())
            m_ActionMap.insert(ActionIdentifierPrefix + QStringLiteral("editRedo"), redo);
        // The action's data supplies the end of the identifier: data "de" gives
        // "Veltrano3::language_de". Two actions with equal data would share one entry, and the
        // later one would win.
        for (QAction* language : m_MainWindow->getLanguageActions())
            if (language)
                m_ActionMap.insert(ActionIdentifierPrefix + QStringLiteral("language_") + language->data().toString(),
                                   language);
        // The data is a position counted from 0, while the identifier counts from 1 with at least
        // two digits: data 0 gives "fileMostRecentlyUsed01" and data 9 gives
        // "fileMostRecentlyUsed10". qAsConst keeps the loop from detaching the shared container.
        for (QAction* recent : qAsConst(m_MostRecentlyUsedActions))
            if (recent)
                m_ActionMap.insert(ActionIdentifierPrefix
                                       + QStringLiteral("fileMostRecentlyUsed%1")
                                             .arg(recent->data().toInt() + 1, 2, 10, QLatin1Char('0')),
                                   recent);
    }
    // Plug-ins come last: a plug-in's action replaces the program's of the same identifier.
    if (m_PluginManager) {
        for (QObject* plugin : m_PluginManager->getPlugins()) {
            // Null for a plug-in that does not implement the interface; such plug-ins offer no
            // actions and are passed over.
            IActionProvider* provider = qobject_cast<IActionProvider*>(plugin);
            if (!provider)
                continue;
            // Kept in a local map so that both iterators belong to the same object; calling
            // getActions() once for each end would mix iterators of two maps if it returns by
            // value.
            const QMap<QString, QAction*> actions = provider->getActions();
            for (auto it = actions.constBegin(); it != actions.constEnd(); ++it)
                m_ActionMap.insert(it.key(), it.value());
        }
    }
}

// Fills the slots for the same identifiers that initActionMap uses, but needs no main window
// instance because the names come from a static method. Undo, redo, language, recent-file and
// plug-in actions get no entry here.
void CVeltranoLifetimeManager::initActionSlotMap()
{
    for (const QString& name : CMainWindow::actionNames()) {
        const QString identifier = actionIdentifier(name);
        if (identifier.isEmpty())
            continue;
        // The signature uses the action name and not the identifier: the key
        // "Veltrano3::openSmbPath" leads to on_action_controllerOpenSmbPath_triggered(). Renaming
        // an action therefore means renaming its slot as well.
        const QByteArray signature = QStringLiteral("on_action_%1_triggered()").arg(name).toLatin1();
        // The entry is stored even when no slot was found; createActionCopy tests its validity
        // before use.
        m_SlotMap.insert(identifier, CUserInterfaceUtils::getSlotBySignature(this, signature.constData()));
    }
}

// Builds an independent action that calls the same slot as the original. Icon, texts and shortcut
// are a snapshot and do not follow later changes, and the enabled state comes from the caller and
// not from the original. Both maps must be filled first. The result is null for an unknown
// identifier or one without a slot, so callers have to test it.
QAction* CVeltranoLifetimeManager::createActionCopy(const QString& identifier, QObject* parent, bool enabled)
{
    QAction* original = m_ActionMap.value(identifier);
    if (!original) {
        qDebug().noquote() << "Action" << identifier << "does not exist.";
        return nullptr;
    }
    auto* copy = new QAction(parent);
    copy->setIcon(original->icon());
    copy->setText(original->text());
    copy->setToolTip(original->toolTip());
    copy->setShortcut(original->shortcut());
    copy->setEnabled(enabled);
    // A missing key yields a default QMetaMethod, which is invalid, so an absent entry and an
    // entry without a slot end in the same branch.
    const QMetaMethod slot = m_SlotMap.value(identifier);
    if (slot.isValid()) {
        // Connected straight to the slot and not to the original action, so the copy works even
        // while the original is disabled.
        connect(copy, QMetaMethod::fromSignal(&QAction::triggered), this, slot);
        return copy;
    }
    // Without a slot the copy would be an entry that does nothing. It is taken from its parent and
    // destroyed, and the caller gets null.
    copy->setParent(nullptr);
    delete copy;
    return nullptr;
}

// Finds the slot by naming convention unless a signature is given: "fileLoad" leads to
// on_action_fileLoad_triggered(). m_MainWindow must not be null here, as the caller has to check
// it.
void CVeltranoLifetimeManager::connectAction(const QString& actionName, const char* slotSignature)
{
    QAction* action = m_MainWindow->getAction(actionName);
    const QByteArray signature =
        slotSignature ? QByteArray(slotSignature) : QStringLiteral("on_action_%1_triggered()").arg(actionName).toLatin1();
    const QMetaMethod slot = CUserInterfaceUtils::getSlotBySignature(this, signature.constData());
    // A missing action or slot is skipped without a message. Nothing prevents duplicates:
    // connecting the same name twice makes the slot run twice for one click.
    if (action && slot.isValid())
        connect(action, QMetaMethod::fromSignal(&QAction::triggered), this, slot);
}

// Expects to run once per main window, after its views and actions exist; a second run without
// destroyGUIConnections in between would double the connections. Views, context manager and
// options may each be absent, and then their part is left out.
void CVeltranoLifetimeManager::createGUIConnections()
{
    LifetimeManagerSlots::reported(this, "createGUIConnections", [this] {
        // This return leaves the lambda and not the method around it.
        if (!m_MainWindow)
            return;
        QWidget* messageView = m_MainWindow->getMessageView();
        QWidget* navigatorView = m_MainWindow->getNavigatorView();
        // The views are known here just as QWidget, so their signals and slots are matched by text
        // at run time. The compiler does not check these signatures; a changed parameter list in
        // the view must be repeated here.
        if (messageView && m_ContextManager)
            CUserInterfaceUtils::connectByName(messageView,
                                               SIGNAL(messageContextChanged(TLV_Common::CAbstractMessage*)),
                                               m_ContextManager,
                                               SLOT(process_messageContextChanged(TLV_Common::CAbstractMessage*)));
        if (navigatorView) {
            if (m_ContextManager)
                CUserInterfaceUtils::connectByName(
                    navigatorView,
                    SIGNAL(resourceContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*)),
                    m_ContextManager,
                    SLOT(process_resourceContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*)));
            // The direction is reversed from here on: the manager announces the start of an
            // operation and the navigator listens.
            CUserInterfaceUtils::connectByName(
                this, SIGNAL(createNodeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, QString, QString)),
                navigatorView,
                SLOT(process_createNodeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, QString, QString)));
            CUserInterfaceUtils::connectByName(
                this, SIGNAL(deleteNodeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, HNodeObject, HNodeObject)),
                navigatorView,
                SLOT(process_deleteNodeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, HNodeObject, HNodeObject)));
            CUserInterfaceUtils::connectByName(
                this, SIGNAL(loadFileOperationStarted(TLV_CAL::CAbstractSystemController*, uint, HNodeObject)),
                navigatorView,
                SLOT(process_loadFileOperationStarted(TLV_CAL::CAbstractSystemController*, uint, HNodeObject)));
            CUserInterfaceUtils::connectByName(
                this, SIGNAL(loadSubtreeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, QString)),
                navigatorView,
                SLOT(process_loadSubtreeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, QString)));
        }
        // The type of the main window is known, so these connections use member pointers and a
        // wrong signature fails to compile.
        connect(m_MainWindow, &CMainWindow::closing, this, &CVeltranoLifetimeManager::process_mainWindowClosing);
        connect(m_MainWindow, &CMainWindow::destroying, this, &CVeltranoLifetimeManager::process_mainWindowDestroying);
        connect(m_MainWindow, &CMainWindow::localeChanged, this, &CVeltranoLifetimeManager::process_localeChanged);

        // The ranges follow the order of the main window's name list. When a name is added here,
        // check that no other list or range already covers it.
        for (const QString& name : actionNameRange("fileLoad", "fileClose")
                 + actionNames({"loadUiFile", "loadFromTextFile", "nodeEditProperties"}))
            connectAction(name);
        // The clipboard belongs to the application and outlives the main window, so
        // destroyGUIConnections has to release this connection explicitly.
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &CVeltranoLifetimeManager::process_clipboardDataChanged);
        for (const QString& name :
             actionNames({"editCut", "editCopy", "editPaste", "editDelete", "editSelectAll", "editDeselectAll",
                          "editInvertSelection", "editSelectNext", "editSelectPrev", "editExpandNode",
                          "editExpandSubtree", "editCollapseNode", "editCollapseSubtree", "editMakeFirst", "editMoveUp",
                          "editMoveDown", "editMakeLast"})
                 + actionNameRange("controllerAdd", "controllerJobAbort")
                 + actionNames({"viewJobControl", "viewVectorEditor", "viewNodeProperties", "viewInspector",
                                "viewUiFileContainer", "viewTssRecorder"})
                 + actionNameRange("layoutSplitHorz", "layoutSave")
                 + actionNames({"messageShowDetails", "messageShowList", "messageFocusLast", "messageDeleteCurrent",
                                "messageDeleteAll", "messageShowNext"}))
            connectAction(name);
        // The action is called "messageShowPrev" but its slot "messageShowPrevious", so the naming
        // convention would not find it and the signature is given.
        connectAction(QStringLiteral("messageShowPrev"), "on_action_messageShowPrevious_triggered()");
        connectLanguageActions();

        if (m_StandardOptions) {
            TLV_Common::CBooleanOption* focusLast = m_StandardOptions->getMessageViewFocusLastMessage();
            TLV_Common::CIntegerOption* viewMode = m_StandardOptions->getMessageViewViewMode();
            if (messageView) {
                CUserInterfaceUtils::connectByName(focusLast, SIGNAL(valueChanged(QObject*, bool, bool)), messageView,
                                                   SLOT(process_MessageListFocusLast_valueChanged(QObject*, bool, bool)));
                CUserInterfaceUtils::connectByName(viewMode, SIGNAL(valueChanged(QObject*, int, int)), messageView,
                                                   SLOT(process_MessageListViewMode_valueChanged(QObject*, int, int)));
                // Connecting does not transmit the current value, so the view is brought up to
                // date by calling its slot once. The last argument stands in for the old value and
                // is a fixed false here, 0 for the view mode, so the slot must not take it for a
                // real earlier setting.
                QMetaObject::invokeMethod(messageView, "process_MessageListFocusLast_valueChanged",
                                          Q_ARG(QObject*, m_StandardOptions), Q_ARG(bool, focusLast->getValue()),
                                          Q_ARG(bool, false));
                QMetaObject::invokeMethod(messageView, "process_MessageListViewMode_valueChanged",
                                          Q_ARG(QObject*, m_StandardOptions), Q_ARG(int, viewMode->getValue()),
                                          Q_ARG(int, 0));
            }
            connect(focusLast, &TLV_Common::CBooleanOption::valueChanged, this,
                    &CVeltranoLifetimeManager::process_MessageListFocusLast_valueChanged);
            connect(viewMode, &TLV_Common::CIntegerOption::valueChanged, this,
                    &CVeltranoLifetimeManager::process_MessageListViewMode_valueChanged);
            // The manager's own slots get the same first call, after the view has received its
            // values.
            process_MessageListFocusLast_valueChanged(m_StandardOptions, focusLast->getValue(), false);
            process_MessageListViewMode_valueChanged(m_StandardOptions, viewMode->getValue(), 0);
            // No first call follows for the language; the slot runs on later changes.
            connect(m_StandardOptions->getPreferencesLanguage(), &TLV_Common::CStringOption::valueChanged, this,
                    &CVeltranoLifetimeManager::process_preferencesLanguage_valueChanged);
        }

        // The temporary byte array lives until the end of the whole call expression, so the
        // pointer from constData() stays valid while the connection is made.
        for (const char* name : {"optionsExploreDocuments", "optionsExploreApplicationData", "optionsPreferences"})
            CUserInterfaceUtils::connectByName(
                m_MainWindow->getAction(QLatin1String(name)), SIGNAL(triggered()), this,
                QStringLiteral("on_action_%1_triggered()").arg(QLatin1String(name)).toLatin1().constData());

        // The display actions follow their options from now on.
        const std::pair<const char*, TLV_Common::CBooleanOption*> displayOptions[] = {
            {"veShowGrid", m_StandardOptions ? m_StandardOptions->getVectorEditorGridShow() : nullptr},
            {"veShowLineStartPoints",
             m_StandardOptions ? m_StandardOptions->getVectorEditorObjectsLineStartPointsShow() : nullptr},
            {"veShowLineDirection",
             m_StandardOptions ? m_StandardOptions->getVectorEditorObjectsLineEndPointArrowsShow() : nullptr},
            {"veHighlightNavigatorSubtree",
             m_StandardOptions ? m_StandardOptions->getVectorEditorObjectsHighlightedShow() : nullptr},
        };
        // An action of the display table is tied to its option just when its name also turns up in
        // this list, since the table is searched from inside the loop over these names.
        const QStringList remaining =
            actionNames({"helpManual", "helpAboutVeltrano", "helpAboutPlugins", "helpAboutQt", "zoomIn", "zoomOut",
                         "zoomToSelection", "zoomToAllObjects", "zoomToPage"})
            + actionNameRange("nodeCreate", "nodeCopyPathToClipboard") + actionNameRange("nodeCreateJob", "nodeDeleteFont")
            + actionNameRange("deviceCreate", "deviceReset") + actionNameRange("veViewMode2D", "veFollowNodeContext")
            + actionNames({"veClearTssData"}) + actionNameRange("veShowGrid", "vePreviewToggleUpdateState")
            + actionNameRange("veAnimationStart", "veAnimationDecreaseSpeed")
            + actionNameRange("rawlinesSelectAllVertices", "rawlinesShuffle")
            + actionNames({"rawlinesAddOffset", "rawlinesSetPenId"});
        for (const QString& name : remaining) {
            connectAction(name);
            for (const auto& display : displayOptions) {
                // A null option, as in the case without standard options, leaves the action with
                // its ordinary slot connection.
                if (name != QLatin1String(display.first) || !display.second)
                    continue;
                QAction* action = m_MainWindow->getAction(name);
                // The action takes over the option's present value before it starts to follow it.
                // setChecked emits toggled() and not triggered(), so the action's slot is not run
                // by this or by later changes of the option, and no loop arises.
                action->setEnabled(true);
                action->setChecked(display.second->getValue());
                // The lambda holds a plain pointer to the action, so this connection must be gone
                // before the action is deleted. Naming this as context object is what lets
                // destroyGUIConnections find and remove it.
                connect(display.second, &TLV_Common::CBooleanOption::valueChanged, this,
                        [action](QObject*, bool newValue, bool) { action->setChecked(newValue); });
            }
        }
    });
}

// The counterpart of createGUIConnections. It must run while the window pointer is still set,
// because views and actions are fetched from the window; with a null window it removes nothing.
void CVeltranoLifetimeManager::destroyGUIConnections()
{
    LifetimeManagerSlots::reported(this, "destroyGUIConnections", [this] {
        if (!m_MainWindow)
            return;
        QWidget* messageView = m_MainWindow->getMessageView();
        QWidget* navigatorView = m_MainWindow->getNavigatorView();
        if (m_ContextManager) {
            // Null for signal and method removes every connection between the two objects in this
            // direction, including any that were made elsewhere.
            if (messageView)
                disconnect(messageView, nullptr, m_ContextManager, nullptr);
            if (navigatorView)
                disconnect(navigatorView, nullptr, m_ContextManager, nullptr);
        }
        // Here the manager is the sender, matching the four operation signals, so the arguments
        // are the other way round.
        if (navigatorView)
            disconnect(this, nullptr, navigatorView, nullptr);
        // From here on the manager no longer hears closing, destroying or localeChanged from this
        // window.
        disconnect(m_MainWindow, nullptr, this, nullptr);
        disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
        if (m_StandardOptions) {
            // These are the options createGUIConnections listens to. An option connected there
            // must be added here too; otherwise its signal would still reach the manager after the
            // window is gone.
            QObject* options[] = {m_StandardOptions->getMessageViewFocusLastMessage(),
                                  m_StandardOptions->getMessageViewViewMode(),
                                  m_StandardOptions->getPreferencesLanguage(),
                                  m_StandardOptions->getVectorEditorGridShow(),
                                  m_StandardOptions->getVectorEditorObjectsLineStartPointsShow(),
                                  m_StandardOptions->getVectorEditorObjectsLineEndPointArrowsShow(),
                                  m_StandardOptions->getVectorEditorObjectsHighlightedShow()};
            // Both receivers are tried for each option. Pairs that were not connected, such as the
            // language option and the message view, simply have nothing to remove.
            for (QObject* option : options) {
                if (messageView)
                    disconnect(option, nullptr, messageView, nullptr);
                disconnect(option, nullptr, this, nullptr);
            }
        }
        // Goes through the full name list and not the lists used for connecting, so a newly
        // connected name needs no change here.
        for (const QString& name : CMainWindow::actionNames())
            if (QAction* action = m_MainWindow->getAction(name))
                disconnect(action, nullptr, this, nullptr);
    });
}

// ------------------------------------------------------ context-menu groups

bool CVeltranoLifetimeManager::addEnabledActions(QMenu* menu, std::initializer_list<const char*> actionNames)
{
    // Returning false for a null menu also protects the callers, which touch the menu just after a
    // true result.
    if (!menu || !m_MainWindow)
        return false;
    bool added = false;
    for (const char* name : actionNames) {
        QAction* action = m_MainWindow->getAction(QLatin1String(name));
        if (action && action->isEnabled()) {
            // The menu shows the window's own action and does not take ownership of it, so state
            // and connections remain shared with the other places where it appears.
            menu->addAction(action);
            added = true;
        }
    }
    return added;
}

void CVeltranoLifetimeManager::addEditArrangeActions(QMenu* menu)
{
    // The separator depends on the result, so a group without enabled actions leaves no stray line
    // in the menu.
    if (addEnabledActions(menu, {"editMakeFirst", "editMoveUp", "editMoveDown", "editMakeLast"}))
        menu->addSeparator();
}

void CVeltranoLifetimeManager::addControllerActions(QMenu* menu)
{
    // Opposites such as connect and disconnect are both listed; their enabled state decides which
    // of them appears.
    if (addEnabledActions(menu, {"controllerConnect", "controllerDisconnect", "controllerRemove",
                                 "controllerManageScanfieldCorrection", "controllerViewScanfieldCorrection",
                                 "controllerOpenWebservices", "controllerOpenWebInterface", "controllerOpenSmbPath",
                                 "controllerSaveConfiguration"}))
        menu->addSeparator();
}

void CVeltranoLifetimeManager::addEditTreeviewActions(QMenu* menu)
{
    if (addEnabledActions(menu, {"editExpandNode", "editExpandSubtree", "editCollapseNode", "editCollapseSubtree"}))
        menu->addSeparator();
}

// Returns the number of added actions and adds no separator, unlike the groups above; the caller
// can use the count to decide on one. 0 also stands for a missing menu or main window.
int CVeltranoLifetimeManager::addFileActions(QMenu* menu)
{
    if (!menu || !m_MainWindow)
        return 0;
    // Three actions also depend on the node context: loading goes into these nodes only.
    TLV_CAL::CAbstractSystemController* controller =
        m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
    QObject* node = m_ContextManager ? m_ContextManager->getNodeContext() : nullptr;
    // The pointer to a getter lets one test serve three nodes. The check of node is essential:
    // without it a null context would equal a null sub-node and the load actions would be offered
    // with no node chosen.
    const auto isContextNode = [&](TLV_CAL::CAbstractNode* (TLV_CAL::CAbstractSystemController::*subNode)() const) {
        return node && controller && (controller->*subNode)() == node;
    };
    const bool onJobs = isContextNode(&TLV_CAL::CAbstractSystemController::getSubNode_UsrJob);
    const bool onPens = isContextNode(&TLV_CAL::CAbstractSystemController::getSubNode_UsrPens);
    const bool onFonts = isContextNode(&TLV_CAL::CAbstractSystemController::getSubNode_UsrDataFonts);
    // The flag is an extra condition beside the enabled state. With the pens node as context,
    // "fileLoadPen" can appear while "fileLoadJob" is left out even if enabled; entries with true
    // depend on the enabled state alone. The order here is the order in the menu.
    const std::pair<const char*, bool> candidates[] = {
        {"fileLoadJob", onJobs},
        {"fileClearAndLoad", onJobs},
        {"fileSaveJob", true},
        {"fileSaveJobAs", true},
        {"fileSaveJobWithDependencies", true},
        {"fileLoadSubtree", true},
        {"fileSaveSubtree", true},
        {"fileLoadPen", onPens},
        {"fileSavePen", true},
        {"fileSavePenAs", true},
        {"fileLoadFont", onFonts},
        {"fileLoadVectorgraphics", true},
        {"fileSaveVectorgraphics", true},
        {"rawlinesCreateFromSubnodes", true},
    };
    int added = 0;
    for (const auto& candidate : candidates) {
        QAction* action = m_MainWindow->getAction(QLatin1String(candidate.first));
        if (candidate.second && action && action->isEnabled()) {
            menu->addAction(action);
            ++added;
        }
    }
    return added;
}

// Offers up to three kinds of views and the configuration entry, closed by one separator for the
// whole group. For each entry the submenu is refreshed before the action is added.
void CVeltranoLifetimeManager::addShowInActions(QMenu* menu)
{
    if (!menu || !m_MainWindow)
        return;
    bool added = false;
    QAction* vectorEditor = m_MainWindow->getAction(QStringLiteral("nodeShowInVectorEditor"));
    if (vectorEditor && vectorEditor->isEnabled()) {
        updateVectorEditorViewsSubmenu(menu);
        menu->addAction(vectorEditor);
        added = true;
    }
    QAction* nodeProperties = m_MainWindow->getAction(QStringLiteral("nodeShowInNodeProperties"));
    if (nodeProperties && nodeProperties->isEnabled()) {
        updateNodePropertiesViewsSubmenu(menu);
        menu->addAction(nodeProperties);
        updateConfigurationNodePropertiesViewsSubmenu(menu);
        // Considered just when the node properties action is enabled. It is tested for visibility
        // and not for being enabled, so it may appear in the menu greyed out.
        QAction* configuration = m_MainWindow->getAction(QStringLiteral("nodeShowConfigurationInNodeProperties"));
        if (configuration && configuration->isVisible())
            menu->addAction(configuration);
        added = true;
    }
    QAction* inspector = m_MainWindow->getAction(QStringLiteral("nodeShowInInspector"));
    if (inspector && inspector->isEnabled()) {
        updateInspectorViewsSubmenu(menu);
        menu->addAction(inspector);
        added = true;
    }
    // Reached with added false when all three actions are missing or disabled; the menu then stays
    // as it was.
    if (added)
        menu->addSeparator();
}

void CVeltranoLifetimeManager::updateVectorEditorViewsSubmenu(QMenu* menu)
{
    // The same name is used in addShowInActions to fetch the action, so the two strings must be
    // changed together.
    rebuildViewsSubmenu(menu, "nodeShowInVectorEditor");
}

void CVeltranoLifetimeManager::updateNodePropertiesViewsSubmenu(QMenu* menu)
{
    rebuildViewsSubmenu(menu, "nodeShowInNodeProperties");
}

void CVeltranoLifetimeManager::updateInspectorViewsSubmenu(QMenu* menu)
{
    rebuildViewsSubmenu(menu, "nodeShowInInspector");
}

void CVeltranoLifetimeManager::updateConfigurationNodePropertiesViewsSubmenu(QMenu* menu)
{
    // This name has no identifier in actionIdentifier, so the action is absent from both maps and
    // createActionCopy cannot duplicate it by way of initActionMap; it is reached by its name
    // alone.
    rebuildViewsSubmenu(menu, "nodeShowConfigurationInNodeProperties");
}
