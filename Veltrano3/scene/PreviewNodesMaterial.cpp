/*
 * Builds a Qt 3D material whose seven settings live in shader parameters and follow the user's
 * options. A changed option calls a process_ slot, which reads the option and calls the setter;
 * the setter writes the parameter when the value differs; the parameter's valueChanged then calls
 * a handle slot, which emits the material's own typed signal. The getters read the parameters
 * back, so there is no second copy to keep in step. The constructor only creates the nodes;
 * initTechnique connects, assembles and loads the options, and until it has run no change is
 * announced.
 */
#include "Veltrano3/scene/PreviewNodesMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/editor/ShaderManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

namespace {

// Qt 3D matches a parameter to a shader uniform by its name, so these names have to agree with
// those in the shader program.
Qt3DRender::QParameter* newParameter(const char* name, const QVariant& value, Qt3DCore::QNode* parent)
{
    return new Qt3DRender::QParameter(QString::fromLatin1(name), value, parent);
}

} // namespace

// The values given here are used as long as no options are at hand. Each node has the material as
// its parent, which deletes it; the effect takes hold only in initTechnique.
CPreviewNodesMaterial::CPreviewNodesMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_headLinesColor(newParameter("headLinesColor", QColor::fromRgbF(0.0, 0.0, 0.9, 1.0), this))
    , m_tailLinesColor(newParameter("tailLinesColor", QColor::fromRgbF(0.9, 0.0, 0.0, 1.0), this))
    , m_jumpLinesColor(newParameter("jumpLinesColor", QColor::fromRgbF(0.9, 0.9, 0.0, 1.0), this))
    , m_bodyLinesColor(newParameter("bodyLinesColor", QColor::fromRgbF(0.0, 0.0, 0.0, 1.0), this))
    , m_lineEndPointArrowsShow(newParameter("lineEndPointArrowsShow", false, this))
    , m_lineEndPointArrowsLength(newParameter("lineEndPointArrowsLength", 8, this))
    , m_lineEndPointArrowsWidth(newParameter("lineEndPointArrowsWidth", 3, this))
{
}

// Cuts the connections before the members go; QObject's destructor would do it too, but only after
// this class's part is destroyed.
CPreviewNodesMaterial::~CPreviewNodesMaterial()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_parameterConnections))
        disconnect(connection);
    // A connection to an option set that is gone is void already.
    for (const QMetaObject::Connection& connection : qAsConst(m_optionConnections))
        disconnect(connection);
}

