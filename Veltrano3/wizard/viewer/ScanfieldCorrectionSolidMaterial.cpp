/*
 * Builds a Qt3D material whose two shader parameters, zmin and zmax, are also the storage of the
 * zMin and zMax properties. Setters write the parameters, and their valueChanged signals come back
 * through the handlers as the property signals. init() makes these connections and sets the shader
 * program and the effect, so it has to run before the material is used for drawing.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionSolidMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "Veltrano3/editor/ShaderManager.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

CScanfieldCorrectionSolidMaterial::CScanfieldCorrectionSolidMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_zMinParameter(new Qt3DRender::QParameter(QStringLiteral("zmin"), 0.0f, this))
    , m_zMaxParameter(new Qt3DRender::QParameter(QStringLiteral("zmax"), 100.0f, this))
{
}

CScanfieldCorrectionSolidMaterial::~CScanfieldCorrectionSolidMaterial() = default;

void CScanfieldCorrectionSolidMaterial::init()
{
    using Parameter = Qt3DRender::QParameter;
    // Until these connections exist, a setter changes the value without emitting zMinChanged or
    // zMaxChanged.
    connect(m_zMinParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionSolidMaterial::handleZMinParameterChanged);
    connect(m_zMaxParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionSolidMaterial::handleZMaxParameterChanged);

    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(CShaderManager::scanfieldCorrectionSolidProgram());
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    m_effect->addParameter(m_zMinParameter);
    m_effect->addParameter(m_zMaxParameter);
    setEffect(m_effect);
}

float CScanfieldCorrectionSolidMaterial::zMin() const
{
    return m_zMinParameter->value().toFloat();
}

float CScanfieldCorrectionSolidMaterial::zMax() const
{
    return m_zMaxParameter->value().toFloat();
}

// Negated equality: a NaN on either side counts as a change.
void CScanfieldCorrectionSolidMaterial::setZMin(float minValue)
{
    if (!(zMin() == minValue))
        m_zMinParameter->setValue(minValue);
}

// The limits are not compared with each other. Moving from 0 ... 100 to 200 ... 300 with zMin
// first leaves 200 ... 100 until zMax follows.
void CScanfieldCorrectionSolidMaterial::setZMax(float maxValue)
{
    if (!(zMax() == maxValue))
        m_zMaxParameter->setValue(maxValue);
}

void CScanfieldCorrectionSolidMaterial::handleZMinParameterChanged(QVariant var)
{
    emit zMinChanged(var.toFloat());
}

void CScanfieldCorrectionSolidMaterial::handleZMaxParameterChanged(QVariant var)
{
    emit zMaxChanged(var.toFloat());
}
