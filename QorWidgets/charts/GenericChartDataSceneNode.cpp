#include "QorWidgets/charts/GenericChartDataSceneNode.h"

#include "QorWidgets/charts/ChartMaterialProperties.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"
#include "TLV_Common/util/StringUtil.h"

#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QMaterial>

namespace {

void setupRenderer(Qt3DRender::QGeometryRenderer* renderer, CChartPlotGeometry* geometry)
{
    renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    renderer->setEnabled(false);
    renderer->setPrimitiveRestartEnabled(false);
    renderer->setGeometry(geometry);
    renderer->setFirstVertex(0);
    renderer->setVertexCount(0);
}

void setSpanEnabled(Qt3DCore::QEntity* entity, Qt3DRender::QGeometryRenderer* renderer, bool enabled)
{
    if (entity->isEnabled() != enabled) {
        entity->setEnabled(enabled);
        renderer->setEnabled(enabled);
    }
}

} // namespace

CGenericChartDataSceneNode::CGenericChartDataSceneNode(Qt3DCore::QNode* parent, QObject* /*unused*/)
    : Qt3DCore::QEntity(parent)
    , m_firstEntity(new Qt3DCore::QEntity(this))
    , m_firstRenderer(new Qt3DRender::QGeometryRenderer(m_firstEntity))
    , m_secondEntity(new Qt3DCore::QEntity(this))
    , m_secondRenderer(new Qt3DRender::QGeometryRenderer(m_secondEntity))
    , m_geometry(new CChartPlotGeometry(this))
{
    attachGeometry();
    m_firstEntity->setEnabled(false);
    m_secondEntity->setEnabled(false);
    m_firstEntity->addComponent(m_firstRenderer);
    m_secondEntity->addComponent(m_secondRenderer);
}

CGenericChartDataSceneNode::~CGenericChartDataSceneNode()
{
    m_firstEntity->removeComponent(m_firstRenderer);
    m_secondEntity->removeComponent(m_secondRenderer);
}

void CGenericChartDataSceneNode::attachGeometry()
{
    m_geometry->setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
    m_geometry->setGeometryUploadMode(TLV_Common::INTERVAL);
    m_geometry->setGeometryUploadInterval(200);
    connect(m_geometry, &CRingBufferGeometry::geometryHasChanged, this,
            &CGenericChartDataSceneNode::onGeometryHasChanged, Qt::DirectConnection);
    setupRenderer(m_firstRenderer, m_geometry);
    setupRenderer(m_secondRenderer, m_geometry);
}

void CGenericChartDataSceneNode::setChartPlotGeometry(CChartPlotGeometry* geometry)
{
    if (!geometry || geometry == m_geometry)
        return;
    CChartPlotGeometry* previous = m_geometry;
    disconnect(previous, nullptr, this, nullptr);
    geometry->setParent(this);
    m_geometry = geometry;
    attachGeometry();
    onGeometryHasChanged();
    delete previous;
}

void CGenericChartDataSceneNode::addMaterial(Qt3DRender::QMaterial* material)
{
    material->setShareable(true);
    m_firstEntity->addComponent(material);
    m_secondEntity->addComponent(material);
}

void CGenericChartDataSceneNode::removeMaterial(Qt3DRender::QMaterial* material)
{
    m_firstEntity->removeComponent(material);
    m_secondEntity->removeComponent(material);
}

void CGenericChartDataSceneNode::onGeometryHasChanged()
{
    const bool debug = m_geometry->showGeometryDebugMessages();
    if (debug)
        TLV_Common::CTraceFunctionHelper::trace(
            QStringLiteral("%1::%2").arg(TLV_Common::CStringUtil::debugName(this), QStringLiteral("onGeometryHasChanged")));
    const int n = m_geometry->sampleCount();
    const int f = m_geometry->firstSample();
    const int m = int(m_geometry->maxSampleCount());

    setSpanEnabled(m_firstEntity, m_firstRenderer, n > 0);
    m_firstRenderer->setFirstVertex(f);
    m_secondRenderer->setFirstVertex(0);
    // Each span draws all of its samples: one less would leave out the
    // segment to the newest sample (and a symbol chart's newest point).
    if (f != 0) {
        m_firstRenderer->setVertexCount(m - f);
        m_secondRenderer->setVertexCount(f);
        setSpanEnabled(m_secondEntity, m_secondRenderer, true);
    } else {
        m_firstRenderer->setVertexCount(n);
        m_secondRenderer->setVertexCount(0);
        setSpanEnabled(m_secondEntity, m_secondRenderer, false);
    }
    if (debug) {
        TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("   firstPart start  %1").arg(m_firstRenderer->firstVertex()));
        TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("   firstPart count  %1").arg(m_firstRenderer->vertexCount()));
        TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("   secondPart start %1").arg(m_secondRenderer->firstVertex()));
        TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("   secondPart count %1").arg(m_secondRenderer->vertexCount()));
    }
}

CBox3D CGenericChartDataSceneNode::boundingBox()
{
    auto* material = chartPlotMaterial();
    auto* properties = material ? qobject_cast<IChartMaterialProperties*>(material) : nullptr;
    if (!properties || !m_geometry)
        return CBox3D();
    return m_geometry->boundingBox(properties->channelMask());
}
