// The main window's menus and tool bars, built from the form's actions.
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/interfaces/IActionProvider.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/JobSelectorContainerWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

// Entries of a menu or tool bar; an empty name stands for a separator.
void addEntries(QWidget* target, const CMainWindow* window, std::initializer_list<const char*> names)
{
    // {"fileSave", "", "fileClose"} gives an action, a separator and an action. A name that
    // getAction() does not know is skipped without a message, so a misspelt one shows only as a
    // missing entry.
    for (const char* name : names) {
        if (!*name) {
            // Made by hand because addSeparator() belongs to QMenu and QToolBar, while the target
            // here is a plain QWidget. The target is its parent and deletes it.
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        } else if (QAction* action = window->getAction(QLatin1String(name))) {
            target->addAction(action);
        }
    }
}

void reportFailure(QObject* sender, const char* operation)
{
    CVeltranoMessageHandler::instance()->appendException(
        sender, QStringLiteral("CMainWindow::%1()").arg(QLatin1String(operation)));
}

} // namespace

// Before the command line is parsed, or without its objects, the answer is false.
bool CMainWindow::isSupportMode()
{
    CCommandLineOptions* options = CVeltranoLifetimeManager::getCommandLineOptions();
    QCommandLineParser* parser = CVeltranoLifetimeManager::getCommandLineParser();
    return options && parser && options->isParsed() && parser->isSet(options->getSupportOption());
}

void CMainWindow::createMenuBar()
{
    // The file menu doubles as the mark that the menus have been built; a second call would
    // otherwise create them all again.
    if (m_FileMenu)
        return;
    try {
        // The menu bar becomes the parent and so the owner, but a menu shows up in the bar only
        // through addMenu() at the end. An exception before that point leaves the bar without any
        // of these menus.
        const auto menu = [this](const char* objectName) {
            auto* created = new QMenu(menuBar());
            created->setObjectName(QLatin1String(objectName));
            return created;
        };
        m_FileMenu = menu("menu_File");
        addEntries(m_FileMenu, this, {"fileClearAndLoad", "fileLoad", "fileSave", "fileSaveAs"});
        // Entries are appended in the order of the calls, so this has to stand between the save
        // entries and the rest. It also needs m_FileMenu to be set already.
        createMostRecentlyUsedSection();
        addEntries(m_FileMenu, this,
                   {"", "optionsExploreDocuments", "optionsExploreApplicationData", "", "optionsPreferences", "",
                    "fileClose"});

        m_EditMenu = menu("menu_Edit");
        addEntries(m_EditMenu, this, {"editCut", "editCopy", "editPaste", "editDelete", ""});
        // Undo and redo are actions held by the window itself and not looked up by name, which is
        // why the entry list is split around them.
        m_EditMenu->addAction(m_UndoAction);
        m_EditMenu->addAction(m_RedoAction);
        addEntries(m_EditMenu, this,
                   {"", "editSelectAll", "editDeselectAll", "editInvertSelection", "editSelectNext",
                    "editSelectPrev"});

        m_ViewMenu = menu("menu_View");
        addEntries(m_ViewMenu, this,
                   {"viewJobControl", "viewVectorEditor", "viewNodeProperties", "viewInspector",
                    "viewUiFileContainer", "viewTssRecorder", "", "layoutSplitVert", "layoutSplitHorz",
                    "layoutReset", "layoutRemoveView", "", "layoutLoad", "layoutSave", ""});
        // The language actions follow the separator that ends the list above. Without a language
        // group that separator is last in the menu, where QMenu by default does not show it.
        if (m_LanguageActionGroup)
            m_ViewMenu->addActions(m_LanguageActionGroup->actions());

        m_ControllerMenu = menu("menu_Controller");
        addEntries(m_ControllerMenu, this,
                   {"controllerAdd", "controllerRemove", "", "controllerConnect", "controllerDisconnect", "",
                    "controllerJobStart", "controllerJobAbort", "", "controllerManageScanfieldCorrection",
                    "controllerViewScanfieldCorrection", "", "controllerSaveConfiguration"});

        m_MessagesMenu = menu("menu_Messages");
        addEntries(m_MessagesMenu, this,
                   {"messageShowList", "messageShowDetails", "", "messageDeleteCurrent", "messageDeleteAll", "",
                    "messageShowPrev", "messageShowNext", "messageFocusLast"});

        // Without base plugins neither the plugin menu nor the entry about plugins is made.
        // m_PluginsMenu then stays unset, and the loop that fills the bar passes over it.
        CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager();
        const bool havePlugins = plugins && !plugins->getBasePlugins().isEmpty();
        if (havePlugins) {
            m_PluginsMenu = menu("menu_Plugins");
            createPluginMenus(plugins);
        }
        createManualsMenu();

        m_AboutMenu = menu("menu_About");
        addEntries(m_AboutMenu, this, {"helpAboutVeltrano"});
        if (havePlugins)
            addEntries(m_AboutMenu, this, {"helpAboutPlugins"});
        addEntries(m_AboutMenu, this, {"helpAboutQt"});

        // The order of this list is the order in the menu bar, whatever order the menus were
        // created in.
        for (QMenu* added : {m_FileMenu, m_EditMenu, m_ViewMenu, m_ControllerMenu, m_MessagesMenu, m_PluginsMenu,
                             m_ManualsMenu, m_AboutMenu})
            if (added)
                menuBar()->addMenu(added);
    } catch (...) {
        reportFailure(this, "createMenuBar");
    }
    // Runs after a caught exception too, but not when the menus already existed.
    retranslateUi();
}

