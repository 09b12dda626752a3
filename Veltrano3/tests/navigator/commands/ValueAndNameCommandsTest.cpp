// Value, byte-value and name commands against a simulated controller, on the
// application's undo stack.
#include "navigator/commands/support/CommandFixture.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"
#include "Veltrano3/navigator/commands/SetBinVariableValueCommand.h"
#include "Veltrano3/navigator/commands/SetNodeNameCommand.h"
#include "Veltrano3/navigator/commands/SetVariableValueCommand.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace TLV_Kovlink;
using CommandTests::CCommandFixture;

namespace {

// 33 characters long, one more than the 32 that a command text allows for the path, so the first
// level has to be left out.
const QString kReal32 = QStringLiteral("usr.edit.longer_level_name.Real32");

void prepareEditVariables(QorSim::CNodeTree& tree)
{
    // Parents are added before their children, since each add names its parent by path.
    tree.add("usr", "edit", "VAR:SET");
    tree.add("usr.edit", "longer_level_name", "VAR:SET");
    tree.add("usr.edit.longer_level_name", "Real32", "VAR:REAL32", QorSim::CSimValue::real32(0.25f));
    tree.add("usr.edit", "Real64", "VAR:REAL64", QorSim::CSimValue::real64(0.5));
    tree.add("usr.edit", "Int32", "VAR:INT32", QorSim::CSimValue::int32(3));
    tree.add("usr.edit", "Bin", "VAR:BIN", QorSim::CSimValue::bin({0x01, 0x02, 0x03, 0x04}));
    tree.add("usr.edit", "name1", "VAR:INT32", QorSim::CSimValue::int32(1));
}

// The value tag of an ND_Set frame and the node id it is for.
struct CWrite
{
    // Stays -1 when the frame has no id tag, so it cannot match a real node by chance.
    int64_t nodeId = -1;
    // Points into the frame it was read from and is valid only as long as that frame. Null when no
    // value tag was found.
    const TAGOBJECT* value = nullptr;
};

// Sorts the tags by type: an INT64 is taken as the node id, UINT32 and NAME tags are passed over,
// and what remains is the value. It therefore suits only variables whose value has none of these
// three types.
CWrite writeOf(const QorSim::CRecordedFrame& frame)
{
    CWrite write;
    for (int i = 1; const TAGOBJECT* tag = frame.child(i); ++i) {
        if (const auto* id = tagCast<TOBJ_INT64>(tag))
            write.nodeId = id->value;
        else if (!tagCast<TOBJ_UINT32>(tag) && !tagCast<TOBJ_NAME>(tag))
            write.value = tag;
    }
    return write;
}

// The returned writes point into the frames, so the caller has to own them: keep must outlive the
// result. A second call with the same vector replaces the frames, and the writes of the first call
// may no longer be used.
std::vector<CWrite> writesSinceMark(CCommandFixture& fixture, std::vector<QorSim::CRecordedFrame>& keep)
{
    keep = fixture.framesSinceMark("ND_Set");
    std::vector<CWrite> writes;
    // Runs over keep and not over a temporary list, whose frames would be gone when the pointers
    // are read.
    for (const auto& frame : keep)
        writes.push_back(writeOf(frame));
    return writes;
}

std::vector<uint8_t> simBytes(CCommandFixture& fixture, const std::string& path)
{
    std::string type;
    QorSim::CSimValue value;
    // Asks the simulator's tree, so the bytes are those that reached the controller, not the
    // client's own copy.
    fixture.tree().nodeInfo(path, type, value);
    return value.bytes;
}

QByteArray bytes(std::initializer_list<uint8_t> values)
{
    QByteArray array;
    for (uint8_t value : values)
        array.append(char(value));
    return array;
}

} // namespace

