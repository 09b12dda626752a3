/*
 * Drives node consumers against a simulated controller and checks the commands that reach it, the
 * undo stack and the messages shown for failures. A test binds a widget through a frame proxy,
 * changes a value or triggers a menu action, then waits for the command, because writes are sent
 * from a task queue and not by the call itself. The host's stack receives the undoable commands,
 * while a widget outside any frame has no stack and writes directly. The whole fixture runs under
 * a German locale, so a number written with a decimal comma would show up in the sent arguments.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/commands/SetNodeBinValueCommand.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>

#include <algorithm>
#include <clocale>

using namespace FrameProxyTesting;

namespace {

// Written values are read in the C locale whatever the user's locale.
class SimpleNodeConsumerTest : public FrameProxyTest
{
protected:
    void SetUp() override
    {
        FrameProxyTest::SetUp();
        // The default locale is saved before it is replaced, since it belongs to the whole process
        // and TearDown has to put it back for the tests that follow.
        m_previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        // Each message is kept as "name operation cause", for example "QWL_OperationFailed
        // WriteNode usr.vars.Text". With m_receiver as the context object the connection ends with
        // the fixture, so the handler never calls into a destroyed test.
        QObject::connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, &m_receiver,
                         [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString name, QString,
                                TLV_Common::TMessageParameters parameters) {
                             messages << name + " " + parameters.value("OPERATION").toString() + " "
                                             + parameters.value("CAUSE").toString();
                         });
    }
    void TearDown() override
    {
        QLocale::setDefault(m_previousLocale);
        std::setlocale(LC_ALL, "C");
    }

    // A widget in a proxy bound to the simulator's controller, the host's
    // stack behind it.
    TestNodeWidget* boundWidget(const QString& node)
    {
        // The widget is in the proxy before the controller is connected, so this connection
        // reaches it. Tests that add more widgets afterwards call proxy.refresh_connections(true)
        // to bind those too.
        auto* widget = new TestNodeWidget(&proxy, node);
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        return widget;
    }
    // The arguments of the last ND_Set once `count` were sent.
    std::vector<std::string> nthSet(size_t count)
    {
        // The count starts at 1: nthSet(2) gives the second write, even if a third has already
        // been sent. When the wait runs out, the failure is recorded and an empty list is
        // returned, so has() yields false and nothing is read past the end.
        EXPECT_TRUE(waitFor([&]() { return countCommand("ND_Set") >= count; }));
        const auto all = argumentsOf("ND_Set");
        return all.size() >= count ? all[count - 1] : std::vector<std::string>{};
    }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    CQorFrameProxy proxy;
    TestHost host;
    QObject m_receiver;
    QStringList messages;
    QLocale m_previousLocale;
};

TEST_F(SimpleNodeConsumerTest, UserValueBecomesAnUndoableWrite)
{
    TestNodeWidget* widget = boundWidget("usr.vars.Real32");
    widget->consumer->acceptLocalValue("2.75");
    EXPECT_TRUE(has(nthSet(1), "REAL32 2.75"));
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.text(0), "Valuechange of usr.vars.Real32");

    // Undo is itself a write: it sends the former value 1.5 as a second ND_Set, which is why the
    // test waits for two.
    host.stack.undo();
    const auto undone = nthSet(2);
    EXPECT_TRUE(has(undone, "REAL32 1.5")) << testing::PrintToString(undone);
    proxy.disconnectExternalController(ctrl);
}

TEST_F(SimpleNodeConsumerTest, ConsumerOutsideAnyFrameWritesAtOnce)
{
    TestNodeWidget widget(nullptr, "usr.vars.Real64");
    widget.process_connectionStateChanged(ctrl);
    EXPECT_EQ(widget.consumer->getUndoStack(), nullptr);
    widget.consumer->acceptLocalValue("3.5");
    EXPECT_TRUE(has(nthSet(1), "REAL64 3.5"));
    // The limits are listed for a number only; the boolean below ends after its type line.
    EXPECT_EQ(widget.consumer->getToolTip(), "usr.vars.Real64\nVAR:REAL64\nMin: 0.000\nMax: 10.000");

    TestNodeWidget boolean(nullptr, "usr.vars.Bool");
    boolean.process_connectionStateChanged(ctrl);
    EXPECT_EQ(boolean.consumer->getToolTip(), "usr.vars.Bool\nVAR:BOOLEAN");
}

TEST_F(SimpleNodeConsumerTest, RefusedAndFailedWritesAreReported)
{
    // "usr.vars.Text" may not be modified: no command, nothing sent.
    TestNodeWidget* locked = boundWidget("usr.vars.Text");
    locked->consumer->acceptLocalValue("new");
    // The counts of zero below mean something only after pending work has had its time, since a
    // write sent later would go unseen.
    settle();
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_EQ(countCommand("ND_Set"), 0u);
    EXPECT_TRUE(messages.contains("QWL_OperationFailed WriteNode usr.vars.Text")) << messages.join("|").toStdString();

    // The controller refuses the write.
    auto* refused = new TestNodeWidget(&proxy, "usr.vars.String");
    proxy.refresh_connections(true);
    // The refusal is entered under both the path and the id of the node, so it holds whichever of
    // the two the write uses.
    writes->refuseNodePath("usr.vars.String");
    writes->refuseNode(nodes->tree().idOf("usr.vars.String"));
    refused->consumer->acceptLocalValue("no");
    ASSERT_TRUE(waitFor([&]() { return messages.contains("QWL_OperationFailed WriteNode usr.vars.String"); }))
        << messages.join("|").toStdString();
    // The command was pushed before the controller answered, so the refused write still stands on
    // the stack. The locked node above never got that far.
    EXPECT_EQ(host.stack.count(), 1);
    proxy.disconnectExternalController(ctrl);
}

TEST_F(SimpleNodeConsumerTest, BinaryCommandWritesWordsInControllerOrder)
{
    const HNodeObject bin = node("usr.vars.Bin");
    const unsigned short words[] = {0x1234, 0xABCD};
    // The array holds the words as they lie in the host's memory, so on a little-endian machine
    // 0x1234 is stored as 34 12. The command has to send the high byte first, hence "12 34 ab cd",
    // and the value read back has that order too.
    const QByteArray value(reinterpret_cast<const char*>(words), sizeof words);

    CSetNodeBinValueCommand command(ctrl, bin, value, QString());
    EXPECT_EQ(command.text(), "Valuechange of usr.vars.Bin");
    command.redo();
    EXPECT_TRUE(has(nthSet(1), "BIN 12 34 ab cd"));
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs));
    QByteArray readBack = CKovlinkQUtils::getBinaryVariableValue(ctrl, bin);
    EXPECT_EQ(readBack, QByteArray::fromHex("1234abcd"));

    // The same value again sends nothing.
    CSetNodeBinValueCommand again(ctrl, bin, value, "Again");
    EXPECT_EQ(again.text(), "Again");
    again.redo();
    // Only an idle queue shows that the repeated value was dropped. Without the wait, the count
    // could still be 1 just because a second write had not been sent yet.
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs));
    EXPECT_EQ(countCommand("ND_Set"), 1u);

    // A redo followed at once by its undo leaves the old value.
    const unsigned short other[] = {0x0102, 0x0304};
    CSetNodeBinValueCommand change(ctrl, bin, QByteArray(reinterpret_cast<const char*>(other), sizeof other), QString());
    // There is no wait between redo and undo, so the undo may be called before the new value has
    // reached the controller. Whatever was sent in between, the last write and the stored value
    // must be the old ones.
    change.redo();
    change.undo();
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs));
    EXPECT_EQ(CKovlinkQUtils::getBinaryVariableValue(ctrl, bin), QByteArray::fromHex("1234abcd"));
    const auto sets = argumentsOf("ND_Set");
    ASSERT_FALSE(sets.empty());
    EXPECT_TRUE(has(sets.back(), "BIN 12 34 ab cd"));
}

TEST_F(SimpleNodeConsumerTest, PenVariablesAreAddedAndRemovedThroughTheStack)
{
    nodes->setNotifyDeletes(true);
    TestNodeWidget* widget = boundWidget("usr.pens.Pen1.Laser0.power");
    auto* inDefault = new TestNodeWidget(&proxy, "usr.pens.default.Laser0.power");
    auto* outside = new TestNodeWidget(&proxy, "usr.vars.Int32");
    proxy.refresh_connections(true);

    // Building the popup menu brings the enabled state of its actions up to date, so each look at
    // isEnabled() in this test follows a getPopupMenu() call.
    widget->consumer->getPopupMenu();
    EXPECT_TRUE(widget->consumer->addPenAction()->isEnabled());
    EXPECT_FALSE(widget->consumer->removePenAction()->isEnabled());
    // Neither action is offered for a variable of the default pen or for one outside the pens.
    for (TestNodeWidget* w : {inDefault, outside}) {
        w->consumer->getPopupMenu();
        EXPECT_FALSE(w->consumer->addPenAction()->isEnabled());
        EXPECT_FALSE(w->consumer->removePenAction()->isEnabled());
    }

    widget->consumer->addPenAction()->trigger();
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.text(0), "Create penvariable power for driver Laser in pen Pen1");
    ASSERT_TRUE(waitFor([&]() { return countCommand("DrvCreatePenVar") == 1; }));
    const auto created = argumentsOf("DrvCreatePenVar").front();
    EXPECT_TRUE(has(created, "NAME Laser") && has(created, "NAME usr.pens.Pen1.Laser0.power"));
    // The command having been sent does not mean that the node exists yet. The menu is built again
    // only once it does, so that it can offer removal in place of adding.
    ASSERT_TRUE(waitFor([&]() { return node("usr.pens.Pen1.Laser0.power") != -1; }));
    widget->consumer->getPopupMenu();
    EXPECT_FALSE(widget->consumer->addPenAction()->isEnabled());
    EXPECT_TRUE(widget->consumer->removePenAction()->isEnabled());

    // Undoing the creation deletes the node by its name.
    host.stack.undo();
    ASSERT_TRUE(waitFor([&]() { return countCommand("ND_Del") == 1; }));
    EXPECT_TRUE(has(argumentsOf("ND_Del").front(), "NAME usr.pens.Pen1.Laser0.power"));

    outside->consumer->getPopupMenu();
    outside->consumer->valueToClipBoardAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "42");
    outside->consumer->nodeNameToClipBoardAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Int32");
    outside->consumer->nodePathToClipBoardAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "usr.vars.Int32");
    proxy.disconnectExternalController(ctrl);
}

} // namespace
