// The vector editor view's choice of its job under Xvfb against the
// simulator: the dock in the running main window with the navigator's node
// context, the view lock across a reconnection and a deletion, dropped
// navigator nodes and the saved state in the layout file.
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include "../../navigator/ModelRows.h"
#include "support/ControllerFixture.h"
#include "support/EditorProgram.h"
#include "support/JobLineWords.h"
#include "support/ProgramControllers.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"
#include "support/VectorEditorInput.h"
#include "support/ViewFrames.h"

#include "QorSim/JobCommands.h"
#include "QorWidgets/charts/CustomPaintWidget.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/messages/MessageTypes.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringListOption.h"
#include "TestSupport/WaitBounds.h"

#include <Qt3DRender/QCamera>

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Manager = CVeltranoLifetimeManager;
using TLV_CAL::CAbstractNode;
using RenderedFrames::keep;

namespace {

using JobLineWords::horizontalLine;

// The two heights have opposite signs so that their lines fall into separate bands of the picture:
// 20 is looked for between 20 and 40 percent of the height, -20 between 60 and 80 percent. Whoever
// moves a line here has to move the bands in upperLine() and lowerLine() with it.
const float UpperY = 20.0f;
const float LowerY = -20.0f;

// Jobs "usr.job.E0" (element "A", a line at y 20, and "B", a line at y -20)
// and "usr.job.E1" with element "C", beside the fixture's jobs "J0" and "J1".
void addJobs(TLV_CAL_Tests::CSimulatedController& sim)
{
    // A reference into the simulator's own tree. The path lookup set below captures it, so the
    // simulator has to outlive every call of that lookup.
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "E0", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.E0", "A", "JOB:Polyline", "Run");
    tree.addExecJobNode("usr.job.E0", "B", "JOB:Polyline", "Run");
    tree.addExecJobNode("usr.job", "E1", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.E1", "C", "JOB:Polyline", "Run");
    auto jobs = sim.commands.jobs;
    jobs->addLineJobNodeTypes();
    // The types already registered for index 0 are read, extended and written back, because
    // setting a list with "Job" alone would drop the line types added just before. "Job" is needed
    // for E0 and E1, which are containers and not lines.
    std::vector<std::string> types = jobs->jobNodeTypes(0);
    types.push_back("Job");
    jobs->setJobNodeTypes(0, types);
    // The lines below are set by path, while this lookup is asked with a node id; it translates
    // the id into the path the tree holds for it.
    jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
    jobs->setNodeLines("usr.job.E0.A", horizontalLine(UpperY), 1);
    jobs->setNodeLines("usr.job.E0.B", horizontalLine(LowerY), 1);
    jobs->setNodeLines("usr.job.E1.C", horizontalLine(0.0f), 1);
}

// Runs the event loop between the checks, so that network answers, scene building and rendering go
// on while the test waits. The condition is called repeatedly and may therefore take a new picture
// or search again on each call. On a timeout the result is false, which the caller has to assert.
bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, TestSupport::WaitBoundMs);
}

// Whether the picture shows a horizontal line where the empty one shows
// none, in the band of rows from 'from' to 'to' (fractions of the height):
// a row on which most columns of the middle differ. The page fills the
// height, so the lines at y 20 and -20 lie at 30 and 70 percent.
bool lineInBand(const QImage& shown, const QImage& empty, double from, double to)
{
    // Pixels are compared at equal positions, so pictures of different size count as "no line" and
    // not as a difference. Two null pictures have equal sizes, hence the separate null check.
    if (shown.size() != empty.size() || shown.isNull())
        return false;
    for (int row = int(from * shown.height()); row <= int(to * shown.height()); ++row) {
        int samples = 0;
        int differing = 0;
        // The middle 30 percent of the width is sampled at each fifth column. At a width of 1000
        // these are the columns 350 to 650, which makes 61 samples.
        for (int column = int(0.35 * shown.width()); column <= int(0.65 * shown.width()); column += 5) {
            ++samples;
            differing += shown.pixel(column, row) != empty.pixel(column, row) ? 1 : 0;
        }
        // Three quarters of the samples have to differ, in whole numbers: with 61 samples 46 are
        // enough (184 >= 183) and 45 are not (180). This tolerates gaps in the line, while
        // something narrow or upright on the same row does not pass as a line.
        if (differing * 4 >= samples * 3)
            return true;
    }
    return false;
}

bool upperLine(const QImage& shown, const QImage& empty)
{
    // The band leaves 10 percent on either side of the expected 30, and ends well before the lower
    // one begins. The line of E1 at y 0 lies at 50 percent and so counts in neither band.
    return lineInBand(shown, empty, 0.2, 0.4);
}

