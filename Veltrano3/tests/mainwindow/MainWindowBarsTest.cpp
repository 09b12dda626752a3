// The main window's menus, tool bars, Create tool bar and status bar, built
// without the running program.
#include "support/TemporaryDocuments.h"

#include "support/ControllerFixture.h"
#include "QorSim/GuiResourceFeature.h"
#include "QorSim/JobCreationFixture.h"
#include "QorSim/NodeTree.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TestSupport/WaitBounds.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/JobSelectorContainerWidget.h"
#include "Veltrano3/widgets/ElidedLabel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUuid>
#include <QVector3D>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Builds a CMainWindow from temporary documents, options and two managers, then compares its
// menus, tool bars and status bar with fixed expectations. Window owns the parts that the main
// window receives by pointer, and build() creates the window along with its bars. entries() and
// split() bring actions and expected text into the same list form, so names, order and separators
// are compared together. The later tests connect a simulated controller, pass it with a context
// node to updateJobCreationActions(), and read the outcome from the Create tool bar and
// getNodeCreationActions().
struct Window
{
    explicit Window(bool limitTo2D = false)
    {
        // Set before build(), so the window already finds the 2D limit when its tool bars are
        // created.
        options.getVectorEditorCommonLimitTo2D()->setValue(limitTo2D);
    }
    // The destructor body runs before the members are destroyed, so the window goes while the
    // options, docks and views it points to still exist. Without a build() the pointer is null and
    // the delete does nothing.
    ~Window() { delete window; }
    // Call it once per Window: the destructor deletes just the last window stored here.
    CMainWindow* build(bool withManuals = false)
    {
        // The files must exist before the window builds its menus. They are empty, as their names
        // are what counts: b.pdf is created before A.pdf to tell sorting from creation order, and
        // x.txt must be left out.
        if (withManuals) {
            const QDir folder(documents.documents + QStringLiteral("Documentation"));
            QDir().mkpath(folder.path());
            for (const char* name : {"b.pdf", "A.pdf", "x.txt"}) {
                QFile file(folder.filePath(QLatin1String(name)));
                file.open(QIODevice::WriteOnly);
            }
        }
        window = new CMainWindow(nullptr, &options, &documents.environment, &docks, &views);
        window->createMenuBar();
        window->createToolBars();
        return window;
    }

    // Must stay ahead of options, whose initialiser uses the root folder and the environment;
    // members are initialised in the order of their declaration.
    TemporaryDocuments documents;
    CVeltranoOptions options{documents.root.filePath(QStringLiteral("Veltrano.ini")), &documents.environment};
    CDockManager docks;
    CViewManager views;
    CMainWindow* window = nullptr;
};

// Object names of the entries, "-" for a separator, "undo"/"redo" for the
// undo group's actions and "widget" for an embedded widget.
QStringList entries(CMainWindow* window, const QList<QAction*>& actions)
{
    QStringList names;
    // The tests run from the special cases to the plain one: undo and redo are recognised by
    // pointer whatever their object names are, and an ordinary action loses its prefix, so
    // "action_fileLoad" becomes "fileLoad".
    for (QAction* action : actions) {
        if (action->isSeparator())
            names << QStringLiteral("-");
        else if (action == window->getUndoAction())
            names << QStringLiteral("undo");
        else if (action == window->getRedoAction())
            names << QStringLiteral("redo");
        else if (qobject_cast<QWidgetAction*>(action))
            names << QStringLiteral("widget");
        else
            names << action->objectName().remove(QStringLiteral("action_"));
    }
    return names;
}

QStringList split(const char* text)
{
    // Skipping empty parts turns "" into an empty list, which the tables use for "no entries";
    // otherwise it would be a list with one empty string.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QToolBar* toolBar(CMainWindow* window, const char* name)
{
    // Null when no tool bar has this object name. Callers use the result unchecked, so a renamed
    // bar has to be renamed in the tables too.
    return window->findChild<QToolBar*>(QLatin1String(name));
}

// Stands in for the desktop, which CI lacks.
class UrlReceiver : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to remain a slot with this name, because QDesktopServices finds it through the
    // meta-object by the string "open".
    void open(const QUrl& url) { urls << url; }
};

} // namespace

