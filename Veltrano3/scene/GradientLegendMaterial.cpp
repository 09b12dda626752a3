/*
 * Builds a material with one technique and one render pass, whose four shader parameters also
 * store the property values. Getters read the parameters, setters write them, and each parameter's
 * valueChanged is passed on as the matching notify signal. The constructor only creates the
 * objects; initTechnique connects and assembles them, so a value set before that call raises no
 * notify signal.
 */
#include "Veltrano3/scene/GradientLegendMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "Veltrano3/editor/ShaderManager.h"

#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>
#include <Qt3DRender/QTexture>

CGradientLegendMaterial::CGradientLegendMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
{
    qRegisterMetaType<Qt3DRender::QAbstractTexture*>("Qt3DRender::QAbstractTexture *");
    m_blendArguments = new Qt3DRender::QBlendEquationArguments(m_renderPass);
    m_texture = new Qt3DRender::QTexture2D(this);
    // Starting values until the owner sets the real ones; position 4 is the bottom right corner.
    m_imageWidth = new Qt3DRender::QParameter(QStringLiteral("imageWidth"), 200, this);
    m_imageHeight = new Qt3DRender::QParameter(QStringLiteral("imageHeight"), 150, this);
    m_imagePosition = new Qt3DRender::QParameter(QStringLiteral("imagePosition"), 4, this);
    m_textureParameter = new Qt3DRender::QParameter(
        QStringLiteral("tex"), QVariant::fromValue<Qt3DRender::QAbstractTexture*>(m_texture), this);
}

CGradientLegendMaterial::~CGradientLegendMaterial()
{
    // The lambdas call into this object, so they are cut before the base destructors delete the
    // child parameters.
    for (const QMetaObject::Connection& connection : qAsConst(m_parameterConnections))
        disconnect(connection);
}

void CGradientLegendMaterial::initTechnique()
{
    using Parameter = Qt3DRender::QParameter;
    // A second call would connect everything again and emit each notify signal twice.
    m_parameterConnections
        << connect(m_imageWidth, &Parameter::valueChanged, this, [this](const QVariant& v) { handleImageWidthChanged(v); })
        << connect(m_imageHeight, &Parameter::valueChanged, this,
                   [this](const QVariant& v) { handleImageHeightChanged(v); })
        << connect(m_imagePosition, &Parameter::valueChanged, this,
                   [this](const QVariant& v) { handleImagePositionChanged(v); })
        << connect(m_textureParameter, &Parameter::valueChanged, this,
                   [this](const QVariant& v) { handleTextureChanged(v); });
    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(CShaderManager::gradientLegendProgram());
    // A negative index applies the blending to all colour attachments rather than to a single one.
    m_blendArguments->setBufferIndex(-1);
    // Usual alpha blending: a picture pixel with alpha 0.25 adds a quarter of its colour to three
    // quarters of the background, and alpha 0 leaves the scene visible.
    m_blendArguments->setSourceRgba(Qt3DRender::QBlendEquationArguments::SourceAlpha);
    m_blendArguments->setDestinationRgba(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha);
    m_renderPass->addRenderState(m_blendArguments);
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    for (Parameter* parameter : {m_imageWidth, m_imageHeight, m_imagePosition, m_textureParameter})
        m_effect->addParameter(parameter);
    setEffect(m_effect);
}

int CGradientLegendMaterial::imageWidth() const { return m_imageWidth->value().toInt(); }
int CGradientLegendMaterial::imageHeight() const { return m_imageHeight->value().toInt(); }
int CGradientLegendMaterial::imagePosition() const { return m_imagePosition->value().toInt(); }

Qt3DRender::QAbstractTexture* CGradientLegendMaterial::texture() const
{
    return m_textureParameter->value().value<Qt3DRender::QAbstractTexture*>();
}

void CGradientLegendMaterial::setImageWidth(int value)
{
    // An equal value is dropped here, so a notify signal stands for a real change.
    if (imageWidth() != value)
        m_imageWidth->setValue(value);
}

void CGradientLegendMaterial::setImageHeight(int value)
{
    if (imageHeight() != value)
        m_imageHeight->setValue(value);
}

void CGradientLegendMaterial::setImagePosition(int value)
{
    if (imagePosition() != value)
        m_imagePosition->setValue(value);
}

void CGradientLegendMaterial::setTexture(Qt3DRender::QAbstractTexture* normal)
{
    // Switches only what the shader samples: legendTexture() keeps returning the texture made in
    // the constructor, and a picture added there is no longer drawn once another texture is set.
    m_textureParameter->setValue(QVariant::fromValue(normal));
}

void CGradientLegendMaterial::handleImageWidthChanged(QVariant var)
{
    // The signal carries a float although the property is an int; pixel sizes of this order
    // convert exactly.
    emit imageWidthChanged(float(var.toInt()));
}

void CGradientLegendMaterial::handleImageHeightChanged(QVariant var)
{
    emit imageHeightChanged(float(var.toInt()));
}

void CGradientLegendMaterial::handleImagePositionChanged(QVariant var)
{
    emit imagePositionChanged(float(var.toInt()));
}

void CGradientLegendMaterial::handleTextureChanged(QVariant var)
{
    emit textureChanged(var.value<Qt3DRender::QAbstractTexture*>());
}
