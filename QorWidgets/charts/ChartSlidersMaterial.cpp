/*
 * Sets up the material that draws the sliders and passes its settings through to Qt 3D nodes. The
 * constructor only creates the nodes; init() then connects the colour signal and hands the nodes
 * to the shared effect builder, so it has to follow construction. The selected colour lives in the
 * shader parameter alone: the setter writes there, and the parameter's change signal leads back to
 * selectedColorChanged.
 */
#include "QorWidgets/charts/ChartSlidersMaterial.h"

#include "QorWidgets/charts/ChartMaterialSupport.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

#include <QDebug>

CChartSlidersMaterial::CChartSlidersMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_lineWidth(new Qt3DRender::QLineWidth(this))
    , m_selectedColor(new Qt3DRender::QParameter(QStringLiteral("selectedColor"), QColor::fromRgbF(0.8, 0.0, 0.0, 1.0),
                                                 this))
{
}

CChartSlidersMaterial::~CChartSlidersMaterial()
{
    // The parameter is a child and dies only in the QObject base destructor, when this class's
    // part is gone; cutting the connection here keeps the slot from being reached by then.
    disconnect(m_selectedColor, &Qt3DRender::QParameter::valueChanged, this,
               &CChartSlidersMaterial::handleSelectedColorParameterChanged);
}

void CChartSlidersMaterial::init()
{
    // Call init() once: a second connect would add a second connection and emit
    // selectedColorChanged twice per change.
    connect(m_selectedColor, &Qt3DRender::QParameter::valueChanged, this,
            &CChartSlidersMaterial::handleSelectedColorParameterChanged);
    ChartMaterialSupport::buildEffect(this, {m_effect, m_technique, m_renderPass, m_filterKey, m_lineWidth},
                                      QStringLiteral("chartSlidersGL32Shader"), {m_selectedColor});
}

QColor CChartSlidersMaterial::selectedColor() const { return ChartMaterialSupport::colorOf(m_selectedColor->value()); }
bool CChartSlidersMaterial::lineSmooth() const { return ChartMaterialSupport::lineSmooth(m_renderPass); }
float CChartSlidersMaterial::lineWidth() const { return ChartMaterialSupport::lineWidth(m_lineWidth); }

void CChartSlidersMaterial::setSelectedColor(QColor color)
{
    // Nothing is emitted here; the parameter's valueChanged does that, so changes made straight on
    // the parameter are reported too.
    if (color != selectedColor())
        m_selectedColor->setValue(color);
}

void CChartSlidersMaterial::setLineSmooth(const bool& value) { ChartMaterialSupport::setLineSmooth(m_renderPass, value); }
void CChartSlidersMaterial::setLineWidth(const float& value) { ChartMaterialSupport::setLineWidth(m_lineWidth, value); }

void CChartSlidersMaterial::handleSelectedColorParameterChanged(const QVariant& var)
{
    emit selectedColorChanged(ChartMaterialSupport::colorOf(var));
}

void CChartSlidersMaterial::showMaterialInfo()
{
    // This is diagnostic output, so an exception while formatting ends the printing and does not
    // reach the caller.
    try {
        ChartMaterialSupport::showHeader(this);
        qDebug().noquote()
            << QStringLiteral("  selectedColor : %1").arg(ChartMaterialSupport::colorText(selectedColor()));
        qDebug().noquote() << "";
    } catch (...) {
    }
}
