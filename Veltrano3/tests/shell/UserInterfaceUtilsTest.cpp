/*
 * Exercises the static helpers of CUserInterfaceUtils (captions, tool tips, titles, connections by
 * name, file digests, dock order) and the hosting behaviour of CDockWidgetView. Small docks, views
 * and signal classes defined here provide the inputs; the helpers discover them through Qt
 * interfaces and signature texts, so these classes depend on the moc output included at the end.
 * Captions combine the kind and number of a dock with whatever its hosted view reports at the time
 * of the call. The viewed content test needs a simulated controller with a node tree, the others
 * run on local objects.
 */
#include "Veltrano3/shell/UserInterfaceUtils.h"

#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IDockWidgetExtensions.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "support/ControllerFixture.h"

#include "TestSupport/ModalAnswer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A numbered dock of a given view kind, as the dock manager makes them.
class NumberedDock : public CDockWidgetView, public IDockWidgetExtensions
{
    Q_OBJECT
    Q_INTERFACES(IDockWidgetExtensions)

public:
    // The kind selects the plain title used in captions: in the tests below 4 reads as Navigator,
    // 1 as Inspector, 2 as Job Control and 9 as Vector Editor. The number fills the %ID
    // placeholder and decides the dock order.
    NumberedDock(int kind, int number) : m_Kind(kind), m_Number(number) {}
    int getDockWidgetType() const override { return m_Kind; }
    QByteArray getExtensionData() const override { return QByteArray(); }
    bool setExtensionData(const QByteArray&, int) override { return false; }
    int getDockNumber() const override { return m_Number; }
    bool setDockNumber(int number) override
    {
        m_Number = number;
        return true;
    }

private:
    int m_Kind;
    int m_Number;
};

// A view that can be locked and says what it waits for.
class LockableView : public QObject, public ILockView, public IDesiredControllerId, public IDesiredNodeName
{
    Q_OBJECT
    Q_INTERFACES(ILockView IDesiredControllerId IDesiredNodeName)

public:
    bool isViewLocked() const override { return locked; }
    void setViewLocked(bool value) override { locked = value; }
    // This identifier and the node name below reappear verbatim in the tool tip of a locked view
    // whose content is absent, so changing them here means changing the expected texts too.
    QString getDesiredControllerId() const override { return "QOR#10.0.0.5:1610"; }
    QString getDesiredNodeName() const override { return "usr.job.job1"; }
    // Public so that a test can flip the state between two tool tip calls; a new view starts
    // unlocked and follows the context.
    bool locked = false;
};

class Sender : public QObject
{
    Q_OBJECT
signals:
    void changed(int value);
};

// Has a slot with the requested signature, so connecting by name ends in onChanged and the values
// are kept in order of arrival.
class SlotReceiver : public QObject
{
    Q_OBJECT
public slots:
    void onChanged(int value) { values.append(value); }

public:
    QList<int> values;
};

// Has no onChanged slot but a signal with the sender's signature, which makes connectByName fall
// back to chaining signal to signal.
class ForwardingReceiver : public QObject
{
    Q_OBJECT
signals:
    void changed(int value);
};

} // namespace

