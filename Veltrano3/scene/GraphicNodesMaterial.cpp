/*
 * Holds the shader parameters, render states and two shader programs with which graphic nodes are
 * drawn, and keeps part of them in step with the application's options. The constructor creates
 * the parameters with default values; initTechnique must follow to connect the options, assemble
 * pass, technique and effect, and read the current option values. After that an option's signal
 * runs a handler, the handler reads the option and calls a setter, and the setter writes the
 * parameter only if the value differs. The parameters are the only storage, so getters read them
 * back. Whether grip handles, start points or arrows show decides which program the pass uses.
 */
#include "Veltrano3/scene/GraphicNodesMaterial.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatVectorOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "Veltrano3/editor/ShaderManager.h"
#include "Veltrano3/scene/MaterialHeader.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QPointSize>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QDebug>

namespace {

// Repeats one value for each standard pen, as the starting content of a uniform array indexed by
// pen.
QVariantList penTable(const QVariant& value)
{
    QVariantList table;
    for (int pen = 0; pen < StandardPenCount; ++pen)
        table << value;
    return table;
}

QVariantList defaultPenColorTable()
{
    QVariantList table;
    for (const QColor& colour : defaultPenColors())
        table << colour;
    return table;
}

// Keeps the order, because the position in the list is the pen number. Wrapping each element lets
// colours, floats and integers travel the same way in a parameter.
template <typename Value>
QVariantList toVariantList(const QList<Value>& values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const Value& value : values)
        list << QVariant::fromValue(value);
    return list;
}

bool sameLists(const QVariantList& a, const QVariantList& b)
{
    // Two lists that share their data are equal without a look at the elements, which is the cheap
    // case when a list read from a parameter is handed back unchanged.
    if (a.isSharedWith(b))
        return true;
    if (a.size() != b.size())
        return false;
    // Compares pen by pen and stops at the first difference, so a single changed pen is enough to
    // have the table written again.
    for (int i = 0; i < a.size(); ++i)
        if (!(a.at(i) == b.at(i)))
            return false;
    return true;
}

// Every write travels to the renderer: only real changes are written.
template <typename Value>
void setIfChanged(Qt3DRender::QParameter* parameter, const Value& value)
{
    // The stored variant is converted to the setter's type before comparing, so the template
    // argument must be a type the parameter's value converts to.
    if (parameter->value().value<Value>() != value)
        parameter->setValue(QVariant::fromValue(value));
}

// The counterpart of setIfChanged for pen tables, comparing through sameLists. A change in one pen
// sends the whole table.
void setListIfChanged(Qt3DRender::QParameter* parameter, const QVariantList& values)
{
    if (!sameLists(parameter->value().toList(), values))
        parameter->setValue(values);
}

// Gives the form #RRGGBB, such as #FF0000 for red; alpha is not part of it.
QString colourName(const QColor& colour)
{
    return colour.name().toUpper();
}

} // namespace

