/*
 * Runs the clear and create commands on an undo stack against a simulated controller and checks
 * the traffic they cause. Doing or redoing a command writes a boolean trigger and leaves it to the
 * controller to change the node's "..data"; undoing writes the earlier bytes back as binary, but
 * only if the data differs by then. The controller answers asynchronously, so a test waits for the
 * cached value after each step before it takes the next one.
 */
#include "QorWidgets/commands/ClearDataCommand.h"
#include "QorWidgets/commands/CreateFromSubnodesCommand.h"

#include "support/RawLinesNodeFixture.h"
#include "vectorfiles/RawLinesTestWords.h"

#include <QUndoStack>

#include <gtest/gtest.h>

using QorWidgets::CClearDataCommand;
using QorWidgets::CCreateFromSubnodesCommand;

namespace {

// The data the nodes start with, and so also what an undo has to bring back. It is built anew on
// each call with the same content.
QByteArray initialBytes()
{
    RawLinesTestWords::Words words;
    RawLinesTestWords::appendCommand(words, 0x742A, {1, 2, 3});
    return RawLinesTestWords::controllerBytes(words);
}

// Takes the expected bytes from the simulator's own generator, so a test only states the number of
// subnodes. The QByteArray copies the bytes, and the local vector may go.
QByteArray subnodesBytes(int count)
{
    const std::vector<uint8_t> bytes = QorSim::CRawLinesTriggers::subnodesStream(count);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

class RawLinesCommandsTest : public RawLinesNodeTesting::RawLinesNodeTest
{
protected:
    void SetUp() override
    {
        // The extra nodes have to be in the tree before setUpNodes() runs.
        nodes->tree().add("usr.job", "AVeryLongJobNameForTexts", "JOB:Job");
        nodes->tree().add("usr.job.AVeryLongJobNameForTexts", "RawLinesElement", "JOB:RawLines");
        setUpNodes(initialBytes());
    }

    // Owns the pushed commands. As a member of the derived class it is destroyed before the
    // members of the base fixture.
    QUndoStack stack;
};

} // namespace

TEST_F(RawLinesCommandsTest, TextsNameTheNodeShortenedToItsLastParts)
{
    const HNodeObject shortNode = node("usr.job.Job1.RawLines");
    const HNodeObject longNode = node("usr.job.AVeryLongJobNameForTexts.RawLinesElement");
    EXPECT_EQ(CClearDataCommand(ctrl, shortNode).text(), "clear line data for the node usr.job.Job1.RawLines.");
    EXPECT_EQ(CCreateFromSubnodesCommand(ctrl, shortNode).text(),
              "create new line data for the node usr.job.Job1.RawLines from its subnodes.");
    // The short path has 21 characters and is kept whole. The long one has 48, and even its last
    // two parts still have 40, so only the last part is left.
    EXPECT_EQ(CClearDataCommand(ctrl, longNode).text(), "clear line data for the node RawLinesElement.");
    EXPECT_EQ(CClearDataCommand(ctrl, longNode, "given").text(), "given");
}

TEST_F(RawLinesCommandsTest, ClearTriggersTheControllerAndUndoRestoresOnlyWhatDiffers)
{
    const size_t sets = countCommand("ND_Set");
    // Pushing calls redo() at once, so the trigger is sent here.
    stack.push(new CClearDataCommand(ctrl, node("usr.job.Lines")));
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", QByteArray()));
    // Exactly one write, and a boolean one: the command does not send empty data itself.
    EXPECT_EQ(countCommand("ND_Set"), sets + 1);
    EXPECT_EQ(booleanWrites(), 1u);

    stack.undo();
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", initialBytes()));
    EXPECT_TRUE(waitFor([&]() { return simulatorValue("usr.job.Lines..data") == initialBytes(); }));
    EXPECT_EQ(binWrites().size(), 1u);

    // Cleared again; another client restores the old data before the undo.
    stack.redo();
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", QByteArray()));
    // The data now equals what the command remembered, so the undo below has nothing to restore.
    writeAsOtherClient("usr.job.Lines..data", initialBytes());
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", initialBytes()));
    stack.undo();
    settle();
    // Still the one binary write from the first undo. Settling before the count gives an unwanted
    // second one time to show up.
    EXPECT_EQ(binWrites().size(), 1u);
    EXPECT_EQ(booleanWrites(), 2u);
}

TEST_F(RawLinesCommandsTest, RedoAfterUndoRebuildsFromSubnodesAgain)
{
    stack.push(new CCreateFromSubnodesCommand(ctrl, node("usr.job.Lines")));
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", subnodesBytes(2)));
    stack.undo();
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", initialBytes()));
    // The controller's subnodes changed meanwhile: redo asks it anew.
    nodes->tree().add("usr.job.Lines", "Part3", "JOB:Line");
    // Two subnodes gave the first data and three must give the new one. Replaying remembered bytes
    // would bring back the result for two.
    stack.redo();
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", subnodesBytes(3)));
    EXPECT_EQ(booleanWrites(), 2u);
}

TEST_F(RawLinesCommandsTest, UndoEmptiesDataThatWasEmpty)
{
    // Empties the data before the command runs, so the state to restore is empty. The undo must
    // write that and not take it for nothing remembered.
    writeAsOtherClient("usr.job.Lines..data", QByteArray());
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", QByteArray()));
    stack.push(new CCreateFromSubnodesCommand(ctrl, node("usr.job.Lines")));
    ASSERT_TRUE(waitForCachedValue("usr.job.Lines..data", subnodesBytes(2)));
    stack.undo();
    EXPECT_TRUE(waitForCachedValue("usr.job.Lines..data", QByteArray()));
    EXPECT_TRUE(waitFor([&]() { return simulatorValue("usr.job.Lines..data").isEmpty(); }));
}

TEST_F(RawLinesCommandsTest, MissingTriggerOrNodeSendsNothingButStaysOnTheStack)
{
    const size_t sets = countCommand("ND_Set");
    // Three ways to have nothing to send: a node that cannot be triggered, an invalid node handle
    // and an invalid controller handle.
    stack.push(new CCreateFromSubnodesCommand(ctrl, node("usr.job.LinesNoCreate")));
    stack.push(new CClearDataCommand(ctrl, -1));
    stack.push(new CClearDataCommand(-1, node("usr.job.Lines")));
    EXPECT_EQ(stack.count(), 3);
    // The stack undoes in reverse order, so these two calls reach the commands with the -1
    // handles.
    stack.undo();
    stack.undo();
    settle();
    EXPECT_EQ(countCommand("ND_Set"), sets);
    EXPECT_EQ(simulatorValue("usr.job.LinesNoCreate..data"), initialBytes());
}