TEST(UserInterfaceUtilsTest, ExpandWidgetCaptionFillsAndDropsPlaceholders)
{
    NumberedDock navigator(4, 2);
    NumberedDock inspector(1, 3);
    // A bare QDockWidget implements none of the dock interfaces, so both its name and its number
    // expand to nothing.
    QDockWidget plain;
    struct Case
    {
        QDockWidget* dock;
        QString pattern;
        QString expected;
    };
    // No dock here hosts a view, so %CONTENT is empty and takes one neighbouring separator with
    // it. The navigator's " - Navigator - [2]" loses its first three characters, while "[3] -
    // Inspector - " loses just the final "- " and keeps one space. Separators around an empty
    // %NAME stay, which leaves " - []" for the plain dock. In "[%ID] %CONTENT %NAME" there is no
    // dash to cut, so both spaces remain. A null dock expands like the plain one.
    const Case cases[] = {
        {&navigator, "%CONTENT - %NAME - [%ID]", "Navigator - [2]"},
        {&inspector, "[%ID] - %NAME - %CONTENT", "[3] - Inspector "},
        {&plain, "%CONTENT - %NAME - [%ID]", " - []"},
        {&plain, "[%ID] - %NAME - %CONTENT", "[] -  "},
        {&navigator, "[%ID] %CONTENT %NAME", "[2]  Navigator"},
        {&navigator, "%NAME/%NAME #%ID", "Navigator/Navigator #2"},
        // Nothing left to cut after: the text stays as it is.
        {&navigator, "Content: %CONTENT", "Content: "},
        {nullptr, "%CONTENT - %NAME - [%ID]", " - []"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(testCase.dock, testCase.pattern), testCase.expected)
            << testCase.pattern.toStdString();
}

// Views that show a node, a controller, or both (the node wins).
class NodeView : public QWidget, public IViewedNode
{
    Q_OBJECT
    Q_INTERFACES(IViewedNode)

public:
    TLV_CAL::CAbstractNode* getViewedNode() const override { return node; }
    void setViewedNode(TLV_CAL::CAbstractNode* value) override { node = value; }
    // A plain pointer without ownership; tests change it after the view has been put into its
    // dock.
    TLV_CAL::CAbstractNode* node = nullptr;
};

class ControllerView : public QWidget, public IViewedController
{
    Q_OBJECT
    Q_INTERFACES(IViewedController)

public:
    TLV_CAL::CAbstractSystemController* getViewedController() const override { return controller; }
    void setViewedController(TLV_CAL::CAbstractSystemController* value) override { controller = value; }
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

// Answers both interfaces, inheriting the node part from NodeView. The caption settles on the node
// interface as soon as the view offers it, even while that returns null.
class NodeAndControllerView : public NodeView, public IViewedController
{
    Q_OBJECT
    Q_INTERFACES(IViewedNode IViewedController)

public:
    TLV_CAL::CAbstractSystemController* getViewedController() const override { return controller; }
    void setViewedController(TLV_CAL::CAbstractSystemController* value) override { controller = value; }
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

class ViewedContentTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // The job goes into the simulated tree before the base set-up runs, so whatever the base
        // starts there finds usr.job.job1 from the outset.
        sim.nodes->tree().add("usr.job", "job1", "JOB:Job");
        CControllerTest::SetUp();
    }
};

TEST_F(ViewedContentTest, CaptionsAndToolTipsNameTheViewedNodeOrController)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    TLV_CAL::CAbstractNode* job = controller->getNode("usr.job.job1");
    ASSERT_NE(job, nullptr);
    const QString controllerName = controller->getName();
    // An empty controller name would make the captions below look the same as those without
    // content, and the comparisons would prove nothing.
    ASSERT_FALSE(controllerName.isEmpty());

    NumberedDock inspector(1, 3);
    auto* nodeView = new NodeView;
    // setView makes the view the widget of the dock, so the dock destroys it as its Qt child. That
    // is why the views are created with new and not deleted here, while the docks live on the
    // stack.
    inspector.setView(nodeView);
    NumberedDock jobControl(2, 4);
    auto* controllerView = new ControllerView;
    jobControl.setView(controllerView);
    NumberedDock both(1, 5);
    auto* bothView = new NodeAndControllerView;
    bothView->controller = controller;
    both.setView(bothView);
    const QString pattern = "[%ID] - %NAME - %CONTENT";

    // Nothing viewed: the content and its separator go.
    EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(&inspector, pattern), "[3] - Inspector ");
    EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(&jobControl, pattern), "[4] - Job Control ");
    // A node view viewing no node names no controller either.
    EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(&both, pattern), "[5] - Inspector ");

    // The pointers change after setView and no dock is told about it. The new captions therefore
    // show that the view is asked again on each expansion and that no earlier text is kept.
    nodeView->node = job;
    controllerView->controller = controller;
    bothView->node = job;
    // The caption takes the short name job1, not the path usr.job.job1. With content present the
    // separator stays, so "[3] - Inspector - " is followed directly by the name.
    EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(&inspector, pattern), "[3] - Inspector - job1");
    EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(&inspector, "%CONTENT - %NAME - [%ID]"),
              "job1 - Inspector - [3]");
    EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(&jobControl, pattern), "[4] - Job Control - " + controllerName);
    EXPECT_EQ(CUserInterfaceUtils::expandWidgetCaption(&both, pattern), "[5] - Inspector - job1");

    // In contrast to the caption, the tool tip gives the full node path, preceded by the name of
    // the controller the node belongs to. A null node or controller is legal and is reported as
    // "none".
    EXPECT_EQ(CUserInterfaceUtils::getViewedNodeToolTip(job),
              "Viewed node: <BR>&nbsp;&nbsp;&nbsp; " + controllerName + " <BR>&nbsp;&nbsp;&nbsp; usr.job.job1");
    EXPECT_EQ(CUserInterfaceUtils::getViewedNodeToolTip(nullptr), "Viewed node: <BR>&nbsp;&nbsp;&nbsp; none");
    EXPECT_EQ(CUserInterfaceUtils::getViewedControllerToolTip(controller),
              "Viewed controller: <BR>&nbsp;&nbsp;&nbsp; " + controllerName);
    EXPECT_EQ(CUserInterfaceUtils::getViewedControllerToolTip(nullptr),
              "Viewed controller: <BR>&nbsp;&nbsp;&nbsp; none");
}