STARTUP_SCENARIO(ValueAndNameCommands)
{
    CCommandFixture fixture(prepareEditVariables);
    ASSERT_TRUE(fixture.ready());
    QUndoStack* stack = fixture.stack();
    ASSERT_NE(stack, nullptr);
    auto* real32 = qobject_cast<TLV_CAL::CVariableNode*>(fixture.node(kReal32));
    auto* real64 = qobject_cast<TLV_CAL::CVariableNode*>(fixture.node(QStringLiteral("usr.edit.Real64")));
    auto* int32 = qobject_cast<TLV_CAL::CVariableNode*>(fixture.node(QStringLiteral("usr.edit.Int32")));
    // The casts give null for a missing node as well as for one of another class, so this covers
    // both.
    ASSERT_TRUE(real32 && real64 && int32);

    // Each type goes to the controller with its own setter; undo writes the old text.
    struct Case
    {
        TLV_CAL::CVariableNode* node;
        std::string path;
        QString text;
        // Checks the type of the tag before its value. A write through the setter of another type
        // fails even if the number is right. The numbers used, such as 1.5 and 0.25, are exact in
        // binary and can be compared with ==.
        std::function<bool(const TAGOBJECT*)> isNew;
        std::function<bool(const TAGOBJECT*)> isOld;
    };
    const Case cases[] = {
        {real32, kReal32.toStdString(), QStringLiteral("1.5"),
         [](const TAGOBJECT* t) { return tagCast<TOBJ_REAL32>(t) && tagCast<TOBJ_REAL32>(t)->value == 1.5f; },
         [](const TAGOBJECT* t) { return tagCast<TOBJ_REAL32>(t) && tagCast<TOBJ_REAL32>(t)->value == 0.25f; }},
        {real64, "usr.edit.Real64", QStringLiteral("1.5"),
         [](const TAGOBJECT* t) { return tagCast<TOBJ_REAL64>(t) && tagCast<TOBJ_REAL64>(t)->value == 1.5; },
         [](const TAGOBJECT* t) { return tagCast<TOBJ_REAL64>(t) && tagCast<TOBJ_REAL64>(t)->value == 0.5; }},
        {int32, "usr.edit.Int32", QStringLiteral("7"),
         [](const TAGOBJECT* t) { return tagCast<TOBJ_INT32>(t) && tagCast<TOBJ_INT32>(t)->value == 7; },
         [](const TAGOBJECT* t) { return tagCast<TOBJ_INT32>(t) && tagCast<TOBJ_INT32>(t)->value == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int64_t id = fixture.tree().idOf(c.path);
        fixture.mark();
        auto* command = new CSetVariableValueCommand(c.node, c.text);
        // The full path has 33 characters. Without "usr." it has 29, which fits, so only the first
        // level is dropped.
        if (c.node == real32) { // the trailing levels that fit in 32 characters
            EXPECT_EQ(command->text(), QStringLiteral("Valuechange of edit.longer_level_name.Real32"));
        }
        stack->push(command);
        ASSERT_TRUE(fixture.finished(command->getOperationId()));
        std::vector<QorSim::CRecordedFrame> frames;
        auto writes = writesSinceMark(fixture, frames);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].nodeId, id);
        EXPECT_TRUE(c.isNew(writes[0].value));
        stack->undo();
        ASSERT_TRUE(fixture.finished(command->getOperationId()));
        // No new mark is needed: the read after the push moved it on, so only the write of the
        // undo is found. The call also replaces frames, which is why writes is assigned in the
        // same step.
        writes = writesSinceMark(fixture, frames);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_TRUE(c.isOld(writes[0].value));
    }
    // A REAL text that is no number is refused with a message, never written as 0.
    {
        QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
        fixture.mark();
        // Starts like a number but does not end as one, so taking over just the readable part
        // would be wrong too.
        auto* command = new CSetVariableValueCommand(real32, QStringLiteral("1,5x"));
        stack->push(command);
        // No operation was started, so there is no id to wait for, and the message is awaited
        // instead.
        EXPECT_EQ(command->getOperationId(), 0u);
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return messages.count() > 0; }));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.first().at(4).toString(), QStringLiteral("VT_OperationFailed"));
        // Argument 4 carries the message's identifier and argument 6 its parameters. The text
        // under OPERATION has to name both the node and the refused input.
        const auto parameters = messages.first().at(6).value<TLV_Common::TMessageParameters>();
        const QString operation = parameters.value(QStringLiteral("OPERATION")).toString();
        EXPECT_TRUE(operation.contains(kReal32) && operation.contains(QStringLiteral("1,5x")))
            << operation.toStdString();
        // A write sent in spite of the message would need time to arrive; without the pause the
        // check below could pass too early.
        TLV_CAL_Tests::waitUntil([] { return false; }, 200);
        EXPECT_TRUE(fixture.framesSinceMark("ND_Set").empty());
        stack->undo();
    }

    // Commands never merge.
    const int before = stack->index();
    stack->push(new CSetVariableValueCommand(int32, QStringLiteral("9")));
    // Same node and same text as the one before, the case in which merging would be most likely.
    stack->push(new CSetVariableValueCommand(int32, QStringLiteral("9")));
    EXPECT_EQ(stack->count(), before + 2);

    // Byte values: only the push's redo stores the bytes locally at once;
    // undo writes the bytes from before, in host order.
    auto* bin = qobject_cast<TLV_CAL::CBinVariableNode*>(fixture.node(QStringLiteral("usr.edit.Bin")));
    ASSERT_NE(bin, nullptr);
    const std::vector<uint8_t> oldBytes{0x01, 0x02, 0x03, 0x04};
    // The command below is given A1 B2 C3 D4 with its flag set to true. The bytes are then swapped
    // within each pair: A1 B2 becomes B2 A1, and C3 D4 becomes D4 C3.
    const std::vector<uint8_t> newBytes{0xB2, 0xA1, 0xD4, 0xC3};
    // A store-local write takes the controller's echo as its own value: the
    // echo announces no value change. A plain write's echo does.
    int modified = 0;
    int valueChanged = 0;
    // The node serves as the context object, so the connection ends with it. The comparison adds 1
    // for this node and 0 for any other.
    QObject::connect(fixture.controller(), &TLV_CAL::CAbstractSystemController::nodeModified, bin,
                     [&](TLV_CAL::CAbstractSystemController*, TLV_CAL::CVariableNode* node) { modified += node == bin; });
    QObject::connect(fixture.controller(), &TLV_CAL::CAbstractSystemController::nodeValueChanged, bin,
                     [&](TLV_CAL::CAbstractSystemController*, TLV_CAL::CVariableNode* node) { valueChanged += node == bin; });
    auto* binCommand = new CSetBinVariableValueCommand(bin, bytes({0xA1, 0xB2, 0xC3, 0xD4}), true, QString());
    EXPECT_EQ(binCommand->text(), QStringLiteral("Valuechange of usr.edit.Bin"));
    // Runs one stack action and checks the stored bytes and the number of value changes. Both
    // counters are reset first, so each step is judged alone. The finished operation is not
    // enough: the echo arrives as nodeModified, and the further 100 ms leave room for a value
    // change that follows it.
    const auto step = [&](const std::function<void()>& act, const std::vector<uint8_t>& stored, int changes) {
        modified = valueChanged = 0;
        act();
        ASSERT_TRUE(fixture.finished(binCommand->getOperationId()));
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return modified > 0; }));
        TLV_CAL_Tests::waitUntil([] { return false; }, 100);
        EXPECT_EQ(simBytes(fixture, "usr.edit.Bin"), stored);
        EXPECT_EQ(valueChanged, changes);
    };
    step([&] { stack->push(binCommand); }, newBytes, 0);
    // The client's own copy holds the swapped bytes too, the same order as in the controller.
    EXPECT_EQ(bin->getValue(), bytes({0xB2, 0xA1, 0xD4, 0xC3}));
    step([&] { stack->undo(); }, oldBytes, 1);
    // The saved bytes go back as they were. Swapping them again would give 02 01 04 03.
    EXPECT_EQ(bin->getValue(), bytes({0x01, 0x02, 0x03, 0x04}));
    // The same bytes as in the push, but now written plainly, so the echo counts as one change
    // instead of none.
    step([&] { stack->redo(); }, newBytes, 1);
    // A text passed by the caller replaces the generated one. The command is not pushed, so its
    // empty value is not written.
    EXPECT_EQ(CSetBinVariableValueCommand(bin, QByteArray(), false, QStringLiteral("Edit lines")).text(),
              QStringLiteral("Edit lines"));

    // A rename's undo finds the node by its parent and new name after the
    // node was deleted and restored under another handle.
    TLV_CAL::CAbstractNode* named = fixture.node(QStringLiteral("usr.edit.name1"));
    ASSERT_NE(named, nullptr);
    auto* rename = new CSetNodeNameCommand(named, QStringLiteral("renamed"));
    EXPECT_EQ(rename->text(), QStringLiteral("Namechange of usr.edit.name1"));
    stack->push(rename);
    ASSERT_TRUE(fixture.finished(rename->getOperationId()));
    ASSERT_TRUE(fixture.exists(QStringLiteral("usr.edit.renamed")));
    TLV_CAL::CAbstractNode* renamed = fixture.node(QStringLiteral("usr.edit.renamed"));
    ASSERT_NE(renamed, nullptr);
    // Copied before the deletion, because the node pointer must not be used once the node is gone.
    const HNodeObject oldHandle = renamed->getNodeHandle();
    auto* deletion = new CDeleteNodeCommand(renamed);
    // Now lies above the rename on the stack. The first undo below therefore takes back the
    // deletion, and only the second one the rename.
    stack->push(deletion);
    ASSERT_TRUE(fixture.finished(deletion->getOperationId()));
    stack->undo();
    ASSERT_TRUE(fixture.finished(deletion->getOperationId()));
    // The client has to know the restored node first, since the undo of the rename looks it up
    // there.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return fixture.controller()->getNodeHandle(QStringLiteral("usr.edit.renamed")) != TLV_INVALID_HANDLE_VALUE;
    }));
    // Shows that the stored handle is really out of date; otherwise the undo below would prove
    // nothing about finding the node by name.
    EXPECT_NE(fixture.controller()->getNodeHandle(QStringLiteral("usr.edit.renamed")), oldHandle);
    stack->undo();
    ASSERT_TRUE(fixture.finished(rename->getOperationId()));
    EXPECT_TRUE(fixture.exists(QStringLiteral("usr.edit.name1")));
    EXPECT_FALSE(fixture.exists(QStringLiteral("usr.edit.renamed")));

    // A reconnect gives the controller a new protocol handle; the commands
    // still find it.
    const HController protocolHandle = fixture.controller()->getControllerHandle();
    ASSERT_TRUE(fixture.disconnectAndReconnect());
    // Makes sure that the reconnect did change the handle, so that a command relying on the old
    // one would fail here.
    EXPECT_NE(fixture.controller()->getControllerHandle(), protocolHandle);
    // Repeats the rename. The deletion above it on the stack stays undone.
    stack->redo();
    ASSERT_TRUE(fixture.finished(rename->getOperationId()));
    EXPECT_TRUE(fixture.exists(QStringLiteral("usr.edit.renamed")));

    // Without its controller a command does nothing and keeps its id.
    const quint32 kept = rename->getOperationId();
    fixture.removeController();
    fixture.mark();
    // Undo and redo are both tried, so neither direction may send a rename or take a new id once
    // the controller is gone.
    stack->undo();
    stack->redo();
    EXPECT_EQ(rename->getOperationId(), kept);
    EXPECT_TRUE(fixture.framesSinceMark("ND_Rename").empty());
}

TEST(UndoCommands, ValuesAndNamesReachTheControllerAndComeBackOnUndo)
{
    QTemporaryDir home;
    // The string selects the scenario above and has to change together with its name.
    const auto result = StartupScenario::run("ValueAndNameCommands", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