bool lowerLine(const QImage& shown, const QImage& empty)
{
    return lineInBand(shown, empty, 0.6, 0.8);
}

// The reports of the program's message handler.
struct CReports
{
    // Recording begins with construction, so an object made just before an action holds the
    // messages from that action on and none from the startup.
    CReports() : spy(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage) {}
    QStringList names() const
    {
        // Argument 4 of newMessage is the name of the message; the drop scenario also reads 5, the
        // place it was sent from, and 6, its parameters. A change to the signal's argument list
        // has to be followed in both places.
        QStringList list;
        for (const QList<QVariant>& message : spy)
            list << message.at(4).toString();
        return list;
    }
    QSignalSpy spy;
};

// Outside a running drag Qt delivers no drop event: the view's handler gets it as Qt would.
void drop(CVectorEditorViewWidget& view, QMimeData* mime)
{
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&event);
}

// A drag over the editor reaches its embedded 3D window, where Qt delivers it
// on the X server; the view or its window as the receiver.
bool dragAccepted(QObject* receiver, QMimeData* mime)
{
    QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so it can end up accepted through a handler's own decision and
    // not through a default. The same is done for the move below.
    event.setDropAction(Qt::IgnoreAction);
    event.ignore();
    QCoreApplication::sendEvent(receiver, &event);
    // Qt sends moves to a receiver that took the enter event, so a refused enter ends the check. A
    // drop is possible only when both events were accepted.
    if (!event.isAccepted())
        return false;
    QDragMoveEvent move(QPoint(30, 30), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::IgnoreAction);
    move.ignore();
    QCoreApplication::sendEvent(receiver, &move);
    return move.isAccepted();
}

bool droppedOnWindow(CVectorEditorViewWidget& view, QMimeData* mime)
{
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    event.setDropAction(Qt::IgnoreAction);
    event.ignore();
    // Sent to the 3D window and not to the view, so the result also shows that the window passes
    // the drop on. sendEvent() returns after the handling, and the caller can check the view's
    // node at once.
    QCoreApplication::sendEvent(view.window3D(), &event);
    return event.isAccepted();
}

// ---- an independent reader of the saved state: big-endian Qt stream values

struct CStateReader
{
    // Reads the fields strictly in the order they were written. A read past the end sets 'failed',
    // which stays set, and gives 0, false or an empty text; a caller can read the whole sequence
    // and check 'failed' once at the end.
    explicit CStateReader(const QByteArray& bytes) : data(bytes) {}
    bool has(int count) const { return offset + count <= data.size(); }
    qint32 int32()
    {
        if (!has(4)) {
            failed = true;
            return 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + offset);
        offset += 4;
        // The highest byte comes first: 00 00 01 02 gives 258. The bytes are taken as unsigned,
        // since a signed char above 0x7F would spread its sign into the higher bits.
        return qint32(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]));
    }
    bool boolean()
    {
        if (!has(1)) {
            failed = true;
            return false;
        }
        return data.at(offset++) != 0;
    }
    QString string()
    {
        // The length counts bytes and not characters, so it has to be even for UTF-16.
        const quint32 length = quint32(int32());
        // 0xFFFFFFFF is the mark Qt's stream uses for a null string; the reader takes it as a
        // failure, while a length of 0 gives an empty text. 'failed' is checked here too, because
        // a length that could not be read comes back as 0 and would pass for an empty string.
        if (length == 0xFFFFFFFFu || failed || !has(int(length)) || length % 2) {
            failed = true;
            return QString();
        }
        QString text;
        // Two bytes form one character, the higher first: length 4 with the bytes 00 45 00 30
        // gives "E0".
        for (quint32 i = 0; i < length; i += 2)
            text.append(QChar(ushort(uchar(data.at(offset + int(i))) << 8 | uchar(data.at(offset + int(i) + 1)))));
        offset += int(length);
        return text;
    }
    QByteArray data;
    int offset = 0;
    bool failed = false;
};

// ---- and a writer for states made by hand

struct CStateWriter
{
    // Writes the highest byte first, as the reader expects it, so 3 becomes 00 00 00 03. Each
    // writer method returns the writer, so that a state can be written as one chain in its field
    // order.
    CStateWriter& int32(qint32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(char((quint32(value) >> shift) & 0xFF));
        return *this;
    }
    CStateWriter& boolean(bool value)
    {
        data.append(char(value ? 1 : 0));
        return *this;
    }
    CStateWriter& string(const QString& text)
    {
        // The length is given in bytes: "E0" becomes 00 00 00 04 00 45 00 30. An empty text is
        // written as length 0 and not as Qt's mark for a null string.
        int32(text.size() * 2);
        for (const QChar c : text) {
            data.append(char(c.unicode() >> 8));
            data.append(char(c.unicode() & 0xFF));
        }
        return *this;
    }
    QByteArray data;
};