TEST(UserInterfaceUtilsTest, ConnectByNameUsesSlotOrForwardsSignal)
{
    Sender sender;
    SlotReceiver slotReceiver;
    ForwardingReceiver forwarder;
    QObject neither;

    // The SIGNAL and SLOT macros put a code digit in front of the signature, which the plain texts
    // below lack; both forms must be accepted. The spaces in "changed( int )" must not matter
    // either, so signatures have to be normalised before the lookup.
    EXPECT_TRUE(CUserInterfaceUtils::connectByName(&sender, SIGNAL(changed(int)), &slotReceiver, SLOT(onChanged(int))));
    EXPECT_TRUE(CUserInterfaceUtils::connectByName(&sender, "changed( int )", &forwarder, "onChanged(int)"));
    // A plain QObject offers neither the slot nor a signal named changed, so there is nothing to
    // connect to. An unknown signal and a null sender are likewise answered with false.
    EXPECT_FALSE(CUserInterfaceUtils::connectByName(&sender, "changed(int)", &neither, "onChanged(int)"));
    EXPECT_FALSE(CUserInterfaceUtils::connectByName(&sender, "missing(int)", &slotReceiver, "onChanged(int)"));
    EXPECT_FALSE(CUserInterfaceUtils::connectByName(nullptr, "changed(int)", &slotReceiver, "onChanged(int)"));

    QSignalSpy forwarded(&forwarder, &ForwardingReceiver::changed);
    // Sender and receivers live in the same thread, so the slots run inside the emit and the
    // results can be checked without an event loop.
    emit sender.changed(7);
    emit sender.changed(8);
    EXPECT_EQ(slotReceiver.values, (QList<int>{7, 8}));
    // A fatal check, because the next line indexes the second recorded emission.
    ASSERT_EQ(forwarded.count(), 2);
    EXPECT_EQ(forwarded.at(1).at(0).toInt(), 8);

    // Disconnecting takes the same arguments as connecting and must resolve the fallback in the
    // same way: the forwarder is again named by a slot it does not have. After that the 9 reaches
    // nobody, so both counts stay at 2.
    EXPECT_TRUE(CUserInterfaceUtils::disconnectByName(&sender, "changed(int)", &slotReceiver, "onChanged(int)"));
    EXPECT_TRUE(CUserInterfaceUtils::disconnectByName(&sender, "changed(int)", &forwarder, "onChanged(int)"));
    EXPECT_FALSE(CUserInterfaceUtils::disconnectByName(&sender, "changed(int)", &neither, "onChanged(int)"));
    emit sender.changed(9);
    EXPECT_EQ(slotReceiver.values.size(), 2);
    EXPECT_EQ(forwarded.count(), 2);

    EXPECT_TRUE(CUserInterfaceUtils::getSlotBySignature(&slotReceiver, "onChanged(int)").isValid());
    // The lookup is limited to slots: changed(int) exists in the forwarder, but as a signal, and
    // so gives an invalid method. Null gives an invalid method too, which callers can test with
    // isValid.
    EXPECT_FALSE(CUserInterfaceUtils::getSlotBySignature(&forwarder, "changed(int)").isValid());
    EXPECT_FALSE(CUserInterfaceUtils::getSlotBySignature(nullptr, "onChanged(int)").isValid());
}