// Creates the parts without joining them: until initTechnique runs, the material has neither
// effect nor shader program. The objects are children of the material, except the blend arguments,
// which belong to the render pass.
CGraphicNodesMaterial::CGraphicNodesMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_pointSize(new Qt3DRender::QPointSize(this))
    , m_lineWidth(new Qt3DRender::QLineWidth(this))
    , m_blendArguments(new Qt3DRender::QBlendEquationArguments(m_renderPass))
{
    // Registered by name so that signals and slots with these argument types also work across
    // queued connections.
    qRegisterMetaType<QVariant>("QVariant");
    qRegisterMetaType<QList<QVariant>>("QList<QVariant>");
    qRegisterMetaType<QVariantList>("QVariantList");

    // Each name must equal the uniform's name in the shaders, since the renderer matches
    // parameters to uniforms by name. The values are defaults; those backed by an option are
    // replaced at the end of initTechnique.
    m_joblinesModelViewProjection = newParameter("joblinesModelViewProjection", QMatrix4x4());
    m_joblinesModelView = newParameter("joblinesModelView", QMatrix4x4());
    m_color = newParameter("color", QColor::fromRgbF(0.1, 0.1, 0.9));
    m_inactiveColor = newParameter("inactiveColor", QColor::fromRgbF(0.5, 0.5, 0.5));
    m_highlightedColor = newParameter("highlightedColor", QColor::fromRgbF(0.9, 0.6, 0.0));
    // Colours and their use flags are separate parameters: setting a colour does not switch it on.
    m_useHighlightedColor = newParameter("useHighlightedColor", false);
    m_selectedColor = newParameter("selectedColor", QColor::fromRgbF(1.0, 0.0, 0.0));
    m_useSelectedColor = newParameter("useSelectedColor", false);
    m_extraTransformation = newParameter("extraTransformation", QMatrix4x4());
    m_useExtraTransformation = newParameter("useExtraTransformation", false);
    m_superiorPenColor = newParameter("superiorPenColor", QColor::fromRgbF(0.0, 0.0, 0.0));
    m_useSuperiorPenColor = newParameter("useSuperiorPenColor", false);
    m_lastVisibleVertex = newParameter("lastVisibleVertex", -1);
    m_showGripHandles = newParameter("showGripHandles", false);
    m_lineStartPointsColor = newParameter("lineStartPointsColor", QColor::fromRgbF(0.6, 0.85, 0.92));
    m_lineStartPointsShow = newParameter("lineStartPointsShow", false);
    m_lineStartPointsSize = newParameter("lineStartPointsSize", 5);
    m_lineEndPointArrowsColor = newParameter("lineEndPointArrowsColor", QColor::fromRgbF(0.6, 0.85, 0.92));
    m_lineEndPointArrowsShow = newParameter("lineEndPointArrowsShow", false);
    m_lineEndPointArrowsLength = newParameter("lineEndPointArrowsLength", 8);
    m_lineEndPointArrowsWidth = newParameter("lineEndPointArrowsWidth", 3);
    // The "[0]" suffix makes the renderer bind the list to a uniform array.
    m_standardPenColors = newParameter("standardPenColors[0]", defaultPenColorTable());
    // Sizes start as floating-point values, while units and show flags start as integers, the kind
    // of list their options deliver later.
    m_standardPenSizes = newParameter("standardPenSizes[0]", penTable(0.1));
    m_standardPenUnits = newParameter("standardPenUnits[0]", penTable(0));
    m_standardPenShow = newParameter("standardPenShow[0]", penTable(1));
    // No option handler writes these four tables. They keep the defaults until their setters are
    // called.
    m_superiorPenMapColors = newParameter("superiorPenMapColors[0]", defaultPenColorTable());
    m_superiorPenMapSizes = newParameter("superiorPenMapSizes[0]", penTable(0.1));
    m_superiorPenMapUnits = newParameter("superiorPenMapUnits[0]", penTable(0));
    m_superiorPenMapUse = newParameter("superiorPenMapUse[0]", penTable(1));
}

// The connections are cut before the base classes are torn down, so a late option change cannot
// call a handler on a half-destroyed material.
CGraphicNodesMaterial::~CGraphicNodesMaterial()
{
    // A connection to an option set that is gone is void already.
    for (const QMetaObject::Connection& connection : qAsConst(m_optionConnections))
        disconnect(connection);
}

// Besides creating the parameter it records it in m_parameters, the list from which initTechnique
// fills the effect. A parameter made without this method would have to be added to the effect
// separately to reach the shaders.
Qt3DRender::QParameter* CGraphicNodesMaterial::newParameter(const char* name, const QVariant& value)
{
    auto* parameter = new Qt3DRender::QParameter(QString::fromLatin1(name), value, this);
    m_parameters << parameter;
    return parameter;
}

