// The typed mirror classes of a controller connected to the simulator:
// variables, job elements, jobs and devices, their lookups and permissions.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeAttributeCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/FeatureList.h"
#include "TLV_CAL/nodes/Float64VariableNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/Int64VariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/SelectVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// The same number is used to name the attribute, to set its kind and to store its values, so the
// three must agree.
constexpr uint16_t kEditorHint = 5;

// Gives null both when the path leads to no node and when the node is of another class, so callers
// check the result before using it. As it goes through getNode, it can mirror a missing node.
template <class T>
T* node(CAbstractSystemController* controller, const char* path)
{
    return qobject_cast<T*>(controller->getNode(QString::fromLatin1(path)));
}

// Replies carry the command's name too, so only requests count. The figure covers all recorded
// frames and not just those since the last call.
int setRequests(QorSim::CSimulator& simulator)
{
    int count = 0;
    for (const QorSim::CRecordedFrame& frame : simulator.frames().frames())
        count += frame.isRequest() && frame.command == "ND_Set" ? 1 : 0;
    return count;
}

// Everything the typed classes depend on, from permissions and features to attributes and job-node
// types, is set at the simulator before a controller connects.
class TypedNodesTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        sim.nodes->tree().loadControllerFixture();
        sim.commands.session->setOperationPermissions(QorSim::CNodeTree::controllerPermissions());
        // The present list is read, extended and set again, so the features already there stay.
        auto features = sim.commands.session->features();
        features.push_back({"Attributes", 1, 0});
        sim.commands.session->setFeatures(features);
        sim.commands.session->setAttributes({{1, "Visible"}, {2, "Comment"}, {kEditorHint, "EditorHint"}});
        sim.commands.session->setAttributeKind(kEditorHint, 1);
        // Kovlink names the type of a job node only when the controller lists it.
        std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
        for (const char* type : {"Job", "Text", "CircularText", "Transform2D", "UsePen", "ObjectAlongPath"})
            types.push_back(type);
        sim.commands.jobs->setJobNodeTypes(0, types);
        attributes = QorSim::installNodeAttributeCommands(sim.simulator, sim.nodes);
        // These three hints are what the test of variable kinds later recognises as color, script
        // and font.
        attributes->setStringAttribute("usr.typed.Color", kEditorHint, "RGBA");
        attributes->setStringAttribute("usr.typed.Macro", kEditorHint, "Script");
        attributes->setStringAttribute("usr.typed.Typeface", kEditorHint, "Font");
        CControllerTest::SetUp();
    }

    // Sets a value at the simulator, notifies it and waits for Kovlink's cache.
    void changeValue(CAbstractSystemController* controller, const char* path, QorSim::CSimValue value,
                     const std::function<bool(CVariableNode*)>& arrived)
    {
        // The value has to be in the tree before the notification goes out, as the notification
        // carries only the path. A failed assertion leaves just this helper and the test goes on,
        // so callers check the outcome themselves.
        ASSERT_TRUE(sim.nodes->tree().setValue(path, std::move(value)));
        sim.nodes->notifyModified(path);
        auto* variable = node<CVariableNode>(controller, path);
        ASSERT_TRUE(variable);
        // The mirror is polled until the caller's condition holds, because the value arrives some
        // time after the notification.
        ASSERT_TRUE(waitUntil([&] { return arrived(variable); }));
    }

    // Kept as a member so that the attribute commands live as long as the fixture.
    std::shared_ptr<QorSim::CNodeAttributeCommands> attributes;
};

} // namespace

TEST(VariableTypeTest, OnlyVarTypeTextsNameAValueType)
{
    // Both parts of the text matter, and so does their case. A third part is ignored, so
    // VAR:INT32:extra is still 1. An unknown value type, another top type and an incomplete text
    // all give 0.
    const std::pair<const char*, int> cases[] = {
        {"VAR:REAL64", 4}, {"VAR:TEXT", 10}, {"VAR:INT32", 1}, {"VAR:INT32:extra", 1}, {"VAR:SELECT", 7},
        {"VAR:SET", 8},    {"VAR:BIN", 9},   {"VAR:FILE", 0},  {"JOB:Job", 0},         {"JOB:INT32", 0},
        {"var:INT32", 0},  {"VAR", 0},       {"", 0}};
    for (const auto& [text, type] : cases)
        EXPECT_EQ(int(CVariableNode::getVarType(QString::fromLatin1(text))), type) << text;
}

// The place counts as well as the type: L1 is a device below drv but a plain node below dev.
// Likewise, a job gets its own class and each element listed inside it the general job-node class,
// at either depth.
TEST_F(TypedNodesTest, EachNodeGetsTheClassOfItsTypeAndPlace)
{
    CAbstractSystemController* controller = connectedWithTree();
    const std::pair<const char*, const char*> cases[] = {
        {"drv.Laser1.L1", "TLV_CAL::CDeviceNode"},
        {"drv.Laser1", "TLV_CAL::CAbstractNode"},
        {"dev.L1", "TLV_CAL::CAbstractNode"},
        {"usr.typed", "TLV_CAL::CAbstractNode"},
        {"usr.job.Marking", "TLV_CAL::CJobNode"},
        {"usr.job.Marking.Title", "TLV_CAL::CAbstractJobNode"},
        {"usr.job.Marking.Move.Pen", "TLV_CAL::CAbstractJobNode"},
        {"usr.typed.Count", "TLV_CAL::CIntVariableNode"},
        {"usr.typed.Distance", "TLV_CAL::CInt64VariableNode"},
        {"usr.typed.Power", "TLV_CAL::CFloatVariableNode"},
        {"usr.typed.Speed", "TLV_CAL::CFloat64VariableNode"},
        {"usr.typed.Enabled", "TLV_CAL::CBoolVariableNode"},
        {"usr.typed.Label", "TLV_CAL::CStringVariableNode"},
        {"usr.vars.Text", "TLV_CAL::CStringVariableNode"},
        {"usr.typed.Mode", "TLV_CAL::CSelectVariableNode"},
        {"usr.typed.Blob", "TLV_CAL::CBinVariableNode"},
    };
    for (const auto& [path, className] : cases) {
        // Only existing objects are accepted, so the class checked is the one chosen when the tree
        // was built.
        CAbstractNode* found = controller->findExistingNode(QString::fromLatin1(path));
        ASSERT_TRUE(found) << path;
        // The exact class name is compared; a cast would also accept a class derived from the
        // expected one.
        EXPECT_STREQ(found->metaObject()->className(), className) << path;
    }
}

