// The move, mark and clip outlines of the page's heads, following the page
// data and their options. The options live with the lifetime manager, once
// per process, so the cases run in a child.
#include "Veltrano3/scene/AxesSceneNode.h"
#include "Veltrano3/scene/ClipRectSceneNode.h"
#include "Veltrano3/scene/MarkRectSceneNode.h"
#include "Veltrano3/scene/MoveRectSceneNode.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/GridSceneNode.h"
#include "Veltrano3/scene/PageData.h"

#include "support/StartupScenario.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using Manager = CVeltranoLifetimeManager;

namespace {

// One row for each outline node: how to create it, the two options it should follow, and the
// rectangle expected for the page that updatePageData() builds. The loop below runs the same steps
// on every row, so a further outline of this sort only needs a new row.
struct Kind
{
    const char* name;
    std::function<CPageDataExtendedSceneNode*()> create;
    TLV_Common::CBooleanOption* show;
    TLV_Common::CColorOption* color;
    QRectF outline; // of the fixed page's head
};

// The outline's corners as a rectangle.
QRectF bounds(const QVector<QVector3D>& vertices, int first)
{
    // Starts as a null rectangle, which QRectF's union ignores, so the first vertex alone sets the
    // initial extent.
    QRectF r;
    // Takes the five vertices of one closed outline. Each point is given a tiny size because the
    // union skips rectangles with zero width and height, so bare points would leave the result
    // empty.
    for (int i = first; i < first + 5; ++i)
        r |= QRectF(QPointF(vertices[i].x(), vertices[i].y()), QSizeF(0.0001, 0.0001));
    // Rounding drops the 0.0001 added above: corners at -50 and 50 give a width of 100.0001, which
    // becomes 100. The top left corner is the smallest x and y, whatever corner the outline starts
    // from.
    return QRectF(r.topLeft(), QSizeF(std::round(r.width()), std::round(r.height())));
}

} // namespace