// Meant to run once per material, after construction: a second run would connect the handlers
// again, and each option change would then call them twice. Without an option set the connections
// are skipped and the constructor's defaults stay in force.
void CGraphicNodesMaterial::initTechnique()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        using Colour = TLV_Common::CColorOption;
        using Boolean = TLV_Common::CBooleanOption;
        using Integer = TLV_Common::CIntegerOption;
        using Material = CGraphicNodesMaterial;
        // The handlers ignore the signals' arguments and read the option themselves, so the same
        // methods serve for the first load below. The connections are collected for the
        // destructor.
        m_optionConnections
            << connect(options->getVectorEditorObjectsInactiveColor(), &Colour::valueChanged, this,
                       &Material::process_veltranoOptionsVeInactiveObjectsColorChanged)
            << connect(options->getVectorEditorObjectsHighlightedColor(), &Colour::valueChanged, this,
                       &Material::process_veltranoOptionsVeHighlightedObjectsColorChanged)
            << connect(options->getVectorEditorObjectsSelectedColor(), &Colour::valueChanged, this,
                       &Material::process_veltranoOptionsVeSelectedObjectsColorChanged)
            << connect(options->getVectorEditorObjectsLineStartPointsColor(), &Colour::valueChanged, this,
                       &Material::process_veltranoOptionsVeLineStartPointsColorChanged)
            << connect(options->getVectorEditorObjectsLineStartPointsShow(), &Boolean::valueChanged, this,
                       &Material::process_veltranoOptionsVeLineStartPointsShowChanged)
            << connect(options->getVectorEditorObjectsLineStartPointsSize(), &Integer::valueChanged, this,
                       &Material::process_veltranoOptionsVeLineStartPointsSizeChanged)
            << connect(options->getVectorEditorObjectsLineEndPointArrowsColor(), &Colour::valueChanged, this,
                       &Material::process_veltranoOptionsVeLineEndPointArrowsColorChanged)
            << connect(options->getVectorEditorObjectsLineEndPointArrowsShow(), &Boolean::valueChanged, this,
                       &Material::process_veltranoOptionsVeLineEndPointArrowsShowChanged)
            << connect(options->getVectorEditorObjectsLineEndPointArrowsLength(), &Integer::valueChanged, this,
                       &Material::process_veltranoOptionsVeLineEndPointArrowsLengthChanged)
            << connect(options->getVectorEditorObjectsLineEndPointArrowsWidth(), &Integer::valueChanged, this,
                       &Material::process_veltranoOptionsVeLineEndPointArrowsWidthChanged)
            << connect(options->getStandardPenColors(), &TLV_Common::CColorVectorOption::valueChanged, this,
                       &Material::process_veltranoOptionsStandardPenColorsChanged)
            << connect(options->getStandardPenSizes(), &TLV_Common::CFloatVectorOption::valueChanged, this,
                       &Material::process_veltranoOptionsStandardPenSizesChanged)
            << connect(options->getStandardPenUnits(), &TLV_Common::CIntegerVectorOption::valueChanged, this,
                       &Material::process_veltranoOptionsStandardPenUnitsChanged)
            << connect(options->getStandardPenShowFlags(), &TLV_Common::CIntegerVectorOption::valueChanged, this,
                       &Material::process_veltranoOptionsStandardPenShowChanged);
    }

    // Restricts the technique to OpenGL core contexts of version 3.2 or later, the version in
    // which geometry shaders became part of core.
    Qt3DRender::QGraphicsApiFilter* api = m_technique->graphicsApiFilter();
    api->setApi(Qt3DRender::QGraphicsApiFilter::OpenGL);
    api->setMajorVersion(3);
    api->setMinorVersion(2);
    api->setProfile(Qt3DRender::QGraphicsApiFilter::CoreProfile);

    // Fixed mode takes the point size from this state, and so from setPointSize, instead of from
    // the shader.
    m_pointSize->setSizeMode(Qt3DRender::QPointSize::Fixed);
    m_pointSize->setValue(1.0f);
    m_lineWidth->setValue(1.0f);
    // An incoming fragment replaces what is stored.
    m_blendArguments->setBufferIndex(-1);
    m_blendArguments->setSourceRgb(Qt3DRender::QBlendEquationArguments::One);
    m_blendArguments->setSourceAlpha(Qt3DRender::QBlendEquationArguments::One);
    m_blendArguments->setDestinationRgb(Qt3DRender::QBlendEquationArguments::Zero);
    m_blendArguments->setDestinationAlpha(Qt3DRender::QBlendEquationArguments::Zero);

    // Both programs are created up front, so switching a marker on later only swaps a pointer in
    // the pass. Either may be null. They are given the pass as parent because the pass refers to
    // only one at a time, and the other must stay alive in the node tree until it is needed.
    m_markersProgram = createShaderProgram();
    m_linesAndDotsProgram = createLinesAndDotsShaderProgram();
    for (Qt3DRender::QShaderProgram* program : {m_markersProgram, m_linesAndDotsProgram})
        if (program)
            program->setParent(m_renderPass);
    // At this point the show flags still have their defaults, all false, so the lines program is
    // taken if it exists. The handlers called at the end choose again once the options are read.
    chooseShaderProgram();
    m_renderPass->addRenderState(m_pointSize);
    m_renderPass->addRenderState(m_lineWidth);
    m_renderPass->addRenderState(m_blendArguments);
    // No filter key: no frame graph of the editor selects techniques by key.
    m_technique->addRenderPass(m_renderPass);
    m_effect->addTechnique(m_technique);
    // Parameters sit on the effect, not on a program, so both programs see the same values and a
    // switch needs no copying.
    for (Qt3DRender::QParameter* parameter : qAsConst(m_parameters))
        m_effect->addParameter(parameter);
    // Set last, when technique, pass and parameters are in place, so the material is never given a
    // half-built effect.
    setEffect(m_effect);

    // Signals report only later changes, so the present values are fetched once here. The show
    // handlers also choose the program, which is why the programs and the pass must exist by now.
    process_veltranoOptionsVeInactiveObjectsColorChanged();
    process_veltranoOptionsVeHighlightedObjectsColorChanged();
    process_veltranoOptionsVeSelectedObjectsColorChanged();
    process_veltranoOptionsVeLineStartPointsColorChanged();
    process_veltranoOptionsVeLineStartPointsShowChanged();
    process_veltranoOptionsVeLineStartPointsSizeChanged();
    process_veltranoOptionsVeLineEndPointArrowsColorChanged();
    process_veltranoOptionsVeLineEndPointArrowsShowChanged();
    process_veltranoOptionsVeLineEndPointArrowsLengthChanged();
    process_veltranoOptionsVeLineEndPointArrowsWidthChanged();
    process_veltranoOptionsStandardPenColorsChanged();
    process_veltranoOptionsStandardPenSizesChanged();
    process_veltranoOptionsStandardPenUnitsChanged();
    process_veltranoOptionsStandardPenShowChanged();
}