// Must run once per object: the connections are not unique, so a second run would make each change
// arrive twice.
void CPreviewNodesMaterial::initTechnique()
{
    using Parameter = Qt3DRender::QParameter;
    // Connected before any option is read, so that the first values taken from the options are
    // announced as well.
    m_parameterConnections
        << connect(m_headLinesColor, &Parameter::valueChanged, this,
                   &CPreviewNodesMaterial::handleHeadLinesColorParameterChanged)
        << connect(m_tailLinesColor, &Parameter::valueChanged, this,
                   &CPreviewNodesMaterial::handleTailLinesColorParameterChanged)
        << connect(m_jumpLinesColor, &Parameter::valueChanged, this,
                   &CPreviewNodesMaterial::handleJumpLinesColorParameterChanged)
        << connect(m_bodyLinesColor, &Parameter::valueChanged, this,
                   &CPreviewNodesMaterial::handleBodyLinesColorParameterChanged)
        << connect(m_lineEndPointArrowsShow, &Parameter::valueChanged, this,
                   &CPreviewNodesMaterial::handleLineEndPointArrowsShowParameterChanged)
        << connect(m_lineEndPointArrowsLength, &Parameter::valueChanged, this,
                   &CPreviewNodesMaterial::handleLineEndPointArrowsLengthParameterChanged)
        << connect(m_lineEndPointArrowsWidth, &Parameter::valueChanged, this,
                   &CPreviewNodesMaterial::handleLineEndPointArrowsWidthParameterChanged);

    // Without options the constructor's values stay and nothing is followed.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        using Colour = TLV_Common::CColorOption;
        using Integer = TLV_Common::CIntegerOption;
        // The slots take no arguments and ask the option for its value, which lets initTechnique
        // call them directly as well.
        m_optionConnections
            << connect(options->getVectorEditorPreviewHeadLinesColor(), &Colour::valueChanged, this,
                       &CPreviewNodesMaterial::process_veltranoOptionsVePreviewHeadLinesColorChanged)
            << connect(options->getVectorEditorPreviewJumpLinesColor(), &Colour::valueChanged, this,
                       &CPreviewNodesMaterial::process_veltranoOptionsVePreviewJumpLinesColorChanged)
            << connect(options->getVectorEditorPreviewTailLinesColor(), &Colour::valueChanged, this,
                       &CPreviewNodesMaterial::process_veltranoOptionsVePreviewTailLinesColorChanged)
            << connect(options->getVectorEditorPreviewMainLinesColor(), &Colour::valueChanged, this,
                       &CPreviewNodesMaterial::process_veltranoOptionsVePreviewMainLinesColorChanged)
            << connect(options->getVectorEditorObjectsLineEndPointArrowsShow(),
                       &TLV_Common::CBooleanOption::valueChanged, this,
                       &CPreviewNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsShowChanged)
            << connect(options->getVectorEditorObjectsLineEndPointArrowsLength(), &Integer::valueChanged, this,
                       &CPreviewNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsLengthChanged)
            << connect(options->getVectorEditorObjectsLineEndPointArrowsWidth(), &Integer::valueChanged, this,
                       &CPreviewNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsWidthChanged);
    }

    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(CShaderManager::previewNodeProgram());
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    // Parameters on the effect reach every technique and pass below it.
    for (Qt3DRender::QParameter* parameter : {m_headLinesColor, m_tailLinesColor, m_jumpLinesColor, m_bodyLinesColor,
                                              m_lineEndPointArrowsShow, m_lineEndPointArrowsLength,
                                              m_lineEndPointArrowsWidth})
        m_effect->addParameter(parameter);
    // Set once the effect is complete with technique, pass and parameters.
    setEffect(m_effect);

    // The connections above report later changes alone, so the current values are fetched here;
    // each call does nothing without options.
    process_veltranoOptionsVePreviewHeadLinesColorChanged();
    process_veltranoOptionsVePreviewJumpLinesColorChanged();
    process_veltranoOptionsVePreviewTailLinesColorChanged();
    process_veltranoOptionsVePreviewMainLinesColorChanged();
    process_veltranoOptionsVeLineEndPointArrowsShowChanged();
    process_veltranoOptionsVeLineEndPointArrowsLengthChanged();
    process_veltranoOptionsVeLineEndPointArrowsWidthChanged();
}

// The parameter holds a QVariant; value<QColor>() gives an invalid colour if its content cannot be
// converted to one.
QColor CPreviewNodesMaterial::headLinesColor() const { return m_headLinesColor->value().value<QColor>(); }
QColor CPreviewNodesMaterial::tailLinesColor() const { return m_tailLinesColor->value().value<QColor>(); }
QColor CPreviewNodesMaterial::jumpLinesColor() const { return m_jumpLinesColor->value().value<QColor>(); }
QColor CPreviewNodesMaterial::bodyLinesColor() const { return m_bodyLinesColor->value().value<QColor>(); }
bool CPreviewNodesMaterial::lineEndPointArrowsShow() const { return m_lineEndPointArrowsShow->value().toBool(); }
int CPreviewNodesMaterial::lineEndPointArrowsLength() const { return m_lineEndPointArrowsLength->value().toInt(); }
int CPreviewNodesMaterial::lineEndPointArrowsWidth() const { return m_lineEndPointArrowsWidth->value().toInt(); }

// Equal values stop here, before the parameter is touched. QColor compares its colour model and
// 16-bit channels: the default blue of 0.9 (about 58982) differs from 230 of 255 (59110), though
// they look alike.
void CPreviewNodesMaterial::setHeadLinesColor(QColor colorValue)
{
    if (colorValue != headLinesColor())
        m_headLinesColor->setValue(colorValue);
}

void CPreviewNodesMaterial::setTailLinesColor(QColor colorValue)
{
    if (colorValue != tailLinesColor())
        m_tailLinesColor->setValue(colorValue);
}

void CPreviewNodesMaterial::setJumpLinesColor(QColor colorValue)
{
    if (colorValue != jumpLinesColor())
        m_jumpLinesColor->setValue(colorValue);
}

