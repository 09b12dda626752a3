/*
 * Drives the simple value widgets against a simulated controller and checks both directions: what
 * a widget shows for its node, and what it writes back after user input. A test binds a widget
 * through bound(), changes the node with controllerSets() or sends input events, then inspects the
 * widget, the undo stack of the host and the ND_Set commands the simulator received. Binding
 * situations are rows of a table that run as one parameterized test. Where nothing must happen,
 * the tests settle first and then compare the count of writes.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/simple/QorSimpleCheckBox.h"
#include "QorWidgets/simple/QorSimpleComboBox.h"
#include "QorWidgets/simple/QorSimpleLabel.h"
#include "QorWidgets/simple/QorSimpleLineEdit.h"
#include "QorWidgets/simple/QorSimpleTextEdit.h"
#include "QorWidgets/widgets/QorBasePath.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>

#include "TLV_Kovlink/codec/TagTypes.h"

#include <functional>

using namespace FrameProxyTesting;

namespace {

// The using declarations make members of the base fixture public. The rows of the binding table
// are lambdas outside the class that get the fixture by reference, so they could not reach
// protected members.
class SimpleWidgetsTest : public FrameProxyTest
{
public:
    using FrameProxyTest::settle;
    using FrameProxyTest::waitFor;
    using FrameProxyTest::nodes;
    using FrameProxyTest::ctrl;

    // A widget of class W in the proxy, bound to the simulator's controller.
    template <class W>
    W* bound(const QString& node)
    {
        auto* widget = new W(&proxy);
        // The node's name is set before the proxy connects, so the connection finds it and binds
        // the widget. One added later needs refresh_connections(true), as some tests below show.
        // The proxy owns the widget.
        widget->set_qor_node_name(node);
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        settleBound();
        return widget;
    }
    size_t sets() const { return countCommand("ND_Set"); }
    std::vector<std::string> lastSet() const
    {
        const auto all = argumentsOf("ND_Set");
        // Without any write the result is empty, so has() simply finds nothing in it.
        return all.empty() ? std::vector<std::string>{} : all.back();
    }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // Sends the node's new value as the controller announces it.
    void controllerSets(const std::string& path, QorSim::CSimValue value)
    {
        // The tree must hold the new value before the notification goes out, because
        // notifyModified() gets only the path.
        nodes->tree().setValue(path, value);
        nodes->notifyModified(path);
    }
    // The boolean values the simulator received in ND_Set frames, in order.
    std::vector<bool> booleansSet()
    {
        std::vector<bool> result;
        // The tags of a frame are nested to any depth, so the walk calls itself for the children.
        // It is a std::function because a lambda cannot name itself. Values are collected in the
        // order in which they stand in the frames.
        std::function<void(const TLV_Kovlink::TAGOBJECT&)> walk = [&](const TLV_Kovlink::TAGOBJECT& tag) {
            if (const auto* v = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(&tag))
                result.push_back(v->value);
            for (int i = 0; i < tag.childCount(); ++i)
                walk(*tag.child(i));
        };
        for (const auto& frame : simulator.frames().frames())
            if (frame.command == "ND_Set" && frame.tree)
                walk(*frame.tree);
        return result;
    }
    static void focusOut(QWidget* widget)
    {
        // Sent directly to the widget, so the tests do not depend on the window system giving it
        // the focus. The handler has run when sendEvent returns.
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    }
    static bool sendWheel(QWidget* widget, int angle, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        // A wheel event starts as accepted. Clearing that first makes the result tell whether the
        // widget took the event.
        event.setAccepted(false);
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    }

    CQorFrameProxy proxy;
    TestHost host;
};

TEST_F(SimpleWidgetsTest, CheckBoxShowsWritesAndUndoes)
{
    auto* box = bound<QorSimpleCheckBox>("usr.vars.Bool");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->toolTip(), "usr.vars.Bool\nVAR:BOOLEAN");

    controllerSets("usr.vars.Bool", QorSim::CSimValue::boolean(false));
    ASSERT_TRUE(waitFor([&]() { return !box->isChecked(); }));
    settle();
    // A change that comes from the controller is only shown: it creates no undo step and is not
    // written back, although it toggles the box just as a click would.
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_EQ(sets(), 0u);

    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.text(0), "Valuechange of usr.vars.Bool");
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    EXPECT_EQ(booleansSet(), std::vector<bool>{true});
    // The undo is itself a write: it sends the value from before the click, so the simulator has
    // received true and then false.
    host.stack.undo();
    ASSERT_TRUE(waitFor([&]() { return sets() == 2; }));
    EXPECT_EQ(booleansSet(), (std::vector<bool>{true, false}));

    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return !box->isEnabled(); }));
    EXPECT_FALSE(box->isChecked());
}

// One row each: what the widget shows after a binding situation.
struct BindingCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and consist
    // of letters, digits and underscores only.
    const char* name;
    std::function<void(SimpleWidgetsTest&)> run;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter,
// which otherwise would appear as raw bytes.
void PrintTo(const BindingCase& row, std::ostream* out) { *out << row.name; }

class SimpleBindingTest : public SimpleWidgetsTest, public ::testing::WithParamInterface<BindingCase>
{
};

TEST_P(SimpleBindingTest, ShowsWhatTheBindingAllows) { GetParam().run(*this); }

// A failed ASSERT leaves only the lambda of its row. That also ends the test, since the test body
// does nothing after calling it.
const BindingCase g_BindingCases[] = {
    {"WrongTypeCheckBox",
     [](SimpleWidgetsTest& t) {
         auto* box = t.bound<QorSimpleCheckBox>("usr.vars.Int32");
         EXPECT_FALSE(box->isEnabled());
         EXPECT_FALSE(box->isChecked());
         EXPECT_TRUE(box->toolTip().isEmpty());
         // Flags of an unaccepted node do not enable it either.
         t.nodes->notifyFlags("usr.vars.Int32", 0x2 | 0x200);
         t.settle();
         EXPECT_FALSE(box->isEnabled());
         // Enabled by hand so that the click reaches the box at all. That nothing is written is
         // then due to the rejected node and not to the disabled state.
         box->setEnabled(true);
         QTest::mouseClick(box, Qt::LeftButton);
         t.settle();
         EXPECT_EQ(t.sets(), 0u);
     }},
    {"ComboOnBoolean",
     [](SimpleWidgetsTest& t) {
         auto* combo = t.bound<QorSimpleComboBox>("usr.vars.Bool");
         EXPECT_FALSE(combo->isEnabled());
         EXPECT_EQ(combo->count(), 0);
         // A combo box needs a node with entries. On a boolean one it stays empty and does not
         // show the value as text.
         EXPECT_TRUE(combo->currentText().isEmpty());
     }},
    {"ModifyRevoked",
     [](SimpleWidgetsTest& t) {
         auto* edit = t.bound<QorSimpleLineEdit>("usr.vars.String");
         ASSERT_TRUE(edit->isEnabled());
         t.nodes->notifyFlags("usr.vars.String", 0x2 | 0x1000);
         EXPECT_TRUE(t.waitFor([&]() { return !edit->isEnabled(); }));
     }},
    {"ReadOnlyWaitsForFlags",
     [](SimpleWidgetsTest& t) {
         auto* edit = t.bound<QorSimpleLineEdit>("usr.vars.String");
         ASSERT_TRUE(edit->isEnabled());
         edit->set_read_only(true);
         t.settle();
         // Setting read_only does not touch the enabled state by itself; it takes effect when the
         // next flags of the node arrive.
         EXPECT_TRUE(edit->isEnabled());
         t.nodes->notifyFlags("usr.vars.String", 0x2 | 0x200);
         EXPECT_TRUE(t.waitFor([&]() { return !edit->isEnabled(); }));
     }},
    {"ToolTips",
     [](SimpleWidgetsTest& t) {
         t.nodes->tree().setRange("usr.vars.Real32", 0.0f, 10.0f);
         t.nodes->notifyFields("usr.vars.Real32", 0x2000 | 0x1 | 0x80 | 0x100);
         t.settle();
         auto* real = t.bound<QorSimpleLineEdit>("usr.vars.Real32");
         // The limits appear only for a node with a range and are written with three decimals, as
         // 0.000 and 10.000. The string node below has just its path and type.
         EXPECT_EQ(real->toolTip().toStdString(), "usr.vars.Real32\nVAR:REAL32\nMin: 0.000\nMax: 10.000");
         auto* text = new QorSimpleLineEdit(&t.proxy);
         text->set_qor_node_name("usr.vars.String");
         // The proxy is connected already when this second edit is created, so without the refresh
         // nothing would bind it.
         t.proxy.refresh_connections(true);
         EXPECT_TRUE(t.waitFor([&]() { return text->isEnabled(); }));
         EXPECT_EQ(text->toolTip(), "usr.vars.String\nVAR:STRING");
     }},
    {"OutsideAnyFrame",
     [](SimpleWidgetsTest& t) {
         QWidget plain;
         auto* box = new QorSimpleCheckBox(&plain);
         box->set_qor_node_name("usr.vars.Bool");
         t.proxy.setWidgetHost(&t.host);
         t.proxy.connectExternalController(t.ctrl);
         t.settle();
         EXPECT_FALSE(box->isEnabled());
         box->setEnabled(true);
         QTest::mouseClick(box, Qt::LeftButton);
         t.settle();
         EXPECT_EQ(t.sets(), 0u);
         EXPECT_EQ(t.host.stack.count(), 0);
     }},
    {"BasePath",
     [](SimpleWidgetsTest& t) {
         auto& tree = t.nodes->tree();
         tree.add("usr", "other", "VAR:SET");
         tree.add("usr.other", "vars", "VAR:SET");
         tree.add("usr.other.vars", "Int32", "VAR:INT32", QorSim::CSimValue::int32(7));
         t.nodes->notifyCreated({"usr.other", "usr.other.vars", "usr.other.vars.Int32"});
         auto* base = new QorBasePath(&t.proxy);
         base->setObjectName("Prefix");
         base->setPathName("usr.");
         auto* edit = new QorSimpleLineEdit(&t.proxy);
         edit->set_qor_node_name("vars.Int32");
         // The consumer finds the base path among the frame proxy's descendants.
         edit->setBasePathProxy("Prefix");
         // The full name is known without a connection: the base path "usr." and the node name
         // "vars.Int32" are joined as they are, so the base path has to bring its own dot.
         EXPECT_EQ(edit->consumer()->full_node_name(), "usr.vars.Int32");
         // The signal's second argument is the new full path and its third the one it replaces.
         QSignalSpy moves(edit, &QorSimpleLineEdit::register_node_name);
         t.proxy.setWidgetHost(&t.host);
         t.proxy.connectExternalController(t.ctrl);
         ASSERT_TRUE(t.waitFor([&]() { return edit->isEnabled() && edit->text() == "42"; }));
         t.settle();
         // The base path announced its path on the connection: the same path moves nothing.
         ASSERT_EQ(moves.count(), 1);
         EXPECT_EQ(moves[0][1].toString(), "usr.vars.Int32");
         base->setPathName("usr.");
         EXPECT_EQ(moves.count(), 1);
         base->setPathName("usr.other.");
         // Checked without waiting, so the edit has read the other node's value by the time
         // setPathName() returns.
         EXPECT_EQ(edit->text(), "7");
         ASSERT_EQ(moves.count(), 2);
         EXPECT_EQ(moves[1][1].toString(), "usr.other.vars.Int32");
         EXPECT_EQ(moves[1][2].toString(), "usr.vars.Int32");
         // The notifications moved with the path.
         t.controllerSets("usr.other.vars.Int32", QorSim::CSimValue::int32(8));
         EXPECT_TRUE(t.waitFor([&]() { return edit->text() == "8"; }));
     }},
    {"NodeCreatedWhileShown",
     [](SimpleWidgetsTest& t) {
         auto* edit = t.bound<QorSimpleLineEdit>("usr.vars.New");
         // A missing node is no error: the widget stays disabled until the node is announced.
         EXPECT_FALSE(edit->isEnabled());
         // The proxy registers for created nodes in the background: a node made
         // before that is not announced to it.
         ASSERT_TRUE(CControllerTaskQueue::waitForIdle(t.ctrl, TestSupport::WaitBoundMs));
         t.nodes->tree().add("usr.vars", "New", "VAR:STRING", QorSim::CSimValue::string("fresh"));
         t.nodes->notifyCreated({"usr.vars.New"});
         EXPECT_TRUE(t.waitFor([&]() { return edit->isEnabled() && edit->text() == "fresh"; }));
     }},
};

// The generator replaces the running number in the test names with the name of the row, so a
// single row can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Rows, SimpleBindingTest, ::testing::ValuesIn(g_BindingCases),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

TEST_F(SimpleWidgetsTest, ComboBoxListsEntriesAndWritesChoices)
{
    auto* combo = bound<QorSimpleComboBox>("usr.vars.Select");
    ASSERT_TRUE(combo->isEnabled());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "a");
    EXPECT_EQ(combo->itemText(2), "c");
    EXPECT_EQ(combo->currentText(), "b");

    // A privilege notification refills the list and keeps the choice.
    nodes->tree().setSelectEntries("usr.vars.Select", "a\rb\rc\rd");
    // Only the entries have changed, not the value, so the list has to be read again while "b"
    // stays selected.
    nodes->notifyFields("usr.vars.Select", 0x2000 | 0x1 | 0x8 | 0x200);
    ASSERT_TRUE(waitFor([&]() { return combo->count() == 4; }));
    EXPECT_EQ(combo->currentText(), "b");
    settle();
    // Refilling changes the combo box's current entry for a moment or more; this must not be taken
    // for a choice of the user and written.
    EXPECT_EQ(sets(), 0u);

    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "c");
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    // The text of the entry is written, not its index.
    EXPECT_TRUE(has(lastSet(), "STRING c"));
    EXPECT_EQ(host.stack.count(), 1);

    combo->setReactToWheelEvents(false);
    // The event is accepted although the choice stays. Qt would pass an ignored wheel event on to
    // the parent widget.
    EXPECT_TRUE(sendWheel(combo, -120, Qt::NoModifier));
    EXPECT_EQ(combo->currentText(), "c");
    settle();
    EXPECT_EQ(sets(), 1u);
}

TEST_F(SimpleWidgetsTest, LineEditWritesUserEditsOnly)
{
    auto* edit = bound<QorSimpleLineEdit>("usr.vars.String");
    ASSERT_EQ(edit->text(), "text");

    // Focus passing through without typing writes nothing.
    focusOut(edit);
    settle();
    EXPECT_EQ(sets(), 0u);

    QTest::keyClicks(edit, "xy");
    QTest::keyClick(edit, Qt::Key_Return);
    // Return and the loss of focus both finish an edit. The second one finds nothing new to write,
    // so a single ND_Set remains.
    focusOut(edit);
    ASSERT_TRUE(waitFor([&]() { return sets() >= 1; }));
    // The wait above accepts any number from one upwards; only after settling is the exact count
    // compared, so a second write would be noticed.
    settle();
    EXPECT_EQ(sets(), 1u);
    EXPECT_TRUE(has(lastSet(), "STRING textxy"));

    // Escape brings the controller's text back and writes nothing.
    QTest::keyClicks(edit, "zz");
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape goes back to the text that was last written, not to the "text" from the start of the
    // test.
    EXPECT_EQ(edit->text(), "textxy");
    focusOut(edit);
    settle();
    EXPECT_EQ(sets(), 1u);
    EXPECT_EQ(host.stack.count(), 1);
}

TEST_F(SimpleWidgetsTest, TextEditWritesHtmlAndZooms)
{
    auto* text = bound<QorSimpleTextEdit>("usr.vars.String");
    ASSERT_TRUE(text->isEnabled());
    ASSERT_EQ(text->toPlainText(), "text");
    focusOut(text);
    QTest::keyClicks(text, "q");
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(text->toPlainText(), "text");
    focusOut(text);
    // One focus loss without input and one after an undone input are both covered by the count of
    // zero writes.
    settle();
    EXPECT_EQ(sets(), 0u);

    // From here on the edit writes its document as HTML, which is why the written string is
    // searched for an html tag below.
    text->setUsePlainText(false);
    QTest::keyClicks(text, "x");
    focusOut(text);
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    const auto written = lastSet();
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(std::any_of(written.begin(), written.end(),
                            [](const std::string& item) { return item.find("<html>") != std::string::npos; }))
        << ::testing::PrintToString(written);

    const qreal size = text->document()->defaultFont().pointSizeF();
    // The viewport is the part of a scroll area that receives wheel events. Each of the two steps
    // down with Ctrl makes the default font one point smaller, which gives size - 2.
    EXPECT_TRUE(sendWheel(text->viewport(), -120, Qt::ControlModifier));
    EXPECT_TRUE(sendWheel(text->viewport(), -120, Qt::ControlModifier));
    EXPECT_EQ(text->document()->defaultFont().pointSizeF(), size - 2);
}

TEST_F(SimpleWidgetsTest, TextEditShowsEveryNotifiedTextInOrderAlsoWhenHandledLate)
{
    auto* text = bound<QorSimpleTextEdit>("usr.vars.String");
    ASSERT_EQ(text->toPlainText(), "text");
    QStringList shown;
    QObject::connect(text, &QTextEdit::textChanged, [&] { shown << text->toPlainText(); });
    // A calculation's two statuses reach the library while the GUI thread is
    // busy: both notifications wait in its queue.
    controllerSets("usr.vars.String", QorSim::CSimValue::string("started"));
    controllerSets("usr.vars.String", QorSim::CSimValue::string("done"));
    QElapsedTimer clock;
    clock.start();
    // Sleeps without running the event loop, unlike waitFor(), so both notifications stay queued
    // for the widget. The consumer's value still advances to "done" meanwhile, as the library
    // updates it outside the GUI thread.
    while (text->consumer()->getNodeValue() != "done" && clock.elapsed() < TestSupport::WaitBoundMs)
        QThread::msleep(1);
    ASSERT_EQ(text->consumer()->getNodeValue(), "done");
    ASSERT_TRUE(waitFor([&]() { return text->toPlainText() == "done"; }));
    // A widget that read the consumer's current value while handling the first notification would
    // already show "done", and "started" would be missing from the list.
    EXPECT_TRUE(shown.contains("started")) << shown.join(" | ").toStdString();
    EXPECT_EQ(shown.last(), "done");
}

TEST_F(SimpleWidgetsTest, LabelShowsDecimalsAndPlainText)
{
    auto* label = new QorSimpleLabel(&proxy);
    label->setDecimals(1);
    label->set_qor_node_name("usr.vars.Real64");
    auto* text = bound<QorSimpleLabel>("usr.vars.Text");
    controllerSets("usr.vars.Real64", QorSim::CSimValue::real64(2.5));
    EXPECT_TRUE(waitFor([&]() { return label->text() == "2.5"; })) << label->text().toStdString();
    label->setDecimals(3);
    // New decimals do not rewrite the text that is shown. They apply when the next value arrives,
    // even the same one: 2.5 then becomes "2.500".
    EXPECT_EQ(label->text().toStdString(), "2.5");
    nodes->notifyModified("usr.vars.Real64");
    EXPECT_TRUE(waitFor([&]() { return label->text() == "2.500"; }));

    // Enabled without "modify"; no menu.
    EXPECT_TRUE(text->isEnabled());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), text->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(text, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    controllerSets("usr.vars.String", QorSim::CSimValue::string("<b>x</b>"));
    auto* rich = new QorSimpleLabel(&proxy);
    rich->set_qor_node_name("usr.vars.String");
    proxy.refresh_connections(true);
    ASSERT_TRUE(waitFor([&]() { return rich->text() == "<b>x</b>"; }));
    // Markup from the controller is shown as the characters it consists of, so the tags stay
    // visible.
    EXPECT_EQ(rich->textFormat(), Qt::PlainText);
}

TEST_F(SimpleWidgetsTest, ContextMenuFollowsThePolicy)
{
    QWidget plain;
    auto* unbound = new QorSimpleCheckBox(&plain);
    // The box has no proxy above it, so it has neither a value nor a bound path to copy, and both
    // actions are disabled.
    unbound->consumer()->getPopupMenu();
    EXPECT_FALSE(unbound->consumer()->valueToClipBoardAction()->isEnabled());
    EXPECT_FALSE(unbound->consumer()->nodePathToClipBoardAction()->isEnabled());

    auto* box = bound<QorSimpleCheckBox>("usr.vars.Bool");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    event.setAccepted(false);
    QApplication::sendEvent(box, &event);
    QMenu* menu = box->consumer()->getPopupMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(box->consumer()->valueToClipBoardAction()->isEnabled());
    // Closed so that the last check has meaning: the same event is sent again, and the menu must
    // not come back.
    menu->close();

    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy requests(box, &QWidget::customContextMenuRequested);
    QApplication::sendEvent(box, &event);
    // With this policy Qt emits the signal with the event's position and does not call the
    // widget's own menu handler.
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests[0][0].toPoint(), QPoint(2, 2));
    EXPECT_FALSE(menu->isVisible());
}

} // namespace
