/*
 * A material that draws with one colour, held in a shader parameter. The constructor only creates
 * the nodes, and init() links them from the render pass up to the effect. A new colour travels
 * from setColor() into the parameter, whose valueChanged signal leads to
 * handleColorParameterChanged() and from there to colorChanged.
 */
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

CStandardFlatColorMaterial::CStandardFlatColorMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_colorParameter(new Qt3DRender::QParameter(QStringLiteral("color"), QColor::fromRgbF(0.1, 0.9, 0.1, 0.5), this))
{
}

CStandardFlatColorMaterial::~CStandardFlatColorMaterial() = default;

void CStandardFlatColorMaterial::init()
{
    // Until this connection exists, setColor() changes the colour without emitting colorChanged. A
    // second init() would connect again and announce each change twice.
    connect(m_colorParameter, &Qt3DRender::QParameter::valueChanged, this,
            &CStandardFlatColorMaterial::handleColorParameterChanged);
    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    // The program arrives without a parent, and the render pass adopts it.
    m_renderPass->setShaderProgram(createShaderProgram(QStringLiteral("standardFlatColorGL32Shader")));
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    m_effect->addParameter(m_colorParameter);
    setEffect(m_effect);
}

QColor CStandardFlatColorMaterial::color() const
{
    return m_colorParameter->value().value<QColor>();
}

void CStandardFlatColorMaterial::setColor(const QColor& color)
{
    if (color != this->color())
        m_colorParameter->setValue(color);
}

// Listening to the parameter rather than emitting in setColor() also reports changes made directly
// on the parameter.
void CStandardFlatColorMaterial::handleColorParameterChanged(const QVariant& var)
{
    emit colorChanged(var.value<QColor>());
}