// A write returns 1 when the value equals the held one and nothing is sent, the operation's
// identifier from 2 upwards when it starts, and 0 when it can't start.
TEST_F(TypedNodesTest, WritesCompareWithTheHeldValueFirst)
{
    CAbstractSystemController* controller = connectedWithTree();
    struct Case
    {
        const char* path;
        std::function<uint(CAbstractNode*)> writeSame;
        std::function<uint(CAbstractNode*)> writeOther;
    };
    // The first write of each row repeats the value the fixture holds, the second changes it a
    // little. Text differs in case alone, the 64-bit number lies beyond 32 bits, and the empty
    // binary value is given as null with length 0.
    const QList<Case> cases{
        {"usr.typed.Enabled", [](CAbstractNode* n) { return qobject_cast<CBoolVariableNode*>(n)->setValue(true); },
         [](CAbstractNode* n) { return qobject_cast<CBoolVariableNode*>(n)->setValue(false); }},
        {"usr.vars.Int32", [](CAbstractNode* n) { return qobject_cast<CIntVariableNode*>(n)->setValue(42); },
         [](CAbstractNode* n) { return qobject_cast<CIntVariableNode*>(n)->setValue(43); }},
        {"usr.typed.Distance",
         [](CAbstractNode* n) { return qobject_cast<CInt64VariableNode*>(n)->setValue(1LL << 40); },
         [](CAbstractNode* n) { return qobject_cast<CInt64VariableNode*>(n)->setValue((1LL << 40) + 1); }},
        {"usr.typed.Power", [](CAbstractNode* n) { return qobject_cast<CFloatVariableNode*>(n)->setValue(1.5f); },
         [](CAbstractNode* n) { return qobject_cast<CFloatVariableNode*>(n)->setValue(1.25f); }},
        {"usr.typed.Speed", [](CAbstractNode* n) { return qobject_cast<CFloat64VariableNode*>(n)->setValue(2.5); },
         [](CAbstractNode* n) { return qobject_cast<CFloat64VariableNode*>(n)->setValue(2.75); }},
        {"usr.typed.Blob",
         [](CAbstractNode* n) { return qobject_cast<CBinVariableNode*>(n)->setValue(QByteArray("\x01\x02\x03")); },
         [](CAbstractNode* n) { return qobject_cast<CBinVariableNode*>(n)->setValue(QByteArray("\x01\x02\x04")); }},
        {"usr.typed.Empty", [](CAbstractNode* n) { return qobject_cast<CBinVariableNode*>(n)->setValue(nullptr, 0); },
         [](CAbstractNode* n) { return qobject_cast<CBinVariableNode*>(n)->setValue("\x07", 1); }},
        {"usr.typed.Label",
         [](CAbstractNode* n) { return qobject_cast<CStringVariableNode*>(n)->setValue(QStringLiteral("text")); },
         [](CAbstractNode* n) { return qobject_cast<CStringVariableNode*>(n)->setValue(QStringLiteral("Text")); }},
    };
    // Storing locally follows the same comparison: equal bytes give 1 and send no request.
    EXPECT_EQ(node<CBinVariableNode>(controller, "usr.typed.Blob")->setValueAndStoreLocal("\x01\x02\x03", 3), 1u);
    // Created before the first write, so that the end of each operation is counted.
    QSignalSpy finished(controller, &CAbstractSystemController::operationFinished);
    int started = 0;
    for (const Case& c : cases) {
        CAbstractNode* variable = controller->getNode(QString::fromLatin1(c.path));
        ASSERT_TRUE(variable) << c.path;
        EXPECT_EQ(c.writeSame(variable), 1u) << c.path;
        EXPECT_GE(c.writeOther(variable), 2u) << c.path;
        ++started;
    }
    ASSERT_TRUE(waitUntil([&] { return finished.size() == started; }));
    // Sixteen writes ran in the loop, two for each of eight rows, but only the eight changed
    // values may reach the simulator as requests.
    EXPECT_EQ(setRequests(sim.simulator), started);
    for (const QList<QVariant>& end : finished)
        EXPECT_TRUE(end.at(1).toBool()) << end.at(0).toUInt();

    // NaN never equals, not even a held NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The arrival has to be tested with isnan, since comparing the value with itself would be
    // false forever.
    changeValue(controller, "usr.typed.Power", QorSim::CSimValue::real32(nan),
                [](CVariableNode* v) { return std::isnan(qobject_cast<CFloatVariableNode*>(v)->getValue()); });
    EXPECT_GE(node<CFloatVariableNode>(controller, "usr.typed.Power")->setValue(nan), 2u);

    // While the controller leaves Connected, a node still bound starts nothing.
    CIntVariableNode* count = node<CIntVariableNode>(controller, "usr.typed.Count");
    // 99 is none of the results expected here, so a handler that never ran can't pass for the 0
    // checked below.
    uint whileDisconnecting = 99;
    // The handler runs while the state is Disconnecting, when the node still exists but the
    // controller is no longer Connected. The pointer was fetched beforehand, so no lookup is
    // involved.
    QObject::connect(controller, &CAbstractSystemController::connectionStateChanged, controller,
            [&](CAbstractSystemController*, SystemControllerConnectionState state, SystemControllerConnectionState) {
                if (state == Disconnecting)
                    whileDisconnecting = count->setValue(12345);
            });
    controller->disconnectDevice();
    EXPECT_EQ(whileDisconnecting, 0u);
}