TEST(UserInterfaceUtilsTest, AllChildWidgetsListsEachWidgetOnce)
{
    QWidget window;
    auto* child = new QWidget(&window);
    auto* grandchild = new QWidget(child);
    new QObject(child); // not a widget
    auto* second = new QWidget(&window);
    // The expected order is depth first, with a parent ahead of its children and siblings in order
    // of creation: window, child, grandchild, second. The start widget itself comes first by
    // default. Passing 1 begins one level lower, so child is left out and just its grandchild
    // remains.
    EXPECT_EQ(CUserInterfaceUtils::getAllChildWidgets(&window), (QList<QWidget*>{&window, child, grandchild, second}));
    EXPECT_EQ(CUserInterfaceUtils::getAllChildWidgets(child, 1), (QList<QWidget*>{grandchild}));
    EXPECT_TRUE(CUserInterfaceUtils::getAllChildWidgets(nullptr).isEmpty());
}

TEST(UserInterfaceUtilsTest, TitlesAndToolTips)
{
    // The position in the list is the kind number. Kinds 1 to 9 have titles; 0 and 10 stand just
    // outside that range and give an empty text, as does -1, which is checked separately because
    // it cannot index the list.
    const QStringList titles = {"",          "Inspector",      "Job Control", "Messages",        "Navigator",
                                "Node Properties", "Timed Signal Stream Recorder", "Plugin", "UiFileContainer",
                                "Vector Editor", ""};
    for (int kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(CUserInterfaceUtils::getPlainViewTitle(kind), titles[kind]) << kind;
    EXPECT_EQ(CUserInterfaceUtils::getPlainViewTitle(-1), "");

    // The application version is shared by the whole process, so it is saved here and put back
    // after the loop to keep later tests unaffected.
    const QString version = QCoreApplication::applicationVersion();
    const std::pair<QString, QString> versions[] = {
        {"3.7.1.220", "Veltrano 3.7.1"}, {"3.7", "Veltrano"}, {"5.0.1.65", "Veltrano 5.0.1"}, {"1..2", "Veltrano 1..2"}};
    for (const auto& [applicationVersion, title] : versions) {
        QCoreApplication::setApplicationVersion(applicationVersion);
        EXPECT_EQ(CUserInterfaceUtils::getMainWindowTitle(), title);
    }
    QCoreApplication::setApplicationVersion(version);

    LockableView view;
    QObject notLockable;
    // These pointers just have to be non-null. They do not point to a real node or controller, so
    // the tool tip helpers called with them may compare them with null but must not dereference
    // them.
    auto* someNode = reinterpret_cast<TLV_CAL::CAbstractNode*>(&notLockable);
    auto* someController = reinterpret_cast<TLV_CAL::CAbstractSystemController*>(&notLockable);
    const QString head = "View content: <BR>";
    // An object without ILockView, or no object at all, yields the heading alone with nothing
    // after it.
    EXPECT_EQ(CUserInterfaceUtils::getLockedNodeViewToolTip(&notLockable, nullptr), head);
    EXPECT_EQ(CUserInterfaceUtils::getLockedNodeViewToolTip(nullptr, nullptr), head);
    EXPECT_EQ(CUserInterfaceUtils::getLockedNodeViewToolTip(&view, someNode),
              head + "&nbsp;&nbsp;&nbsp; follows the node context");
    EXPECT_EQ(CUserInterfaceUtils::getLockedControllerViewToolTip(&view, nullptr),
              head + "&nbsp;&nbsp;&nbsp; follows the controller context");
    view.locked = true;
    EXPECT_EQ(CUserInterfaceUtils::getLockedNodeViewToolTip(&view, someNode),
              head + "&nbsp;&nbsp;&nbsp; is locked to viewed node");
    // When a locked view has no node, the text falls back to what the view wants to show: the
    // desired controller on one line and the desired node on the next. The controller variant
    // further down lists the controller alone, although this view also names a node.
    EXPECT_EQ(CUserInterfaceUtils::getLockedNodeViewToolTip(&view, nullptr),
              head + "&nbsp;&nbsp;&nbsp; is locked to node: <BR>"
                     "&nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; QOR#10.0.0.5:1610 <BR>"
                     "&nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; usr.job.job1 <BR>"
                     "&nbsp;&nbsp;&nbsp; which is curently not available");
    EXPECT_EQ(CUserInterfaceUtils::getLockedControllerViewToolTip(&view, someController),
              head + "&nbsp;&nbsp;&nbsp; is locked to viewed controller");
    EXPECT_EQ(CUserInterfaceUtils::getLockedControllerViewToolTip(&view, nullptr),
              head + "&nbsp;&nbsp;&nbsp; is locked to controller: <BR>"
                     "&nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; QOR#10.0.0.5:1610 <BR>"
                     "&nbsp;&nbsp;&nbsp; which is curently not available");
}

TEST(UserInterfaceUtilsTest, ScreenInfoText)
{
    EXPECT_EQ(CUserInterfaceUtils::getScreenInfoText(nullptr, "  "), "");
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QString text = CUserInterfaceUtils::getScreenInfoText(screen, "   ");
    const QStringList lines = text.split('\n');
    // Five parts mean four line breaks, so the text must not end with one. The check is fatal
    // because the lines are indexed below.
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("   ")) << line.toStdString();
    // The blank after the unit belongs to the text. For the three middle lines just the labels are
    // compared, and the last line must show the ratio as QString formats it.
    EXPECT_EQ(lines[0], QString("   Size                = %1 x %2 px ").arg(screen->size().width()).arg(screen->size().height()));
    EXPECT_TRUE(lines[1].startsWith("   PhysicalSize        = "));
    EXPECT_TRUE(lines[2].startsWith("   Logical resolution  = "));
    EXPECT_TRUE(lines[3].startsWith("   Physical resolution = "));
    EXPECT_EQ(lines[4], QString("   DevicePixelRatio    = %1 ").arg(screen->devicePixelRatio()));
}