// Supplies the program that can draw the markers. It is also the fallback for plain lines when
// createLinesAndDotsShaderProgram returns null.
Qt3DRender::QShaderProgram* CGraphicNodesMaterial::createShaderProgram()
{
    return CShaderManager::graphicNodeProgram();
}

// Supplies the cheaper program for nodes without markers. A null result is allowed:
// chooseShaderProgram then stays with the markers' program.
Qt3DRender::QShaderProgram* CGraphicNodesMaterial::createLinesAndDotsShaderProgram()
{
    return CShaderManager::graphicNodeLinesAndDotsProgram();
}

// Reads the three show flags back from their parameters, so a setter has to write its flag before
// calling this. With arrows on and the other two off, the markers' program is chosen; when the
// arrows go off as well, the lines program returns.
void CGraphicNodesMaterial::chooseShaderProgram()
{
    // The markers' program only while one of them shows: drawing the lines
    // with it costs Mesa's software renderer several times as much.
    const bool markers = showGripHandles() || lineStartPointsShow() || lineEndPointArrowsShow();
    // If the chosen program is null, the pass keeps what it has. Comparing first avoids handing
    // the renderer the same program again.
    Qt3DRender::QShaderProgram* chosen = markers || !m_linesAndDotsProgram ? m_markersProgram : m_linesAndDotsProgram;
    if (chosen && m_renderPass->shaderProgram() != chosen)
        m_renderPass->setShaderProgram(chosen);
}

// Fills in the key object only. initTechnique does not attach it to the technique, so calling this
// does not alter which technique is selected.
void CGraphicNodesMaterial::initFilterKey()
{
    m_filterKey->setName(QStringLiteral("renderingStyle"));
    m_filterKey->setValue(QStringLiteral("forward"));
}

