// Job-node transformations and their inverses as the simulated controller
// receives them.
#include "navigator/commands/support/CommandFixture.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/commands/JobNodesOffsetCommand.h"
#include "Veltrano3/navigator/commands/JobNodesRotateCommand.h"
#include "Veltrano3/navigator/commands/JobNodesScaleCommand.h"
#include "Veltrano3/navigator/commands/JobNodesSlantCommand.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using CommandTests::CCommandFixture;
using Transform = QorSim::CJobState::CTransform;

namespace {

// x' = a x + b y + c, y' = d x + e y + f, as three rows.
using Matrix = std::array<std::array<double, 3>, 3>;

// Reads six values row by row and adds the fixed third row 0 0 1, which lets the shifts c and f
// take part in a product. The transform must hold at least six values; an Offset has two and a
// Rotate three, so the scenario asserts the mode "Matrix" before calling this.
Matrix matrixOf(const Transform& transform)
{
    const std::vector<float>& v = transform.values;
    return {{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {0.0, 0.0, 1.0}}};
}

// Plain row-by-column product. The right matrix acts on a point first, so product(undo, redo) is
// the redo followed by its undo.
Matrix product(const Matrix& left, const Matrix& right)
{
    // The braces set the elements to zero, which the summing below relies on.
    Matrix result{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                result[row][column] += left[row][k] * right[k][column];
    return result;
}

bool isIdentity(const Matrix& matrix)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (std::abs(matrix[row][column] - (row == column ? 1.0 : 0.0)) > 1e-6)
                return false;
    return true;
}

} // namespace

