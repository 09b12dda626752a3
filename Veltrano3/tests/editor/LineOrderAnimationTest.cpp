// The vector editor view's line-order animation on Qt's animation clock: the
// tests move the group's time themselves and never run the event loop but
// for deferred deletes, so no real time reaches the animation.
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/interfaces/IVectorEditorAnimation.h"
#include "Veltrano3/scene/GraphicSceneNode.h"

#include <QCoreApplication>
#include <QPauseAnimation>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;

// Adds one vertex as five 16-bit words: the command, then x and y as float bits, each with the
// high half first. For x = 1.0 the bits are 0x3F800000, giving the words 0x3F80 and 0x0000.
void append(Words& words, uint16_t command, float x, float y)
{
    uint32_t bx;
    uint32_t by;
    // memcpy takes over the bit pattern; a cast would convert the number, and reading the float
    // through an integer pointer is undefined.
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    words.insert(words.end(), {command, uint16_t(bx >> 16), uint16_t(bx & 0xFFFF), uint16_t(by >> 16),
                               uint16_t(by & 0xFFFF)});
}

// A polyline of that many vertices, one line strip.
QByteArray polyline(int vertices, float y)
{
    Words words;
    for (int i = 0; i < vertices; ++i)
        append(words, i == 0 ? 0x5416 : 0x5417, float(i), y);
    // QByteArray copies the bytes, so the local vector may go. The size is in bytes: 200 vertices
    // are 1000 words or 2000 bytes.
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(2 * words.size()));
}

// Objects given to deleteLater() normally wait for an event loop, which these tests do not run.
// Naming the event type here carries out those deletes and leaves other posted events waiting.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class LineOrderAnimationTest : public ::testing::Test
{
protected:
    LineOrderAnimationTest()
    {
        // The tests drive the view through the interface. The cast gives null if the view does not
        // offer it, which the first test asserts against.
        animation = qobject_cast<IVectorEditorAnimation*>(&view);
        // The view's own defaults, whatever options the machine has.
        view.setLineOrderLoopMode(1);
        // The expected times below are worked out from this pause and from 10 ms per vertex, so
        // changing either changes the tables.
        view.setLineOrderPause(1500);
        view.setTimePerVertex(10.0);
    }

    ~LineOrderAnimationTest() override
    {
        // A test may end with the loop still running. Stopping it and carrying out the pending
        // deletes while the view still exists keeps them out of the next test.
        view.stopAnimation();
        runDeferredDeletes();
    }

    // A job-line node below the job-lines layer, or below another node.
    CGraphicSceneNode* lineNode(int vertices, Qt3DCore::QNode* parent = nullptr)
    {
        auto* node = new CGraphicSceneNode(parent ? parent : view.layerById(QStringLiteral("JobLines")), &view);
        node->addJobLinesPacket(0, 1, 1, polyline(vertices, float(vertices)));
        // Confirms that the packet was read as one vertex per appended command, since durations
        // and last indices depend on this count.
        EXPECT_EQ(node->vertexCount(), vertices);
        return node;
    }

    // Asked for anew each time, because the view returns null once a finished or stopped group has
    // been deleted.
    QSequentialAnimationGroup* group() const { return view.lineOrderAnimation(); }

    // Per node, the index of the last vertex drawn. A node whose turn has not come reports -1 and
    // is shown whole; 99 means that vertices 0 to 99 are drawn.
    std::vector<int> lastVisible(const std::vector<CGraphicSceneNode*>& nodes) const
    {
        std::vector<int> values;
        for (CGraphicSceneNode* node : nodes)
            values.push_back(node->lastVisibleVertex());
        return values;
    }

    CVectorEditorViewWidget view;
    IVectorEditorAnimation* animation = nullptr;
};

