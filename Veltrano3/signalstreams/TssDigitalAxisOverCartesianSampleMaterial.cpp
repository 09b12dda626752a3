#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleMaterial.h"

#include "Veltrano3/editor/ShaderManager.h"
#include "Veltrano3/scene/MaterialHeader.h"
#include "Veltrano3/signalstreams/TssSampleMaterialSetup.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QNoDepthMask>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

using namespace TssSampleMaterialSetup;

CTssDigitalAxisOverCartesianSampleMaterial::CTssDigitalAxisOverCartesianSampleMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_noDepthMask(new Qt3DRender::QNoDepthMask(this))
    , m_blendEquation(new Qt3DRender::QBlendEquation(this))
    , m_blendArguments(new Qt3DRender::QBlendEquationArguments(this))
    , m_lineWidth(new Qt3DRender::QLineWidth(this))
    , m_colorParameter(new Qt3DRender::QParameter(QStringLiteral("color"), QColor::fromRgbF(0.1, 0.1, 0.9, 1.0), this))
    , m_symbolRadiusParameter(new Qt3DRender::QParameter(QStringLiteral("symbolRadius"), 3.0f, this))
{
}

void CTssDigitalAxisOverCartesianSampleMaterial::initTechnique()
{
    setUpLineWidth(m_lineWidth);
    setUpBlending(m_blendEquation, m_blendArguments);
    assemble(this, m_effect, m_technique, m_renderPass, m_filterKey,
             CShaderManager::tssDigitalAxisOverCartesianSampleMaterialProgram(),
             {m_noDepthMask, m_blendEquation, m_blendArguments, m_lineWidth},
             {m_colorParameter, m_symbolRadiusParameter});
}

QColor CTssDigitalAxisOverCartesianSampleMaterial::color() const
{
    return m_colorParameter->value().value<QColor>();
}

float CTssDigitalAxisOverCartesianSampleMaterial::symbolRadius() const
{
    return m_symbolRadiusParameter->value().toFloat();
}

bool CTssDigitalAxisOverCartesianSampleMaterial::lineSmooth() const
{
    return m_lineWidth->smooth();
}

float CTssDigitalAxisOverCartesianSampleMaterial::lineWidth() const
{
    return m_lineWidth->value();
}

void CTssDigitalAxisOverCartesianSampleMaterial::setColor(QColor colorValue)
{
    if (colorValue != color())
        m_colorParameter->setValue(colorValue);
}

void CTssDigitalAxisOverCartesianSampleMaterial::setSymbolRadius(float value)
{
    if (value == symbolRadius())
        return;
    m_symbolRadiusParameter->setValue(value);
    emit symbolRadiusChanged(value);
}

void CTssDigitalAxisOverCartesianSampleMaterial::setLineSmooth(bool smooth)
{
    if (smooth != lineSmooth())
        m_lineWidth->setSmooth(smooth);
}

void CTssDigitalAxisOverCartesianSampleMaterial::setLineWidth(float width)
{
    if (width != lineWidth())
        m_lineWidth->setValue(width);
}

void CTssDigitalAxisOverCartesianSampleMaterial::showMaterialInfo()
{
    showMaterialHeader(this);
    dumpLine(QStringLiteral("  color         : %1"), colorText(color()));
    dumpLine(QStringLiteral("  symbolRadius  : %1"), numberText(double(symbolRadius())));
    endDump();
}