void CPreviewNodesMaterial::setBodyLinesColor(QColor colorValue)
{
    if (colorValue != bodyLinesColor())
        m_bodyLinesColor->setValue(colorValue);
}

// With the default of false, a first call with false does nothing; true is stored and, after
// initTechnique, announced.
void CPreviewNodesMaterial::setLineEndPointArrowsShow(bool showValue)
{
    if (showValue != lineEndPointArrowsShow())
        m_lineEndPointArrowsShow->setValue(showValue);
}

// On a new object 8 is already the value and is ignored; 12 is written to the parameter and, after
// initTechnique, comes back through its handler as lineEndPointArrowsLengthChanged(12).
void CPreviewNodesMaterial::setLineEndPointArrowsLength(int arrowLengthValue)
{
    if (arrowLengthValue != lineEndPointArrowsLength())
        m_lineEndPointArrowsLength->setValue(arrowLengthValue);
}

void CPreviewNodesMaterial::setLineEndPointArrowsWidth(int arrowWidthValue)
{
    if (arrowWidthValue != lineEndPointArrowsWidth())
        m_lineEndPointArrowsWidth->setValue(arrowWidthValue);
}

// Called by the parameter, not by the setter, so a value written straight to the parameter is
// announced as well.
void CPreviewNodesMaterial::handleHeadLinesColorParameterChanged(QVariant var)
{
    emit headLinesColorChanged(var.value<QColor>());
}

void CPreviewNodesMaterial::handleTailLinesColorParameterChanged(QVariant var)
{
    emit tailLinesColorChanged(var.value<QColor>());
}

void CPreviewNodesMaterial::handleJumpLinesColorParameterChanged(QVariant var)
{
    emit jumpLinesColorChanged(var.value<QColor>());
}

void CPreviewNodesMaterial::handleBodyLinesColorParameterChanged(QVariant var)
{
    emit bodyLinesColorChanged(var.value<QColor>());
}

void CPreviewNodesMaterial::handleLineEndPointArrowsShowParameterChanged(QVariant var)
{
    emit lineEndPointArrowsShowChanged(var.toBool());
}

// toInt gives 0 for a variant that holds no number, so the signal would then report 0, as the
// getter does.
void CPreviewNodesMaterial::handleLineEndPointArrowsLengthParameterChanged(QVariant var)
{
    emit lineEndPointArrowsLengthChanged(var.toInt());
}

void CPreviewNodesMaterial::handleLineEndPointArrowsWidthParameterChanged(QVariant var)
{
    emit lineEndPointArrowsWidthChanged(var.toInt());
}

// Fetches the options anew rather than keeping a pointer, since the set can go while the material
// lives; without it the current colour stays.
void CPreviewNodesMaterial::process_veltranoOptionsVePreviewHeadLinesColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setHeadLinesColor(options->getVectorEditorPreviewHeadLinesColor()->getValue());
}

void CPreviewNodesMaterial::process_veltranoOptionsVePreviewJumpLinesColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setJumpLinesColor(options->getVectorEditorPreviewJumpLinesColor()->getValue());
}

void CPreviewNodesMaterial::process_veltranoOptionsVePreviewTailLinesColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setTailLinesColor(options->getVectorEditorPreviewTailLinesColor()->getValue());
}

// The option speaks of main lines where the material and its shader parameter say body lines; both
// mean the same colour here.
void CPreviewNodesMaterial::process_veltranoOptionsVePreviewMainLinesColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setBodyLinesColor(options->getVectorEditorPreviewMainLinesColor()->getValue());
}

// Hands the option's state to the setter, which drops it when the arrows are already shown or
// hidden that way.
void CPreviewNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsShowChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineEndPointArrowsShow(options->getVectorEditorObjectsLineEndPointArrowsShow()->getValue());
}

void CPreviewNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsLengthChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineEndPointArrowsLength(options->getVectorEditorObjectsLineEndPointArrowsLength()->getValue());
}

// The width is 3, from the constructor, until the option gives another.
void CPreviewNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsWidthChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineEndPointArrowsWidth(options->getVectorEditorObjectsLineEndPointArrowsWidth()->getValue());
}
