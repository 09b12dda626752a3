#include "Veltrano3/scene/CoordinateAxesMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "Veltrano3/editor/ShaderManager.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

CCoordinateAxesMaterial::CCoordinateAxesMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_lineLength(new Qt3DRender::QParameter(QStringLiteral("lineLength"), 24.0f, this))
    , m_halfWidth(new Qt3DRender::QParameter(QStringLiteral("halfWidth"), 2.4f, this))
    , m_halfHeight(new Qt3DRender::QParameter(QStringLiteral("halfHeight"), 3.4f, this))
    , m_distance(new Qt3DRender::QParameter(QStringLiteral("distance"), 2.0f, this))
    , m_orientation(new Qt3DRender::QParameter(QStringLiteral("orientation"), QMatrix4x4(), this))
{
}

CCoordinateAxesMaterial::~CCoordinateAxesMaterial()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
}

void CCoordinateAxesMaterial::init()
{
    using Qt3DRender::QParameter;
    m_connections << connect(m_lineLength, &QParameter::valueChanged, this, &CCoordinateAxesMaterial::handleLineLengthChanged)
                  << connect(m_halfWidth, &QParameter::valueChanged, this, &CCoordinateAxesMaterial::handleHalfWidthChanged)
                  << connect(m_halfHeight, &QParameter::valueChanged, this, &CCoordinateAxesMaterial::handleHalfHeightChanged)
                  << connect(m_distance, &QParameter::valueChanged, this, &CCoordinateAxesMaterial::handleDistanceChanged)
                  << connect(m_orientation, &QParameter::valueChanged, this,
                             &CCoordinateAxesMaterial::handleOrientationChanged);
    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(CShaderManager::coordinateAxesProgram());
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    for (QParameter* parameter : {m_lineLength, m_halfWidth, m_halfHeight, m_distance, m_orientation})
        m_effect->addParameter(parameter);
    setEffect(m_effect);
}

float CCoordinateAxesMaterial::lineLength() const { return m_lineLength->value().toFloat(); }
float CCoordinateAxesMaterial::halfWidth() const { return m_halfWidth->value().toFloat(); }
float CCoordinateAxesMaterial::halfHeight() const { return m_halfHeight->value().toFloat(); }
float CCoordinateAxesMaterial::distance() const { return m_distance->value().toFloat(); }
QMatrix4x4 CCoordinateAxesMaterial::orientation() const { return m_orientation->value().value<QMatrix4x4>(); }

void CCoordinateAxesMaterial::setLineLength(float value)
{
    if (value != lineLength())
        m_lineLength->setValue(value);
}

void CCoordinateAxesMaterial::setHalfWidth(float value)
{
    if (value != halfWidth())
        m_halfWidth->setValue(value);
}

void CCoordinateAxesMaterial::setHalfHeight(float value)
{
    if (value != halfHeight())
        m_halfHeight->setValue(value);
}

void CCoordinateAxesMaterial::setDistance(float value)
{
    if (value != distance())
        m_distance->setValue(value);
}

void CCoordinateAxesMaterial::setOrientation(const QMatrix4x4& value)
{
    if (value != orientation())
        m_orientation->setValue(value);
}

void CCoordinateAxesMaterial::handleLineLengthChanged(QVariant var) { emit lineLengthChanged(var.toFloat()); }
void CCoordinateAxesMaterial::handleHalfWidthChanged(QVariant var) { emit halfWidthChanged(var.toFloat()); }
void CCoordinateAxesMaterial::handleHalfHeightChanged(QVariant var) { emit halfHeightChanged(var.toFloat()); }
void CCoordinateAxesMaterial::handleDistanceChanged(QVariant var) { emit distanceChanged(var.toFloat()); }
void CCoordinateAxesMaterial::handleOrientationChanged(QVariant var) { emit orientationChanged(var.value<QMatrix4x4>()); }
