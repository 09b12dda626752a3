/*
 * Builds a line-strip outline during construction from a geometry, a renderer and a material that
 * the entity parents to itself; later colour changes go to the material alone.
 */
#include "TLV_Common/graphics3d/GLWindowFrame.h"

#include "TLV_Common/graphics3d/DynamicGeometry.h"
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include <Qt3DRender/QGeometryRenderer>

#include <QGuiApplication>
#include <QPalette>
#include <QWriteLocker>

CGLWindowFrame::CGLWindowFrame(Qt3DCore::QNode* parent, QObject*)
    : Qt3DCore::QEntity(parent)
    , m_geometry(new CDynamicGeometry(this))
    , m_renderer(new Qt3DRender::QGeometryRenderer(this))
    , m_material(new CStandardFlatColorMaterial(this))
{
    addComponent(m_renderer);
    m_material->init();
    m_material->setColor(QGuiApplication::palette().color(QPalette::Shadow));
    addComponent(m_material);
    // A virtual call in a constructor runs this class's version, so a subclass override is not
    // reached from here.
    createGeometry();
}

CGLWindowFrame::~CGLWindowFrame()
{
    removeComponent(m_renderer);
    removeComponent(m_material);
}

void CGLWindowFrame::createGeometry()
{
    // The reset takes the geometry lock itself, so it comes first.
    m_geometry->resetGeometry();
    // Held until the function returns, so it also covers handing the geometry to the renderer.
    QWriteLocker locker(m_geometry->getGeometryLock());
    const float edge = 0.9999f; // just inside the clip volume
    m_geometry->appendVertex(QVector3D(-edge, -edge, 0.0f));
    m_geometry->appendVertex(QVector3D(edge, -edge, 0.0f));
    m_geometry->appendVertex(QVector3D(edge, edge, 0.0f));
    m_geometry->appendVertex(QVector3D(-edge, edge, 0.0f));
    // A line strip does not close itself: the first corner is repeated, so five vertices give four
    // edges, the last running down the left side from (-edge, edge).
    m_geometry->appendVertex(QVector3D(-edge, -edge, 0.0f));
    m_geometry->checkGeometry();
    m_geometry->updateGeometry();
    m_geometry->applyGeometry();
    m_renderer->setObjectName(QStringLiteral("WindowFrame"));
    m_renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    if (m_geometry->usesPrimitiveRestartIndex()) {
        m_renderer->setRestartIndexValue(-1);
        m_renderer->setPrimitiveRestartEnabled(true);
    }
    m_renderer->setGeometry(m_geometry);
}

QColor CGLWindowFrame::color() const
{
    return m_material->color();
}

void CGLWindowFrame::setColor(QColor color)
{
    m_material->setColor(color);
}
