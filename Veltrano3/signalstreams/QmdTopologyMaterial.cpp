/*
 * Keeps its numbers in shader parameters and in the point size state, so the getters read them
 * back from there and the setters write there. The constructor only creates the parts;
 * initTechnique joins them into effect, technique and pass, and has to run before the paint mode
 * changes. From then on the range setters announce each change by signal, while the paint mode
 * adds or removes one render state of the pass.
 */
#include "Veltrano3/signalstreams/QmdTopologyMaterial.h"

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

namespace {

float floatOf(const Qt3DRender::QParameter* parameter)
{
    return parameter->value().toFloat();
}

// Sets the parameter and tells whether it changed.
bool changeFloat(Qt3DRender::QParameter* parameter, float value)
{
    // The comparison is exact, without a tolerance: the smallest difference counts as a change,
    // and an equal value leads to no signal from the range setters.
    if (floatOf(parameter) == value)
        return false;
    parameter->setValue(value);
    return true;
}

} // namespace

// The parts have the material as their parent, so Qt deletes them with it, whether or not they
// were joined to the pass.
CQmdTopologyMaterial::CQmdTopologyMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_pointSize(new Qt3DRender::QPointSize(this))
    , m_noDepthMask(new Qt3DRender::QNoDepthMask(this))
    , m_blendEquation(new Qt3DRender::QBlendEquation(this))
    , m_blendArguments(new Qt3DRender::QBlendEquationArguments(this))
    , m_manualScalingParameter(new Qt3DRender::QParameter(QStringLiteral("manualScaling"), false, this))
    , m_zMinParameter(new Qt3DRender::QParameter(QStringLiteral("zMin"), 0.0f, this))
    , m_zMaxParameter(new Qt3DRender::QParameter(QStringLiteral("zMax"), 1.0f, this))
    , m_mMinParameter(new Qt3DRender::QParameter(QStringLiteral("mMin"), 0.0f, this))
    , m_mMaxParameter(new Qt3DRender::QParameter(QStringLiteral("mMax"), 1.0f, this))
{
}

// The state list includes the no-depth mask without a look at m_paintMode, which fits the starting
// mode 0. A mode 1 set before this call would find no mask to remove.
void CQmdTopologyMaterial::initTechnique()
{
    setUpPointSize(m_pointSize);
    setUpBlending(m_blendEquation, m_blendArguments);
    assemble(this, m_effect, m_technique, m_renderPass, m_filterKey, CShaderManager::qmdTopologyMaterialProgram(),
             {m_pointSize, m_noDepthMask, m_blendEquation, m_blendArguments},
             {m_manualScalingParameter, m_zMinParameter, m_zMaxParameter, m_mMinParameter, m_mMaxParameter});
}

float CQmdTopologyMaterial::size() const
{
    return m_pointSize->value();
}

bool CQmdTopologyMaterial::manualScaling() const
{
    return m_manualScalingParameter->value().toBool();
}

float CQmdTopologyMaterial::zMin() const
{
    return floatOf(m_zMinParameter);
}

float CQmdTopologyMaterial::zMax() const
{
    return floatOf(m_zMaxParameter);
}

float CQmdTopologyMaterial::mMin() const
{
    return floatOf(m_mMinParameter);
}

float CQmdTopologyMaterial::mMax() const
{
    return floatOf(m_mMaxParameter);
}

void CQmdTopologyMaterial::setSize(float value)
{
    if (value != size())
        m_pointSize->setValue(value);
}

void CQmdTopologyMaterial::setManualScaling(bool value)
{
    if (value != manualScaling())
        m_manualScalingParameter->setValue(value);
}

// Does not compare with zMax: a move from 0..1 to 5..9 passes through 5..1 until setZMax(9)
// follows. A slot on zMinChanged already reads the new value from zMin().
void CQmdTopologyMaterial::setZMin(float value)
{
    if (changeFloat(m_zMinParameter, value))
        emit zMinChanged(value);
}

void CQmdTopologyMaterial::setZMax(float value)
{
    if (changeFloat(m_zMaxParameter, value))
        emit zMaxChanged(value);
}

void CQmdTopologyMaterial::setMMin(float value)
{
    if (changeFloat(m_mMinParameter, value))
        emit mMinChanged(value);
}

void CQmdTopologyMaterial::setMMax(float value)
{
    if (changeFloat(m_mMaxParameter, value))
        emit mMaxChanged(value);
}

// Forces an option's number into the two modes: -1 becomes 0 and 4 becomes 1. setPaintMode itself
// does not clamp; it would store 4 and treat it like mode 1.
void CQmdTopologyMaterial::setPaintModeIndex(int index)
{
    setPaintMode(qBound(0, index, 1));
}

void CQmdTopologyMaterial::setPaintMode(int mode)
{
    if (mode == m_paintMode)
        return;
    m_paintMode = mode;
    // The pass itself is asked for the mask, so it is not added twice, and a switch between two
    // nonzero modes leaves the pass as it is.
    const bool present = m_renderPass->renderStates().contains(m_noDepthMask);
    if (mode == 0 && !present)
        m_renderPass->addRenderState(m_noDepthMask);
    else if (mode != 0 && present)
        m_renderPass->removeRenderState(m_noDepthMask);
}

// The header goes first and endDump last. Both ranges are printed, whichever of them manualScaling
// selects.
void CQmdTopologyMaterial::showMaterialInfo()
{
    showMaterialHeader(this);
    dumpLine(QStringLiteral("  sampleSize    : %1"), numberText(double(size())));
    dumpLine(QStringLiteral("  manualScaling : %1"), QString::number(manualScaling() ? 1 : 0));
    dumpLine(QStringLiteral("  zMin          : %1"), numberText(double(zMin())));
    dumpLine(QStringLiteral("  zMax          : %1"), numberText(double(zMax())));
    dumpLine(QStringLiteral("  mMin          : %1"), numberText(double(mMin())));
    dumpLine(QStringLiteral("  mMax          : %1"), numberText(double(mMax())));
    endDump();
}
