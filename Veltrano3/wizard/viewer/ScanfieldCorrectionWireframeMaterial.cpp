/*
 * Builds a Qt 3D material whose colour and lattice size live in three shader parameters, not in
 * members of their own. The getters read the parameters and the setters write them; each
 * parameter's valueChanged then runs a handler that emits the matching property signal. That chain
 * exists only after init(), which also assembles the effect.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWireframeMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "Veltrano3/editor/ShaderManager.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

// The inner objects are created here as children of the material, which thereby deletes them, but
// stay unconnected until init(). The defaults are a blue and a 10 by 10 lattice.
CScanfieldCorrectionWireframeMaterial::CScanfieldCorrectionWireframeMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_colorParameter(new Qt3DRender::QParameter(QStringLiteral("color"), QColor::fromRgbF(0.1, 0.1, 0.9, 1.0), this))
    , m_xDimParameter(new Qt3DRender::QParameter(QStringLiteral("xDim"), QVariant(10), this))
    , m_yDimParameter(new Qt3DRender::QParameter(QStringLiteral("yDim"), QVariant(10), this))
{
}

CScanfieldCorrectionWireframeMaterial::~CScanfieldCorrectionWireframeMaterial() = default;

void CScanfieldCorrectionWireframeMaterial::init()
{
    using Parameter = Qt3DRender::QParameter;
    // A second call of init() would add these connections again, and each change would then be
    // signalled twice.
    connect(m_colorParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionWireframeMaterial::handleColorParameterChanged);
    connect(m_xDimParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionWireframeMaterial::handleXDimParameterChanged);
    connect(m_yDimParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionWireframeMaterial::handleYDimParameterChanged);

    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(CShaderManager::scanfieldCorrectionWireframeProgram());
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    // Qt 3D hands a parameter to the shader uniform of the same name, so color, xDim and yDim have
    // to match the names in the shader.
    for (Parameter* parameter : {m_colorParameter, m_xDimParameter, m_yDimParameter})
        m_effect->addParameter(parameter);
    setEffect(m_effect);
}

QColor CScanfieldCorrectionWireframeMaterial::color() const
{
    return m_colorParameter->value().value<QColor>();
}

int CScanfieldCorrectionWireframeMaterial::xDim() const
{
    return m_xDimParameter->value().toInt();
}

int CScanfieldCorrectionWireframeMaterial::yDim() const
{
    return m_yDimParameter->value().toInt();
}

void CScanfieldCorrectionWireframeMaterial::setColor(QColor colorValue)
{
    // An equal value is dropped here; a new one is announced by the parameter's valueChanged, so
    // the setter emits nothing itself.
    if (color() != colorValue)
        m_colorParameter->setValue(colorValue);
}

void CScanfieldCorrectionWireframeMaterial::setXDim(int xDimValue)
{
    if (xDim() != xDimValue)
        m_xDimParameter->setValue(xDimValue);
}

void CScanfieldCorrectionWireframeMaterial::setYDim(int yDimValue)
{
    if (yDim() != yDimValue)
        m_yDimParameter->setValue(yDimValue);
}

void CScanfieldCorrectionWireframeMaterial::handleColorParameterChanged(QVariant var)
{
    emit colorChanged(var.value<QColor>());
}

void CScanfieldCorrectionWireframeMaterial::handleXDimParameterChanged(QVariant var)
{
    emit xDimChanged(var.toInt());
}

void CScanfieldCorrectionWireframeMaterial::handleYDimParameterChanged(QVariant var)
{
    emit yDimChanged(var.toInt());
}
