// The transform scene nodes over a simulated controller's job tree: their
// matrices follow the job's variables, the exec state and the board type, and
// they write their SVG groups.
#include "Veltrano3/scene/OnTheFlySceneNode.h"
#include "Veltrano3/scene/TileSceneNode.h"
#include "Veltrano3/scene/TilingSceneNode.h"
#include "Veltrano3/scene/Transform3DSceneNode.h"
#include "Veltrano3/scene/TransformSceneNode.h"

#include "SvgLint.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/TransformPenJobFixture.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <Qt3DCore/QTransform>

#include <gtest/gtest.h>

#include <memory>

using TLV_CAL_Tests::waitUntil;

namespace {

// Counts how often a transformation reached the node from above.
class CChildNode : public CJobSceneNode
{
public:
    using CJobSceneNode::CJobSceneNode;
    // Counts first and then hands over to the base class, so the child's own matrix handling stays
    // as it is and the counter only observes.
    void updateTransformation() override
    {
        ++transformationUpdates;
        CJobSceneNode::updateTransformation();
    }
    int transformationUpdates = 0;
};

// Holds a quote, a less-than sign and an ampersand, which XML does not allow unescaped inside a
// double-quoted attribute value. The simulated tree needs a job of exactly this name under
// usr.job.T.
const char OddName[] = "a\"b<c&d";

// The tolerance is an absolute distance, not a relative one. It absorbs the rounding of sines and
// cosines and fits the small coordinates used here, while values in the thousands would already
// have coarser float steps than 1e-5.
bool fuzzyEqual(const QVector3D& a, const QVector3D& b)
{
    return (a - b).length() < 1e-5f;
}

class JobTransformSceneNodesTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        QorSim::loadTransformPenJobFixture(tree);
        // A result of -1 is taken to mean that the variable is already there, so its value is
        // overwritten instead. Either way the tests start on "Board Model B", which the board test
        // below expects as type 3.
        if (tree.add("sys", "BoardType", "VAR:STRING", QorSim::CSimValue::string("Board Model B")) == -1) {
            ASSERT_TRUE(tree.setValue("sys.BoardType", QorSim::CSimValue::string("Board Model B")));
        }
        // The tree is filled before the base set-up and before the controller connects, so the
        // controller meets the jobs and the board type on its first read. A fatal failure in here
        // keeps the test body from running, which matters because the helpers dereference the
        // controller unchecked.
        CControllerTest::SetUp();
        controller = connectedWithTree();
        ASSERT_TRUE(controller);
    }

    // Short names are taken relative to usr.job.T, so "Tiling.Tile" becomes
    // "usr.job.T.Tiling.Tile", while a name starting with "usr." is used as it stands. A missing
    // node is reported as a failure but does not end the test: the caller then gets null.
    TLV_CAL::CAbstractJobNode* job(const QString& name)
    {
        const QString path = name.startsWith(QLatin1String("usr.")) ? name : QStringLiteral("usr.job.T.") + name;
        auto* node = qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(path));
        EXPECT_TRUE(node) << path.toStdString();
        return node;
    }

    // Writes a value on the simulator and tells the controller about it.
    void modify(const std::string& path, const QorSim::CSimValue& value)
    {
        // The assertion leaves only this helper, not the calling test. When the value cannot be
        // set, no notification goes out, and a later waitUntil in the test fails as well.
        ASSERT_TRUE(sim.nodes->tree().setValue(path, value)) << path;
        sim.nodes->notifyModified(path);
    }

    void setBoardType(const QString& name, int expectedType)
    {
        // The change reaches the controller asynchronously, so the helper returns only once the
        // controller reports the new type. Nodes given their job afterwards start out with that
        // board type.
        modify("sys.BoardType", QorSim::CSimValue::string(name.toStdString()));
        ASSERT_TRUE(waitUntil([&] { return controller->getQorType() == expectedType; })) << name.toStdString();
    }

    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

// ------------------------------------------------------------------ matrices