void CMainWindow::createMostRecentlyUsedSection()
{
    CVeltranoOptions* options = m_Options ? m_Options : CVeltranoLifetimeManager::getOptions();
    CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
    if (!options || !manager)
        return;
    const QList<QAction*>& actions = manager->getMostRecentlyUsedActions();
    // The smaller number wins: with 10 wanted and 4 actions at hand, 4 are looked at. With 0 the
    // function returns below before adding a separator or header, so no empty section appears.
    const int shown = std::min(options->getMostRecentlyUsedFileNamesShow()->getValue(), int(actions.size()));
    if (shown < 1)
        return;
    m_MostRecentlyUsedSeparator = m_FileMenu->addSeparator();
    m_MostRecentlyUsedHeader = new QAction(tr("Most recently used files:"), this);
    m_MostRecentlyUsedHeader->setObjectName(QStringLiteral("action_fileMostRecentlyUsedHeader"));
    // Disabled, so that the header reads as a caption and cannot be triggered.
    m_MostRecentlyUsedHeader->setEnabled(false);
    m_FileMenu->addAction(m_MostRecentlyUsedHeader);
    for (int i = 0; i < shown; ++i)
        if (actions.at(i))
            m_FileMenu->addAction(actions.at(i));
}

// Expects m_PluginsMenu to exist. Each plugin with both a name and actions to offer gets a submenu
// of its own, even if its list of actions turns out empty.
void CMainWindow::createPluginMenus(CPluginManager* plugins)
{
    for (QObject* object : plugins->getPlugins()) {
        // Both interfaces are needed: ITelvorPlugin gives the submenu its title, IActionProvider
        // its entries. An object lacking either is skipped.
        auto* provider = qobject_cast<IActionProvider*>(object);
        auto* plugin = qobject_cast<ITelvorPlugin*>(object);
        if (!provider || !plugin)
            continue;
        QMenu* submenu = m_PluginsMenu->addMenu(plugin->getName());
        QList<QAction*> actions = provider->getActions().values();
        // Must come before the sort, whose comparison dereferences every pointer.
        actions.removeAll(nullptr);
        // Texts are compared by character code, not by the rules of a language: "Zoom" comes
        // before "align", and a leading "&" sorts ahead of letters. Actions with equal texts keep
        // the order in which the provider's container gave them.
        std::stable_sort(actions.begin(), actions.end(),
                         [](const QAction* a, const QAction* b) { return a->text() < b->text(); });
        submenu->addActions(actions);
    }
}

// Offers the built-in manual first, then one entry for each PDF in the documentation folder. The
// folder is read once, here, so a file added later does not appear in a menu already built.
// Without an environment or folder only the first entry remains.
void CMainWindow::createManualsMenu()
{
    m_ManualsMenu = new QMenu(menuBar());
    m_ManualsMenu->setObjectName(QStringLiteral("menu_Manuals"));
    addEntries(m_ManualsMenu, this, {"helpManual"});
    CVeltranoEnvironment* environment = m_Environment ? m_Environment : CVeltranoLifetimeManager::getEnvironment();
    if (!environment)
        return;
    const QDir folder(environment->getDocumentationPath());
    if (!folder.exists())
        return;
    // Absolute, because the entries open their files later, when the working directory may have
    // changed.
    const QString path = folder.absolutePath();
    for (const QString& fileName : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        QAction* action = m_ManualsMenu->addAction(fileName);
        action->setShortcut(QKeySequence());
        // Path and name are captured by value, since the locals are gone by the time of the click.
        // entryList() gives bare file names, so the folder is put in front again. With the window
        // as context, the connection ends when the window is destroyed.
        connect(action, &QAction::triggered, this, [path, fileName]() {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path + QLatin1Char('/') + fileName));
        });
    }
}