TEST_F(LineOrderAnimationTest, DrawsTheNodesOneAfterTheOtherAtTheTimePerVertex)
{
    // A single pass: the group then holds just the three node animations, without a pause or
    // resets.
    view.setLineOrderLoopMode(0);
    CGraphicSceneNode* first = lineNode(200);
    // Depth first: a node's subnodes come before its next sibling.
    CGraphicSceneNode* inner = lineNode(11, first);
    CGraphicSceneNode* last = lineNode(50);
    const std::vector<CGraphicSceneNode*> nodes{first, inner, last};
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->isAnimationSupported());
    EXPECT_FALSE(animation->canStartAnimation()) << "no job shown";

    QSignalSpy states(&view, &CVectorEditorViewWidget::animationStateChanged);
    // Starting works although canStartAnimation() has just said no; the start itself does not
    // depend on that answer.
    animation->startAnimation();
    ASSERT_NE(group(), nullptr);
    EXPECT_TRUE(animation->isAnimationRunning());
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states.at(0).at(0).value<QObject*>(), &view);
    EXPECT_TRUE(states.at(0).at(1).toBool());

    ASSERT_EQ(group()->animationCount(), 3);
    // Vertices times 10 ms: 200, 11 and 50 vertices give 2000, 110 and 500 ms, together 2610 ms.
    const int durations[] = {2000, 110, 500};
    for (int i = 0; i < 3; ++i) {
        auto* property = qobject_cast<QPropertyAnimation*>(group()->animationAt(i));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->targetObject(), nodes[size_t(i)]);
        EXPECT_EQ(property->duration(), durations[i]);
        EXPECT_EQ(property->easingCurve().type(), QEasingCurve::Linear);
    }
    EXPECT_EQ(group()->duration(), 2610);

    // The node being drawn shows its first vertices; the others are whole.
    const struct
    {
        int time;
        // The index runs from 0 to the last vertex and is cut to a whole number. At 2055 ms the
        // inner node is 55 of 110 ms in, so 10 * 0.5 = 5; at 2360 ms the last one is at 49 * 0.5 =
        // 24.5, so 24.
        std::vector<int> expected;
    } moments[] = {{1000, {99, -1, -1}},
                   {1999, {198, -1, -1}},
                   {2055, {199, 5, -1}},
                   {2360, {199, 10, 24}}};
    for (const auto& moment : moments) {
        group()->setCurrentTime(moment.time);
        EXPECT_EQ(lastVisible(nodes), moment.expected) << "at " << moment.time << " ms";
    }

    // A speed change in a single pass leaves its timing alone.
    animation->increaseAnimationSpeed();
    EXPECT_EQ(group()->duration(), 2610);

    // The end of the pass: every node whole, one announcement.
    group()->setCurrentTime(group()->duration());
    // The running state ends at once, while the group object itself stays until the deferred
    // deletes are carried out.
    EXPECT_FALSE(animation->isAnimationRunning());
    ASSERT_EQ(states.size(), 2);
    EXPECT_FALSE(states.at(1).at(1).toBool());
    runDeferredDeletes();
    EXPECT_EQ(group(), nullptr);
    // Finished nodes keep their last index and do not go back to -1; both show the whole node.
    EXPECT_EQ(lastVisible(nodes), (std::vector<int>{199, 10, 49}));
    EXPECT_EQ(states.size(), 2);
}

TEST_F(LineOrderAnimationTest, LoopsWithTheWholeJobShownDuringThePause)
{
    CGraphicSceneNode* first = lineNode(200);
    CGraphicSceneNode* second = lineNode(100);
    const std::vector<CGraphicSceneNode*> nodes{first, second};
    animation->startAnimation();
    ASSERT_NE(group(), nullptr);
    // In Qt a loop count of -1 repeats until stopped.
    EXPECT_EQ(group()->loopCount(), -1);
    // Two node animations, the pause at index 2, then two resets of no length that put the nodes
    // back for the next pass: 2000 + 1000 + 1500 = 4500 ms.
    ASSERT_EQ(group()->animationCount(), 5);
    auto* pause = qobject_cast<QPauseAnimation*>(group()->animationAt(2));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->duration(), 1500);
    EXPECT_EQ(group()->duration(), 4500);

    const struct
    {
        int time;
        // At 5500 ms the second pass is 1000 ms in. The second node must read -1 again there, not
        // the 99 left from the first pass, and that is the work of the resets.
        std::vector<int> expected;
    } moments[] = {{1000, {99, -1}},
                   {2500, {199, 49}},
                   // The pause: whole, then still whole just before the next pass.
                   {3100, {199, 99}},
                   {4499, {199, 99}},
                   // The next pass starts from the first vertex again.
                   {4500 + 1000, {99, -1}},
                   {3 * 4500 + 2500, {199, 49}}};
    for (const auto& moment : moments) {
        group()->setCurrentTime(moment.time);
        EXPECT_EQ(lastVisible(nodes), moment.expected) << "at " << moment.time << " ms";
        EXPECT_TRUE(animation->isAnimationRunning());
    }

    // Stopping in the middle of a node shows all nodes whole again.
    QSignalSpy states(&view, &CVectorEditorViewWidget::animationStateChanged);
    // 19000 ms is 1000 ms into the fifth pass, with the first node half drawn.
    group()->setCurrentTime(4 * 4500 + 1000);
    ASSERT_EQ(lastVisible(nodes), (std::vector<int>{99, -1}));
    animation->stopAnimation();
    EXPECT_FALSE(animation->isAnimationRunning());
    ASSERT_EQ(states.size(), 1);
    EXPECT_FALSE(states.at(0).at(1).toBool());
    runDeferredDeletes();
    EXPECT_EQ(group(), nullptr);
    // The stop itself sets the last indices; without that the first node would stay cut off at
    // vertex 99.
    EXPECT_EQ(lastVisible(nodes), (std::vector<int>{199, 99}));

    // Stopping without an animation does nothing.
    animation->stopAnimation();
    runDeferredDeletes();
    EXPECT_EQ(states.size(), 1);
}

