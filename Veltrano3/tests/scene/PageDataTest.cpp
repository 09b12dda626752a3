// The page layout of the vector editor from a simulated controller's head and
// job variables, or from the page options. The lifetime manager (which holds
// the options) lives once per process, so the controller cases run in a child.
#include "Veltrano3/scene/PageData.h"

#include "Veltrano3/scene/AxesSceneNode.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PageJobFixture.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QSignalSpy>

#include <cmath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;

namespace {

// The calls multiply from the right, so a point is mirrored first, then turned, then moved. With
// (30, 5, 90, true) the point (1, 0) becomes (-1, 0), then (0, -1), and ends at (30, 4).
QMatrix4x4 placed(float x, float y, float angle, bool mirrorX)
{
    QMatrix4x4 matrix;
    matrix.translate(x, y, 0.0f);
    matrix.rotate(angle, 0.0f, 0.0f, 1.0f);
    if (mirrorX)
        matrix.scale(-1.0f, 1.0f, 1.0f);
    return matrix;
}

// Compares element by element with an absolute tolerance of 1e-5, since matrices built by
// different steps may differ by rounding.
bool sameMatrix(const QMatrix4x4& a, const QMatrix4x4& b)
{
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.constData()[i] - b.constData()[i]) > 1e-5f)
            return false;
    }
    return true;
}

// What one page must show. The rectangle is compared with its signs, so a negative height is not
// the same as the equal area written with a positive one.
struct ExpectedPage
{
    int head;
    QRectF rect;
    QString name;
    QMatrix4x4 matrix;
};

std::string describe(CPageData& data)
{
    QStringList lines;
    for (CPageProperties* page : data.pagePropertiesList()) {
        const QRectF r = page->pageRect();
        lines << QStringLiteral("head %1 '%2' (%3, %4, %5, %6)")
                     .arg(page->headIndex())
                     .arg(page->name())
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height());
    }
    return lines.join(QStringLiteral("; ")).toStdString();
}

void expectPages(CPageData& data, const QList<ExpectedPage>& expected, const char* what)
{
    const QList<CPageProperties*>& pages = data.pagePropertiesList();
    // The sizes must agree before the loop, which uses one index for both lists. On a mismatch the
    // message prints the pages actually found.
    ASSERT_EQ(expected.size(), pages.size()) << what << ": " << describe(data);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(expected[i].head, pages[i]->headIndex()) << what << " page " << i;
        EXPECT_EQ(expected[i].rect, pages[i]->pageRect()) << what << " page " << i << ": " << describe(data);
        EXPECT_EQ(expected[i].name, pages[i]->name()) << what << " page " << i;
        EXPECT_TRUE(sameMatrix(expected[i].matrix, pages[i]->pageMatrix())) << what << " page " << i;
    }
}

} // namespace