// Builds a state in the order the view reads it: version at byte 0, view mode at 4, projection at
// 8, lock at 12, following at 13, number of layers at 14, and from 18 on the layer names, the
// controller id and the node name. The fixed offsets matter to the damaged states at the end,
// which overwrite bytes 14 to 17.
QByteArray stateVersion3(qint32 viewMode, qint32 projection, bool locked, bool follow, const QStringList& layers,
                         const QString& controllerId, const QString& nodeName)
{
    CStateWriter writer;
    writer.int32(3).int32(viewMode).int32(projection).boolean(locked).boolean(follow).int32(layers.size());
    for (const QString& layer : layers)
        writer.string(layer);
    writer.string(controllerId).string(nodeName);
    return writer.data;
}

// Finds the dock an action has added by comparing with a list taken beforehand. The caller has to
// take that list before the action; without a new dock the result is null.
CVectorEditorDockWidget* newestEditorDock(const QList<CVectorEditorDockWidget*>& before)
{
    for (CVectorEditorDockWidget* dock :
         Manager::instance()->getMainWindow()->findChildren<CVectorEditorDockWidget*>())
        if (!before.contains(dock))
            return dock;
    return nullptr;
}

} // namespace

// ------------------------------------------------------------------ the dock in the program

STARTUP_SCENARIO(VectorEditorDockFollowsTheNavigator)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addJobs(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager* manager = Manager::instance();
    manager->initPrepare();
    setEditorPage();
    manager->showGUI();
    manager->initComplete();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    window->resize(1200, 900);
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    // Opened from the View menu; the standard layout's editor is locked, so
    // that only the opened one follows the navigator.
    const QList<CVectorEditorDockWidget*> before = window->findChildren<CVectorEditorDockWidget*>();
    for (CVectorEditorDockWidget* standard : before)
        standard->viewWidget()->setViewLocked(true);
    QAction* open = window->getAction(QStringLiteral("viewVectorEditor"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    // Works because 'before' was filled ahead of the trigger; otherwise the new dock would be in
    // the list and not be found.
    CVectorEditorDockWidget* dock = newestEditorDock(before);
    ASSERT_NE(dock, nullptr);
    // The dock manager names its docks by number.
    EXPECT_TRUE(dock->inherits("CVectorEditorDockWidget"));
    auto* container = dock->findChild<QWidget*>(QStringLiteral("DockWidgetViewContainer"));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->minimumSize(), QSize(200, 150));
    dock->resize(640, 520);
    CVectorEditorViewWidget* view = dock->viewWidget();
    // The 3D content lives in a window of its own, so it is this window that has to be exposed,
    // and not just the dock around it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window3D(), TestSupport::WaitBoundMs));
    EXPECT_TRUE(container->isVisible());
    ASSERT_TRUE(waitFor([&] { return view->isFirstShowDone(); }));
    // The rulers took the grid of their view.
    ASSERT_TRUE(waitFor([&] { return view->gridStep() > 0.0 && dock->rulerState().majorStep == view->gridStep(); }));
    EXPECT_EQ(dock->rulerState().topLeft, view->worldTopLeft());
    EXPECT_TRUE(dock->horizontalRuler()->isVisible());
    EXPECT_EQ(dock->horizontalRuler()->height(), dock->rulerThickness());

    CViewFrames frames(*view);
    // The reference for the later comparisons, taken while no job is shown. The dock must keep its
    // size from here on, since lineInBand() finds no line in pictures of different size.
    const QImage empty = frames.settled();
    ASSERT_FALSE(empty.isNull());

    // The user selects the job in the navigator.
    auto* navigator = qobject_cast<CNavigatorViewWidget*>(window->getNavigatorView());
    ASSERT_NE(navigator, nullptr);
    // The row below which select() searches. It is invalid at first, so "E0" is looked for from
    // the top of the model; afterwards it is set to E0's row, so that "A" is looked for below this
    // job. The lambda holds it by reference and sees the change.
    QModelIndex jobRow;
    const auto select = [&](const char* name) {
        QModelIndex index;
        const bool found = waitFor([&] {
            // Expanded anew on each attempt, so that rows which turn up during the wait can be
            // found as well.
            navigator->expandAll();
            index = findRow(*navigator->model(), jobRow, QLatin1String(name));
            return index.isValid();
        });
        if (!found)
            return false;
        // Changes the current row and the selection together, as a user's click does, so the
        // navigator reports the node on its normal way and the test sets no context itself.
        navigator->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    };
    CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.E0"));
    CAbstractNode* upper = controller->getNode(QStringLiteral("usr.job.E0.A"));
    ASSERT_TRUE(job && upper);
    EXPECT_FALSE(view->isFollowingNodeContext());
    ASSERT_TRUE(select("E0"));
    jobRow = navigator->selectionModel()->currentIndex();
    ASSERT_TRUE(waitFor([&] { return view->getViewedNode() == job; }));
    EXPECT_EQ(view->viewedController(), controller);
    // Waits until both bands agree with the expectation, so it checks a line's absence as well as
    // its presence: drawn(true, false) needs the upper line there and the lower one gone. The last
    // picture is kept on a failure too, to show what was drawn. Inside the lambda 'upper' is the
    // flag and not the node of the same name.
    const auto drawn = [&](bool upper, bool lower, const char* name) {
        QImage shown;
        const bool done = waitFor([&] {
            shown = frames.settled();
            return upperLine(shown, empty) == upper && lowerLine(shown, empty) == lower;
        });
        keep(shown, name);
        return done;
    };
    EXPECT_TRUE(drawn(true, true, "vector-editor-dock-job.png"));
    EXPECT_TRUE(dock->windowTitle().contains(QStringLiteral("E0"))) << dock->windowTitle().toStdString();

    // A press into the editor's 3D window makes its dock the active view, as
    // a press into any other dock does; the window is no child of the view.
    CViewManager* views = Manager::getViewManager();
    ASSERT_NE(views, nullptr);
    QWidget* navigatorDock = navigator->parentWidget();
    // The navigator may sit several widgets deep in its dock, so the parents are climbed up to the
    // first dock widget. The loop ends with null when there is none.
    while (navigatorDock && !qobject_cast<QDockWidget*>(navigatorDock))
        navigatorDock = navigatorDock->parentWidget();
    ASSERT_NE(navigatorDock, nullptr);
    dock->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dock, TestSupport::WaitBoundMs));
    // The navigator is made the active view after the editor's window has been activated. In the
    // other order the activation itself could make the editor active, and the click below would
    // prove nothing.
    views->process_becameActiveView(navigatorDock);
    ASSERT_EQ(views->getActiveView(), navigatorDock);
    VectorEditorInput::click(*view, QPoint(5, 5));
    EXPECT_TRUE(waitFor([&] { return views->getActiveView() == dock; }));

    // Without following, a sub-node shows its whole job; with it, only the sub-node.
    ASSERT_TRUE(select("A"));
    // The context has to have arrived before the view is checked. Without this wait the next line
    // would pass simply because the view had not been told yet.
    ASSERT_TRUE(waitFor([&] { return Manager::getContextManager()->getNodeContext() == upper; }));
    EXPECT_EQ(view->getViewedNode(), job);
    dock->followNodeContextButton()->click();
    EXPECT_TRUE(view->isFollowingNodeContext());
    // Checked without waiting: switching the following on applies the present node context within
    // the click, with no new selection in the navigator.
    ASSERT_EQ(view->getViewedNode(), upper);
    EXPECT_TRUE(drawn(true, false, "vector-editor-dock-element.png"));

    // A look at the whole screen: the dock with its rulers.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        keep(screen->grabWindow(0).toImage(), "vector-editor-dock-screen.png");

    // The saved layout brings the locked dock back on the same node.
    view->setViewLocked(true);
    QTemporaryDir folder;
    const QString layout = folder.filePath(QStringLiteral("editor.lay3"));
    CDockManager* docks = Manager::getDockManager();
    docks->saveLayout(layout);
    docks->closeAllDockWidgets();
    // Waits until the old docks are really gone, since otherwise the loop below could find the
    // closed editor and take it for the restored one. The pointers 'dock' and 'view' are not used
    // after this point.
    ASSERT_TRUE(waitFor([&] { return window->findChildren<CVectorEditorDockWidget*>().isEmpty(); }));
    ASSERT_TRUE(docks->loadLayout(layout));
    // The layout may hold several editors, and the checks below run for the one with the wanted
    // node name. The flag makes the scenario fail when no editor matches and the checks would be
    // skipped.
    bool restored = false;
    for (CVectorEditorDockWidget* editor : window->findChildren<CVectorEditorDockWidget*>()) {
        CVectorEditorViewWidget* restoredView = editor->viewWidget();
        if (restoredView->getDesiredNodeName() == QStringLiteral("usr.job.E0.A")) {
            EXPECT_EQ(restoredView->getViewedNode(), upper);
            EXPECT_TRUE(restoredView->isViewLocked());
            EXPECT_TRUE(restoredView->isFollowingNodeContext());
            restored = true;
        }
    }
    EXPECT_TRUE(restored);
}