void CMainWindow::createToolBars()
{
    if (m_FileToolBar)
        return;
    try {
        // Takes the member by reference, so that a newly made tool bar is stored in it, and
        // returns it for use in the same expression. A bar that already exists is kept and only
        // given its object name.
        const auto toolBar = [this](QToolBar*& member, const char* title, const char* objectName) {
            if (!member)
                member = addToolBar(QCoreApplication::translate("FMainWindow", title));
            member->setObjectName(QLatin1String(objectName));
            return member;
        };
        addEntries(toolBar(m_FileToolBar, "File", "toolbar_file"), this,
                   {"fileClearAndLoad", "fileLoad", "fileSave", "", "optionsExploreDocuments", "optionsPreferences"});
        addEntries(toolBar(m_ViewToolBar, "View", "toolbar_view"), this,
                   {"viewJobControl", "viewVectorEditor", "viewNodeProperties", "viewInspector",
                    "viewUiFileContainer", "", "layoutSplitVert", "layoutSplitHorz", "layoutReset",
                    "layoutRemoveView", "", "layoutLoad", "layoutSave"});
        addEntries(toolBar(m_ControllerToolBar, "Controller", "toolbar_controller"), this,
                   {"controllerAdd", "controllerRemove", "", "controllerConnect", "controllerDisconnect"});
        // Starts a second row: file, view and controller stay in the first; job, edit and zoom
        // follow here. The next break puts create and mode into a third.
        addToolBarBreak(Qt::TopToolBarArea);
        // The selector goes in before the start and abort actions and so stands to their left in a
        // left-to-right layout. The tool bar takes ownership of the widget.
        toolBar(m_JobToolBar, "Job", "toolbar_job")->addWidget(m_JobSelectorContainer);
        addEntries(m_JobToolBar, this, {"controllerJobStart", "controllerJobAbort"});
        addEntries(toolBar(m_EditToolBar, "Edit", "toolbar_edit"), this, {"editCopy", "editCut", "editPaste", ""});
        m_EditToolBar->addAction(m_UndoAction);
        m_EditToolBar->addAction(m_RedoAction);
        addEntries(m_EditToolBar, this,
                   {"", "editSelectAll", "editDeselectAll", "editInvertSelection", "editSelectPrev",
                    "editSelectNext"});
        addEntries(toolBar(m_ZoomToolBar, "Zoom", "toolbar_zoom"), this,
                   {"zoomIn", "zoomOut", "zoomToAllObjects", "zoomToSelection", "zoomToPage"});
        addToolBarBreak(Qt::TopToolBarArea);
        toolBar(m_CreateToolBar, "Create", "toolbar_create");
        // Called only once m_CreateToolBar has been set.
        createDefaultGroupCreationActions();
        toolBar(m_ModeToolBar, "Mode", "toolbar_mode");
        // The 2D/3D and projection actions are left out only if the options are there and limit
        // the editor to 2D. Without options they are all added.
        CVeltranoOptions* options = m_Options ? m_Options : CVeltranoLifetimeManager::getOptions();
        if (!options || !options->getVectorEditorCommonLimitTo2D()->getValue())
            addEntries(m_ModeToolBar, this,
                       {"veViewMode2D", "veViewMode3D", "", "veProjectionModeParallel",
                        "veProjectionModePerspective", ""});
        addEntries(m_ModeToolBar, this,
                   {"veInteractionModeObject", "veInteractionModeEdit", "", "veTransformationModeMove",
                    "veTransformationModeScale", "veTransformationModeRotate", "", "vePreviewToggleUpdateState",
                    "veAnimationToggle", "veAnimationIncreaseSpeed", "veAnimationDecreaseSpeed", ""});
        // Added last, behind the separator that closes the list above.
        m_ModeToolBar->addWidget(m_LayersComboBox);
    } catch (...) {
        reportFailure(this, "createToolBars");
    }
}