TEST_F(LineOrderAnimationTest, StartingWhileRunningKeepsTheRunningAnimation)
{
    CGraphicSceneNode* node = lineNode(200);
    animation->startAnimation();
    // A QPointer turns null when its object dies, so a group that was replaced could not pass for
    // the old one.
    QPointer<QSequentialAnimationGroup> running = group();
    ASSERT_TRUE(running);
    running->setCurrentTime(1000);
    QSignalSpy states(&view, &CVectorEditorViewWidget::animationStateChanged);
    // Added while the animation runs: a second start that rebuilt the group would take this node
    // in and begin again from zero.
    lineNode(30);
    animation->startAnimation();
    EXPECT_EQ(group(), running.data());
    EXPECT_EQ(running->currentTime(), 1000);
    EXPECT_EQ(node->lastVisibleVertex(), 99) << "not shown whole again";
    EXPECT_EQ(states.size(), 0);
}

TEST_F(LineOrderAnimationTest, AViewWithoutJobLinesEndsAtOnceOrLoopsOverThePause)
{
    struct Case
    {
        int mode;
        bool runs;
    };
    // With nothing to draw, a single pass has no length and ends within startAnimation(), while
    // the loop still has its pause to run through.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.mode);
        view.setLineOrderLoopMode(c.mode);
        view.setLineOrderPause(700);
        QSignalSpy states(&view, &CVectorEditorViewWidget::animationStateChanged);
        animation->startAnimation();
        EXPECT_EQ(animation->isAnimationRunning(), c.runs);
        if (c.runs) {
            ASSERT_NE(group(), nullptr);
            EXPECT_EQ(group()->duration(), 700);
            // 3510 ms is 10 ms into the pass with index 5, as currentLoop() counts from zero.
            group()->setCurrentTime(5 * 700 + 10);
            EXPECT_TRUE(animation->isAnimationRunning());
            EXPECT_EQ(group()->currentLoop(), 5);
            animation->stopAnimation();
        }
        // Two announcements in both modes: in a single pass both come from the start, in a loop
        // the second comes from stopAnimation().
        ASSERT_EQ(states.size(), 2);
        EXPECT_TRUE(states.at(0).at(1).toBool());
        EXPECT_FALSE(states.at(1).at(1).toBool());
        runDeferredDeletes();
        EXPECT_EQ(group(), nullptr);
    }
}