// Prints the values as the parameters hold them now, which shows whether an option or a setter
// arrived. The matrices, the extra transformation and the pen tables are left out.
void CGraphicNodesMaterial::showMaterialInfo()
{
    try {
        showMaterialHeader(this);
        // Without noquote the debug stream would put each line in quotation marks.
        auto line = [](const QString& text) { qDebug().noquote() << text; };
        // Flags are printed as 1 or 0.
        auto flag = [](bool value) { return QString::number(value ? 1 : 0); };
        line(QStringLiteral("  color         : %1").arg(colourName(color())));
        line(QStringLiteral("  inactiveColor : %1").arg(colourName(inactiveColor())));
        line(QStringLiteral("  highlightedColor : %1").arg(colourName(highlightedColor())));
        line(QStringLiteral("  useHighlightedColor : %1").arg(flag(useHighlightedColor())));
        line(QStringLiteral("  selectedColor : %1").arg(colourName(selectedColor())));
        line(QStringLiteral("  useSelectedColor : %1").arg(flag(useSelectedColor())));
        line(QStringLiteral("  superiorPenColor : %1").arg(colourName(superiorPenColor())));
        line(QStringLiteral("  useSuperiorPenColor : %1").arg(flag(useSuperiorPenColor())));
        line(QStringLiteral("  lastVisibleVertex : %1").arg(lastVisibleVertex()));
        line(QStringLiteral("  showGripHandles : %1").arg(flag(showGripHandles())));
        line(QStringLiteral("  lineStartPointsColor : %1").arg(colourName(lineStartPointsColor())));
        line(QStringLiteral("  lineStartPointsShow : %1").arg(flag(lineStartPointsShow())));
        line(QStringLiteral("  lineStartPointsSize : %1").arg(lineStartPointsSize()));
        line(QStringLiteral("  lineEndPointArrowsColor : %1").arg(colourName(lineEndPointArrowsColor())));
        line(QStringLiteral("  lineEndPointArrowsShow : %1").arg(flag(lineEndPointArrowsShow())));
        line(QStringLiteral("  lineEndPointArrowsLength : %1").arg(lineEndPointArrowsLength()));
        line(QStringLiteral("  lineEndPointArrowsWidth : %1").arg(lineEndPointArrowsWidth()));
        line(QString());
    } catch (...) {
        // A debug dump never disturbs the caller.
    }
}

