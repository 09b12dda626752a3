/*
 * Builds a page-bounded grid as pairs of coloured vertices, with lines at a fixed period drawn
 * more opaque. Page data supplies the corner points, and the owner supplies steps, subdivision and
 * origins through IGridDimensions. A page or dimension change recomputes the corners, rebuilds the
 * lines and commits them, in that order, since the lines are laid out between the corners. From a
 * start line the builder walks outwards in four directions to find the visible range, then emits
 * the lines under the geometry lock.
 */
#include "Veltrano3/scene/GridSceneNode.h"

#include "TLV_Common/graphics3d/Frustum.h"
#include "TLV_Common/graphics3d/StandardPerVertexColorMaterial.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/interfaces/IGridDimensions.h"
#include "Veltrano3/interfaces/IViewFrustum.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <algorithm>
#include <cmath>

namespace {

// More lines than the viewport has pixels would not be told apart.
int visibleLineLimit(const QRect& viewport)
{
    // A 3840 by 2160 viewport gives 3842, while an invalid or small one gives 2050. The limit ends
    // a walk even when the frustum and page tests keep passing.
    const int pixels = viewport.isValid() ? std::max(viewport.width(), viewport.height()) : 0;
    return std::max(pixels, 2048) + 2;
}

// The start line moved into [low, high] by whole minor steps, as repeated
// steps would move it, but without looping.
double intoRange(double value, double low, double high, double minor)
{
    // Needs minor above zero. With a range of 0 to 10 and minor 2, a value of 17 drops by ceil(7 /
    // 2) = 4 steps to 9. Whole steps keep the line on the same lattice.
    if (value > high)
        value -= std::ceil((value - high) / minor) * minor;
    if (value < low)
        value += std::ceil((low - value) / minor) * minor;
    return value;
}

} // namespace

CGridSceneNode::CGridSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CPageDataExtendedSceneNode(parent, owner)
    , m_material(new CStandardPerVertexColorMaterial(this))
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    // Without options the grid starts hidden.
    const bool show = options && options->getVectorEditorGridShow()->getValue();
    m_material->init();
    addComponent(m_material);
    setEnabled(show);
    createConnections();
}

CGridSceneNode::~CGridSceneNode()
{
    disconnect(m_gridDimensionsConnection);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        // The null signal and slot drop whatever links this option has to this node; its other
        // receivers stay connected.
        disconnect(options->getVectorEditorGridShow(), nullptr, this, nullptr);
        disconnect(options->getVectorEditorGridColor(), nullptr, this, nullptr);
    }
    removeComponent(m_material);
}

void CGridSceneNode::createConnections()
{
    if (QObject* view = owner()) {
        // The view is reached through its meta-object only: the scene library
        // does not know the view class.
        m_gridDimensionsConnection = connect(view, SIGNAL(gridDimensionsChanged(QObject*)), this,
                                             SLOT(process_gridDimensionsChanged(QObject*)));
        // A string-based connect is checked only at run time, so an owner without this exact
        // signal signature ends up here.
        if (!m_gridDimensionsConnection) {
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_ConnectToSignalFailed, this, QStringLiteral("CGridSceneNode::createConnections()"),
                QStringLiteral("SIGNAL"), QStringLiteral("CVectorEditorViewWidget::gridDimensionsChanged()"));
        }
    }
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        connect(options->getVectorEditorGridShow(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CGridSceneNode::process_veltranoOptionsVeShowGridChanged);
        connect(options->getVectorEditorGridColor(), &TLV_Common::CColorOption::valueChanged, this,
                &CGridSceneNode::process_veltranoOptionsGridColorChanged);
    }
}

// Corner 1 differs from corner 0 along the page's x, corner 2 along its y, and corner 3 along
// both. An index other than 0 to 2 also yields corner 3.
QVector3D CGridSceneNode::corner(int index) const
{
    switch (index) {
    case 0: return m_corner0;
    case 1: return m_corner1;
    case 2: return m_corner2;
    default: return m_corner3;
    }
}