TEST_F(LineOrderAnimationTest, SpeedChangesStayWithinHalfAndFiftyMillisecondsPerVertex)
{
    enum Change { Faster, Slower };
    const struct
    {
        double before;
        Change change;
        // One step divides or multiplies by 1.5, and the result is held between 0.5 and 50. So 0.6
        // / 1.5 = 0.4 becomes 0.5, and 40 * 1.5 = 60 becomes 50.
        double after;
        bool canIncrease;
        bool canDecrease;
    } cases[] = {{10.0, Faster, 10.0 / 1.5, true, true},
                 {10.0, Slower, 15.0, true, true},
                 {0.6, Faster, 0.5, false, true},
                 {40.0, Slower, 50.0, true, false},
                 {0.5, Faster, 0.5, false, true},
                 {50.0, Slower, 50.0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        view.setTimePerVertex(c.before);
        if (c.change == Faster)
            animation->increaseAnimationSpeed();
        else
            animation->decreaseAnimationSpeed();
        EXPECT_DOUBLE_EQ(view.timePerVertex(), c.after);
        // At a limit just the direction that leads further out is refused; the other one stays
        // open.
        EXPECT_EQ(animation->canIncreaseAnimationSpeed(), c.canIncrease);
        EXPECT_EQ(animation->canDecreaseAnimationSpeed(), c.canDecrease);
    }
    // Without an animation the new pace applies to the next start.
    view.setTimePerVertex(10.0);
    // 10 * 1.5 = 15 ms per vertex, so the 150 vertices take 2250 ms.
    animation->decreaseAnimationSpeed();
    lineNode(150);
    animation->startAnimation();
    ASSERT_NE(group(), nullptr);
    EXPECT_EQ(group()->animationAt(0)->duration(), 2250);
}

TEST_F(LineOrderAnimationTest, ASpeedChangeRetimesTheLoopAndKeepsItsPlaceInThePass)
{
    CGraphicSceneNode* first = lineNode(200);
    CGraphicSceneNode* second = lineNode(100);
    const std::vector<CGraphicSceneNode*> nodes{first, second};
    animation->startAnimation();
    ASSERT_NE(group(), nullptr);
    // Third pass, half-way through the first node.
    group()->setCurrentTime(2 * 4500 + 1000);
    ASSERT_EQ(lastVisible(nodes), (std::vector<int>{99, -1}));

    QSignalSpy states(&view, &CVectorEditorViewWidget::animationStateChanged);
    animation->increaseAnimationSpeed();
    animation->increaseAnimationSpeed();
    EXPECT_NEAR(view.timePerVertex(), 4.444, 0.001);
    // Two steps give 10 / 1.5 / 1.5 = 4.444 ms. 200 vertices take 888.9 ms, cut to 888, and 100
    // vertices take 444.
    EXPECT_EQ(group()->animationAt(0)->duration(), 888);
    EXPECT_EQ(group()->animationAt(1)->duration(), 444);
    // The pause and the resets keep theirs.
    EXPECT_EQ(group()->animationAt(2)->duration(), 1500);
    EXPECT_EQ(group()->animationAt(3)->duration(), 0);
    EXPECT_TRUE(animation->isAnimationRunning());
    // Counted from zero, so this is still the third pass.
    EXPECT_EQ(group()->currentLoop(), 2);
    // Half of the first node was 1000 of 2000 ms and is now 444 of 888. The tolerance covers the
    // whole milliseconds lost in the two changes.
    EXPECT_NEAR(group()->currentLoopTime(), 444, 2);
    // Still half-way through the first node; the second waits whole.
    EXPECT_NEAR(first->lastVisibleVertex(), 99, 1);
    EXPECT_EQ(second->lastVisibleVertex(), -1);
    // Paused and resumed for each change, each announced.
    EXPECT_EQ(states.size(), 4);
    EXPECT_TRUE(states.last().at(1).toBool());

    // The new pace carries on: the first node ends at 888 ms into the pass.
    group()->setCurrentTime(2 * group()->duration() + 887);
    // One millisecond before the node's end: 199 * 887 / 888 = 198.8, cut to 198.
    EXPECT_EQ(first->lastVisibleVertex(), 198);
    group()->setCurrentTime(2 * group()->duration() + 888 + 222);
    EXPECT_EQ(lastVisible(nodes), (std::vector<int>{199, 49}));

    // Slower again in the pause: the nodes stay whole.
    group()->setCurrentTime(2 * group()->duration() + 888 + 444 + 100);
    // The time set above lies 100 ms into the pause. Retiming must not take the pass back into a
    // node: 4.444 * 1.5 * 200 gives 1333 ms for the first one.
    animation->decreaseAnimationSpeed();
    EXPECT_EQ(group()->animationAt(0)->duration(), 1333);
    EXPECT_EQ(lastVisible(nodes), (std::vector<int>{199, 99}));
}

TEST_F(LineOrderAnimationTest, ClosingTheViewWhileItRunsLeavesNoAnimation)
{
    auto* closing = new CVectorEditorViewWidget();
    auto* node = new CGraphicSceneNode(closing->layerById(QStringLiteral("JobLines")), closing);
    node->addJobLinesPacket(0, 1, 1, polyline(20, 0.0f));
    closing->startAnimation();
    QPointer<QSequentialAnimationGroup> running = closing->lineOrderAnimation();
    ASSERT_TRUE(running);
    delete closing;
    // Checked before the deferred deletes run: the group has to die with the view itself and not
    // wait for an event loop.
    EXPECT_FALSE(running);
    // Carries out whatever the closed view may have left posted, so that trouble from it shows in
    // this test and not in a later one.
    runDeferredDeletes();
}

} // namespace