// The getters keep no copies: each converts what its parameter holds, so a value written to the
// parameter by any route is seen here, and the setters' comparisons work on the same data.
QMatrix4x4 CGraphicNodesMaterial::joblinesModelViewProjection() const { return m_joblinesModelViewProjection->value().value<QMatrix4x4>(); }
QMatrix4x4 CGraphicNodesMaterial::joblinesModelView() const { return m_joblinesModelView->value().value<QMatrix4x4>(); }
QColor CGraphicNodesMaterial::color() const { return m_color->value().value<QColor>(); }
QColor CGraphicNodesMaterial::inactiveColor() const { return m_inactiveColor->value().value<QColor>(); }
QColor CGraphicNodesMaterial::highlightedColor() const { return m_highlightedColor->value().value<QColor>(); }
bool CGraphicNodesMaterial::useHighlightedColor() const { return m_useHighlightedColor->value().toBool(); }
QColor CGraphicNodesMaterial::selectedColor() const { return m_selectedColor->value().value<QColor>(); }
bool CGraphicNodesMaterial::useSelectedColor() const { return m_useSelectedColor->value().toBool(); }
QMatrix4x4 CGraphicNodesMaterial::extraTransformation() const { return m_extraTransformation->value().value<QMatrix4x4>(); }
bool CGraphicNodesMaterial::useExtraTransformation() const { return m_useExtraTransformation->value().toBool(); }
QColor CGraphicNodesMaterial::superiorPenColor() const { return m_superiorPenColor->value().value<QColor>(); }
bool CGraphicNodesMaterial::useSuperiorPenColor() const { return m_useSuperiorPenColor->value().toBool(); }
// Starts at -1 and is changed only through its setter; no option feeds it.
int CGraphicNodesMaterial::lastVisibleVertex() const { return m_lastVisibleVertex->value().toInt(); }
// One of the three flags that chooseShaderProgram combines, with lineStartPointsShow and
// lineEndPointArrowsShow.
bool CGraphicNodesMaterial::showGripHandles() const { return m_showGripHandles->value().toBool(); }
QColor CGraphicNodesMaterial::lineStartPointsColor() const { return m_lineStartPointsColor->value().value<QColor>(); }
bool CGraphicNodesMaterial::lineStartPointsShow() const { return m_lineStartPointsShow->value().toBool(); }
int CGraphicNodesMaterial::lineStartPointsSize() const { return m_lineStartPointsSize->value().toInt(); }
QColor CGraphicNodesMaterial::lineEndPointArrowsColor() const { return m_lineEndPointArrowsColor->value().value<QColor>(); }
bool CGraphicNodesMaterial::lineEndPointArrowsShow() const { return m_lineEndPointArrowsShow->value().toBool(); }
int CGraphicNodesMaterial::lineEndPointArrowsLength() const { return m_lineEndPointArrowsLength->value().toInt(); }
int CGraphicNodesMaterial::lineEndPointArrowsWidth() const { return m_lineEndPointArrowsWidth->value().toInt(); }
// The pen tables come back as variant lists with the pen number as position, not as typed lists. A
// caller converts the element it needs.
QVariantList CGraphicNodesMaterial::standardPenColors() const { return m_standardPenColors->value().toList(); }
QVariantList CGraphicNodesMaterial::standardPenSizes() const { return m_standardPenSizes->value().toList(); }
QVariantList CGraphicNodesMaterial::standardPenUnits() const { return m_standardPenUnits->value().toList(); }
QVariantList CGraphicNodesMaterial::standardPenShow() const { return m_standardPenShow->value().toList(); }
QVariantList CGraphicNodesMaterial::superiorPenMapColors() const { return m_superiorPenMapColors->value().toList(); }
QVariantList CGraphicNodesMaterial::superiorPenMapSizes() const { return m_superiorPenMapSizes->value().toList(); }
QVariantList CGraphicNodesMaterial::superiorPenMapUnits() const { return m_superiorPenMapUnits->value().toList(); }
QVariantList CGraphicNodesMaterial::superiorPenMapUse() const { return m_superiorPenMapUse->value().toList(); }