STARTUP_SCENARIO(PageRectanglesFollowPageAndOptions)
{
    // The options are fetched after initPrepare(), and the assertion ends the scenario before the
    // table below would dereference a null pointer.
    Manager::instance()->initPrepare();
    CVeltranoOptions* o = Manager::getOptions();
    ASSERT_NE(nullptr, o);
    const Kind kinds[] = {
        {"Move rect", [] { return new CMoveRectSceneNode(nullptr, nullptr); }, o->getVectorEditorPageMoveRectShow(),
         o->getVectorEditorPageMoveRectColor(), QRectF(-50, -50, 100, 100)},
        {"Mark rect", [] { return new CMarkRectSceneNode(nullptr, nullptr); }, o->getVectorEditorPageMarkRectShow(),
         o->getVectorEditorPageMarkRectColor(), QRectF(-50, -50, 100, 100)},
        {"Clip rect", [] { return new CClipRectSceneNode(nullptr, nullptr); }, o->getVectorEditorPageClipRectShow(),
         o->getVectorEditorPageClipRectColor(), QRectF(-100, -100, 200, 200)},
    };
    EXPECT_FALSE(o->getVectorEditorPageClipRectShow()->getValue()) << "the clip outline starts hidden";

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CPageData data;
        data.updatePageData(); // the fixed page, head 2
        // Declared after the page data, so it is destroyed first and the data outlives the node
        // that was given a pointer to it.
        std::unique_ptr<CPageDataExtendedSceneNode> node(kind.create());
        // Hidden before the page data arrives, to show that the vertices are built whether or not
        // the outline is visible.
        kind.show->setValue(false);
        node->setPageData(&data);
        EXPECT_EQ(QString::fromLatin1(kind.name), node->objectName());
        EXPECT_EQ(Qt3DRender::QGeometryRenderer::LineStrip, node->primitiveType());
        // Four corners plus the first one again, because a line strip does not close itself.
        ASSERT_EQ(5, node->vertices().size()) << "built while hidden";
        EXPECT_FALSE(node->isEnabled());
        EXPECT_EQ(kind.outline, bounds(node->vertices(), 0));
        EXPECT_EQ(node->vertices().first(), node->vertices().last()) << "closed";
        const QVector<QVector3D> hidden = node->vertices();
        // Showing the node only enables it; the vertices must stay the ones built while it was
        // hidden.
        kind.show->setValue(true);
        EXPECT_TRUE(node->isEnabled());
        EXPECT_EQ(hidden, node->vertices());

        kind.color->setValue(QColor(10, 20, 30));
        // One colour for each vertex, so a change of the option has to refill all five entries.
        ASSERT_EQ(5, node->colors().size());
        for (const QVector4D& c : node->colors())
            EXPECT_EQ(QColor(10, 20, 30), QColor::fromRgbF(c.x(), c.y(), c.z(), c.w()));

        // Two heads of a dual-scan page, and a page naming a head that is not there.
        data.headPropertiesList()[1]->setPositionX(40);
        data.pagePropertiesList().clear();
        // Indexes 7 and -1 name no head and must add no vertices. Heads 0 and 1 give five each, so
        // the total is 10 and vertices 5 to 9 belong to head 1.
        for (int head : {0, 7, 1, -1}) {
            auto* page = new CPageProperties(&data);
            page->setHeadIndex(head);
            data.pagePropertiesList().append(page);
        }
        // The lists were edited directly, so the node is told by hand to rebuild.
        node->process_pageDataChanged(&data);
        ASSERT_EQ(10, node->vertices().size());
        // Head 1 has a positionX of 40 and its outline moves the opposite way: -50 to 50 becomes
        // -90 to 10 for the move and mark outlines.
        EXPECT_EQ(kind.outline.translated(-40, 0), bounds(node->vertices(), 5)) << "moved by the head's offset";
    }

    // With lh_scale 2 the move outline has half the side of the mark outline.
    CPageData data;
    data.updatePageData();
    // Head 2 is the one the fixed page uses. A scale of 2 shrinks the move outline from 100 to 50,
    // that is -25 to 25, while the mark outline ignores it.
    data.headPropertiesList()[2]->setLhScale(2);
    CMoveRectSceneNode move(nullptr, nullptr);
    CMarkRectSceneNode mark(nullptr, nullptr);
    move.setPageData(&data);
    mark.setPageData(&data);
    EXPECT_EQ(QRectF(-25, -25, 50, 50), bounds(move.vertices(), 0));
    EXPECT_EQ(QRectF(-50, -50, 100, 100), bounds(mark.vertices(), 0));
}