TEST(UserInterfaceUtilsTest, AskAndRunRunsTheFunctionOnlyOnYes)
{
    const std::pair<QMessageBox::StandardButton, bool> answers[] = {{QMessageBox::Yes, true},
                                                                   {QMessageBox::No, false}};
    for (const auto& [button, runs] : answers) {
        int calls = 0;
        // Has to exist before the call, since askAndRun returns once a button has been chosen.
        TestSupport::ModalAnswer answer(TestSupport::ModalAnswer::messageBoxButton(button));
        EXPECT_EQ(CUserInterfaceUtils::askAndRun(nullptr, "Title", "Delete it?", [&calls] { ++calls; }), runs);
        EXPECT_EQ(calls, runs ? 1 : 0);
        // Without this check the row for No would also pass if the helper returned false without
        // showing a message box.
        EXPECT_TRUE(answer.wasAnswered());
    }
}

TEST(UserInterfaceUtilsTest, FileMd5MatchesMd5sum)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("firmware.img");
    {
        // The inner scope closes the file, so that buffered data is on disk before md5sum opens
        // the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, Qt::Uninitialized);
        // A fixed seed gives the same bytes in each run. One block is 1048576 bytes, filled as
        // 262144 numbers of 32 bits, which overwrites the whole uninitialised array.
        QRandomGenerator generator(42);
        for (int megabyte = 0; megabyte < 3; ++megabyte) {
            generator.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            ASSERT_EQ(file.write(block), block.size());
        }
        // Four more bytes bring the file to 3145732, which is no multiple of a megabyte, so a
        // digest read in large blocks must handle a short last one.
        ASSERT_EQ(file.write("tail"), 4);
    }
    QProcess md5sum;
    md5sum.start("md5sum", {path});
    ASSERT_TRUE(md5sum.waitForFinished(30000));
    // md5sum prints the digest as 32 hexadecimal digits followed by the file name; the first 32
    // characters are what is compared.
    const QByteArray expected = md5sum.readAllStandardOutput().left(32);

    QFile file(path);
    // The file is passed in closed. The helper opens it itself and leaves it open, so closing it
    // remains with the caller.
    const CUserInterfaceUtils::FileDigest digest = CUserInterfaceUtils::getFileMd5(file);
    EXPECT_TRUE(digest.second);
    EXPECT_EQ(digest.first.toHex(), expected);
    EXPECT_TRUE(file.isOpen());
    // An open file that was read before is digested from its start.
    EXPECT_EQ(CUserInterfaceUtils::getFileMd5(file).first.toHex(), expected);

    // A file that cannot be opened is reported by the false flag together with an empty digest, so
    // the flag has to be looked at first.
    QFile missing(folder.filePath("missing.img"));
    const CUserInterfaceUtils::FileDigest none = CUserInterfaceUtils::getFileMd5(missing);
    EXPECT_FALSE(none.second);
    EXPECT_TRUE(none.first.isEmpty());
}

