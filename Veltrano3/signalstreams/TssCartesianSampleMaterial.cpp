/*
 * Builds a single-colour point material and gives access to its two adjustable values. Colour and
 * size have no copies in members: the setters write to the shader parameter and the point size
 * state, and the getters read from there. The constructor creates the parts, and initTechnique
 * then joins them with the shader program.
 */
#include "Veltrano3/signalstreams/TssCartesianSampleMaterial.h"

#include "Veltrano3/editor/ShaderManager.h"
#include "Veltrano3/scene/MaterialHeader.h"
#include "Veltrano3/signalstreams/TssSampleMaterialSetup.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QNoDepthMask>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QPointSize>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

using namespace TssSampleMaterialSetup;

CTssCartesianSampleMaterial::CTssCartesianSampleMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_pointSize(new Qt3DRender::QPointSize(this))
    , m_noDepthMask(new Qt3DRender::QNoDepthMask(this))
    , m_blendEquation(new Qt3DRender::QBlendEquation(this))
    , m_blendArguments(new Qt3DRender::QBlendEquationArguments(this))
    , m_colorParameter(new Qt3DRender::QParameter(QStringLiteral("color"), QColor::fromRgbF(0.1, 0.1, 0.9, 1.0), this))
{
}

// Point size and blending are set up first, then handed over with the no-depth mask as the states
// of the pass. The colour is the only shader parameter passed along.
void CTssCartesianSampleMaterial::initTechnique()
{
    setUpPointSize(m_pointSize);
    setUpBlending(m_blendEquation, m_blendArguments);
    assemble(this, m_effect, m_technique, m_renderPass, m_filterKey, CShaderManager::tssCartesianSampleMaterialProgram(),
             {m_pointSize, m_noDepthMask, m_blendEquation, m_blendArguments}, {m_colorParameter});
}

QColor CTssCartesianSampleMaterial::color() const
{
    return m_colorParameter->value().value<QColor>();
}

float CTssCartesianSampleMaterial::size() const
{
    return m_pointSize->value();
}

void CTssCartesianSampleMaterial::setColor(QColor colorValue)
{
    // Setting the present colour again does nothing, so Qt 3D is not given a needless update.
    if (colorValue != color())
        m_colorParameter->setValue(colorValue);
}

void CTssCartesianSampleMaterial::setSize(float value)
{
    if (value != size())
        m_pointSize->setValue(value);
}

void CTssCartesianSampleMaterial::showMaterialInfo()
{
    // The header opens the dump and endDump closes it, so new lines belong between the two.
    showMaterialHeader(this);
    dumpLine(QStringLiteral("  sampleSolor   : %1"), colorText(color()));
    dumpLine(QStringLiteral("  sampleSize    : %1"), numberText(double(size())));
    endDump();
}