// Runs through one controller session in a fixed order: no controller, not connected, connected,
// viewed jobs, axes, page mode, changed variables and two disconnects. Each stage starts from the
// state the one before it left.
STARTUP_SCENARIO(PageDataFollowsTheController)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    QorSim::addCorrectionNodes(tree, 100.0f, 1.0f);
    QorSim::loadPageJobFixture(tree);
    // A controller name whose second word is no head of the three.
    tree.add("usr.job.Dual", "Field 7", "JOB:DUALSCAN_S");
    // Kovlink names the type of a job node only when the controller lists it.
    std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
    for (const char* type : {"DUAL_SCAN", "DUALSCAN_M", "DUALSCAN_S", "Tiling", "Tiles", "Tile", "Line"})
        types.push_back(type);
    sim.commands.jobs->setJobNodeTypes(0, types);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    // Comes before the options and the controller list are fetched, as both are taken from this
    // manager.
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    ASSERT_NE(nullptr, options);
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    TLV_CAL::CAbstractSystemController* controller = list->at(0);

    CPageData data;
    QSignalSpy changed(&data, &CPageData::changed);
    // The fixed page runs downwards from y = 100 with height -200. boundingRect() reports the same
    // square in normal form, as (-100, -100, 200, 200).
    const QList<ExpectedPage> fixedPage{{2, QRectF(-100, 100, 200, -200), QString(), QMatrix4x4()}};
    data.updatePageData();
    expectPages(data, fixedPage, "no controller");
    EXPECT_EQ(QRectF(-100, -100, 200, 200), data.boundingRect());
    EXPECT_EQ(nullptr, data.pageFrame());
    data.setViewedController(controller);
    expectPages(data, fixedPage, "not connected");

    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    // With a connection but no viewed node there is one page for head 0, sized by the field of 100
    // set up above, without name or offset.
    expectPages(data, {{0, QRectF(-50, -50, 100, 100), QString(), QMatrix4x4()}}, "connected, nothing viewed");

    // A lambda that returns a value cannot use ASSERT, so a missing node is only reported here and
    // comes back as null.
    const auto node = [controller](const char* path) {
        TLV_CAL::CAbstractNode* found = controller->getNode(QString::fromLatin1(path));
        EXPECT_NE(nullptr, found) << path;
        return found;
    };
    const QMatrix4x4 head0 = placed(-30, 0, 0, false);
    const QMatrix4x4 head1 = placed(30, 5, 90, true);
    const QRectF dualFrame(-20, -10, 100, 80); // page_siz_x 0 gives 100
    const QRectF tilingFrame(0, 0, 300, 200);
    const QRectF field(-50, -50, 100, 100);
    // Viewing the dual job shows both heads, and viewing one field shows only its head. A line
    // below a field keeps the head number but loses the name, the matrix and the frame.
    struct Case
    {
        const char* viewed;
        QList<ExpectedPage> pages;
        QRectF frame; // null: no page frame
    };
    const Case cases[] = {
        {"usr.job.Dual", {{0, field, "Head 0", head0}, {1, field, "Head 1", head1}}, dualFrame},
        {"usr.job.Dual.Field 1", {{1, field, "Head 1", head1}}, dualFrame},
        {"usr.job.Dual.Field 1.Line", {{1, field, QString(), QMatrix4x4()}}, QRectF()},
        {"usr.job.Dual.Field 0.Line", {{0, field, QString(), QMatrix4x4()}}, QRectF()},
        {"usr.job.Dual.Field 7", {}, dualFrame},
        {"usr.job.Tiling.Tiles.T1.Mark", {{0, QRectF(-5, 3, 10, -6), "T1", QMatrix4x4()}}, QRectF()},
        {"usr.job.Tiling", {}, QRectF()},
        {"usr.job.Tiling.Tiles", {}, tilingFrame},
        {"usr.job.Tiling.Tiles.T2", {}, tilingFrame},
        {"usr.job.J0", {{0, field, QString(), QMatrix4x4()}}, QRectF()},
    };
    for (const Case& c : cases) {
        TLV_CAL::CAbstractNode* viewed = node(c.viewed);
        ASSERT_NE(nullptr, viewed);
        const int before = changed.count();
        data.setViewedNode(viewed);
        // One switch of the viewed node gives exactly one signal, however many pages and frames it
        // replaces.
        EXPECT_EQ(before + 1, changed.count()) << c.viewed;
        expectPages(data, c.pages, c.viewed);
        // A default QRectF has zero width and height and so counts as null, which marks the cases
        // without a frame.
        if (c.frame.isNull()) {
            EXPECT_EQ(nullptr, data.pageFrame()) << c.viewed;
        } else {
            ASSERT_NE(nullptr, data.pageFrame()) << c.viewed;
            EXPECT_EQ(c.frame, data.pageFrame()->pageRect()) << c.viewed;
            // The frame decides the bounds even where the page list is empty, as for "Field 7" and
            // "Tiles".
            EXPECT_EQ(c.frame, data.boundingRect()) << c.viewed;
        }
    }
    data.setViewedNode(node("usr.job.Tiling"));
    EXPECT_TRUE(data.boundingRect().isNull()) << "a viewed tiling job has no page at all";

    // The page axes: with a page frame the pages turn grey and the frame takes the option colour.
    {
        const QColor coordColor = options->getVectorEditorPageCoordColor()->getValue();
        // Declared inside this block so that the axes are gone before the later stages change the
        // data they are attached to.
        CAxesSceneNode axes(nullptr, nullptr);
        axes.setPageData(&data);
        data.setViewedNode(node("usr.job.Dual"));
        EXPECT_FALSE(axes.masterPageAxis()->vertices().isEmpty());
        EXPECT_EQ(QColor(Qt::darkGray), axes.commonAxesMaterial()->color());
        EXPECT_EQ(coordColor, axes.masterPageMaterial()->color());
        EXPECT_TRUE(axes.masterPageAxis()->isEnabled());
        options->getVectorEditorPageCoordShow()->setValue(false);
        EXPECT_FALSE(axes.masterPageAxis()->isEnabled());
        EXPECT_FALSE(axes.commonAxes()->isEnabled());
        options->getVectorEditorPageCoordShow()->setValue(true);
        EXPECT_TRUE(axes.masterPageAxis()->isEnabled());
        EXPECT_TRUE(axes.commonAxes()->isEnabled());
        data.setViewedNode(node("usr.job.J0"));
        EXPECT_EQ(coordColor, axes.commonAxesMaterial()->color());
        // Switching the option off and on again runs its handler once more with no page frame
        // present; showing the axes must then leave the master-page axis disabled.
        options->getVectorEditorPageCoordShow()->setValue(false);
        options->getVectorEditorPageCoordShow()->setValue(true);
        EXPECT_FALSE(axes.masterPageAxis()->isEnabled()) << "no frame, no master-page axis";
        EXPECT_TRUE(axes.commonAxes()->isEnabled());
    }

    // The fixed page holds over a viewed job while the page mode asks for it.
    data.setViewedNode(node("usr.job.Dual"));
    options->getVectorEditorPageMode()->setValue(1);
    expectPages(data, fixedPage, "page mode 1");
    EXPECT_EQ(nullptr, data.pageFrame());
    options->getVectorEditorPageMode()->setValue(0);
    // Back in mode 0 the two pages of the viewed job return without setting the node again, so the
    // viewed node was kept meanwhile.
    ASSERT_EQ(2, data.pagePropertiesList().size());

    // A head variable changed on the controller rebuilds the layout once.
    CHeadProperties* firstHead = data.headPropertiesList().at(0);
    QSignalSpy headChanged(firstHead, &CHeadProperties::changed);
    // Cleared so that the count of 2 further down covers just the two variables changed from here
    // on.
    changed.clear();
    tree.setValue("usr.job.Dual..h1_pos_x", CSimValue::real32(40.0f));
    sim.nodes->notifyModified("usr.job.Dual..h1_pos_x");
    ASSERT_TRUE(changed.wait(10000));
    // Only the x position of head 1 moves, from 30 to 40; its y, angle and mirroring stay.
    EXPECT_TRUE(sameMatrix(placed(40, 5, 90, true), data.pagePropertiesList().at(1)->pageMatrix()));
    // The clip field follows x_field; the head does not announce it.
    tree.setValue("dev.dist_xy.x_field", CSimValue::real32(150.0f));
    sim.nodes->notifyModified("dev.dist_xy.x_field");
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(2, changed.count()) << "one rebuild per changed variable";
    // A width of 150 centred on 0 starts at -75. The height stays 100, running from 50 down to
    // -50.
    EXPECT_EQ(QRectF(-75, 50, 150, -100), firstHead->clipFieldRect());
    EXPECT_EQ(0, headChanged.count());

    // A disconnect falls back to the fixed page.
    changed.clear();
    controller->disconnectDevice();
    // The signal may come during disconnectDevice() itself. wait() only notices signals sent after
    // it starts, so waiting without this check could time out.
    if (changed.isEmpty()) {
        ASSERT_TRUE(changed.wait(10000));
    }
    expectPages(data, fixedPage, "disconnected");
    EXPECT_EQ(nullptr, data.viewedNode());

    // Without a viewed node the controller's page must not outlive the connection either.
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    // Connecting again brings back the page of head 0 and not the job viewed earlier, because the
    // disconnect cleared the viewed node.
    expectPages(data, {{0, QRectF(-50, -50, 100, 100), QString(), QMatrix4x4()}}, "connected again");
    changed.clear();
    controller->disconnectDevice();
    if (changed.isEmpty()) {
        ASSERT_TRUE(changed.wait(10000));
    }
    expectPages(data, fixedPage, "disconnected, nothing viewed");
}