void CGridSceneNode::process_veltranoOptionsVeShowGridChanged()
{
    // Only visibility changes; the lines already built are kept.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setEnabled(options->getVectorEditorGridShow()->getValue());
}

void CGridSceneNode::process_veltranoOptionsGridColorChanged()
{
    // The colour is stored with each vertex, so a new one needs a rebuild, but the corners do not
    // depend on it and stay as they are.
    updateGeometry();
    commitGeometry();
}

void CGridSceneNode::process_pageDataChanged(QObject*)
{
    updateGridDimensions();
    updateGeometry();
    commitGeometry();
}

void CGridSceneNode::process_gridDimensionsChanged(QObject*)
{
    updateGridDimensions();
    updateGeometry();
    commitGeometry();
}

void CGridSceneNode::updateGridDimensions()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CGridSceneNode::updateGridDimensions()"), [this] {
        // Used while there is no first page: a square from -50 to 50 on both axes.
        QRectF rect(-50, -50, 100, 100);
        QMatrix4x4 pageMatrix;
        QMatrix4x4 headOffset;
        CPageData* data = pageData();
        if (data && !data->pagePropertiesList().isEmpty() && data->pagePropertiesList().first()) {
            // Only the first page bounds the grid.
            const CPageProperties* page = data->pagePropertiesList().first();
            rect = page->pageRect();
            pageMatrix = page->pageMatrix();
            const int index = page->headIndex();
            const QList<CHeadProperties*>& heads = data->headPropertiesList();
            // A head index outside the list leaves the offset as identity.
            if (index >= 0 && index < heads.size() && heads.at(index))
                headOffset = heads.at(index)->offsetMatrix();
        }
        // Applies to the corners only; the grid lines take their z from the minor grid origin.
        const float z = -0.001f;
        const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
        m_corner0 = QVector3D(float(x), float(y), z);
        m_corner1 = QVector3D(float(x + w), float(y), z);
        m_corner2 = QVector3D(float(x), float(y + h), z);
        m_corner3 = QVector3D(float(x + w), float(y + h), z);
        // The page matrix acts first, then the head offset.
        const QMatrix4x4 m = headOffset * pageMatrix;
        if (!m.isIdentity()) {
            m_corner0 = m.map(m_corner0);
            m_corner1 = m.map(m_corner1);
            m_corner2 = m.map(m_corner2);
            m_corner3 = m.map(m_corner3);
        }
    });
}

void CGridSceneNode::updateGeometry()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CGridSceneNode::updateGeometry()"), [this] {
        // Clearing comes first, so an early return from buildGridLines() leaves an empty grid,
        // which is marked Ready as well.
        clearGeometry();
        buildGridLines();
        setGeometryState(Ready);
    });
}