TEST(UserInterfaceUtilsTest, LessByDockNumber)
{
    NumberedDock second(1, 2);
    NumberedDock fifth(1, 5);
    CDockWidgetView unnumbered;
    EXPECT_TRUE(CUserInterfaceUtils::lessByDockNumber(&second, &fifth));
    EXPECT_FALSE(CUserInterfaceUtils::lessByDockNumber(&fifth, &second));
    // Equal numbers must give false, because sorting requires a strict order.
    EXPECT_FALSE(CUserInterfaceUtils::lessByDockNumber(&second, &second));
    // A dock without a number is not less than a numbered one, and the numbered one is not less
    // than it either, so the comparison expresses no preference between them.
    EXPECT_FALSE(CUserInterfaceUtils::lessByDockNumber(&unnumbered, &fifth));
    EXPECT_FALSE(CUserInterfaceUtils::lessByDockNumber(&second, &unnumbered));
    EXPECT_EQ(CUserInterfaceUtils::getDockIconSize(), QSize(18, 18));
}

TEST(DockWidgetViewTest, HostsOneViewAndAnswersItsInterfaces)
{
    NumberedDock dock(9, 1);
    auto* view = new QWidget;
    dock.setView(view);
    EXPECT_EQ(dock.getView(), view);
    EXPECT_EQ(dock.widget(), view);
    EXPECT_EQ(dock.getPlainTitle(), "Vector Editor");
    QObject* object = &dock;
    // NumberedDock declares just IDockWidgetExtensions, so the answer to this cast comes from its
    // base class, while the virtual call still returns the kind 9 given above.
    EXPECT_EQ(qobject_cast<IDockWidgetType*>(object)->getDockWidgetType(), 9);
    EXPECT_NE(object->qt_metacast("telvor.widgets.IDockWidgetTitle/1.0"), nullptr);
    // Class name and versioned identifier must lead to the same address, because qobject_cast on
    // an interface looks up the identifier.
    EXPECT_EQ(object->qt_metacast("IDockWidgetTitle"), object->qt_metacast("telvor.widgets.IDockWidgetTitle/1.0"));
    EXPECT_NE(object->qt_metacast("telvor.widgets.IDockWidgetExtensions/2.0"), nullptr);
    // Deleting the view behind the dock's back must clear the dock's pointer; otherwise getView
    // would return the address of a destroyed widget.
    delete view;
    EXPECT_EQ(dock.getView(), nullptr);
    EXPECT_EQ(CDockWidgetView().getPlainTitle(), "");
}

#include "UserInterfaceUtilsTest.moc"
