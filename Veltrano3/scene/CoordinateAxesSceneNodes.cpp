#include "Veltrano3/scene/CoordinateAxesSceneNodes.h"

#include "Veltrano3/scene/CoordinateAxesMaterial.h"
#include "Veltrano3/shell/ActionSlotRunner.h"

namespace {

const QColor XColor(204, 0, 0, 255);
const QColor YColor(78, 154, 6, 255);
const QColor ZColor(0, 0, 184, 255);

struct CrossAxis
{
    QVector3D end;
    QColor color;
    char letter;
};

// Axis lines carry a zero custom vertex, letter vertices their axis end: the
// shader turns the lines and moves the letters beyond the turned tips.
void buildCross(CGraphicComponentSceneNode* node, const QVector3D& origin, std::initializer_list<CrossAxis> axes,
                float hw, float hh)
{
    node->clearGeometry();
    QReadWriteLock* lock = node->geometryLock();
    if (!lock)
        return;
    QWriteLocker locker(lock);
    node->beginAppend();
    const auto stroke = [node](std::initializer_list<QVector3D> points, const QVector4D& custom, const QColor& color) {
        node->newSegment();
        for (const QVector3D& p : points) {
            node->addIndexedVertex(p);
            node->addCustomVertex(custom);
            node->addColor(color);
        }
    };
    for (const CrossAxis& axis : axes)
        stroke({origin, axis.end}, QVector4D(origin, 0.0f), axis.color);
    for (const CrossAxis& axis : axes) {
        const QVector4D custom(axis.end, 0.0f);
        switch (axis.letter) {
        case 'X':
            stroke({QVector3D(-hw, -hh, 0), QVector3D(hw, hh, 0)}, custom, axis.color);
            stroke({QVector3D(-hw, hh, 0), QVector3D(hw, -hh, 0)}, custom, axis.color);
            break;
        case 'Y':
            stroke({QVector3D(-hw, hh, 0), QVector3D(0, 0, 0)}, custom, axis.color);
            stroke({QVector3D(hw, hh, 0), QVector3D(0, 0, 0), QVector3D(0, -hh, 0)}, custom, axis.color);
            break;
        default:
            stroke({QVector3D(-hw, hh, 0), QVector3D(hw, hh, 0), QVector3D(-hw, -hh, 0), QVector3D(hw, -hh, 0)},
                   custom, axis.color);
            break;
        }
    }
    node->endAppend();
}

} // namespace

CCoordinateAxes2DSceneNode::CCoordinateAxes2DSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
    , m_material(new CCoordinateAxesMaterial(this))
    , m_xEnd(m_lineLength, 0, 0)
    , m_yEnd(0, m_lineLength, 0)
{
    m_material->init();
    m_material->setLineLength(m_lineLength);
    m_material->setHalfWidth(m_halfWidth);
    m_material->setHalfHeight(m_halfHeight);
    m_material->setDistance(m_distance);
    addComponent(m_material);
    updateGeometry();
    commitGeometry();
}

CCoordinateAxes2DSceneNode::~CCoordinateAxes2DSceneNode()
{
    removeComponent(m_material);
}

void CCoordinateAxes2DSceneNode::updateGeometry()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CCoordinateAxes2DSceneNode::updateGeometry()"), [this] {
        buildCross(this, m_origin, {{m_xEnd, m_lineColor, 'X'}, {m_yEnd, m_lineColor, 'Y'}}, m_halfWidth,
                   m_halfHeight);
        setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
        checkGeometry();
        setGeometryState(Ready);
    });
}

CCoordinateAxes3DSceneNode::CCoordinateAxes3DSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
    , m_material(new CCoordinateAxesMaterial(this))
    , m_xEnd(m_lineLength, 0, 0)
    , m_yEnd(0, m_lineLength, 0)
    , m_zEnd(0, 0, m_lineLength)
{
    m_material->init();
    m_material->setLineLength(m_lineLength);
    m_material->setHalfWidth(m_halfWidth);
    m_material->setHalfHeight(m_halfHeight);
    m_material->setDistance(m_distance);
    addComponent(m_material);
    updateGeometry();
    commitGeometry();
}

CCoordinateAxes3DSceneNode::~CCoordinateAxes3DSceneNode()
{
    removeComponent(m_material);
}

void CCoordinateAxes3DSceneNode::setOrientation(const QMatrix4x4& orientation)
{
    m_material->setOrientation(orientation);
}

void CCoordinateAxes3DSceneNode::updateGeometry()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CCoordinateAxes3DSceneNode::updateGeometry()"), [this] {
        buildCross(this, m_origin, {{m_xEnd, XColor, 'X'}, {m_yEnd, YColor, 'Y'}, {m_zEnd, ZColor, 'Z'}},
                   m_halfWidth, m_halfHeight);
        setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
        checkGeometry();
        setGeometryState(Ready);
    });
}