TEST_F(JobTransformSceneNodesTest, Transform2DScalesSlantsRotatesAndMovesInThatOrder)
{
    // The points are chosen so that one step shows in each: for "Slanted", (0, 1) moves half a
    // unit in x because of its y; for "NoScaleX", an x scale of 0 would lose the 2 in x and miss
    // the expected 3.
    const struct
    {
        const char* job;
        QVector3D point;
        QVector3D mapped;
    } cases[] = {
        {"Rotated", {1, 0, 0}, {10, 2, 0}},
        {"Slanted", {0, 1, 0}, {0.5f, 1, 0}},
        // Without "sx" the x scale stays 1 instead of flattening the children.
        {"NoScaleX", {2, 1, 0}, {3, 3, 0}},
    };
    for (const auto& entry : cases) {
        CTransformSceneNode node(nullptr, nullptr);
        node.setJobNode(job(QLatin1String(entry.job)));
        // A node that is not executed carries the identity, so a wrong exec state would otherwise
        // show up as a misleading matrix error.
        ASSERT_EQ(node.execState(), CJobSceneNode::Exec);
        const QVector3D mapped = node.modelMatrix().map(entry.point);
        EXPECT_TRUE(fuzzyEqual(mapped, entry.mapped))
            << entry.job << ": " << mapped.x() << ", " << mapped.y() << ", " << mapped.z();
    }
}

TEST_F(JobTransformSceneNodesTest, NeutralOrSkippedTransformsCarryTheIdentityAndExecRestoresTheMatrix)
{
    CTransformSceneNode node(nullptr, nullptr);
    node.setJobNode(job(QStringLiteral("Rotated")));
    const QMatrix4x4 executed = node.modelMatrix();
    // With an identity to begin with, the loop could not tell an executed node from a skipped one.
    ASSERT_FALSE(executed.isIdentity());
    // "Run" follows both "Neutral" and "Skip", so the return to the full matrix is checked from
    // each of the two states.
    for (const char* exec : {"Neutral", "Run", "Skip", "Run"}) {
        modify("usr.job.T.Rotated..exec", QorSim::CSimValue::string(exec));
        const CJobSceneNode::ExecType expected =
            CJobSceneNode::execTypeOfText(QLatin1String(exec));
        ASSERT_TRUE(waitUntil([&] { return node.ownExecState() == expected; })) << exec;
        // This comparison is exact, without tolerance: the matrix after "Run" must equal the first
        // one element by element.
        EXPECT_EQ(node.modelMatrix(), expected == CJobSceneNode::Exec ? executed : QMatrix4x4()) << exec;
    }
}

TEST_F(JobTransformSceneNodesTest, ChildWorldMatrixFollowsEachChangeOfTheOffsetOnce)
{
    CTransformSceneNode node(nullptr, nullptr);
    auto* child = new CChildNode(&node, nullptr);
    node.setJobNode(job(QStringLiteral("Moved")));
    // Taken after the job is set, so updates caused by connecting do not count.
    const int before = child->transformationUpdates;
    // Both values are exact in binary floating point, which lets the wait below compare with ==
    // instead of a tolerance.
    for (float dx : {4.0f, -7.25f}) {
        modify("usr.job.T.Moved..dx", QorSim::CSimValue::real32(dx));
        ASSERT_TRUE(waitUntil([&] { return child->worldModelMatrix().map(QVector3D()).x() == dx; })) << dx;
        // The job's y offset is -2, so with dx = 4 the point (1, 1, 0) lands on (5, -1, 0).
        EXPECT_TRUE(fuzzyEqual(child->worldModelMatrix().map(QVector3D(1, 1, 0)), QVector3D(dx + 1, -1, 0)));
    }
    // One update per change. A signal connected twice would give four here although the matrices
    // would still be right.
    EXPECT_EQ(child->transformationUpdates - before, 2);

    // After the connections are gone a change reaches nothing.
    node.setJobNode(nullptr);
    // The witness listens to the same variable. Once it shows 9, the change has been delivered, so
    // the unchanged child below is not just a child that was looked at too early.
    CTransformSceneNode witness(nullptr, nullptr);
    witness.setJobNode(job(QStringLiteral("Moved")));
    modify("usr.job.T.Moved..dx", QorSim::CSimValue::real32(9.0f));
    ASSERT_TRUE(waitUntil([&] { return witness.modelMatrix().map(QVector3D()).x() == 9.0f; }));
    // Taking the job away keeps the last matrix and does not reset it to the identity.
    EXPECT_EQ(child->worldModelMatrix().map(QVector3D()).x(), -7.25f);
}