STARTUP_SCENARIO(PageAxesLieOnThePages)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* o = Manager::getOptions();
    ASSERT_NE(nullptr, o);
    struct Case
    {
        const char* what;
        QRectF page;
        QVector3D xFrom, xTo, yFrom, yTo;
    };
    // An axis runs through the origin when the page contains it. A page right of and above it, x
    // 50 to 150 and y 10 to 50, has both axes start at its lowest corner (50, 10). The last row is
    // that same area written with a negative width.
    const Case cases[] = {
        {"around the origin", QRectF(-100, 100, 200, -200), {-100, 0, 0}, {100, 0, 0}, {0, -100, 0}, {0, 100, 0}},
        {"right of the origin", QRectF(50, 10, 100, 40), {50, 10, 0}, {150, 10, 0}, {50, 10, 0}, {50, 50, 0}},
        {"negative width", QRectF(150, 10, -100, 40), {50, 10, 0}, {150, 10, 0}, {50, 10, 0}, {50, 50, 0}},
    };
    // Carries the axis vertices of the second row over to the third, so these two rows must keep
    // their order.
    QVector<QVector3D> normalised;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPageData data;
        auto* page = new CPageProperties(&data);
        page->setHeadIndex(0);
        page->setPageRect(c.page);
        data.pagePropertiesList().append(page);
        CAxesSceneNode axes(nullptr, nullptr);
        axes.setPageData(&data);
        EXPECT_EQ(QStringLiteral("Axes"), axes.objectName());
        // Vertices 0 to 4 are the outline, 5 to 14 the X axis and 15 onwards the Y axis. The size
        // check protects the reads up to v[16].
        const QVector<QVector3D>& v = axes.commonAxes()->vertices();
        // Outline (5), X axis stroke, two wings and two letter strokes (10), then Y.
        ASSERT_GE(v.size(), 17);
        // The outline keeps the rectangle as given, not normalised: the first row has y 100 and
        // height -200, so bottom() is -100 and the outline starts at (-100, -100).
        EXPECT_EQ(QVector3D(float(c.page.x()), float(c.page.bottom()), 0), v[0]) << "outline through the given corners";
        EXPECT_EQ(c.xFrom, v[5]);
        EXPECT_EQ(c.xTo, v[6]);
        EXPECT_EQ(c.yFrom, v[15]);
        EXPECT_EQ(c.yTo, v[16]);
        EXPECT_TRUE(axes.masterPageAxis()->vertices().isEmpty()) << "no page frame";
        EXPECT_FALSE(axes.masterPageAxis()->isEnabled());
        EXPECT_EQ(o->getVectorEditorPageCoordColor()->getValue(), axes.commonAxesMaterial()->color());
        if (QString::fromLatin1(c.what) == QLatin1String("right of the origin"))
            normalised = v.mid(5);
        // Only the vertices after the outline are compared, since the outline itself starts at x
        // 150 here and at 50 in the row before.
        if (QString::fromLatin1(c.what) == QLatin1String("negative width")) {
            EXPECT_EQ(normalised, v.mid(5)) << "the same axes as the normalised rectangle";
        }
    }
}

STARTUP_SCENARIO(GridFollowsItsOptions)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* o = Manager::getOptions();
    ASSERT_NE(nullptr, o);
    QStringList failedSignals;
    QObject context;
    // Connected before the grid exists, because the failure is reported from its constructor. The
    // direct connection fills the list during that call, so it can be read right afterwards. The
    // context object is declared after the list and goes first, which ends the connection before
    // the captured list is gone.
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &context,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                         TLV_Common::TMessageParameters parameters) {
                         // Other messages also pass through this handler; only failed signal
                         // connections are kept, as caller and signal joined by a bar.
                         if (identifier == QLatin1String("VT_ConnectToSignalFailed"))
                             failedSignals << caller + QLatin1Char('|') + parameters.value(QStringLiteral("SIGNAL")).toString();
                     },
                     Qt::DirectConnection);
    // An owner without the view's signal: reported, and the grid works on.
    QObject plainOwner;
    CGridSceneNode grid(nullptr, &plainOwner);
    EXPECT_EQ(QStringList{QStringLiteral("CGridSceneNode::createConnections()|"
                                         "CVectorEditorViewWidget::gridDimensionsChanged()")},
              failedSignals);
    EXPECT_TRUE(grid.isEnabled());
    o->getVectorEditorGridShow()->setValue(false);
    EXPECT_FALSE(grid.isEnabled());
    o->getVectorEditorGridShow()->setValue(true);
    EXPECT_TRUE(grid.isEnabled());
}

TEST(PageRectanglesTest, GridFollowsItsOptions)
{
    QTemporaryDir home;
    // The string must match the name given to STARTUP_SCENARIO, which is how the child finds the
    // case. The child's output is attached to a failure, as its assertions are printed there.
    const auto result = StartupScenario::run("GridFollowsItsOptions", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(PageRectanglesTest, PageAxesLieOnThePages)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("PageAxesLieOnThePages", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(PageRectanglesTest, FollowPageDataAndOptions)
{
    QTemporaryDir home;
    // The scenario's name differs from this test's name, so renaming one does not carry over to
    // the other.
    const auto result = StartupScenario::run("PageRectanglesFollowPageAndOptions", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