TEST(MainWindowMenus, MenusAndEntriesInTheirFixedOrder)
{
    Window parts;
    CMainWindow* window = parts.build();
    QStringList menus;
    for (QAction* action : window->menuBar()->actions())
        menus << action->menu()->objectName();
    // No base plug-in: neither Plugins menu nor the plug-ins' about entry.
    EXPECT_EQ(menus, split("menu_File menu_Edit menu_View menu_Controller menu_Messages menu_Manuals menu_About"));

    // Each pair holds a menu's object name and its entries in the form entries() returns, so a
    // moved separator fails as well as a moved action.
    const std::pair<const char*, const char*> cases[] = {
        {"menu_File", "fileClearAndLoad fileLoad fileSave fileSaveAs - optionsExploreDocuments "
                      "optionsExploreApplicationData - optionsPreferences - fileClose"},
        {"menu_Edit", "editCut editCopy editPaste editDelete - undo redo - editSelectAll editDeselectAll "
                      "editInvertSelection editSelectNext editSelectPrev"},
        {"menu_Controller", "controllerAdd controllerRemove - controllerConnect controllerDisconnect - "
                            "controllerJobStart controllerJobAbort - controllerManageScanfieldCorrection "
                            "controllerViewScanfieldCorrection - controllerSaveConfiguration"},
        {"menu_Messages", "messageShowList messageShowDetails - messageDeleteCurrent messageDeleteAll - "
                          "messageShowPrev messageShowNext messageFocusLast"},
        {"menu_About", "helpAboutVeltrano helpAboutQt"},
        {"menu_Manuals", "helpManual"}};
    for (const auto& [menu, expected] : cases)
        EXPECT_EQ(entries(window, window->findChild<QMenu*>(QLatin1String(menu))->actions()), split(expected))
            << menu;

    QStringList view = split("viewJobControl viewVectorEditor viewNodeProperties viewInspector viewUiFileContainer "
                             "viewTssRecorder - layoutSplitVert layoutSplitHorz layoutReset layoutRemoveView - "
                             "layoutLoad layoutSave -");
    // The language entries come from the window itself; the test fixes their place at the end of
    // the menu, not which languages there are.
    view << entries(window, window->getLanguageActions());
    EXPECT_EQ(entries(window, window->findChild<QMenu*>(QStringLiteral("menu_View"))->actions()), view);
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("action_fileMostRecentlyUsedHeader")), nullptr);
}