void CGridSceneNode::buildGridLines()
{
    auto* dimensions = qobject_cast<IGridDimensions*>(owner());
    if (!dimensions)
        return;
    const double step = dimensions->gridStep();
    const double minor = dimensions->minorGridStep();
    // Below one the major-line test would divide by zero: every line is major then.
    const qint64 period = std::max<qint64>(1, qint64(dimensions->gridSubdivision()));
    // No grid when the step exceeds a page side or 1000, or when minor is below 0.001. The negated
    // comparison also rejects NaN and keeps the later divisions by minor valid. fabs() is needed
    // because the page matrix may mirror the corners.
    if (step > std::fabs(double(m_corner1.x()) - m_corner0.x()) || step > std::fabs(double(m_corner0.y()) - m_corner2.y())
        || !(minor >= 0.001) || step > 1000.0)
        return;

    Qt3DRender::QCamera* camera = glCamera();
    auto* frustumOwner = qobject_cast<IViewFrustum*>(owner());
    CFrustum* frustum = frustumOwner ? frustumOwner->getViewFrustum() : nullptr;
    if (step > 0.0 && camera && frustum) {
        const double xmin = std::min(m_corner0.x(), m_corner1.x());
        const double xmax = std::max(m_corner0.x(), m_corner1.x());
        const double ymin = std::min(m_corner0.y(), m_corner2.y());
        const double ymax = std::max(m_corner0.y(), m_corner2.y());
        const QVector3D start = dimensions->minorGridOrigin();
        const QVector3D origin = dimensions->gridOrigin();
        const double dX = double(start.x()) - origin.x();
        const double dY = double(start.y()) - origin.y();
        const double cx = intoRange(start.x(), xmin, xmax, minor);
        const double cy = intoRange(start.y(), ymin, ymax, minor);
        const float z = start.z();

        QColor color = Qt::darkGray;
        if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
            color = options->getVectorEditorGridColor()->getValue();
        QColor majorColor = color;
        // setAlphaF() replaces the alpha of the option's colour, so the two kinds of line differ
        // in opacity alone.
        majorColor.setAlphaF(0.66);
        QColor minorColor = color;
        minorColor.setAlphaF(0.33);

        const int limit = visibleLineLimit(viewportRect());
        // Walks from the start line in one direction while the line is seen
        // and inside the page; the first line that fails still counts.
        const auto walk = [&](double from, double sign, const auto& inPage, const auto& lineAt, int& k) {
            k = 0;
            double v = from;
            while (k < limit) {
                const std::pair<QVector3D, QVector3D> line = lineAt(v);
                if (!frustum->containsLine(line.first, line.second) || !inPage(v))
                    break;
                ++k;
                // Multiplying from the start line keeps rounding errors from adding up over many
                // steps.
                v = from + sign * double(k) * minor;
            }
            return v;
        };
        const auto horizontal = [&](double y) {
            return std::make_pair(QVector3D(float(xmin), float(y), z), QVector3D(float(xmax), float(y), z));
        };
        const auto vertical = [&](double x) {
            return std::make_pair(QVector3D(float(x), float(ymax), z), QVector3D(float(x), float(ymin), z));
        };
        int kDown = 0, kUp = 0, kLeft = 0, kRight = 0;
        const double yLow = walk(cy, -1.0, [ymin](double v) { return v > ymin; }, horizontal, kDown);
        const double yHigh = walk(cy, 1.0, [ymax](double v) { return v < ymax; }, horizontal, kUp);
        const double xLow = walk(cx, -1.0, [xmin](double v) { return v > xmin; }, vertical, kLeft);
        const double xHigh = walk(cx, 1.0, [xmax](double v) { return v < xmax; }, vertical, kRight);
        const qint64 phaseY = qint64(std::round(dY / minor)) - (kDown % period);
        const qint64 phaseX = qint64(std::round(dX / minor)) - (kLeft % period);

        // Held until both sets of lines are added, and released before checkGeometry() runs.
        QWriteLocker locker(geometryLock());
        // Equal ends mean the start line failed in both directions, so there is nothing to draw.
        if (yHigh > yLow) {
            // Both end lines are included: kDown 3 and kUp 2 give six lines.
            for (qint64 i = 0; i <= qint64(kDown) + kUp; ++i) {
                const double y = yLow + double(i) * minor;
                // The sum may be negative, but a multiple of the period leaves remainder 0 on
                // either side of zero.
                const QColor& c = (i + phaseY) % period == 0 ? majorColor : minorColor;
                addVertex(QVector3D(float(xmin), float(y), z));
                addColor(c);
                addVertex(QVector3D(float(xmax), float(y), z));
                addColor(c);
                // Ends the loop at yHigh even if rounding brings y there before the index runs
                // out.
                if (!(y < yHigh))
                    break;
            }
        }
        if (xHigh > xLow) {
            for (qint64 i = 0; i <= qint64(kLeft) + kRight; ++i) {
                const double x = xLow + double(i) * minor;
                const QColor& c = (i + phaseX) % period == 0 ? majorColor : minorColor;
                addVertex(QVector3D(float(x), float(ymax), z));
                addColor(c);
                addVertex(QVector3D(float(x), float(ymin), z));
                addColor(c);
                if (!(x < xHigh))
                    break;
            }
        }
    }
    // Also reached with no lines added when the camera or frustum is absent; the early returns
    // above skip it.
    setObjectName(QStringLiteral("Grid"));
    setPrimitiveType(Qt3DRender::QGeometryRenderer::Lines);
    checkGeometry();
}