// Matrices are compared exactly, so setting the same transformation again sends nothing to the
// renderer, while the smallest difference does.
void CGraphicNodesMaterial::setJoblinesModelViewProjection(QMatrix4x4 transformation) { setIfChanged(m_joblinesModelViewProjection, transformation); }
void CGraphicNodesMaterial::setJoblinesModelView(QMatrix4x4 transformation) { setIfChanged(m_joblinesModelView, transformation); }
// The standard pens share this parameter: their colour handler writes pen 1's colour here, so a
// colour set by hand lasts only until the pen colours next change.
void CGraphicNodesMaterial::setColor(QColor colorValue) { setIfChanged(m_color, colorValue); }
// Also written by its option handler, as are the highlighted and selected colours. The next change
// of the option replaces a value set directly.
void CGraphicNodesMaterial::setInactiveColor(QColor colorValue) { setIfChanged(m_inactiveColor, colorValue); }
void CGraphicNodesMaterial::setHighlightedColor(QColor colorValue) { setIfChanged(m_highlightedColor, colorValue); }
// Has no option behind it: the owner of the material switches highlighting on and off, while the
// colour itself comes from the options.
void CGraphicNodesMaterial::setUseHighlightedColor(bool useValue) { setIfChanged(m_useHighlightedColor, useValue); }
void CGraphicNodesMaterial::setSelectedColor(QColor colorValue) { setIfChanged(m_selectedColor, colorValue); }
void CGraphicNodesMaterial::setUseSelectedColor(bool useValue) { setIfChanged(m_useSelectedColor, useValue); }
// Setting the matrix does not put it to use; that takes setUseExtraTransformation as well.
void CGraphicNodesMaterial::setExtraTransformation(QMatrix4x4 transformation) { setIfChanged(m_extraTransformation, transformation); }
void CGraphicNodesMaterial::setUseExtraTransformation(bool useValue) { setIfChanged(m_useExtraTransformation, useValue); }
// Independent of its flag in the same way: the colour may be prepared first and switched on
// afterwards.
void CGraphicNodesMaterial::setSuperiorPenColor(QColor colorValue) { setIfChanged(m_superiorPenColor, colorValue); }
void CGraphicNodesMaterial::setUseSuperiorPenColor(bool useValue) { setIfChanged(m_useSuperiorPenColor, useValue); }
void CGraphicNodesMaterial::setLastVisibleVertex(int lastVisibleVertex) { setIfChanged(m_lastVisibleVertex, lastVisibleVertex); }
void CGraphicNodesMaterial::setShowGripHandles(bool showValue)
{
    setIfChanged(m_showGripHandles, showValue);
    // Must follow the write, because the choice reads the flag back from the parameter. Hiding the
    // grips while start points or arrows still show keeps the markers' program.
    chooseShaderProgram();
}
void CGraphicNodesMaterial::setLineStartPointsColor(QColor colorValue) { setIfChanged(m_lineStartPointsColor, colorValue); }
void CGraphicNodesMaterial::setLineStartPointsShow(bool showValue)
{
    setIfChanged(m_lineStartPointsShow, showValue);
    // Start points need the markers' program, so showing them may swap the pass's program and
    // hiding them may swap it back.
    chooseShaderProgram();
}
// Size and colour of a marker do not affect the choice of program, so these setters write the
// parameter and nothing else.
void CGraphicNodesMaterial::setLineStartPointsSize(int sizeValue) { setIfChanged(m_lineStartPointsSize, sizeValue); }
void CGraphicNodesMaterial::setLineEndPointArrowsColor(QColor colorValue) { setIfChanged(m_lineEndPointArrowsColor, colorValue); }
void CGraphicNodesMaterial::setLineEndPointArrowsShow(bool showValue)
{
    setIfChanged(m_lineEndPointArrowsShow, showValue);
    // The last of the three places where a flag can change the program. A new kind of marker would
    // need the same call here and a term in chooseShaderProgram.
    chooseShaderProgram();
}
void CGraphicNodesMaterial::setLineEndPointArrowsLength(int lengthValue) { setIfChanged(m_lineEndPointArrowsLength, lengthValue); }
void CGraphicNodesMaterial::setLineEndPointArrowsWidth(int widthValue) { setIfChanged(m_lineEndPointArrowsWidth, widthValue); }
// A list replaces the whole table rather than being merged into it, so the caller supplies an
// entry for each pen, in pen order.
void CGraphicNodesMaterial::setStandardPenColors(QVariantList colorValues) { setListIfChanged(m_standardPenColors, colorValues); }
void CGraphicNodesMaterial::setStandardPenSizes(QVariantList sizeValues) { setListIfChanged(m_standardPenSizes, sizeValues); }
void CGraphicNodesMaterial::setStandardPenUnits(QVariantList unitValues) { setListIfChanged(m_standardPenUnits, unitValues); }
void CGraphicNodesMaterial::setStandardPenShow(QVariantList showValues) { setListIfChanged(m_standardPenShow, showValues); }
// The superior pen map has tables of its own. Writing them leaves the standard pens' tables as
// they are, and the reverse.
void CGraphicNodesMaterial::setSuperiorPenMapColors(QVariantList colorValues) { setListIfChanged(m_superiorPenMapColors, colorValues); }
void CGraphicNodesMaterial::setSuperiorPenMapSizes(QVariantList sizeValues) { setListIfChanged(m_superiorPenMapSizes, sizeValues); }
void CGraphicNodesMaterial::setSuperiorPenMapUnits(QVariantList unitValues) { setListIfChanged(m_superiorPenMapUnits, unitValues); }
void CGraphicNodesMaterial::setSuperiorPenMapUse(QVariantList useValues) { setListIfChanged(m_superiorPenMapUse, useValues); }

void CGraphicNodesMaterial::setPointSize(float value)
{
    // The comparison is relative, with a tolerance of about one part in 100000: going from 1.0 to
    // 1.000001 is ignored, going to 1.5 is written. Zero equals only zero.
    if (!qFuzzyCompare(m_pointSize->value(), value))
        m_pointSize->setValue(value);
}