TEST(MainWindowMenus, ManualsListThePdfFilesByNameAndOpenThem)
{
    Window parts;
    CMainWindow* window = parts.build(true);
    QMenu* manuals = window->findChild<QMenu*>(QStringLiteral("menu_Manuals"));
    QStringList texts;
    for (QAction* action : manuals->actions())
        texts << action->text();
    // An assertion rather than an expectation, since the code below indexes the list: one fixed
    // manual entry plus the two PDF files make 3.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(manuals->actions().at(0)->objectName(), QStringLiteral("action_helpManual"));
    EXPECT_EQ(texts.mid(1), split("A.pdf b.pdf"));

    UrlReceiver receiver;
    // The handler applies to the whole process, so it is removed again right after the trigger and
    // before the receiver goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receiver, "open");
    manuals->actions().at(1)->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QString folder = QDir(parts.documents.documents + QStringLiteral("Documentation")).absolutePath();
    // Exactly one URL must have arrived: action 1 is A.pdf, the first entry after the fixed
    // manual.
    EXPECT_EQ(receiver.urls, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/A.pdf"))});
}

TEST(MainWindowToolBars, ToolBarsInCreationOrderWithTheirBreaks)
{
    for (const bool limitTo2D : {false, true}) {
        Window parts(limitTo2D);
        CMainWindow* window = parts.build();
        QStringList order;
        // Child objects are listed in the order they were added, which gives the creation order.
        // Restricting the search to direct children keeps out tool bars nested inside docks or
        // other widgets.
        for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            order << bar->objectName();
        EXPECT_EQ(order, split("toolbar_file toolbar_view toolbar_controller toolbar_job toolbar_edit toolbar_zoom "
                               "toolbar_create toolbar_mode"));
        QStringList breaks;
        // toolBarBreak() is true for the bar that follows a break, so toolbar_job and
        // toolbar_create each start a new row.
        for (const QString& name : order)
            if (window->toolBarBreak(window->findChild<QToolBar*>(name)))
                breaks << name;
        EXPECT_EQ(breaks, split("toolbar_job toolbar_create"));

        const std::pair<const char*, const char*> cases[] = {
            {"toolbar_file", "fileClearAndLoad fileLoad fileSave - optionsExploreDocuments optionsPreferences"},
            {"toolbar_view", "viewJobControl viewVectorEditor viewNodeProperties viewInspector viewUiFileContainer - "
                             "layoutSplitVert layoutSplitHorz layoutReset layoutRemoveView - layoutLoad layoutSave"},
            {"toolbar_controller", "controllerAdd controllerRemove - controllerConnect controllerDisconnect"},
            {"toolbar_job", "widget controllerJobStart controllerJobAbort"},
            {"toolbar_edit", "editCopy editCut editPaste - undo redo - editSelectAll editDeselectAll "
                             "editInvertSelection editSelectPrev editSelectNext"},
            {"toolbar_zoom", "zoomIn zoomOut zoomToAllObjects zoomToSelection zoomToPage"}};
        for (const auto& [name, expected] : cases)
            EXPECT_EQ(entries(window, toolBar(window, name)->actions()), split(expected)) << name;
        QToolBar* job = toolBar(window, "toolbar_job");
        // The table only says "widget" for an embedded widget; this pins down which one it is.
        EXPECT_EQ(job->widgetForAction(job->actions().first()), window->getJobSelectorContainerWidget());

        // With the 2D limit the view mode and projection groups disappear together with their
        // separators, so the bar starts directly with the interaction modes and has no leading
        // "-".
        QString mode = limitTo2D ? QString() : QStringLiteral("veViewMode2D veViewMode3D - veProjectionModeParallel "
                                                              "veProjectionModePerspective - ");
        mode += QStringLiteral("veInteractionModeObject veInteractionModeEdit - veTransformationModeMove "
                               "veTransformationModeScale veTransformationModeRotate - vePreviewToggleUpdateState "
                               "veAnimationToggle veAnimationIncreaseSpeed veAnimationDecreaseSpeed - widget");
        QToolBar* modeBar = toolBar(window, "toolbar_mode");
        EXPECT_EQ(entries(window, modeBar->actions()), mode.split(QLatin1Char(' '))) << limitTo2D;
        EXPECT_EQ(modeBar->widgetForAction(modeBar->actions().last()), window->getVeLayersComboBox());
    }
}

TEST(MainWindowCreateToolBar, StartsWithDisabledDefaultClassificationsWithoutSupport)
{
    Window parts;
    CMainWindow* window = parts.build();
    QToolBar* create = window->getCreateToolBar();
    QStringList names;
    for (QAction* action : create->actions()) {
        names << action->objectName();
        EXPECT_FALSE(action->isEnabled());
        EXPECT_TRUE(action->isVisible());
        EXPECT_EQ(action->toolTip(), QStringLiteral("Add %1 node").arg(action->text()));
        // The three values are the classification, its default type and its order, as in
        // "Drawing", "Circle", 5 once a controller is connected.
        EXPECT_EQ(action->data().toList().size(), 3);
        // The program's classification icon.
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    }
    EXPECT_EQ(names, split("action_createGroupJob action_createGroupTransforming action_createGroupDrawing "
                           "action_createGroupOrganizing action_createGroupRepeating action_createGroupIO"));
    // Nothing changed since start-up: no controller, no node.
    const QList<QAction*> before = create->actions();
    // Two null arguments match the state at start-up. The lists compared next hold pointers, so
    // equality means the actions were kept and not replaced by equal-looking ones.
    window->updateJobCreationActions(nullptr, nullptr);
    EXPECT_EQ(create->actions(), before);
    EXPECT_TRUE(window->getNodeCreationActions().isEmpty());
    for (QAction* action : before) {
        EXPECT_FALSE(action->isEnabled());
        // Without a controller there are no types to choose from, so no button carries a menu.
        EXPECT_EQ(qobject_cast<QToolButton*>(create->widgetForAction(action))->menu(), nullptr);
    }
}

TEST(MainWindowStatusBar, FieldsShowTheirValues)
{
    Window parts;
    CMainWindow* window = parts.build();
    QProgressBar* bar = window->statusBar()->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 100);
    // Collected once and reused for all checks below, which works as long as the setters change
    // the text of existing labels and do not create new ones.
    QList<QLabel*> labels = window->statusBar()->findChildren<QLabel*>();
    // Looks for an exact text in any label, visible or not, so it does not tell which field shows
    // it.
    const auto shows = [&labels](const QString& text) {
        return std::any_of(labels.begin(), labels.end(), [&](QLabel* label) { return label->text() == text; });
    };

    // The argument is in units of 1048576 bytes: 1.5 * 1048576 = 1572864.
    window->setStatusBarFirmwareMemory(1.5f);
    EXPECT_TRUE(shows(TLV_Common::CMemoryInfo::byteSizeAsString(1572864, 1)));
    // Values the conversion cannot take count as zero or the largest count.
    window->setStatusBarFirmwareMemory(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(shows(TLV_Common::CMemoryInfo::byteSizeAsString(0, 1)));
    window->setStatusBarFirmwareMemory(-3.0f);
    EXPECT_TRUE(shows(TLV_Common::CMemoryInfo::byteSizeAsString(0, 1)));
    // About 3.4e38 is far beyond the quint64 maximum of about 1.8e19. Converting such a float
    // directly is undefined in C++, so the window must limit it first.
    window->setStatusBarFirmwareMemory(std::numeric_limits<float>::max());
    EXPECT_TRUE(shows(TLV_Common::CMemoryInfo::byteSizeAsString(std::numeric_limits<quint64>::max(), 1)));
    window->setStatusBarVeltranoMemoryUsage(2048, 1.0f);
    EXPECT_TRUE(shows(TLV_Common::CMemoryInfo::byteSizeAsString(2048, 1)));
    // Blanks around the text are dropped before it is shown.
    window->setStatusBarFirmwareInfo(QStringLiteral("  fw-3.0  "));
    EXPECT_TRUE(shows(QStringLiteral("fw-3.0")));
    QVector3D position(1, 2, 3);
    window->process_currentPositionChanged(&position);
    EXPECT_TRUE(shows(QStringLiteral("x=1.000 y=2.000 z=3.000")));

    // A child counts as visible only when its window is shown, so the checks for a visible bar
    // below could not succeed without this.
    window->show();
    EXPECT_FALSE(bar->isVisible());
    // Off before init(), so that switching it on afterwards is a real change, which the
    // initialised window has to follow without a further call.
    parts.options.getGUIShowQorCpuLoad()->setValue(false);
    window->init();
    parts.options.getGUIShowQorCpuLoad()->setValue(true);
    EXPECT_TRUE(bar->isVisible());
    parts.options.getGUIShowQorCpuLoad()->setValue(false);
    EXPECT_FALSE(bar->isVisible());
    // Shows the bar although the option is still off: the direct call works independently of the
    // option's value.
    window->setCpuLoadVisible(true);
    EXPECT_TRUE(bar->isVisible());
    window->deInit();
}

// Squeezed, the controller's field keeps its address and its state readable
// and offers the whole text as its tool tip.
TEST(MainWindowStatusBar, ANarrowControllerFieldCutsTheNameInTheMiddle)
{
    Window parts;
    CMainWindow* window = parts.build();
    window->resize(640, 480);
    window->show();
    const QString text = QStringLiteral("127.0.0.75 (QorSim) - the controller does not answer");
    window->setStatusBarFirmwareInfo(text);
    auto* field = window->statusBar()->findChild<CElidedLabel*>(QStringLiteral("lab_firmwareInfo"));
    ASSERT_NE(field, nullptr);
    // Half the width the text needs in the current font forces a cut on any system, whatever font
    // it uses.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(text) / 2);
    // text() keeps the full string; only shownText() is shortened.
    EXPECT_EQ(field->text(), text);
    const QString shown = field->shownText();
    EXPECT_NE(shown, text);
    // Finding both the start of the address and the last word proves that the cut lies between
    // them and not at either end.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("127.0"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("answer"))) << shown.toStdString();
    window->deInit();
}

// Before any controller gives its figures, the controller's fields keep their
// place and show a dash as their value; a controller's figure replaces it, and
// a hidden memory field shows the dash again when it comes back.
TEST(MainWindowStatusBar, ControllerFieldsWithoutAControllerShowADash)
{
    Window parts;
    CMainWindow* window = parts.build();
    window->show();
    const QString dash = QStringLiteral("\u2014");
    QProgressBar* bar = window->statusBar()->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    // The visible texts of the field that holds the caption, in order.
    const auto field = [window](const QString& caption) {
        QStringList texts;
        for (QLabel* label : window->statusBar()->findChildren<QLabel*>()) {
            // A label without a parent widget has no neighbours to search, so it is passed over.
            if (label->text() != caption || !label->parentWidget())
                continue;
            for (QLabel* part : label->parentWidget()->findChildren<QLabel*>())
                if (part->isVisible())
                    texts << part->text();
        }
        return texts;
    };
    EXPECT_EQ(field(QStringLiteral("Firmware memory usage:")), (QStringList{"Firmware memory usage:", dash}));
    EXPECT_EQ(field(QStringLiteral("CPU-load:")), (QStringList{"CPU-load:", dash}));
    EXPECT_FALSE(bar->isVisible());

    window->setCpuLoadVisible(true);
    window->setFwMemoryUsageVisible(true);
    window->setStatusBarFirmwareMemory(1.5f);
    // Just the caption is left: the dash is hidden, and the load itself is a progress bar, which a
    // search for labels does not find.
    EXPECT_EQ(field(QStringLiteral("CPU-load:")), QStringList{"CPU-load:"});
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(field(QStringLiteral("Firmware memory usage:")),
              (QStringList{"Firmware memory usage:", TLV_Common::CMemoryInfo::byteSizeAsString(1572864, 1)}));
    // Hiding discards the figure, so 1.5 from above must not return when the field is shown again.
    window->setFwMemoryUsageVisible(false);
    window->setFwMemoryUsageVisible(true);
    EXPECT_EQ(field(QStringLiteral("Firmware memory usage:")), (QStringList{"Firmware memory usage:", dash}));
}

// The memory figure is read while the window is on the screen; a hidden or
// minimised window does not keep the reader waking.
TEST(MainWindowStatusBar, MemoryFigureIsReadOnlyWhileTheWindowIsOnTheScreen)
{
    Window parts;
    CMainWindow* window = parts.build();
    // Takes the label that follows the caption in child order, so value and caption must stay
    // neighbours. The special text at the end tells a missing caption from a value that is still
    // empty.
    const auto figure = [window]() {
        const QList<QLabel*> labels = window->statusBar()->findChildren<QLabel*>();
        for (int i = 0; i + 1 < labels.size(); ++i)
            if (labels.at(i)->text() == CMainWindow::tr("Memory usage:"))
                return labels.at(i + 1)->text();
        return QStringLiteral("<no caption>");
    };
    // Keeps handling events until the condition holds or the time limit is reached. The condition
    // is evaluated once more for the result, so one that becomes true in the last round still
    // counts.
    const auto eventually = [](const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < TestSupport::WaitBoundMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return condition();
    };
    TLV_Common::CMemoryInfo info;
    window->setMemoryInfo(&info);
    // Gives queued events a chance to run, so that a reader started by setMemoryInfo() through the
    // event loop would be noticed here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(info.isSampling()) << "read before the window is shown";
    EXPECT_EQ(figure(), QString());

    window->show();
    EXPECT_TRUE(eventually([&] { return info.isSampling(); }));
    // The figure comes at once, not a tick later.
    QElapsedTimer shown;
    // Started after sampling was seen to begin, so the limit below covers only the time until the
    // figure appears, not the time for showing the window.
    shown.start();
    EXPECT_TRUE(eventually([&] { return figure().endsWith(QLatin1String(" MB")); })) << figure().toStdString();
    EXPECT_LT(shown.elapsed(), 900);

    // Each step starts from the opposite state: reading while shown, stopped when minimised,
    // reading when restored, stopped when hidden. No check can therefore pass on a state left over
    // from the step before.
    window->showMinimized();
    EXPECT_TRUE(eventually([&] { return !info.isSampling(); })) << "read while minimised";
    window->showNormal();
    EXPECT_TRUE(eventually([&] { return info.isSampling(); })) << "not read after being restored";
    window->hide();
    EXPECT_TRUE(eventually([&] { return !info.isSampling(); })) << "read while hidden";
}

TEST(MainWindowStatusBar, CpuLoadColoursToastAndBusyIndication)
{
    Window parts;
    CMainWindow* window = parts.build();
    QProgressBar* bar = window->statusBar()->findChild<QProgressBar*>();
    TLV_Common::CActivity* busy = TLV_Common::CBackgroundActivity::instance();
    // The activity is shared by the whole process, so levels are compared with this starting value
    // rather than with zero.
    const int idle = busy->getLevel();

    // The first load after start-up counts as rising from nothing.
    window->setStatusBarFirmwareCpuLoad(100);
    // Also protects the later lines, which use the shared toast without checking it.
    ASSERT_NE(CToast::sharedToast(), nullptr);
    EXPECT_EQ(CToast::sharedToast()->message(), QStringLiteral("Controller CPU load high"));
    CToast::sharedToast()->clearMessage();

    // These loads sit on both sides of the limits: yellow begins at 80 and red at 95.
    const std::pair<int, const char*> colours[] = {{79, "lightgreen"}, {80, "yellow"}, {94, "yellow"}, {95, "red"}};
    for (const auto& [load, colour] : colours) {
        window->setStatusBarFirmwareCpuLoad(load);
        EXPECT_EQ(bar->value(), load);
        EXPECT_EQ(bar->styleSheet(), QStringLiteral("QProgressBar {text-align : center;}QProgressBar::chunk "
                                                    "{background-color: %1;}")
                                         .arg(QLatin1String(colour)));
    }
    EXPECT_EQ(busy->getLevel(), idle);

    // The steps follow a load of 95. Going from 97 to 98 shows the message and raises the busy
    // level by one; 99 is still high but no longer a new rise, so both are gone, and falling back
    // to 98 does not bring them back.
    const std::tuple<int, bool, int> steps[] = {{97, false, 0}, {98, true, 1}, {99, false, 0}, {98, false, 0}};
    for (const auto& [load, toasts, level] : steps) {
        window->setStatusBarFirmwareCpuLoad(load);
        EXPECT_EQ(CToast::sharedToast()->message().isEmpty(), !toasts) << load;
        EXPECT_EQ(busy->getLevel(), idle + level) << load;
        // Cleared after each step, so a message seen in the next one must be new.
        CToast::sharedToast()->clearMessage();
    }
}

namespace {

// Job-node icons that the controller's resource file brings, by type.
const std::pair<const char*, QRgb> kControllerIcons[] = {{"Circle", qRgb(255, 0, 0)}, {"Rectangle", qRgb(0, 0, 255)}};

// Runs a program from Qt's own binaries folder and waits up to 30 seconds. A tool that cannot
// start, takes too long, crashes or returns a non-zero code gives false.
bool runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QLatin1Char('/') + tool, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// One fixed size and pixel format make images from different sources comparable with ==, which
// also takes the format into account.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every visible pixel grey (a disabled-mode copy), and at least one visible.
bool isGreyed(const QIcon& icon)
{
    const QImage image = imageOf(icon);
    int visible = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The colour of a fully transparent pixel is never seen, so it must not decide the
            // result.
            if (qAlpha(pixel) == 0)
                continue;
            ++visible;
            // Grey means nearly equal channels: (128, 130, 127) has a spread of 3 and passes,
            // while pure red (255, 0, 0) has 255 and fails. The margin of 8 allows for rounding
            // and a slight tint.
            const int spread = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) -
                               std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            if (spread > 8)
                return false;
        }
    // An empty or fully transparent image has no visible pixel and so does not count as greyed.
    return visible > 0;
}