TEST_F(TypedNodesTest, ReadsGiveTypedValuesUnitsAndClampedLimits)
{
    CAbstractSystemController* controller = connectedWithTree();
    EXPECT_EQ(node<CIntVariableNode>(controller, "usr.typed.Count")->getValue(), 7);
    EXPECT_EQ(node<CInt64VariableNode>(controller, "usr.typed.Distance")->getValue(), 1LL << 40);
    // 1.5 and 2.5 are exact in binary, so plain equality is enough for both floating-point values.
    EXPECT_EQ(node<CFloatVariableNode>(controller, "usr.typed.Power")->getValue(), 1.5f);
    EXPECT_EQ(node<CFloat64VariableNode>(controller, "usr.typed.Speed")->getValue(), 2.5);
    EXPECT_TRUE(node<CBoolVariableNode>(controller, "usr.typed.Enabled")->getValue());
    EXPECT_EQ(node<CStringVariableNode>(controller, "usr.typed.Label")->getValue(), QStringLiteral("text"));
    EXPECT_EQ(node<CBinVariableNode>(controller, "usr.typed.Blob")->getValue(), QByteArray("\x01\x02\x03"));
    EXPECT_EQ(node<CBinVariableNode>(controller, "usr.typed.Blob")->getSize(), 3);
    EXPECT_TRUE(node<CBinVariableNode>(controller, "usr.typed.Empty")->getValue().isEmpty());

    auto* power = node<CFloatVariableNode>(controller, "usr.typed.Power");
    EXPECT_EQ(power->getUnit(), QStringLiteral("mm"));
    // The limits come as short texts, whereas the info text below writes the value with six
    // decimals: 0.25 as against 1.500000.
    EXPECT_EQ(power->getMinValueAsString(), QStringLiteral("0.25"));
    EXPECT_EQ(power->getMaxValueAsString(), QStringLiteral("99.5"));
    EXPECT_TRUE(power->info().endsWith(
        QStringLiteral("Value = 1.500000 \r\nUnit  = mm \r\nMin   = 0.25 \r\nMax   = 99.5 \r\n")))
        << power->info().toStdString();
    EXPECT_TRUE(power->info().startsWith(QStringLiteral("Id   = ")));

    auto* count = node<CIntVariableNode>(controller, "usr.typed.Count");
    // The variable holds 7 although its limits are -2 and 2, so reading a value does not force it
    // into the range.
    EXPECT_EQ(count->getMax(), 2);
    EXPECT_EQ(count->getMin(), -2);
    auto* full32 = node<CIntVariableNode>(controller, "usr.typed.Full32");
    // Limits at the very ends of the type must come back as they are and must not wrap around to
    // the other sign.
    EXPECT_EQ(full32->getMax(), std::numeric_limits<int>::max());
    EXPECT_EQ(full32->getMin(), std::numeric_limits<int>::min());
    auto* distance = node<CInt64VariableNode>(controller, "usr.typed.Distance");
    EXPECT_EQ(distance->getMax(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(distance->getMin(), std::numeric_limits<qint64>::min());

    EXPECT_TRUE(node<CIntVariableNode>(controller, "usr.typed.Lines")->isLineDataModifying());
    EXPECT_FALSE(count->isLineDataModifying());
    EXPECT_TRUE(count->canBeModified());
    EXPECT_FALSE(node<CIntVariableNode>(controller, "usr.typed.Locked")->canBeModified());
    EXPECT_TRUE(count->isValueValid());
}

// Writes on another thread change the value's length between the length and the
// copy call: every read still gives one whole value.
TEST_F(TypedNodesTest, BinReadGivesWholeValuesWhileAnotherThreadWrites)
{
    CAbstractSystemController* controller = connectedWithTree();
    auto* blob = node<CBinVariableNode>(controller, "usr.typed.Blob");
    ASSERT_TRUE(blob);
    // The writer thread works with plain handles and never touches the node object, which only
    // this thread uses.
    const HController ctrl = controller->getControllerHandle();
    const HNodeObject handle = blob->getNodeHandle();
    // Equal bytes read the same in either byte order.
    const QByteArray shortValue(64, 'a');
    const QByteArray longValue(4096, 'b');
    // Written before the thread starts, because the bytes from the fixture are neither of the two
    // accepted values and would count as wrong.
    ASSERT_EQ(SetNodeValueBin(ctrl, handle, shortValue.constData(), unsigned(shortValue.size())), 0);
    std::atomic<bool> stop{false};
    // Even rounds write 64 bytes and odd rounds 4096, so a length fetched in one round is wrong
    // for the next.
    std::thread writer([&]() {
        for (int i = 0; !stop; ++i) {
            const QByteArray& value = i % 2 ? longValue : shortValue;
            SetNodeValueBin(ctrl, handle, value.constData(), unsigned(value.size()));
            // Bursts, not a value that never holds still: a read that keeps
            // colliding with writes may give up.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray read = blob->getValue();
        // A mixed read, such as 64 bytes of the long value or a long buffer only partly filled,
        // equals neither value. Counting gives one failure at the end, not thousands of messages.
        wrong += read != shortValue && read != longValue;
    }
    // The thread uses locals of this test by reference, so it is stopped and joined before they go
    // out of scope.
    stop = true;
    writer.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(TypedNodesTest, SelectEntriesAreCachedUntilAValueOutsideThemArrives)
{
    CAbstractSystemController* controller = connectedWithTree();
    auto* mode = node<CSelectVariableNode>(controller, "usr.typed.Mode");
    auto* open = node<CSelectVariableNode>(controller, "usr.typed.Open");
    auto* count = node<CIntVariableNode>(controller, "usr.typed.Count");
    ASSERT_TRUE(mode && open && count);
    // The entries are slow, an empty one and fast. The empty entry counts, which is why fast has
    // index 2.
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->getCurrentIndex(), 2);
    EXPECT_EQ(mode->getCurrentText(), QStringLiteral("fast"));
    EXPECT_EQ(mode->getTextAtIndex(0), QStringLiteral("slow"));
    // Index 1 gives the empty entry itself, 3 and -1 give an empty text because they lie outside.
    // The text alone doesn't show which it was.
    EXPECT_EQ(mode->getTextAtIndex(1), QString());
    EXPECT_EQ(mode->getTextAtIndex(3), QString());
    EXPECT_EQ(mode->getTextAtIndex(-1), QString());

    // Operation identifiers run in sequence: nothing may start in between.
    QSignalSpy finished(controller, &CAbstractSystemController::operationFinished);
    // The identifier serves as a ruler. The writes to this variable take one number each, so any
    // gap between them shows how many other operations started.
    const uint before = count->setValue(100);
    mode->setCurrentIndex(-1);
    mode->setCurrentIndex(mode->count());
    mode->setCurrentIndex(2); // the held entry: compared, not written
    EXPECT_FALSE(mode->extendRangeAllowed());
    // This text is not among the entries and the range may not be extended, so the call is dropped
    // without an operation.
    mode->setCurrentText(QStringLiteral("turbo"));
    // Exactly one higher: neither the two indexes outside the range, nor the held entry, nor the
    // unknown text has started anything.
    EXPECT_EQ(count->setValue(101), before + 1);
    EXPECT_TRUE(open->extendRangeAllowed());
    // This variable lets its range grow, so the new text is written and takes the number before +
    // 2. The next one is before + 3.
    open->setCurrentText(QStringLiteral("c"));
    EXPECT_EQ(count->setValue(102), before + 3);
    // A valid other entry is written as before + 4, leaving before + 5 for the line below.
    mode->setCurrentIndex(0);
    EXPECT_EQ(count->setValue(103), before + 5);
    // Four writes to the counter and two to the select variables make six operations.
    ASSERT_TRUE(waitUntil([&finished] { return finished.size() == 6; }));

    // New entries with a value outside the cached ones.
    ASSERT_TRUE(sim.nodes->tree().setSelectEntries("usr.typed.Mode", "slow\rfast\rturbo\rboost"));
    ASSERT_TRUE(sim.nodes->tree().setValue("usr.typed.Mode", QorSim::CSimValue::string("boost")));
    sim.nodes->notifyFields("usr.typed.Mode", 0x2000 | 0x1 | 0x8 | 0x200);
    // The value is awaited first; only with it in place does the next step have something outside
    // the cached entries to react to.
    ASSERT_TRUE(waitUntil([mode] { return mode->getCurrentText() == QLatin1String("boost"); }));
    // A value outside the cached entries reads them again. The value can reach
    // the program before the notification that carries the new entries, so the
    // read is repeated until they are there.
    ASSERT_TRUE(waitUntil([mode] {
        mode->processNodeValueChanged();
        return mode->count() == 4;
    }));
    // Created after the repeated calls above, so that their signals don't count. The single call
    // that follows must give exactly one.
    QSignalSpy changed(mode, &CVariableNode::nodeValueChanged);
    EXPECT_TRUE(mode->processNodeValueChanged());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(mode->count(), 4);
    // With the entries slow, fast, turbo and boost the value stands at index 3.
    EXPECT_EQ(mode->getCurrentIndex(), 3);
}

TEST_F(TypedNodesTest, JobNodesFollowTheirExecAndModifiedVariables)
{
    CAbstractSystemController* controller = connectedWithTree();
    auto* job = node<CJobNode>(controller, "usr.job.Marking");
    auto* move = node<CAbstractJobNode>(controller, "usr.job.Marking.Move");
    auto* pen = node<CAbstractJobNode>(controller, "usr.job.Marking.Move.Pen");
    auto* title = node<CAbstractJobNode>(controller, "usr.job.Marking.Title");
    ASSERT_TRUE(job && move && pen && title);
    // Both spies watch the controller, not the nodes: a variable's change is passed up and
    // reported for the job node it belongs to.
    QSignalSpy exec(controller, &CAbstractSystemController::execStateChanged);
    QSignalSpy modified(controller, &CAbstractSystemController::jobModifiedStateChanged);

    EXPECT_FALSE(pen->isSkipped(true));
    changeValue(controller, "usr.job.Marking.exec", QorSim::CSimValue::string("SKIP"),
                [](CVariableNode* v) { return v->getValueAsString() == QLatin1String("SKIP"); });
    // The argument decides whether the nodes above count as well. The pen is skipped with true
    // because its job is, and not with false, as it has no such value itself. Upper case is
    // understood too.
    EXPECT_TRUE(job->isSkipped(false));
    EXPECT_TRUE(pen->isSkipped(true));
    EXPECT_FALSE(pen->isSkipped(false));
    EXPECT_FALSE(move->isSkipped(false));
    // The mirror passes the controller's value change on by itself.
    ASSERT_TRUE(waitUntil([&] { return exec.size() >= 1; }));
    // The wait accepts one or more, so the exact count is checked afterwards to catch a change
    // reported twice.
    ASSERT_EQ(exec.size(), 1);
    EXPECT_EQ(exec.at(0).at(1).value<CAbstractJobNode*>(), job);

    // The element's "exec" lies in its unnamed set.
    changeValue(controller, "usr.job.Marking.Title..exec", QorSim::CSimValue::string("View Only"),
                [](CVariableNode* v) { return v->getValueAsString() == QLatin1String("View Only"); });
    EXPECT_TRUE(title->isViewOnly());
    EXPECT_FALSE(title->isNeutral());
    ASSERT_TRUE(waitUntil([&] { return exec.size() >= 2; }));
    // The count runs on over the whole test: the job's change was the first and this is the
    // second.
    ASSERT_EQ(exec.size(), 2);
    EXPECT_EQ(exec.at(1).at(1).value<CAbstractJobNode*>(), title);
    // Blanks around the text do not count.
    changeValue(controller, "usr.job.Marking.Move.exec", QorSim::CSimValue::string(" skip"),
                [](CVariableNode* v) { return v->getValueAsString() == QLatin1String(" skip"); });
    // The text keeps its leading blank and is not taken for "skip", although "SKIP" was accepted
    // above. The change itself is still reported, as the third signal checked further down.
    EXPECT_FALSE(move->isSkipped(false));

    EXPECT_FALSE(job->isModified());
    changeValue(controller, "usr.job.Marking.modified", QorSim::CSimValue::boolean(true),
                [](CVariableNode* v) { return qobject_cast<CBoolVariableNode*>(v)->getValue(); });
    ASSERT_TRUE(waitUntil([&] { return modified.size() >= 1; }));
    ASSERT_EQ(modified.size(), 1);
    EXPECT_EQ(modified.at(0).at(1).value<CJobNode*>(), job);
    EXPECT_TRUE(job->isModified());
    // The element's own "exec" change was passed on too; "modified" adds none.
    ASSERT_EQ(exec.size(), 3);
    EXPECT_EQ(exec.at(2).at(1).value<CAbstractJobNode*>(), move);

    // A job takes job elements but neither another job nor a variable, and the title element
    // doesn't take the pen element that the job accepts.
    EXPECT_FALSE(job->acceptsChildNodeOfType(QStringLiteral("JOB"), QStringLiteral("Job")));
    EXPECT_TRUE(job->acceptsChildNodeOfType(QStringLiteral("JOB"), QStringLiteral("UsePen")));
    EXPECT_FALSE(job->acceptsChildNodeOfType(QStringLiteral("VAR"), QStringLiteral("INT32")));
    EXPECT_FALSE(title->acceptsChildNodeOfType(QStringLiteral("JOB"), QStringLiteral("UsePen")));
    // For the container the answer for a job must agree with whether it can have children at all,
    // whatever that is at the moment.
    EXPECT_TRUE(controller->getSubNode_UsrJob()->acceptsChildNodeOfType(QStringLiteral("JOB"), QStringLiteral("Job"))
                == controller->getSubNode_UsrJob()->canHasChildren());
}

// A device node whose activation state a test may set (the controller sets
// it from Kovlink's device callbacks). It stands beside the mirrored node of
// the same handle and leaves the map and the parent's child list alone.
class CDeviceInState : public CDeviceNode
{
public:
    // Takes handle, owner and parent from the mirrored node, so questions about permissions or
    // related nodes get the same surroundings and only the activation state differs.
    CDeviceInState(CDeviceNode* mirrored, TLV_DEVICE_ACTIVATION_STATE state)
        : CDeviceNode(mirrored->getNodeHandle(), mirrored->getOwner(), mirrored->parentNode())
    {
        setActivationState(state);
    }
    // The parent is dropped before the base destructors run, so that they find none from whose
    // child list they could take the handle, which still belongs to the mirrored node.
    ~CDeviceInState() override { setParentNode(nullptr); }
};

TEST(DeviceStateTextTest, EveryMachineHasItsTexts)
{
    // Each state machine has its own range. Numbers outside it give "unknown", -1 included, and
    // the error states have a gap: 4 and 5 are unknown although 7 has a text. "undefined" is a
    // state of its own and not the answer for a bad number.
    const std::tuple<std::function<QString(int)>, int, const char*> cases[] = {
        {&CDeviceNode::activationStateText, 0, "unitialized"},
        {&CDeviceNode::activationStateText, 6, "deactivation error"},
        {&CDeviceNode::activationStateText, 7, "undefined"},
        {&CDeviceNode::activationStateText, 8, "unknown"},
        {&CDeviceNode::errorStateText, 3, "recover error"},
        {&CDeviceNode::errorStateText, 4, "unknown"},
        {&CDeviceNode::errorStateText, 5, "unknown"},
        {&CDeviceNode::errorStateText, 7, "not ready"},
        {&CDeviceNode::paramStateText, 6, "undefined"},
        {&CDeviceNode::paramStateText, 7, "unknown"},
        {&CDeviceNode::powerStateText, 0, "unitialized"},
        {&CDeviceNode::powerStateText, 1, "check ready to standby"},
        {&CDeviceNode::powerStateText, 13, "undefined"},
        {&CDeviceNode::powerStateText, 14, "unknown"},
        {&CDeviceNode::powerStateText, -1, "unknown"},
    };
    for (const auto& [text, state, expected] : cases)
        EXPECT_EQ(text(state), QString::fromLatin1(expected)) << expected;
}

TEST_F(TypedNodesTest, DevicesKnowTheirStatesPermissionsAndManagedFlag)
{
    CAbstractSystemController* controller = connectedWithTree();
    auto* l1 = node<CDeviceNode>(controller, "drv.Laser1.L1");
    auto* l2 = node<CDeviceNode>(controller, "drv.Laser1.L2");
    auto* l3 = node<CDeviceNode>(controller, "drv.Laser1.L3");
    ASSERT_TRUE(l1 && l2 && l3);
    EXPECT_NE(l1->getDeviceHandle(), TLV_INVALID_HANDLE_VALUE);
    EXPECT_EQ(l1->driverName(), QStringLiteral("Laser1"));
    // Each device can have one node below drv and one below dev. Asked on the drv side, the first
    // reference is the node itself and the second its counterpart.
    EXPECT_EQ(l1->getDrvNodeRef(), l1);
    EXPECT_EQ(l1->getDevNodeRef(), controller->getNode(QStringLiteral("dev.L1")));
    EXPECT_EQ(l1->getActivationStateAsString(), QStringLiteral("inactive"));
    EXPECT_EQ(l1->getErrorStateAsString(), CDeviceNode::errorStateText(l1->getErrorState()));
    EXPECT_TRUE(l1->isInactive());
    EXPECT_FALSE(l1->isManaged());

    EXPECT_EQ(l1->getClassification(), CDeviceNode::Laser);
    EXPECT_EQ(l2->getClassification(), CDeviceNode::Unclassified);
    EXPECT_EQ(l3->getClassification(), CDeviceNode::Unclassified);

    EXPECT_TRUE(l1->canBeModified());
    EXPECT_TRUE(l1->canBeDeleted());
    EXPECT_FALSE(l2->canBeModified());
    EXPECT_FALSE(l2->canBeDeleted());
    EXPECT_TRUE(l1->canBeResetted());
    // L3 has no counterpart below dev. The reference is null, and the device can't be reset
    // either.
    EXPECT_EQ(l3->getDevNodeRef(), nullptr);
    EXPECT_FALSE(l3->canBeResetted());

    // A failed deactivation leaves the device counted as active, so it can't be deleted. After a
    // failed activation it counts as inactive and can. The two answers are opposites in each row.
    const std::pair<TLV_DEVICE_ACTIVATION_STATE, bool> deletable[] = {{TLV_DEVICE_ACTIVATION_DEACTIVATION_ERROR, false},
                                                                      {TLV_DEVICE_ACTIVATION_ACTIVE, false},
                                                                      {TLV_DEVICE_ACTIVATION_ACTIVATION_ERROR, true}};
    for (const auto& [state, canDelete] : deletable) {
        // Lives for one round only, so its destructor has run three times before the map and the
        // child list are checked below.
        CDeviceInState device(l1, state);
        EXPECT_EQ(device.isActive(), !canDelete) << state;
        EXPECT_EQ(device.canBeDeleted(), canDelete) << state;
    }
    EXPECT_EQ(controller->findExistingNode(l1->getNodeHandle()), l1);
    EXPECT_TRUE(l1->parentNode()->childNodeHandlesContains(l1->getNodeHandle()));

    // The spy is set before the value changes. As with the job nodes, the change of a child
    // variable is reported for the node above it.
    QSignalSpy managed(controller, &CAbstractSystemController::deviceManagedStateChanged);
    changeValue(controller, "drv.Laser1.L1.managed", QorSim::CSimValue::boolean(true),
                [](CVariableNode* v) { return qobject_cast<CBoolVariableNode*>(v)->getValue(); });
    ASSERT_TRUE(waitUntil([&] { return managed.size() >= 1; }));
    ASSERT_EQ(managed.size(), 1);
    EXPECT_EQ(managed.at(0).at(1).value<CDeviceNode*>(), l1);
    EXPECT_TRUE(l1->isManaged());
}

TEST_F(TypedNodesTest, LookupsFindVariablesChildrenAndDescendants)
{
    CAbstractSystemController* controller = connectedWithTree();
    // Records from here on, so that the check further down can show that none of the lookups in
    // between left a message.
    CReportRecorder reports;
    CAbstractNode* both = controller->getNode(QStringLiteral("usr.job.Marking.Both"));
    ASSERT_TRUE(both);
    const QString direct = QStringLiteral("usr.job.Marking.Both.exec");
    const QString inSet = QStringLiteral("usr.job.Marking.Both..exec");
    // findVariable prefers the direct child to the one in the unnamed set. The depth-first search
    // below starts with the first child and so finds the other one.
    EXPECT_EQ(both->findVariable(QStringLiteral("exec"))->getFullName(), direct);
    // Depth first: the grandchild in the first child wins over the second child.
    EXPECT_EQ(both->findDescendantByName(QStringLiteral("exec"))->getFullName(), inSet);
    // An existing object wins over a path only Kovlink knows.
    controller->deleteNodeRecursive(controller->findExistingNode(direct));
    flushDeletions();
    // The direct variable still exists in the simulator, but its object is gone, so the one in the
    // set is taken. The next check shows that the search did not mirror the direct one again.
    EXPECT_EQ(both->findVariable(QStringLiteral("exec"))->getFullName(), inSet);
    EXPECT_FALSE(controller->nodeExists(direct));
    // The title has this variable only in its unnamed set, hence the two dots in the path.
    EXPECT_EQ(controller->getNode(QStringLiteral("usr.job.Marking.Title"))
                  ->findVariable(QStringLiteral("exec"))
                  ->getFullName(),
              QStringLiteral("usr.job.Marking.Title..exec"));

    // Mirrored on demand.
    CAbstractNode* typed = controller->getNode(QStringLiteral("usr.typed"));
    controller->deleteNodeRecursive(controller->findExistingNode(QStringLiteral("usr.typed.Count")));
    flushDeletions();
    ASSERT_FALSE(controller->nodeExists(QStringLiteral("usr.typed.Count")));
    // Unlike findVariable, this creates the missing child object.
    CAbstractNode* count = typed->getChildByName(QStringLiteral("Count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getFullName(), QStringLiteral("usr.typed.Count"));
    EXPECT_EQ(typed->getChildBySubType(QStringLiteral("REAL64"))->getName(), QStringLiteral("Speed"));

    // The type has to match exactly, otherwise the given default comes back: the 64-bit integer is
    // not converted to int, nor the 64-bit float to float. Asking for text also works for a select
    // variable.
    EXPECT_EQ(typed->valueByNameAsInt(QStringLiteral("Count"), -1), 7);
    EXPECT_EQ(typed->valueByNameAsInt(QStringLiteral("Distance"), -1), -1);
    EXPECT_EQ(typed->valueByNameAsFloat(QStringLiteral("Power"), -1.0f), 1.5f);
    EXPECT_EQ(typed->valueByNameAsFloat(QStringLiteral("Speed"), -1.0f), -1.0f);
    EXPECT_EQ(typed->valueByNameAsString(QStringLiteral("Mode"), QString()), QStringLiteral("fast"));
    EXPECT_EQ(typed->valueByFullNameAsBool(QStringLiteral("usr.typed.Enabled"), false), true);

    EXPECT_EQ(controller->getNode(QStringLiteral("usr.typed.Mode"))->getPriv(),
              QStringList({"slow", "", "fast"}));
    EXPECT_EQ(controller->getNode(QStringLiteral("usr.job.Marking.exec"))->getPriv(),
              QStringList({"execute", "skip", "neutral", "view only"}));

    CAbstractNode* pen = controller->getNode(QStringLiteral("usr.job.Marking.Move.Pen"));
    // The pen lies two levels below its job and still finds it, whereas a variable directly below
    // the job gets null.
    EXPECT_EQ(pen->getJob(), controller->getNode(QStringLiteral("usr.job.Marking")));
    EXPECT_EQ(controller->getNode(QStringLiteral("usr.job.Marking.exec"))->getJob(), nullptr);
    EXPECT_TRUE(pen->isDescendantOf(controller->getSubNode_UsrJob()));
    EXPECT_TRUE(pen->isChildOf(controller->getNode(QStringLiteral("usr.job.Marking.Move"))));
    EXPECT_TRUE(controller->getNode(QStringLiteral("usr.job.Marking.Path"))->isFixJobNode());
    EXPECT_TRUE(pen->isMoveableJobNode());
    EXPECT_FALSE(controller->getNode(QStringLiteral("usr.job.Marking.Path"))->isMoveableJobNode());
    EXPECT_TRUE(controller->getNode(QStringLiteral("usr.job.Marking.Title"))->firstChildNodeIsUnnamedVarSet());
    EXPECT_FALSE(pen->firstChildNodeIsUnnamedVarSet());
    EXPECT_TRUE(controller->getNode(QStringLiteral("drv.Laser1.L1"))->isDeviceNode());
    EXPECT_FALSE(controller->getNode(QStringLiteral("drv.Laser1"))->isDeviceNode());
    EXPECT_TRUE(controller->getNode(QStringLiteral("usr.pens.Pen3"))->isPenNode());
    EXPECT_TRUE(controller->getNode(QStringLiteral("usr.pens.Pen3.Power"))->isPenSectionNode());
    EXPECT_TRUE(controller->getSubNode_UsrJob()->isJobContainerNode());
    EXPECT_TRUE(pen->canBeSelected());
    EXPECT_FALSE(count->canBeSelected());
    EXPECT_TRUE(count->isNumerical());
    EXPECT_FALSE(controller->getNode(QStringLiteral("usr.typed.Blob"))->isEditableVariableNode());

    // The search covers the whole subtree, as the pen three levels down shows, but leaves out the
    // node it starts from.
    const QList<CAbstractNode*> jobs =
        controller->getSubNode_UsrJob()->findAllNodes([](CAbstractNode* n) { return n->getTopType() == "JOB"; }, true);
    EXPECT_FALSE(jobs.contains(controller->getSubNode_UsrJob()));
    EXPECT_TRUE(jobs.contains(pen));

    auto* locked = controller->getNode(QStringLiteral("usr.typed.Locked"));
    EXPECT_FALSE(locked->canBeDeleted());
    EXPECT_FALSE(locked->canBeRenamed());
    EXPECT_TRUE(count->canBeDeleted());
    EXPECT_TRUE(count->canBeRenamed());
    // Nothing so far may have left a report. This also makes the counts below start from zero.
    EXPECT_TRUE(reports.reports().isEmpty());

    // Lines: a variable has no job-node type to ask.
    EXPECT_FALSE(count->canMakeLines());
    const QList<CReport> lineReports = reports.reportsOf(CAL_KovlinkFunctionCallFailed);
    // Exactly one report, with the failed function's name as a parameter and the calling method as
    // its place.
    ASSERT_EQ(lineReports.size(), 1);
    EXPECT_EQ(lineReports.first().parameters.value(QStringLiteral("NAME")), QStringLiteral("CanMakeLines"));
    EXPECT_EQ(lineReports.first().place, QStringLiteral("CAbstractNode::canMakeLines()"));

    // A node Kovlink no longer knows is not deletable, and says nothing. The
    // mirror would drop the object: it does not hear of this deletion.
    QObject::disconnect(CCallbackManager::instance()->getNodeNotificationsHandler(),
                        &CNodeNotificationsHandler::nodeDeleted, controller,
                        &CAbstractSystemController::processNodeDeleted);
    sim.nodes->notifyDeleted({"usr.typed.Label"});
    CAbstractNode* label = controller->findExistingNode(count->parentNode()->getNodeHandle())
                               ->getChildBySubType(QStringLiteral("STRING"));
    ASSERT_TRUE(label);
    // The deletion reaches the lookup by name with some delay, so the test waits until the name
    // has no handle any more.
    ASSERT_TRUE(waitUntil([&] { return controller->getNodeHandle(QStringLiteral("usr.typed.Label")) == -1; }));
    EXPECT_FALSE(label->canBeDeleted());
    // Still the one report from the question about lines: asking about the vanished node has added
    // none.
    EXPECT_EQ(reports.reports().size(), 1);
}

TEST_F(TypedNodesTest, VariableKindsFollowHintsNamesAndPlaces)
{
    CAbstractSystemController* controller = connectedWithTree();
    struct Case
    {
        const char* path;
        bool font, job, color, script;
    };
    // The name font counts only in lower case and in the right place: below the arc's params it
    // does, below the path's it doesn't. The last four rows need no such name; there the hint from
    // the setup decides, and Label has none. Both variables in the title's unnamed set count as
    // job variables, the ones below params do not.
    const Case cases[] = {
        {"usr.job.Marking.Title..font", true, true, false, false},
        {"usr.job.Marking.Title..Font", false, true, false, false},
        {"usr.job.Marking.Arc.params.font", true, false, false, false},
        {"usr.job.Marking.Path.params.font", false, false, false, false},
        {"usr.typed.Typeface", true, false, false, false},
        {"usr.typed.Color", false, false, true, false},
        {"usr.typed.Macro", false, false, false, true},
        {"usr.typed.Label", false, false, false, false},
    };
    for (const Case& c : cases) {
        auto* variable = node<CVariableNode>(controller, c.path);
        ASSERT_TRUE(variable) << c.path;
        EXPECT_EQ(variable->isFontVariable(), c.font) << c.path;
        EXPECT_EQ(variable->isJobVariable(), c.job) << c.path;
        EXPECT_EQ(variable->isColorVariable(), c.color) << c.path;
        EXPECT_EQ(variable->isScriptVariable(), c.script) << c.path;
    }
}

TEST(FeatureListTest, LookupsFindTheFirstRecordOfAName)
{
    CFeatureList list;
    // The list takes over the objects: nothing here deletes them, and the spy further down sees
    // the first one destroyed by clear().
    list.append(new CFeatureData(QStringLiteral("Attributes"), 3, 1));
    list.append(new CFeatureData(QStringLiteral("Watchdog"), 1, 0));
    list.append(new CFeatureData(QStringLiteral("Attributes"), 5, 2));
    // The spy has to be made while the object exists; it keeps its count after the object is gone.
    QSignalSpy destroyed(list.getFeature(0), &QObject::destroyed);
    EXPECT_EQ(list.count(), 3);
    // Two records share this name. The first one's version 3 and flags 1 are found, not the later
    // 5 and 2.
    EXPECT_EQ(list.featureVersion(QStringLiteral("Attributes")), 3);
    EXPECT_EQ(list.featureFlags(QStringLiteral("Attributes")), 1);
    EXPECT_EQ(list.getFeature(QStringLiteral("attributes")), nullptr);
    EXPECT_EQ(list.getFeature(list.count()), nullptr);
    EXPECT_EQ(list.getFeature(-1), nullptr);
    // A missing feature reads as version 0, so the version alone doesn't show that a feature is
    // listed.
    EXPECT_EQ(list.featureVersion(QStringLiteral("None")), 0);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(destroyed.size(), 1);
}

TEST_F(TypedNodesTest, TheControllerAnswersFeatureQuestionsFromItsList)
{
    CAbstractSystemController* controller = addController();
    ASSERT_TRUE(controller);
    // The controller isn't connected here, so the record is put into its list by hand; the
    // controller asks that same list.
    controller->getFeatureList()->append(new CFeatureData(QStringLiteral("XMLJobFileFormat"), 3, 0));
    EXPECT_TRUE(controller->hasFeature(QStringLiteral("XMLJobFileFormat")));
    // The held version 3 satisfies a request for 3 but not one for 4.
    EXPECT_TRUE(controller->hasFeatureVersion(QStringLiteral("XMLJobFileFormat"), 3));
    EXPECT_FALSE(controller->hasFeatureVersion(QStringLiteral("XMLJobFileFormat"), 4));
    // Asking for version 0 still fails for a missing feature, so the presence of a record is
    // tested and not just the number.
    EXPECT_FALSE(controller->hasFeatureVersion(QStringLiteral("Other"), 0));
    EXPECT_EQ(controller->getFeature(QStringLiteral("XMLJobFileFormat"))->getVersion(), 3);
}

TEST_F(TypedNodesTest, TearingTheTreeDownLooksNothingUp)
{
    // Objects left over from earlier tests are removed first. If they went later, the count of
    // live objects at the end would come out too low.
    flushDeletions();
    const int aliveBefore = CAbstractNode::liveObjectCount();
    CAbstractSystemController* controller = connectedWithTree();
    // Objects whose destructors would have something to look up.
    ASSERT_TRUE(node<CJobNode>(controller, "usr.job.Marking"));
    ASSERT_TRUE(node<CDeviceNode>(controller, "drv.Laser1.L1"));
    // The variables they watch go first (children before parents).
    const int createdBefore = CAbstractNode::createdObjectCount();
    CReportRecorder reports;
    controller->disconnectDevice();
    flushDeletions();
    // A lookup from a destructor would mirror a node again and raise this count, even if the new
    // object were deleted at once and the live count still matched.
    EXPECT_EQ(CAbstractNode::createdObjectCount(), createdBefore);
    EXPECT_EQ(CAbstractNode::liveObjectCount(), aliveBefore);
    // A failed lookup creates no object but would leave a message, so the reports are checked as
    // well.
    EXPECT_TRUE(reports.reports().isEmpty());
}