STARTUP_SCENARIO(JobNodesCommands)
{
    CCommandFixture fixture;
    ASSERT_TRUE(fixture.ready());
    QUndoStack* stack = fixture.stack();
    TLV_CAL::CAbstractNode* viewed = fixture.node(QStringLiteral("usr.job.J0"));
    TLV_CAL::CAbstractNode* rect = fixture.node(QStringLiteral("usr.job.J0.Rect"));
    TLV_CAL::CAbstractNode* label = fixture.node(QStringLiteral("usr.job.J0.Label"));
    ASSERT_TRUE(viewed && rect && label);
    const QList<TLV_CAL::CAbstractNode*> selection{rect, label};
    // The viewed parent comes first, then the selection in its own order. The test compares whole
    // vectors, so a changed order fails too.
    const std::vector<int64_t> ids{fixture.tree().idOf("usr.job.J0"), fixture.tree().idOf("usr.job.J0.Rect"),
                                   fixture.tree().idOf("usr.job.J0.Label")};
    QorSim::CJobState& jobs = *fixture.sim().commands.jobs;

    // Each command's redo and undo, as received; none for a trivial value.
    const auto redoAndUndo = [&](CGenericControllerCommand* command) {
        // The simulated job state keeps the transforms of earlier commands as well; the count
        // taken here separates what this command sends from them.
        const size_t before = jobs.transforms().size();
        // The push runs redo at once and hands the command to the stack. Since the command is
        // undone below, the next push deletes it, so a command pointer may be used only until the
        // next call.
        stack->push(command);
        // An id of 0 means that redo started no operation, so there is nothing to wait for.
        if (command->getOperationId() != 0) {
            EXPECT_TRUE(fixture.finished(command->getOperationId()));
        }
        // Undo gets a new id only when it starts an operation. With a trivial value the id stays
        // the same, and the wait after undo is skipped.
        const quint32 redone = command->getOperationId();
        stack->undo();
        if (command->getOperationId() != redone) {
            EXPECT_TRUE(fixture.finished(command->getOperationId()));
        }
        // One local copy supplies both iterators, so they belong to the same vector.
        const std::vector<Transform> all = jobs.transforms();
        return std::vector<Transform>(all.begin() + long(before), all.end());
    };
    using Values = std::vector<float>;

    auto* offset = new CJobNodesOffsetCommand(viewed, selection, QPointF(1.5, 0.0));
    EXPECT_EQ(offset->text(), QStringLiteral("Move the selection by (1.5,0)."));
    auto sent = redoAndUndo(offset);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].nodeIds, ids);
    EXPECT_EQ(sent[0].mode, "Offset");
    EXPECT_EQ(sent[0].values, (Values{1.5f, 0.0f}));
    EXPECT_EQ(sent[1].values, (Values{-1.5f, -0.0f}));
    // -0.0f equals 0.0f, so the comparison above would also accept a positive zero. The sign bit
    // shows that undo negates both coordinates.
    EXPECT_TRUE(std::signbit(sent[1].values[1]));

    auto* rotate = new CJobNodesRotateCommand(viewed, selection, 90.0f, QPointF(10.0, 20.0));
    EXPECT_EQ(rotate->text(), QStringLiteral("Rotate selection by 90 degree around the point (10, 20)."));
    sent = redoAndUndo(rotate);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mode, "Rotate");
    // The centre comes first and the angle last. Undo keeps the centre and negates only the angle.
    EXPECT_EQ(sent[0].values, (Values{10.0f, 20.0f, 90.0f}));
    EXPECT_EQ(sent[1].values, (Values{10.0f, 20.0f, -90.0f}));
    // Built only for its text and not pushed, so it sends nothing. The angle is shown with six
    // significant digits.
    EXPECT_EQ(CJobNodesRotateCommand(viewed, selection, 33.3333333f, QPointF()).text(),
              QStringLiteral("Rotate selection by 33.3333 degree around the point (0, 0)."));

    auto* scale = new CJobNodesScaleCommand(viewed, selection, QPointF(2.0, 0.5), QPointF(0.0, 0.0));
    EXPECT_EQ(scale->text(), QStringLiteral("Scale the selection by (2,0.5)."));
    sent = redoAndUndo(scale);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mode, "Scale");
    EXPECT_EQ(sent[0].values, (Values{0.0f, 0.0f, 2.0f, 0.5f}));
    // Undo keeps the centre and sends the reciprocals: 1 / 2 = 0.5 and 1 / 0.5 = 2. These are
    // exact in float, so no tolerance is needed.
    EXPECT_EQ(sent[1].values, (Values{0.0f, 0.0f, 0.5f, 2.0f}));

    // Shears along one axis and along both: redo and undo compose to the identity.
    for (const QPointF& factors : {QPointF(0.25, 0.5), QPointF(0.25, 0.0)}) {
        // Gives each pair its own number in a failure report: 0.25 + 10 * 0.5 = 5.25 for the
        // first, 0.25 for the second.
        SCOPED_TRACE(factors.x() + 10 * factors.y());
        sent = redoAndUndo(new CJobNodesSlantCommand(viewed, selection, factors, QPointF(3.0, 4.0)));
        ASSERT_EQ(sent.size(), 2u);
        ASSERT_EQ(sent[0].mode, "Matrix");
        ASSERT_EQ(sent[1].mode, "Matrix");
        // The centre (3, 4) is not the origin, so the shifts in the third column have to cancel as
        // well.
        EXPECT_TRUE(isIdentity(product(matrixOf(sent[1]), matrixOf(sent[0]))));
        // Two identity matrices would also pass the check above; this one makes sure that redo
        // really shears.
        EXPECT_FALSE(isIdentity(matrixOf(sent[0])));
    }
    EXPECT_EQ(CJobNodesSlantCommand(viewed, selection, QPointF(0.25, 0.5), QPointF()).text(),
              QStringLiteral("Shear the selection by (0.25,0.5)."));

    // Trivial values send nothing; a shear without inverse is refused with a message.
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    // The value is small but not zero: an offset this close to zero already counts as trivial.
    EXPECT_TRUE(redoAndUndo(new CJobNodesOffsetCommand(viewed, selection, QPointF(1e-8, 0.0))).empty());
    EXPECT_TRUE(redoAndUndo(new CJobNodesRotateCommand(viewed, selection, 1e-8f, QPointF(1.0, 1.0))).empty());
    // A factor of 0 has no reciprocal for undo to send. The whole command is dropped, although the
    // other factor is 2, and no message is raised.
    EXPECT_TRUE(redoAndUndo(new CJobNodesScaleCommand(viewed, selection, QPointF(2.0, 0.0), QPointF())).empty());
    EXPECT_TRUE(redoAndUndo(new CJobNodesSlantCommand(viewed, selection, QPointF(), QPointF())).empty());
    EXPECT_EQ(messages.count(), 0);
    // The determinant is 1 - 2 * 0.5 = 0, so no inverse exists and redo must not send the shear
    // either.
    EXPECT_TRUE(redoAndUndo(new CJobNodesSlantCommand(viewed, selection, QPointF(2.0, 0.5), QPointF())).empty());
    // One push and one undo are expected to raise a message each, hence two.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return messages.count() == 2; }));
    EXPECT_EQ(messages.first().at(4).toString(), QStringLiteral("VT_OperationFailed"));
}

TEST(UndoCommands, JobNodeTransformationsAreUndoneByTheirInverses)
{
    QTemporaryDir home;
    // The name must match the one given to STARTUP_SCENARIO above. The exit code alone decides the
    // result; the output is printed only on failure.
    const auto result = StartupScenario::run("JobNodesCommands", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