// Joins a window with a simulated controller. GoogleTest creates a new fixture object for each
// test, so every test starts with a freshly built window whose Create tool bar has not seen a
// controller.
class CreateToolBarWithController : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // The nodes and the job types are loaded before the base class sets up, so the simulator's
        // tree is complete by then.
        sim.nodes->tree().loadControllerFixture();
        QorSim::loadJobCreationFixture(sim.nodes->tree(), *sim.commands.jobs);
        CControllerTest::SetUp();
    }
    void TearDown() override
    {
        // The name stays empty unless serveIcons() ran. Every string contains the empty string, so
        // without this return the loop below would delete all files in the cache folder.
        if (build.isEmpty())
            return;
        // The cache lies outside the temporary folder and is not removed with it, so files
        // carrying this test's build name are deleted here.
        QDir cache(TLV_CAL::CControllerResourcesManager::cacheFolder());
        for (const QString& name : cache.entryList(QDir::Files))
            if (name.contains(build))
                cache.remove(name);
    }

    // A firmware build of its own whose resource file, made by rcc, holds
    // kControllerIcons; the controller announces "ProvidesGuiResource" 3.
    void serveIcons()
    {
        // Call it before connecting, so the controller already offers the file at that point. A
        // failed ASSERT leaves only this method; the calling test continues.
        ASSERT_TRUE(folder.isValid());
        // "sim-" plus 12 hexadecimal digits of a new UUID. A fresh name for each run keeps an icon
        // file cached by an earlier run from being taken for this one.
        build = QStringLiteral("sim-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        QString files;
        for (const auto& [type, colour] : kControllerIcons) {
            QImage image(16, 16, QImage::Format_ARGB32);
            // One solid colour, so a single pixel is enough to recognise the icon later.
            image.fill(colour);
            ASSERT_TRUE(image.save(folder.filePath(QLatin1String(type) + QStringLiteral(".png")), "png"));
            // The alias sets the path inside the resource file, so Circle.png ends up as
            // Drawing/Circle without an extension, below the build's own prefix.
            files += QStringLiteral("<file alias=\"Drawing/%1\">%1.png</file>").arg(QLatin1String(type));
        }
        QFile qrc(folder.filePath(QStringLiteral("gui.qrc")));
        ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
        qrc.write(QStringLiteral("<RCC><qresource prefix=\"/%1/icons/jobnodes\">%2</qresource></RCC>\n")
                      .arg(build, files)
                      .toUtf8());
        // Closing writes out the buffered text; rcc reads the file next and must find it complete.
        qrc.close();
        const QString bundle = folder.filePath(QStringLiteral("gui.rcc"));
        ASSERT_TRUE(runTool(QStringLiteral("rcc"), {QStringLiteral("-binary"), qrc.fileName(), QStringLiteral("-o"), bundle}));
        ASSERT_TRUE(QorSim::serveGuiResourceFile(*sim.commands.session, "", "gui.rcc", bundle.toStdString()));
        ASSERT_TRUE(QorSim::setFirmwareBuildName(*sim.nodes, build.toStdString()));
        QorSim::setGuiResourceFeatureVersion(*sim.commands.session, 3);
    }

    QToolButton* button(QAction* action)
    {
        // Null if the tool bar does not hold the action or shows it with a widget other than a
        // tool button.
        return qobject_cast<QToolButton*>(window->getCreateToolBar()->widgetForAction(action));
    }
    // The group actions have no Qt parent: found among the tool bar's.
    QAction* group(const char* classification)
    {
        for (QAction* action : window->getCreateToolBar()->actions())
            if (action->objectName() == QStringLiteral("action_createGroup%1").arg(QLatin1String(classification)))
                return action;
        return nullptr;
    }

    Window parts;
    // Uses parts and so has to be declared after it. The window is built while the fixture is
    // constructed, before SetUp() runs.
    CMainWindow* window = parts.build();
    QTemporaryDir folder;
    QString build;
};

