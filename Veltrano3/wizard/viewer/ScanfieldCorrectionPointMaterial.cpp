/*
 * Builds a Qt3D material from one effect, technique and render pass, with seven shader parameters
 * that double as the storage of its properties. Setters write a parameter and getters read it
 * back; once init() has made the connections, the parameter's valueChanged passes through a
 * handler slot to the property's own signal. The selected colour also follows the vector editor's
 * option for selected objects. The shader program and the effect are set in init() and not in the
 * constructor, so the material has nothing to draw with before that call.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/editor/ShaderManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

// Every Qt3D part is a child of the material and is deleted with it. The parameter names must
// match the uniform names in the shader program. The values given here hold until a setter
// replaces them.
CScanfieldCorrectionPointMaterial::CScanfieldCorrectionPointMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_colorParameter(new Qt3DRender::QParameter(QStringLiteral("color"), QColor::fromRgbF(0.1, 0.1, 0.9, 1.0), this))
    , m_selectedColorParameter(
          new Qt3DRender::QParameter(QStringLiteral("selectedColor"), QColor::fromRgbF(0.9, 0.1, 0.1, 1.0), this))
    , m_xDimParameter(new Qt3DRender::QParameter(QStringLiteral("xDim"), QVariant(10), this))
    , m_yDimParameter(new Qt3DRender::QParameter(QStringLiteral("yDim"), QVariant(10), this))
    , m_xSelectedParameter(new Qt3DRender::QParameter(QStringLiteral("xSelected"), QVariant(10), this))
    , m_ySelectedParameter(new Qt3DRender::QParameter(QStringLiteral("ySelected"), QVariant(10), this))
    , m_sampleStyleParameter(new Qt3DRender::QParameter(QStringLiteral("sampleStyle"), QVariant(0), this))
{
}

CScanfieldCorrectionPointMaterial::~CScanfieldCorrectionPointMaterial()
{
    // The explicit disconnect runs only while the options object can be reached; Qt drops the
    // connection itself once either end is destroyed.
    if (CVeltranoLifetimeManager::getOptions())
        disconnect(m_optionConnection);
}

void CScanfieldCorrectionPointMaterial::init()
{
    using Parameter = Qt3DRender::QParameter;
    // Connected before anything else, so the colour fetched from the option at the end of init()
    // is already announced. A value written straight to a parameter, past the setter, is announced
    // too.
    connect(m_colorParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionPointMaterial::handleColorParameterChanged);
    connect(m_selectedColorParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionPointMaterial::handleSelectedColorParameterChanged);
    connect(m_xDimParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionPointMaterial::handleXDimParameterChanged);
    connect(m_yDimParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionPointMaterial::handleYDimParameterChanged);
    connect(m_xSelectedParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionPointMaterial::handleXSelectedParameterChanged);
    connect(m_ySelectedParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionPointMaterial::handleYSelectedParameterChanged);
    connect(m_sampleStyleParameter, &Parameter::valueChanged, this,
            &CScanfieldCorrectionPointMaterial::handleSampleStyleParameterChanged);

    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(CShaderManager::scanfieldCorrectionPointProgram());
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    // Being a child of the material does not bring a parameter to the shader; the effect has to
    // list it. A further parameter needs an entry here as well.
    for (Parameter* parameter : {m_colorParameter, m_selectedColorParameter, m_xDimParameter, m_yDimParameter,
                                 m_xSelectedParameter, m_ySelectedParameter, m_sampleStyleParameter})
        m_effect->addParameter(parameter);
    setEffect(m_effect);

    // Without options the selected colour stays at the red from the constructor until someone sets
    // it.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        m_optionConnection =
            connect(options->getVectorEditorObjectsSelectedColor(), &TLV_Common::CColorOption::valueChanged, this,
                    &CScanfieldCorrectionPointMaterial::process_veltranoOptionsVeSelectedObjectsColorChanged);
        // The connection reports later changes only, so the present colour is fetched once here.
        process_veltranoOptionsVeSelectedObjectsColorChanged();
    }
}

// Reads the parameter itself instead of a second copy, so the getter and the value handed to the
// shader cannot drift apart.
QColor CScanfieldCorrectionPointMaterial::color() const
{
    return m_colorParameter->value().value<QColor>();
}

QColor CScanfieldCorrectionPointMaterial::selectedColor() const
{
    return m_selectedColorParameter->value().value<QColor>();
}

int CScanfieldCorrectionPointMaterial::xDim() const
{
    return m_xDimParameter->value().toInt();
}

int CScanfieldCorrectionPointMaterial::yDim() const
{
    return m_yDimParameter->value().toInt();
}

int CScanfieldCorrectionPointMaterial::xSelected() const
{
    return m_xSelectedParameter->value().toInt();
}

int CScanfieldCorrectionPointMaterial::ySelected() const
{
    return m_ySelectedParameter->value().toInt();
}

int CScanfieldCorrectionPointMaterial::sampleStyle() const
{
    return m_sampleStyleParameter->value().toInt();
}

// An equal colour leaves the parameter untouched and emits nothing. The setter does not emit
// colorChanged itself: the signal comes from the parameter through the handler, hence not before
// init().
void CScanfieldCorrectionPointMaterial::setColor(QColor colorValue)
{
    if (color() != colorValue)
        m_colorParameter->setValue(colorValue);
}

void CScanfieldCorrectionPointMaterial::setSelectedColor(QColor colorValue)
{
    if (selectedColor() != colorValue)
        m_selectedColorParameter->setValue(colorValue);
}

void CScanfieldCorrectionPointMaterial::setXDim(int xDimValue)
{
    if (xDim() != xDimValue)
        m_xDimParameter->setValue(xDimValue);
}

void CScanfieldCorrectionPointMaterial::setYDim(int yDimValue)
{
    if (yDim() != yDimValue)
        m_yDimParameter->setValue(yDimValue);
}

// There is no range check, so the -1 with which the grid state marks an empty selection goes to
// the shader as it is.
void CScanfieldCorrectionPointMaterial::setXSelected(int value)
{
    if (xSelected() != value)
        m_xSelectedParameter->setValue(value);
}

void CScanfieldCorrectionPointMaterial::setYSelected(int value)
{
    if (ySelected() != value)
        m_ySelectedParameter->setValue(value);
}

void CScanfieldCorrectionPointMaterial::setSampleStyle(int styleValue)
{
    if (sampleStyle() == styleValue)
        return;
    m_sampleStyleParameter->setValue(styleValue);
    emit sampleStyleChanged(styleValue);
}

// Unwraps the parameter's new value from its QVariant to emit the typed property signal.
void CScanfieldCorrectionPointMaterial::handleColorParameterChanged(QVariant var)
{
    emit colorChanged(var.value<QColor>());
}

void CScanfieldCorrectionPointMaterial::handleSelectedColorParameterChanged(QVariant var)
{
    emit selectedColorChanged(var.value<QColor>());
}

void CScanfieldCorrectionPointMaterial::handleXDimParameterChanged(QVariant var)
{
    emit xDimChanged(var.toInt());
}

void CScanfieldCorrectionPointMaterial::handleYDimParameterChanged(QVariant var)
{
    emit yDimChanged(var.toInt());
}

void CScanfieldCorrectionPointMaterial::handleXSelectedParameterChanged(QVariant var)
{
    emit xSelectedChanged(var.toInt());
}

void CScanfieldCorrectionPointMaterial::handleYSelectedParameterChanged(QVariant var)
{
    emit ySelectedChanged(var.toInt());
}

void CScanfieldCorrectionPointMaterial::handleSampleStyleParameterChanged(QVariant var)
{
    emit sampleStyleChanged(var.toInt());
}

// Reads the option afresh instead of relying on a signal argument, so init() can call it directly
// too. Going through setSelectedColor() means an unchanged colour causes no update.
void CScanfieldCorrectionPointMaterial::process_veltranoOptionsVeSelectedObjectsColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setSelectedColor(options->getVectorEditorObjectsSelectedColor()->getValue());
}