TEST_F(JobTransformSceneNodesTest, Transform3DSetsOnlyTheNamedElement)
{
    CTransform3DSceneNode node(nullptr, nullptr);
    node.setJobNode(job(QStringLiteral("Matrix")));
    EXPECT_TRUE(node.modelMatrix().isIdentity());
    modify("usr.job.T.Matrix..m23", QorSim::CSimValue::real32(5.0f));
    // The variable name counts row and column from 1, QMatrix4x4 counts from 0, so m23 is element
    // (1, 2).
    ASSERT_TRUE(waitUntil([&] { return node.modelMatrix()(1, 2) == 5.0f; }));
    QMatrix4x4 expected;
    expected(1, 2) = 5.0f;
    EXPECT_EQ(node.modelMatrix(), expected);

    // "m29" names no element: the slot stores nothing.
    node.matrixElementChanged(controller->getNode(QStringLiteral("usr.job.T.Matrix..m29")));
    EXPECT_EQ(node.modelMatrix(), expected);
}

TEST_F(JobTransformSceneNodesTest, OnTheFlyFollowsTheZOffsetOnlyOnBoardType1)
{
    const struct
    {
        const char* board;
        int type;
        float z;
    } cases[] = {{"Board Model A", 1, 3.0f}, {"Board Model B", 3, 0.0f}, {"no such board", 0, 0.0f}};
    // Guards the table above: type 1 belongs to the first name in the list. If the list were
    // reordered, this would fail before the less obvious matrix checks.
    ASSERT_EQ(TLV_CAL::CQorSystemController::boardModelNames().value(0), QStringLiteral("Board Model A"));
    for (const auto& entry : cases) {
        setBoardType(QLatin1String(entry.board), entry.type);
        COnTheFlySceneNode node(nullptr, nullptr);
        node.setJobNode(job(QStringLiteral("Fly")));
        EXPECT_EQ(node.modelMatrix().map(QVector3D()), QVector3D(1, 2, entry.z)) << entry.board;
        // On type 1 the z offset goes from 3 to 4 and the matrix follows. On the other types the
        // variable changes from 0 to 1 as well, but the matrix must stay at z = 0.
        modify("usr.job.T.Fly..off0_z", QorSim::CSimValue::real32(entry.z + 1.0f));
        modify("usr.job.T.Fly..off0_x", QorSim::CSimValue::real32(11.0f));
        ASSERT_TRUE(waitUntil([&] { return node.modelMatrix().map(QVector3D()).x() == 11.0f; }));
        // The z change came first, so it has been heard by now where it is followed.
        const float z = entry.type == 1 ? entry.z + 1.0f : 0.0f;
        EXPECT_EQ(node.modelMatrix().map(QVector3D()), QVector3D(11, 2, z)) << entry.board;
        // The node lets go of the job before the offsets return to 1 and 3, the values the next
        // round starts from.
        node.setJobNode(nullptr);
        sim.nodes->tree().setValue("usr.job.T.Fly..off0_x", QorSim::CSimValue::real32(1.0f));
        sim.nodes->tree().setValue("usr.job.T.Fly..off0_z", QorSim::CSimValue::real32(3.0f));
        sim.nodes->notifyModified("usr.job.T.Fly..off0_x");
        sim.nodes->notifyModified("usr.job.T.Fly..off0_z");
    }
}

TEST_F(JobTransformSceneNodesTest, TileFollowsItsVariablesWhateverItsExecState)
{
    CTilingSceneNode tiling(nullptr, nullptr);
    tiling.setJobNode(job(QStringLiteral("Tiling")));
    auto* tile = new CTileSceneNode(&tiling, nullptr);
    tile->setJobNode(job(QStringLiteral("Tiling.Tile")));
    // Qt 3D applies a transform only when it is a component of the entity, so a correct matrix
    // alone would not move the tile.
    ASSERT_TRUE(tile->components().contains(tile->transform()));

    // QMatrix4x4 multiplies each call on the right, so a point passes through them in reverse:
    // mirrored first, then rotated, then moved.
    const auto expectedMatrix = [](float dx, float dy, float angle, bool mirrorX, bool mirrorY) {
        QMatrix4x4 matrix;
        matrix.translate(dx, dy);
        matrix.rotate(angle, 0, 0, 1);
        matrix.scale(mirrorX ? -1.0f : 1.0f, mirrorY ? -1.0f : 1.0f);
        return matrix;
    };
    // (1, 0) mirrored to (-1, 0), turned to (0, -1), moved to (5, -1).
    EXPECT_TRUE(fuzzyEqual(tile->transform()->matrix().map(QVector3D(1, 0, 0)), QVector3D(5, -1, 0)));
    // The mapped point has y = 0 and would not reveal a wrong mirror_y, so the whole matrix is
    // compared too.
    EXPECT_TRUE(qFuzzyCompare(tile->transform()->matrix(), expectedMatrix(5, 0, 90, true, false)));

    modify("usr.job.T.Tiling.Tile..exec", QorSim::CSimValue::string("Neutral"));
    modify("usr.job.T.Tiling.Tile..dx", QorSim::CSimValue::real32(-3.0f));
    modify("usr.job.T.Tiling.Tile..mirror_y", QorSim::CSimValue::boolean(true));
    // No state in between matches, since the expected matrix needs both the new dx and the new
    // mirror_y.
    ASSERT_TRUE(waitUntil([&] {
        return qFuzzyCompare(tile->transform()->matrix(), expectedMatrix(-3, 0, 90, true, true));
    }));
    EXPECT_EQ(tile->ownExecState(), CJobSceneNode::Neutral);
}

