/*
 * A material that draws with alpha blending, set up as two render states on its single pass. The
 * constructor creates the nodes, and init() configures them and links them from the pass up to the
 * effect. Ownership of the blend equation changes on the way: it starts without a parent and
 * passes to the render pass in init().
 */
#include "TLV_Common/graphics3d/StandardPerVertexColorMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

CStandardPerVertexColorMaterial::CStandardPerVertexColorMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_blendEquation(new Qt3DRender::QBlendEquation())
    , m_blendArguments(new Qt3DRender::QBlendEquationArguments(m_renderPass))
{
}

CStandardPerVertexColorMaterial::~CStandardPerVertexColorMaterial()
{
    // Before init() nobody else owns the blend equation.
    if (m_blendEquation && !m_blendEquation->parent())
        delete m_blendEquation;
}

void CStandardPerVertexColorMaterial::init()
{
    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_blendEquation->setBlendFunction(Qt3DRender::QBlendEquation::Add);
    // A negative index applies the arguments to all draw buffers.
    m_blendArguments->setBufferIndex(-1);
    // With Add, the result is source * alpha + destination * (1 - alpha): at alpha 0.25, a quarter
    // of the new colour plus three quarters of the old.
    m_blendArguments->setSourceRgba(Qt3DRender::QBlendEquationArguments::SourceAlpha);
    m_blendArguments->setDestinationRgba(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha);

    m_renderPass->setShaderProgram(createShaderProgram(QStringLiteral("standardPerVertexColorGL32Shader")));
    // Adding the state gives the parentless equation the render pass as parent, which is what the
    // destructor tests for.
    m_renderPass->addRenderState(m_blendEquation);
    m_renderPass->addRenderState(m_blendArguments);
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    setEffect(m_effect);
}