TEST(VectorEditorViewContext, TheDockInTheProgramFollowsTheNavigatorsJobAndNodeContext)
{
    QTemporaryDir home;
    // The name has to be that of the scenario above, letter for letter. The run gets a fresh home
    // folder that is removed afterwards, so settings and layouts do not pass from one test to the
    // next.
    const auto result = StartupScenario::run("VectorEditorDockFollowsTheNavigator", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ lock, reconnection, deletion

STARTUP_SCENARIO(VectorEditorViewLockAndReconnection)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addJobs(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager::instance()->initPrepare();
    setEditorPage();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    CContextManager* contexts = Manager::getContextManager();
    // Sets the context in the manager and returns the node, but the views here get the change
    // through direct calls of onNodeContextChanged(). The manager's value still matters: the
    // unlocking at the end of the scenario reads it.
    const auto context = [&](const char* path) {
        CAbstractNode* node = controller->getNode(QLatin1String(path));
        contexts->setNodeContext(node);
        return node;
    };

    CVectorEditorViewWidget locked;
    CVectorEditorViewWidget unlocked;
    CAbstractNode* first = context("usr.job.E0");
    for (CVectorEditorViewWidget* view : {&locked, &unlocked})
        view->onNodeContextChanged(first, nullptr);
    ASSERT_EQ(locked.getViewedNode(), first);
    locked.setViewLocked(true);
    CAbstractNode* second = context("usr.job.E1");
    for (CVectorEditorViewWidget* view : {&locked, &unlocked})
        view->onNodeContextChanged(second, first);
    EXPECT_EQ(locked.getViewedNode(), first);
    EXPECT_EQ(unlocked.getViewedNode(), second);
    // Both scenes are built before the connection goes.
    for (CVectorEditorViewWidget* view : {&locked, &unlocked})
        ASSERT_TRUE(view->jobSceneManager()->waitForInitialisationComplete(TestSupport::WaitBoundMs));
    // The controller context reaches a locked view too.
    locked.onControllerContextChanged(nullptr, controller);
    EXPECT_EQ(locked.viewedController(), nullptr);
    locked.onControllerContextChanged(controller, nullptr);
    EXPECT_EQ(locked.viewedController(), controller);

    // The connection drops and comes back: the locked view finds its job by name.
    QSignalSpy lockedChanges(&locked, &CVectorEditorViewWidget::viewedNodeChanged);
    controller->disconnectDevice();
    ASSERT_TRUE(waitFor([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    // The nodes go with the connection, so a locked view gives up its node as well. What the lock
    // keeps are the names: the controller's id and the job's full name, by which the job is found
    // again. The unlocked view keeps no name and has nothing to look for.
    EXPECT_EQ(locked.getViewedNode(), nullptr);
    EXPECT_EQ(unlocked.getViewedNode(), nullptr);
    EXPECT_GE(lockedChanges.count(), 1);
    EXPECT_EQ(locked.getDesiredNodeName(), QStringLiteral("usr.job.E0"));
    EXPECT_EQ(locked.getDesiredControllerId(), controller->getFriendlyHardwareId());
    EXPECT_EQ(unlocked.getDesiredNodeName(), QString());
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    ASSERT_TRUE(waitFor([&] { return locked.getViewedNode() != nullptr; }));
    // Compared by full name and not with 'first', because that pointer comes from the node tree
    // before the disconnection.
    EXPECT_EQ(locked.getViewedNode()->getFullName(), QStringLiteral("usr.job.E0"));
    EXPECT_EQ(locked.viewedController(), controller);
    // The node is back before its scene is, so the lines are waited for separately.
    EXPECT_TRUE(waitFor([&] { return !locked.layerById(QStringLiteral("JobLines"))->allSubSceneNodes().isEmpty(); }));
    // The unlocked one shows what the context gives.
    EXPECT_EQ(unlocked.getViewedNode(), nullptr);
    CAbstractNode* again = context("usr.job.E1");
    unlocked.onNodeContextChanged(again, nullptr);
    EXPECT_EQ(unlocked.getViewedNode(), again);

    // The controller deletes the locked view's job while its rebuilt scene may
    // still be completed: the view is empty.
    lockedChanges.clear();
    // A deletion is announced in two steps, first that the node will go and then that it is gone;
    // the wait below covers both.
    sim.nodes->notifyWillBeDeleted("usr.job.E0");
    sim.nodes->notifyDeleted({"usr.job.E0"});
    ASSERT_TRUE(waitFor([&] { return lockedChanges.count() > 0 && locked.getViewedNode() == nullptr; }));
    EXPECT_EQ(lockedChanges.last().at(0).value<CAbstractNode*>(), nullptr);
    EXPECT_TRUE(waitFor([&] { return locked.layerById(QStringLiteral("JobLines"))->allSubSceneNodes().isEmpty(); }));
    EXPECT_EQ(unlocked.getViewedNode(), again);

    // Unlocking takes the node context at once.
    locked.setViewLocked(false);
    // This view was never handed the second job by a call. It can have it only from the context
    // manager, asked by setViewLocked(false) itself.
    EXPECT_EQ(locked.getViewedNode(), again);
}

TEST(VectorEditorViewContext, ALockedViewComesBackAfterAReconnectionAndEmptiesWhenItsJobIsDeleted)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewLockAndReconnection", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ drop

STARTUP_SCENARIO(VectorEditorViewDrop)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addJobs(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager::instance()->initPrepare();
    setEditorPage();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    // The context is a different job from the nodes dropped later, so a view that shows E0.A or
    // E0.B can have it from the drop alone.
    Manager::getContextManager()->setNodeContext(controller->getNode(QStringLiteral("usr.job.E1")));

    CVectorEditorDockWidget dock;
    dock.resize(640, 520);
    dock.show();
    CVectorEditorViewWidget& view = *dock.viewWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.window3D(), TestSupport::WaitBoundMs));
    ASSERT_TRUE(waitFor([&] { return view.isFirstShowDone(); }));
    CViewFrames frames(view);
    const QImage empty = frames.settled();
    ASSERT_FALSE(empty.isNull());
    const auto drawn = [&](bool upper, bool lower) {
        QImage shown;
        const bool done = waitFor([&] {
            shown = frames.settled();
            return upperLine(shown, empty) == upper && lowerLine(shown, empty) == lower;
        });
        keep(shown, "vector-editor-dock-drop.png");
        return done;
    };
    CAbstractNode* element = controller->getNode(QStringLiteral("usr.job.E0.A"));
    CAbstractNode* other = controller->getNode(QStringLiteral("usr.job.E0.B"));
    ASSERT_TRUE(element && other);
    // The caller owns the data each call returns. The pointers live to the end of the scenario,
    // since the same data serves the drag checks and the later drops.
    std::unique_ptr<QMimeData> elementData(element->getNodeInfoMimeData());
    std::unique_ptr<QMimeData> otherData(other->getNodeInfoMimeData());
    // "usr" lies above the jobs and is no job node itself, so it stands for a navigator node the
    // editor has to refuse.
    std::unique_ptr<QMimeData> penData(controller->getNode(QStringLiteral("usr"))->getNodeInfoMimeData());
    for (QObject* receiver : {static_cast<QObject*>(&view), static_cast<QObject*>(view.window3D())}) {
        EXPECT_TRUE(dragAccepted(receiver, elementData.get())) << receiver->metaObject()->className();
        EXPECT_FALSE(dragAccepted(receiver, penData.get())) << receiver->metaObject()->className();
    }

    // Handles of another program instance: the full name differs, nothing happens.
    QByteArray payload = otherData->data(CAbstractNode::getNodeInfoMimeType());
    // Only the name in the text is changed; the rest, the handles included, stays as in the real
    // data. The search text has to match the payload's spelling exactly: if it did not, nothing
    // would be replaced and the drop below would be an ordinary one that shows a node.
    payload.replace("FullName=usr.job.E0.B", "FullName=usr.job.Elsewhere.B");
    QMimeData foreign;
    for (const QString& format : otherData->formats())
        foreign.setData(format, otherData->data(format));
    // Set after the copying loop, because setData() replaces what the loop stored under the same
    // format.
    foreign.setData(CAbstractNode::getNodeInfoMimeType(), payload);
    CReports reports;
    drop(view, &foreign);
    EXPECT_EQ(view.getViewedNode(), nullptr);
    EXPECT_FALSE(view.isViewLocked());
    EXPECT_TRUE(reports.names().isEmpty());

    // An unlocked, non-following view shows the dropped node and switches both on.
    drop(view, elementData.get());
    EXPECT_EQ(view.getViewedNode(), element);
    EXPECT_EQ(view.viewedController(), controller);
    EXPECT_TRUE(view.isViewLocked());
    EXPECT_TRUE(view.isFollowingNodeContext());
    const QString information =
        QStringLiteral("FollowNodeContext and ViewLock were activated for the VectorEditor view automatically.");
    const QString remedy =
        QStringLiteral("You may switch them back by the help of the context menu or the caption buttons of the view.");
    // Asserted and not just expected, because the lines below read the first report and need it to
    // exist.
    ASSERT_EQ(reports.names(), QStringList{QStringLiteral("VT_Information")});
    EXPECT_EQ(reports.spy.at(0).at(5).toString(), QStringLiteral("CVectorEditorViewWidget::dropEvent()"));
    const auto parameters = reports.spy.at(0).at(6).value<TLV_Common::TMessageParameters>();
    EXPECT_EQ(parameters.value(QStringLiteral("INFORMATION")).toString(), information);
    EXPECT_EQ(parameters.value(QStringLiteral("DESCRIPTION")).toString(), QString());
    EXPECT_EQ(parameters.value(QStringLiteral("REMEDY")).toString(), remedy);
    ASSERT_NE(CToast::sharedToast(), nullptr);
    EXPECT_EQ(CToast::sharedToast()->message(), information + QStringLiteral("\n") + remedy);
    // Only the dropped element's line.
    EXPECT_TRUE(drawn(true, false));

    // On a following, locked view a drop changes the node without a word;
    // this one lands on the embedded window.
    EXPECT_TRUE(droppedOnWindow(view, otherData.get()));
    EXPECT_EQ(view.getViewedNode(), other);
    // Still the one report from the first drop: following and lock were on already, so nothing was
    // switched and there was nothing to tell.
    EXPECT_EQ(reports.names().size(), 1);
    EXPECT_TRUE(drawn(false, true));
}

TEST(VectorEditorViewContext, ADroppedNavigatorNodeIsShownWithFollowingAndLockSwitchedOnOnce)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewDrop", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ saved state

STARTUP_SCENARIO(VectorEditorViewSavedState)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addJobs(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager::instance()->initPrepare();
    setEditorPage();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    const QString controllerId = controller->getFriendlyHardwareId();
    ASSERT_FALSE(controllerId.isEmpty());
    CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.E0"));
    CAbstractNode* otherJob = controller->getNode(QStringLiteral("usr.job.E1"));

    // A locked 3D perspective view, byte for byte.
    CVectorEditorViewWidget view;
    view.setViewMode(ViewMode3D);
    view.setProjectionMode(ProjectionModePerspective);
    view.onNodeContextChanged(job, nullptr);
    view.setViewLocked(true);
    ASSERT_EQ(view.getViewedNode(), job);
    {
        // Read with the test's own reader and not through setWidgetData(), as a mistake made alike
        // in writing and reading would go unnoticed in a round trip.
        CStateReader reader(view.getWidgetData());
        EXPECT_EQ(reader.int32(), 3);
        EXPECT_EQ(reader.int32(), 1);
        EXPECT_EQ(reader.int32(), 1);
        EXPECT_TRUE(reader.boolean());
        EXPECT_FALSE(reader.boolean());
        const qint32 count = reader.int32();
        QStringList layers;
        // Stops at the first failed read, so that a wrong count cannot keep the loop running past
        // the end of the data.
        for (qint32 i = 0; i < count && !reader.failed; ++i)
            layers << reader.string();
        EXPECT_EQ(layers, view.activeLayerNames());
        EXPECT_EQ(reader.string(), controllerId);
        EXPECT_EQ(reader.string(), QStringLiteral("usr.job.E0"));
        EXPECT_FALSE(reader.failed);
        // The last field has to end with the data; trailing bytes would mean a field the layout
        // does not know.
        EXPECT_EQ(reader.offset, reader.data.size());
    }

    // Modes out of range are kept to 0 and 1; the locked state shows its node.
    CVectorEditorViewWidget restored;
    // Each stored value is used for both modes: 5 is brought down to 1, giving 3D and perspective,
    // and -3 up to 0, giving 2D and parallel. As both states go into the same view, the second
    // also has to replace the modes set by the first.
    const struct
    {
        qint32 stored;
        VectorEditorViewMode view;
        VectorEditorProjectionMode projection;
    } modes[] = {{5, ViewMode3D, ProjectionModePerspective}, {-3, ViewMode2D, ProjectionModeParallel}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.stored);
        ASSERT_TRUE(restored.setWidgetData(
            stateVersion3(mode.stored, mode.stored, true, false, {QStringLiteral("JobLines")}, controllerId,
                          QStringLiteral("usr.job.E1")),
            0));
        EXPECT_EQ(restored.getViewMode(), mode.view);
        EXPECT_EQ(restored.getProjectionMode(), mode.projection);
        EXPECT_TRUE(restored.isViewLocked());
        EXPECT_EQ(restored.getViewedNode(), otherJob);
        EXPECT_EQ(restored.getDesiredNodeName(), QStringLiteral("usr.job.E1"));
    }

    // A controller that is not in the list changes neither the node nor the desired names.
    ASSERT_TRUE(restored.setWidgetData(stateVersion3(0, 0, true, false, {}, QStringLiteral("nowhere"),
                                                     QStringLiteral("usr.job.E0")),
                                       0));
    // The view still shows E1 from the last state of the loop. The call above reports success all
    // the same: an unknown controller does not make a state unreadable.
    EXPECT_EQ(restored.getViewedNode(), otherJob);
    EXPECT_EQ(restored.getDesiredNodeName(), QStringLiteral("usr.job.E1"));
    EXPECT_EQ(restored.getDesiredControllerId(), controllerId);

    // An empty locked view of such a controller is released, and the note
    // says why: the entry is gone, not the node.
    {
        CVectorEditorViewWidget empty;
        QStringList notes;
        // The view is the context object of the connection, which ends with it. The handler serves
        // the whole program, so the sender is compared to count the notes of this view alone.
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &empty,
                         [&](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString,
                             QString, TLV_Common::TMessageParameters parameters) {
                             if (sender == &empty)
                                 notes << parameters.value(QStringLiteral("INFORMATION")).toString();
                         });
        ASSERT_TRUE(empty.setWidgetData(stateVersion3(0, 0, true, false, {}, QStringLiteral("QOR#127.0.0.71:1611"),
                                                      QStringLiteral("usr.job.E0")),
                                        0));
        EXPECT_FALSE(empty.isViewLocked());
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes.first(), QStringLiteral("The VectorEditor view was locked to usr.job.E0 of the controller "
                                                "entry QOR#127.0.0.71:1611, which the controller list no longer "
                                                "holds. The view lock was released."));
    }

    // Version 1: the view mode, no projection, the layers from the most recently used ones.
    Manager::getOptions()->getVectorEditorLayersMostRecentlyUsed()->setValue({QStringLiteral("TssData")});
    // The last state loaded had stored 0 for both modes. Perspective is set by hand here so that
    // the check below can tell a projection left alone from one reset to the default.
    restored.setViewMode(ViewMode3D);
    restored.setProjectionMode(ProjectionModePerspective);
    CStateWriter first;
    // Version 1 goes from the view mode straight to lock and following, then to the controller id
    // and the node name. It has neither a projection nor a layer list, so the bytes after the mode
    // mean something else than in version 3.
    first.int32(1).int32(1).boolean(true).boolean(true).string(controllerId).string(QStringLiteral("usr.job.E0"));
    ASSERT_TRUE(restored.setWidgetData(first.data, 0));
    EXPECT_EQ(restored.getViewMode(), ViewMode3D);
    EXPECT_EQ(restored.getProjectionMode(), ProjectionModePerspective);
    EXPECT_TRUE(restored.isFollowingNodeContext());
    EXPECT_EQ(restored.activeLayerNames(), QStringList{QStringLiteral("TssData")});
    EXPECT_FALSE(restored.layerById(QStringLiteral("JobLines"))->isEnabled());
    EXPECT_EQ(restored.getViewedNode(), job);

    // Damaged states change nothing.
    const QByteArray whole = stateVersion3(0, 0, false, false, {QStringLiteral("JobLines"), QStringLiteral("TssData")},
                                           controllerId, QStringLiteral("usr.job.E1"));
    QByteArray huge = stateVersion3(0, 0, false, false, {}, controllerId, QStringLiteral("usr.job.E1"));
    // Bytes 14 to 17 hold the number of layers, which becomes 2147483647 with no layer names
    // behind it. The view has to refuse such a count.
    huge.replace(14, 4, QByteArray("\x7F\xFF\xFF\xFF", 4));
    // The four kinds of damage: 30 bytes end inside the first layer name (18 bytes of header, 4 of
    // length and 8 of the 16 bytes of "JobLines"); three bytes less cut the node name, whose
    // length still says 20; then the huge count; and last two bytes, too few even for the version.
    // Their length is given explicitly because a zero byte would otherwise end the text.
    for (const QByteArray& damaged : {whole.left(30), whole.left(whole.size() - 3), huge, QByteArray("\0\0", 2)}) {
        SCOPED_TRACE(damaged.size());
        // The view is not reset between the rounds, so each damaged state has to leave it exactly
        // as version 1 left it, or the following rounds fail too.
        EXPECT_FALSE(restored.setWidgetData(damaged, 0));
        EXPECT_EQ(restored.getViewMode(), ViewMode3D);
        EXPECT_TRUE(restored.isViewLocked());
        EXPECT_TRUE(restored.isFollowingNodeContext());
        EXPECT_EQ(restored.activeLayerNames(), QStringList{QStringLiteral("TssData")});
        EXPECT_EQ(restored.getViewedNode(), job);
    }
}

TEST(VectorEditorViewContext, SavedStateHasItsByteLayoutAndDamagedOrForeignStatesChangeNothing)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewSavedState", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}