TEST(PageDataTest, FollowsTheControllerAndTheViewedJob)
{
    QTemporaryDir home;
    // Starts the scenario above by its name in a process of its own, with a temporary directory as
    // home. A failure there shows up as an exit code other than 0, and its output becomes the
    // message here.
    const auto result = StartupScenario::run("PageDataFollowsTheController", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(HeadPropertiesTest, FieldRectangles)
{
    struct Case
    {
        float fieldScale;
        float lhScale;
        QRectF scaled;
    };
    // The scaled field is the field size divided by the scale: 100 / 2 gives 50, from -25 to 25. A
    // scale of 0 or below counts as 1, which also avoids a division by zero.
    const Case cases[] = {
        {100, 1, QRectF(-50, 50, 100, -100)},
        {100, 2, QRectF(-25, 25, 50, -50)},
        {100, 0, QRectF(-50, 50, 100, -100)},
        {100, -2, QRectF(-50, 50, 100, -100)},
    };
    for (const Case& c : cases) {
        CHeadProperties head;
        head.setFieldScale(c.fieldScale);
        EXPECT_EQ(QRectF(-50, -50, 100, 100), head.markFieldRect());
        head.setLhScale(c.lhScale);
        EXPECT_EQ(c.scaled, head.scaledMarkFieldRect()) << "lh_scale " << c.lhScale;
    }

    CHeadProperties head;
    QSignalSpy changed(&head, &CHeadProperties::changed);
    EXPECT_EQ(QRectF(-100, 100, 200, -200), head.clipFieldRect());
    head.setXOffset(10);
    head.setYOffset(5);
    head.setXField(40);
    // The centre is (10, -5), as y_offset counts with the opposite sign. Hence x = 10 - 40 / 2 =
    // -10 and y = -5 + 200 / 2 = 95, with the height still at its initial -200.
    EXPECT_EQ(QRectF(-10, 95, 40, -200), head.clipFieldRect()) << "centred on (x_offset, -y_offset)";
    // Offsets and clip field change without a signal; whoever needs the new rectangle has to ask
    // for it.
    EXPECT_EQ(0, changed.count());
    head.setPositionX(3);
    head.setPositionY(4);
    head.setPositionY(4);
    // X and the first Y announce a change, while the repeated Y of 4 does not.
    EXPECT_EQ(2, changed.count());
    // The offset matrix subtracts the position: (1 - 3, 1 - 4) is (-2, -3).
    EXPECT_EQ(QVector3D(-2, -3, 0), head.offsetMatrix().map(QVector3D(1, 1, 0)));
    head.setFieldScale(20);
    EXPECT_EQ(QRectF(-10, -10, 20, 20), head.markFieldRect()) << "the cache follows the field scale";
}
