#include "Veltrano3/scene/FlatTextureMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "Veltrano3/editor/ShaderManager.h"

#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>
#include <Qt3DRender/QTexture>
#include <Qt3DRender/QTextureImage>

namespace {

void registerTexturePointer()
{
    static const int id = qRegisterMetaType<Qt3DRender::QAbstractTexture*>("Qt3DRender::QAbstractTexture *");
    Q_UNUSED(id)
}

} // namespace

CFlatTextureMaterial::CFlatTextureMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
{
    registerTexturePointer();
    m_blendArguments = new Qt3DRender::QBlendEquationArguments(m_renderPass);
    m_texture = new Qt3DRender::QTexture2D(this);
    m_textureParameter = new Qt3DRender::QParameter(
        QStringLiteral("tex"), QVariant::fromValue<Qt3DRender::QAbstractTexture*>(m_texture), this);
}

CFlatTextureMaterial::~CFlatTextureMaterial()
{
    disconnect(m_textureConnection);
    if (m_textureImage) {
        if (m_texture->textureImages().contains(m_textureImage))
            m_texture->removeTextureImage(m_textureImage);
        delete m_textureImage;
        m_textureImage = nullptr;
    }
}

void CFlatTextureMaterial::initTechnique()
{
    m_textureConnection = connect(m_textureParameter, &Qt3DRender::QParameter::valueChanged, this,
                                  [this](const QVariant& value) { handleTextureChanged(value); });
    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(CShaderManager::flatTextureProgram());
    m_blendArguments->setBufferIndex(-1);
    m_blendArguments->setSourceRgba(Qt3DRender::QBlendEquationArguments::SourceAlpha);
    m_blendArguments->setDestinationRgba(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha);
    m_renderPass->addRenderState(m_blendArguments);
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    m_effect->addParameter(m_textureParameter);
    setEffect(m_effect);
}

Qt3DRender::QAbstractTexture* CFlatTextureMaterial::texture() const
{
    return m_textureParameter->value().value<Qt3DRender::QAbstractTexture*>();
}

void CFlatTextureMaterial::setTexture(Qt3DRender::QAbstractTexture* normal)
{
    m_textureParameter->setValue(QVariant::fromValue(normal));
}

void CFlatTextureMaterial::handleTextureChanged(QVariant var)
{
    emit textureChanged(var.value<Qt3DRender::QAbstractTexture*>());
}

void CFlatTextureMaterial::setTextureSource(const QUrl& source)
{
    if (!m_textureImage) {
        m_textureImage = new Qt3DRender::QTextureImage();
        m_texture->addTextureImage(m_textureImage);
    }
    m_textureImage->setSource(source);
}