// Changes the render state of the pass, not a shader parameter, with the same relative comparison
// as setPointSize.
void CGraphicNodesMaterial::setLineWidth(float value)
{
    if (!qFuzzyCompare(m_lineWidth->value(), value))
        m_lineWidth->setValue(value);
}

// Like the other handlers, it runs both on the option's signal and once from initTechnique. It
// asks for the option set each time instead of keeping a pointer, and leaves the parameter alone
// when there is none.
void CGraphicNodesMaterial::process_veltranoOptionsVeInactiveObjectsColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setInactiveColor(options->getVectorEditorObjectsInactiveColor()->getValue());
}

void CGraphicNodesMaterial::process_veltranoOptionsVeHighlightedObjectsColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setHighlightedColor(options->getVectorEditorObjectsHighlightedColor()->getValue());
}

// Changes only the colour. Whether a node appears selected depends on useSelectedColor, which no
// option touches.
void CGraphicNodesMaterial::process_veltranoOptionsVeSelectedObjectsColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setSelectedColor(options->getVectorEditorObjectsSelectedColor()->getValue());
}

void CGraphicNodesMaterial::process_veltranoOptionsVeLineStartPointsColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineStartPointsColor(options->getVectorEditorObjectsLineStartPointsColor()->getValue());
}

// Goes through the setter rather than the parameter, so that a change of the option also picks the
// matching shader program.
void CGraphicNodesMaterial::process_veltranoOptionsVeLineStartPointsShowChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineStartPointsShow(options->getVectorEditorObjectsLineStartPointsShow()->getValue());
}

// Start points that are hidden still take the new size, so it is right when they are shown later.
void CGraphicNodesMaterial::process_veltranoOptionsVeLineStartPointsSizeChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineStartPointsSize(options->getVectorEditorObjectsLineStartPointsSize()->getValue());
}

void CGraphicNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsColorChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineEndPointArrowsColor(options->getVectorEditorObjectsLineEndPointArrowsColor()->getValue());
}

// Like the start points' show handler, this can switch the pass between its two programs.
void CGraphicNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsShowChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineEndPointArrowsShow(options->getVectorEditorObjectsLineEndPointArrowsShow()->getValue());
}

// Length and width are separate options with separate handlers, so a change of one does not write
// the other.
void CGraphicNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsLengthChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineEndPointArrowsLength(options->getVectorEditorObjectsLineEndPointArrowsLength()->getValue());
}

void CGraphicNodesMaterial::process_veltranoOptionsVeLineEndPointArrowsWidthChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setLineEndPointArrowsWidth(options->getVectorEditorObjectsLineEndPointArrowsWidth()->getValue());
}

// Feeds two parameters from one option: the table of all pens and the single colour for lines
// without a valid pen.
void CGraphicNodesMaterial::process_veltranoOptionsStandardPenColorsChanged()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    // The list is fetched once, so both parameters get values of the same moment. With black, red
    // and blue in it, the single colour becomes red, from position 1, and the table receives all
    // three. A list of one entry or none leaves the single colour unchanged.
    const QList<QColor> colours = options->getStandardPenColors()->getValues();
    // Lines without a valid pen take the default pen's colour.
    if (colours.size() > 1)
        setColor(colours.at(1));
    setStandardPenColors(toVariantList(colours));
}

// The typed list from the option is wrapped into variants first, because the parameter and its
// comparison work on variant lists.
void CGraphicNodesMaterial::process_veltranoOptionsStandardPenSizesChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setStandardPenSizes(toVariantList(options->getStandardPenSizes()->getValues()));
}

void CGraphicNodesMaterial::process_veltranoOptionsStandardPenUnitsChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setStandardPenUnits(toVariantList(options->getStandardPenUnits()->getValues()));
}

// The flags travel as integers, not booleans, which matches the table of ones that the constructor
// put there.
void CGraphicNodesMaterial::process_veltranoOptionsStandardPenShowChanged()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        setStandardPenShow(toVariantList(options->getStandardPenShowFlags()->getValues()));
}