// ------------------------------------------------------------------ SVG

TEST_F(JobTransformSceneNodesTest, Transform2DGroupCarriesItsMatrixOnlyWhenExecuted)
{
    CTransformSceneNode node(nullptr, nullptr);
    node.setJobNode(job(QStringLiteral("Moved")));
    QString svg;
    node.writeSvgBegin(svg, 1);
    // Level 1 indents by two spaces. The y offset of -2 appears as -200, so lengths are written a
    // hundred times larger and the sign of y is kept.
    EXPECT_EQ(svg.toStdString(), "  <g \n"
                                 "    id=\"Moved\" \n"
                                 "    transform=\"matrix(1 0 0 1 150 -200)\" \n"
                                 "    > \n");
    for (const char* exec : {"Neutral", "Skip"}) {
        modify("usr.job.T.Moved..exec", QorSim::CSimValue::string(exec));
        const CJobSceneNode::ExecType expected = CJobSceneNode::execTypeOfText(QLatin1String(exec));
        ASSERT_TRUE(waitUntil([&] { return node.ownExecState() == expected; })) << exec;
        // Emptied so that the comparison sees only this round's output.
        svg.clear();
        node.writeSvgBegin(svg, 1);
        EXPECT_EQ(svg.toStdString(), "  <g \n"
                                     "    id=\"Moved\" \n"
                                     "    > \n")
            << exec;
    }
}

TEST_F(JobTransformSceneNodesTest, OtherTransformsWriteThePlainGroupAndOddNamesStayWellFormed)
{
    CTilingSceneNode tiling(nullptr, nullptr);
    tiling.setJobNode(job(QStringLiteral("Tiling")));
    auto* tile = new CTileSceneNode(&tiling, nullptr);
    tile->setJobNode(job(QStringLiteral("Tiling.Tile")));
    // The scene nesting is independent of the job tree: "Matrix" lies beside "Tiling" there, but
    // its node hangs below the tile here. This puts all the transform node types into one
    // document.
    auto* matrix = new CTransform3DSceneNode(tile, nullptr);
    matrix->setJobNode(job(QStringLiteral("Matrix")));
    auto* odd = new CTransformSceneNode(matrix, nullptr);
    odd->setJobNode(job(QLatin1String(OddName)));
    auto* fly = new COnTheFlySceneNode(odd, nullptr);
    fly->setJobNode(job(QStringLiteral("Fly")));

    for (CJobSceneNode* node : QList<CJobSceneNode*>{&tiling, tile, matrix}) {
        QString svg;
        node->writeSvgBegin(svg, 2);
        EXPECT_EQ(svg, QStringLiteral("    <g id=\"%1\"> \n").arg(node->jobNode()->getName()));
    }

    QString svg;
    odd->writeSvgBegin(svg, 0);
    const QString id = CJobSceneNode::svgId(QLatin1String(OddName));
    // Only the beginning is compared, because a transform attribute may follow the id.
    EXPECT_TRUE(svg.startsWith(QStringLiteral("<g \n  id=\"%1\" \n").arg(id))) << svg.toStdString();

    QString document;
    tiling.writeToSVG(document, QRectF(0, 0, 100, 100));
    // The expected id comes from svgId itself, so the check above cannot prove the escaping right.
    // xmllint judges that independently by parsing the whole document.
    EXPECT_EQ(xmllintErrors(document).toStdString(), "") << document.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("id=\"%1\"").arg(id)));
    // A pure move: at the factor of 100 this is an offset of (1, 2).
    EXPECT_TRUE(document.contains(QStringLiteral("transform=\"matrix(1 0 0 1 100 200)\"")))
        << document.toStdString();
}

} // namespace
