/*
 * Connects a test to a simulated controller and lets it inspect the commands that arrive there.
 * The constructor installs the node commands on the simulator, and SetUp fills the tree, connects
 * and starts the variable cache. Tests then count the recorded frames or read their arguments as
 * text. The waiting helpers keep the Qt event loop running, so queued signals and timers are
 * served meanwhile.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <sstream>

namespace FrameProxyTesting {

TestNodeWidget::TestNodeWidget(QWidget* parent, const QString& nodeName)
    : QWidget(parent)
    , consumer(new CSimpleNodeConsumer(this))
{
    consumer->setOwner(this);
    if (!nodeName.isEmpty())
        consumer->set_qor_node_name(nodeName);
}

// The consumer takes the new handle before it looks up its node object, and the name is registered
// last. The empty old name says that no earlier registration is being replaced.
void TestNodeWidget::process_connectionStateChanged(HController hc)
{
    handles << hc;
    consumer->process_connectionStateChanged(hc);
    consumer->updateNodeObject();
    emit register_node_name(this, consumer->full_node_name(), QString());
}

void TestNodeWidget::bindTo(const QString& nodeName)
{
    // Read before the new name overwrites it, since the signal has to carry both.
    const QString old = consumer->full_node_name();
    consumer->set_qor_node_name(nodeName);
    consumer->updateNodeObject();
    emit register_node_name(this, consumer->full_node_name(), old);
}

FrameProxyTest::FrameProxyTest()
    : nodes(QorSim::installNodeTreeCommands(simulator))
    , writes(QorSim::installNodeSetCommands(simulator))
{
}

FrameProxyTest::~FrameProxyTest()
{
    nodes->stopFlood();
    // The proxies' last registrations run on the controller's queue: they end
    // within this test, not in the next one's collection.
    if (ctrl > 0)
        CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs);
    // Comes last because the tasks waited for above still use this handle.
    if (ctrl != -1)
        DisconnectController(ctrl);
}

// Nodes, flags and permissions are set before detect() connects, so the connection and the cache
// meet a finished tree.
void FrameProxyTest::SetUp()
{
    ApiTest::SetUp();
    auto& tree = nodes->tree();
    tree.setRange("usr.vars.Real64", 0.0f, 10.0f);
    tree.add("usr.pens", "default", "VAR:SET");
    tree.add("usr.pens.default", "Laser0", "VAR:SET");
    tree.add("usr.pens.default.Laser0", "power", "VAR:REAL32", QorSim::CSimValue::real32(1.0f));
    tree.add("dev.Laser0", "power", "VAR:REAL32", QorSim::CSimValue::real32(1.0f));
    tree.setFlags("dev.Laser0.power", 0x2 | 0x200);
    // "modify" needs flag 0x1000 clear.
    tree.setFlags("usr.vars.Text", 0x2 | 0x1000);
    // usr.vars.Text carries 0x1000 and is therefore the node that refuses "modify"; the pairs of
    // zeros name no flag at all.
    commands.session->setOperationPermissions({{"modify", {0x1000, 0}}, {"rename", {0, 0}}, {"delete", {0, 0}},
                                               {"create", {0, 0}}, {"flags", {0, 0}}, {"extendrange", {0, 0}},
                                               {"modifyminmax", {0, 0}}, {"modifyunit", {0, 0}}});
    ctrl = detect();
    ASSERT_GT(ctrl, 0);
    ASSERT_EQ(EnableVariableCache(ctrl), 0);
    // Starting the cache sends these requests; a test begins once six have arrived, so that they
    // do not slip into its own counts.
    ASSERT_TRUE(waitFor([&]() { return countCommand("ND_IncNotifyTree") >= 6; }));
}

// Counts over the whole record, including what SetUp caused, so a test interested in its own
// commands compares with an earlier count.
size_t FrameProxyTest::countCommand(const std::string& command) const
{
    size_t count = 0;
    for (const auto& frame : const_cast<QorSim::CSimulator&>(simulator).frames().frames())
        count += frame.command == command ? 1 : 0;
    return count;
}

namespace {
// Flattens a tag and its children, depth first, into one string per value, such as "INT32 5". A
// tag of another type adds no string, but its children are still visited.
void describe(const TLV_Kovlink::TAGOBJECT& tag, std::vector<std::string>& out)
{
    using namespace TLV_Kovlink;
    std::ostringstream text;
    if (const auto* v = tagCast<TOBJ_REAL32>(&tag))
        text << "REAL32 " << v->value;
    else if (const auto* v = tagCast<TOBJ_REAL64>(&tag))
        text << "REAL64 " << v->value;
    else if (const auto* v = tagCast<TOBJ_INT32>(&tag))
        text << "INT32 " << v->value;
    else if (const auto* v = tagCast<TOBJ_INT64>(&tag))
        text << "INT64 " << v->value;
    else if (const auto* v = tagCast<TOBJ_BOOLEAN>(&tag))
        text << "BOOLEAN " << (v->value ? 1 : 0);
    else if (const auto* v = tagCast<TOBJ_STRING>(&tag))
        text << "STRING " << v->text();
    else if (const auto* v = tagCast<TOBJ_NAME>(&tag))
        text << "NAME " << v->text();
    else if (const auto* v = tagCast<TOBJ_BIN>(&tag)) {
        // Bytes are written in hexadecimal without leading zeros: 01 02 a0 b0 becomes "BIN 1 2 a0
        // b0". Without the cast to int they would be printed as characters.
        text << "BIN";
        for (uint8_t byte : v->bytes())
            text << ' ' << std::hex << int(byte);
    }
    if (!text.str().empty())
        out.push_back(text.str());
    for (int i = 0; i < tag.childCount(); ++i)
        describe(*tag.child(i), out);
}
} // namespace

// A write can address its node by id or by name, so either one counts. The strings must match what
// describe() produces: id 42 is sought as "INT64 42".
std::vector<std::vector<std::string>> FrameProxyTest::setsOf(const std::string& path) const
{
    const std::string id = "INT64 " + std::to_string(nodes->tree().idOf(path));
    const std::string name = "NAME " + path;
    std::vector<std::vector<std::string>> result;
    for (const auto& items : argumentsOf("ND_Set")) {
        if (std::find(items.begin(), items.end(), id) != items.end()
            || std::find(items.begin(), items.end(), name) != items.end())
            result.push_back(items);
    }
    return result;
}

std::vector<std::vector<std::string>> FrameProxyTest::argumentsOf(const std::string& command) const
{
    std::vector<std::vector<std::string>> result;
    for (const auto& frame : const_cast<QorSim::CSimulator&>(simulator).frames().frames()) {
        // Frames without a tree are skipped, so there can be fewer results than countCommand()
        // reports.
        if (frame.command != command || !frame.tree)
            continue;
        std::vector<std::string> items;
        describe(*frame.tree, items);
        result.push_back(items);
    }
    return result;
}

bool FrameProxyTest::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void FrameProxyTest::settle(int ms)
{
    QTest::qWait(ms);
}

void FrameProxyTest::settleBound(int ms) const
{
    // The queue has to be idle first; the event loop then gets the given time to deliver anything
    // the finished tasks posted. A failed ASSERT leaves only this function, and the calling test
    // goes on.
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs));
    settle(ms);
}

} // namespace FrameProxyTesting