// Hidden actions stay in the tool bar's list, so they are filtered out here; the order is that of
// the bar.
QStringList visibleTexts(QToolBar* bar)
{
    QStringList texts;
    for (QAction* action : bar->actions())
        if (action->isVisible())
            texts << action->text();
    return texts;
}

} // namespace

TEST_F(CreateToolBarWithController, ButtonsFollowTheControllersClassifications)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    QToolBar* create = window->getCreateToolBar();
    // Looked up before the update and used until the end of the test, to show that this action is
    // hidden and brought back, not deleted.
    QAction* repeating = group("Repeating");
    ASSERT_NE(repeating, nullptr);

    window->updateJobCreationActions(controller, nullptr);
    // By the controller's orders; "Repeating" is missing, "IO" has no types
    // and keeps its place from start-up.
    EXPECT_EQ(visibleTexts(create), split("Job Organizing Drawing IO Transforming"));
    EXPECT_FALSE(repeating->isVisible());
    // The lowest possible value lets the first visible action pass. After that the orders may
    // repeat but not fall.
    int previous = std::numeric_limits<int>::min();
    for (QAction* action : create->actions()) {
        if (!action->isVisible())
            continue;
        const int order = action->data().toList().value(2).toInt();
        EXPECT_LE(previous, order) << action->text().toStdString();
        previous = order;
    }
    EXPECT_EQ(group("Drawing")->data().toList(),
              (QVariantList{QStringLiteral("Drawing"), QStringLiteral("Circle"), 5}));

    QHash<QString, QAction*> nodes = window->getNodeCreationActions();
    QStringList types = nodes.keys();
    // A hash has no defined order, so the keys are sorted before they are compared.
    types.sort();
    EXPECT_EQ(types, split("Circle Delay Group Job Line Rectangle Transform2D"));
    QAction* circle = nodes.value(QStringLiteral("Circle"));
    EXPECT_EQ(circle->objectName(), QStringLiteral("action_createDrawingCircle"));
    EXPECT_EQ(circle->toolTip(), QStringLiteral("Create Circle node"));
    EXPECT_EQ(circle->data().toList(), (QVariantList{QStringLiteral("Drawing"), QStringLiteral("Circle"), 1}));
    // Without controller icons the program's own, or the fallback.
    EXPECT_EQ(imageOf(nodes.value(QStringLiteral("Rectangle"))->icon()),
              imageOf(QIcon(QStringLiteral(":/Resources/Icons/JobNodes/Graf_Tools/Rectangle.svg"))));
    EXPECT_EQ(imageOf(circle->icon()), imageOf(QIcon(QStringLiteral(":/Resources/Icons/JobNodes/XOther/Unknown.png"))));

    // A menu appears only for classifications with several types, here Organizing and Drawing. Job
    // and Transforming have one type each and IO has none, so they remain plain buttons.
    const std::pair<const char*, const char*> menus[] = {
        {"Job", ""}, {"Organizing", "action_createOrganizingGroup action_createOrganizingDelay"},
        {"Drawing", "action_createDrawingCircle action_createDrawingRectangle action_createDrawingLine"},
        {"IO", ""}, {"Transforming", ""}};
    for (const auto& [classification, entries] : menus) {
        QToolButton* tool = button(group(classification));
        ASSERT_NE(tool, nullptr) << classification;
        // Without a context node nothing can be created: neither a button
        // nor an entry of its menu can act.
        EXPECT_FALSE(tool->isEnabled()) << classification;
        EXPECT_FALSE(group(classification)->isEnabled()) << classification;
        QStringList names;
        if (tool->menu())
            for (QAction* entry : tool->menu()->actions())
                names << entry->objectName();
        EXPECT_EQ(names, split(entries)) << classification;
        // DelayedPopup is the tool button's default; with a menu the button gets a separate arrow
        // part, so a click on the main part can still create the default type.
        EXPECT_EQ(tool->popupMode(), names.isEmpty() ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
    }
    EXPECT_EQ(group("IO")->toolTip(), QStringLiteral("Add IO node"));
    // With a single type the tool tip names that type, whereas IO, which has none, keeps the
    // general "Add" wording.
    EXPECT_EQ(group("Transforming")->toolTip(), QStringLiteral("Create Transform2D node"));
    // The grey copy is set on the button alone; the action keeps its coloured icon and can lend it
    // again once it is enabled.
    EXPECT_TRUE(isGreyed(button(group("IO"))->icon()));
    EXPECT_FALSE(isGreyed(group("IO")->icon()));

    // A node that takes no job children: only "Job" can be created.
    TLV_CAL::CAbstractNode* plain = controller->findExistingNode(QStringLiteral("usr.typed"));
    ASSERT_NE(plain, nullptr);
    // The controller is null on purpose: the node alone has to be enough to find the types and
    // what can be created.
    window->updateJobCreationActions(nullptr, plain);
    nodes = window->getNodeCreationActions();
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it)
        EXPECT_EQ(it.value()->isEnabled(), it.key() == QLatin1String("Job")) << it.key().toStdString();
    EXPECT_TRUE(group("Job")->isEnabled());
    EXPECT_TRUE(button(group("Job"))->isEnabled());
    for (const char* classification : {"Organizing", "Drawing", "Transforming"})
        EXPECT_FALSE(button(group(classification))->isEnabled()) << classification;
    // The same pair again keeps the very same actions.
    window->updateJobCreationActions(controller, plain);
    // The hash compares pointers, so this also fails if the actions were rebuilt with the same
    // names.
    EXPECT_EQ(window->getNodeCreationActions(), nodes);

    // A job node takes the other types.
    TLV_CAL::CAbstractNode* job = controller->findExistingNode(QStringLiteral("usr.job.Marking"));
    ASSERT_NE(job, nullptr);
    window->updateJobCreationActions(controller, job);
    // Fetched again after the context changed, since the earlier hash is a copy and may hold
    // actions that have been replaced.
    nodes = window->getNodeCreationActions();
    EXPECT_TRUE(nodes.value(QStringLiteral("Circle"))->isEnabled());
    EXPECT_TRUE(nodes.value(QStringLiteral("Job"))->isEnabled());
    EXPECT_TRUE(group("Drawing")->isEnabled());
    for (const char* classification : {"Organizing", "Drawing", "Transforming"})
        EXPECT_TRUE(button(group(classification))->isEnabled()) << classification;

    // Disconnected, the defaults come back in view.
    controller->disconnectDevice();
    // Passes the controller that has just been disconnected instead of null; it must count as
    // having no types.
    window->updateJobCreationActions(controller, nullptr);
    EXPECT_TRUE(repeating->isVisible());
    EXPECT_TRUE(window->getNodeCreationActions().isEmpty());
}

