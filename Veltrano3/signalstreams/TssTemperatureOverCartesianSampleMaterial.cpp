#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleMaterial.h"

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

CTssTemperatureOverCartesianSampleMaterial::CTssTemperatureOverCartesianSampleMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_pointSize(new Qt3DRender::QPointSize(this))
    , m_noDepthMask(new Qt3DRender::QNoDepthMask(this))
    , m_blendEquation(new Qt3DRender::QBlendEquation(this))
    , m_blendArguments(new Qt3DRender::QBlendEquationArguments(this))
    , m_startTemperatureParameter(new Qt3DRender::QParameter(QStringLiteral("startTemperature"), 0.0f, this))
    , m_endTemperatureParameter(new Qt3DRender::QParameter(QStringLiteral("endTemperature"), 100.0f, this))
    , m_startColorParameter(
          new Qt3DRender::QParameter(QStringLiteral("startColor"), QColor::fromRgbF(0.1, 0.1, 0.9, 1.0), this))
    , m_endColorParameter(
          new Qt3DRender::QParameter(QStringLiteral("endColor"), QColor::fromRgbF(0.9, 0.1, 0.1, 1.0), this))
{
}

void CTssTemperatureOverCartesianSampleMaterial::initTechnique()
{
    setUpPointSize(m_pointSize);
    setUpBlending(m_blendEquation, m_blendArguments);
    assemble(this, m_effect, m_technique, m_renderPass, m_filterKey,
             CShaderManager::tssTemperatureOverCartesianSampleMaterialProgram(),
             {m_pointSize, m_noDepthMask, m_blendEquation, m_blendArguments},
             {m_startTemperatureParameter, m_endTemperatureParameter, m_startColorParameter, m_endColorParameter});
}

float CTssTemperatureOverCartesianSampleMaterial::startTemperature() const
{
    return m_startTemperatureParameter->value().toFloat();
}

float CTssTemperatureOverCartesianSampleMaterial::endTemperature() const
{
    return m_endTemperatureParameter->value().toFloat();
}

QColor CTssTemperatureOverCartesianSampleMaterial::startColor() const
{
    return m_startColorParameter->value().value<QColor>();
}

QColor CTssTemperatureOverCartesianSampleMaterial::endColor() const
{
    return m_endColorParameter->value().value<QColor>();
}

float CTssTemperatureOverCartesianSampleMaterial::pointSize() const
{
    return m_pointSize->value();
}

void CTssTemperatureOverCartesianSampleMaterial::setStartTemperature(float value)
{
    if (value == startTemperature())
        return;
    m_startTemperatureParameter->setValue(value);
    emit startTemperatureChanged(value);
}

void CTssTemperatureOverCartesianSampleMaterial::setEndTemperature(float value)
{
    if (value == endTemperature())
        return;
    m_endTemperatureParameter->setValue(value);
    emit endTemperatureChanged(value);
}

void CTssTemperatureOverCartesianSampleMaterial::setStartColor(QColor colorValue)
{
    if (colorValue == startColor())
        return;
    m_startColorParameter->setValue(colorValue);
    emit startColorChanged(colorValue);
}

void CTssTemperatureOverCartesianSampleMaterial::setEndColor(QColor colorValue)
{
    if (colorValue == endColor())
        return;
    m_endColorParameter->setValue(colorValue);
    emit endColorChanged(colorValue);
}

void CTssTemperatureOverCartesianSampleMaterial::setPointSize(float value)
{
    if (value == pointSize())
        return;
    m_pointSize->setValue(value);
    emit pointSizeChanged(value);
}

void CTssTemperatureOverCartesianSampleMaterial::showMaterialInfo()
{
    showMaterialHeader(this);
    dumpLine(QStringLiteral("  startTemperature : %1"), numberText(double(startTemperature())));
    dumpLine(QStringLiteral("  endTemperature   : %1"), numberText(double(endTemperature())));
    dumpLine(QStringLiteral("  startColor       : %1"), colorText(startColor()));
    dumpLine(QStringLiteral("  endColor         : %1"), colorText(endColor()));
    dumpLine(QStringLiteral("  pointSize        : %1"), numberText(double(pointSize())));
    endDump();
}