TEST_F(CreateToolBarWithController, ControllerIconsAndGreyedButtons)
{
    // Has to come before connectedWithTree(), so that the build name and the icon file are in
    // place when the connection is made.
    serveIcons();
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    TLV_CAL::CAbstractNode* job = controller->findExistingNode(QStringLiteral("usr.job.Marking"));
    ASSERT_NE(job, nullptr);
    window->updateJobCreationActions(controller, job);

    const QHash<QString, QAction*> nodes = window->getNodeCreationActions();
    for (const auto& [type, colour] : kControllerIcons) {
        // The icons are 16 by 16 in one colour, so pixel (8, 8) in the middle stands for the whole
        // image.
        const QImage image = imageOf(nodes.value(QLatin1String(type))->icon());
        EXPECT_EQ(image.pixel(8, 8), colour) << type;
    }
    // A type the file has no icon for gets the fallback.
    EXPECT_EQ(imageOf(nodes.value(QStringLiteral("Line"))->icon()),
              imageOf(QIcon(QStringLiteral(":/Resources/Icons/JobNodes/XOther/Unknown.png"))));
    // The enabled default type lends its icon to the button as it is ...
    QToolButton* drawing = button(group("Drawing"));
    // The group button shows the name of its default type, not "Drawing".
    EXPECT_EQ(drawing->text(), QStringLiteral("Circle"));
    // Red is the colour kControllerIcons gives to Circle, so the icon comes from the controller's
    // file and not from the program's fallback.
    EXPECT_EQ(imageOf(drawing->icon()).pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_FALSE(isGreyed(drawing->icon()));

    // ... and greyed where it cannot be created.
    window->updateJobCreationActions(controller, controller->findExistingNode(QStringLiteral("usr.typed")));
    // Looked up again, because the update may have given the group another button.
    drawing = button(group("Drawing"));
    EXPECT_FALSE(drawing->isEnabled());
    EXPECT_TRUE(isGreyed(drawing->icon()));
    controller->disconnectDevice();
}

#include "MainWindowBarsTest.moc"
