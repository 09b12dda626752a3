/*
 * Builds a chart around an embedded 3D plot window and keeps the painted axes in step with the
 * plot's camera. A change of the view or projection matrix leads to updateGridDimensions, which
 * stores a new grid, fits the y axis to its labels and asks both axes to repaint; the paint slots
 * then draw from that stored grid. Title and area setters turn fractions of the reference size
 * into pixels, while plot and channel setters write through to the plot or to the material of
 * layer 0. Connections are made last in the constructor and cut first in the destructor.
 */
#include "QorWidgets/charts/ChartWidget.h"

#include "QorWidgets/charts/ChartMaterialProperties.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/CustomPaintWidget.h"
#include "QorWidgets/charts/ExtendedChartMaterialProperties.h"
#include "QorWidgets/charts/GenericChartDataSceneNode.h"
#include "QorWidgets/generic/VerticalLabel.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QMaterial>

#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVector4D>

#include <cmath>

namespace {

// Without a screen (no display) the chart still lays out, at this size.
constexpr int kReferenceSizeWithoutScreen = 600;

// A strip is an empty frame that keeps a margin. The caller gives it a minimum size in the
// direction whose policy is Fixed, and that minimum is its thickness.
QFrame* makeStrip(QWidget* parent, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    auto* strip = new QFrame(parent);
    strip->setSizePolicy(horizontal, vertical);
    return strip;
}

} // namespace

CChartWidget::CChartWidget(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    setAutoFillBackground(false);
    // The reference size has to be known before the first pixels() call below. A 1920 x 1080
    // screen gives 1080, hence a label spacing of 70.2 and a border of 16 pixels.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_referenceSize = qMin(screen->size().width(), screen->size().height());
    else
        m_referenceSize = kReferenceSizeWithoutScreen;
    m_labelSpacing = m_referenceSize * 0.065;

    m_layout = new QGridLayout();
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_topStrip = makeStrip(this, QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_leftStrip = makeStrip(this, QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_rightStrip = makeStrip(this, QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_bottomStrip = makeStrip(this, QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_chartTitle = new QLabel(tr("Chart title"), this);
    m_yAxisTitle = new CVerticalLabel(tr("Y axis title"), this);
    m_yAxisTitle->setRotation(CVerticalLabel::rot_90);
    m_xAxisTitle = new QLabel(tr("X axis title"), this);
    m_yAxisArea = new CCustomPaintWidget(this);
    m_xAxisArea = new CCustomPaintWidget(this);
    // The plot is a window, not a widget, so it is created without a parent; createWindowContainer
    // wraps it in a widget that the layout can place and that takes ownership of it.
    m_plot = new CChartPlotWidget();
    m_plotContainer = QWidget::createWindowContainer(m_plot, this);
    m_plotContainer->setObjectName(QStringLiteral("PlotWidgetContainer"));

    m_chartTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_yAxisTitle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_yAxisArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_xAxisArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_xAxisTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_topStrip->setMinimumHeight(pixels(m_borderSize));
    m_bottomStrip->setMinimumHeight(pixels(m_borderSize));
    m_leftStrip->setMinimumWidth(pixels(m_borderSize));
    m_rightStrip->setMinimumWidth(pixels(m_borderSize));
    m_chartTitle->setMinimumHeight(pixels(m_chartTitleHeight));
    m_yAxisTitle->setMinimumWidth(pixels(m_yAxisTitleWidth));
    m_yAxisArea->setMinimumWidth(pixels(m_yAxisWidth));
    m_xAxisArea->setMinimumHeight(pixels(m_xAxisHeight));
    m_xAxisTitle->setMinimumHeight(pixels(m_xAxisTitleHeight));
    // The casts give the list a single element type; CVerticalLabel* beside QLabel* would not
    // deduce one.
    for (QLabel* title : {static_cast<QLabel*>(m_chartTitle), static_cast<QLabel*>(m_yAxisTitle), m_xAxisTitle})
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // A strip stands in for what is hidden on its side, so that the margin remains. With the
    // default flags these three start hidden; the right side has no title or axis, so its strip
    // stays.
    m_topStrip->setVisible(!m_chartTitleShow);
    m_leftStrip->setVisible(!m_yAxisTitleShow && !m_yAxisShow);
    m_bottomStrip->setVisible(!m_xAxisTitleShow && !m_xAxisShow);

    m_plotContainer->setFocusPolicy(Qt::StrongFocus);
    // Tells Qt that the container covers all its pixels, so no background is painted under the
    // plot first.
    m_plotContainer->setAttribute(Qt::WA_OpaquePaintEvent);
    m_plotContainer->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Giving the chart the focus hands it to the plot container, which the two focus slots below
    // rely on.
    setFocusProxy(m_plotContainer);

    // Top strip and chart title span all five columns. Row 2 holds the plot with its neighbours,
    // and the x axis and its title share column 3 with the plot, so that ticks stand under the
    // points they belong to.
    m_layout->addWidget(m_topStrip, 0, 0, 1, 5);
    m_layout->addWidget(m_chartTitle, 1, 0, 1, 5);
    m_layout->addWidget(m_leftStrip, 2, 0);
    m_layout->addWidget(m_yAxisTitle, 2, 1);
    m_layout->addWidget(m_yAxisArea, 2, 2);
    m_layout->addWidget(m_plotContainer, 2, 3);
    m_layout->addWidget(m_rightStrip, 2, 4);
    m_layout->addWidget(m_xAxisArea, 3, 3);
    m_layout->addWidget(m_xAxisTitle, 4, 3);
    m_layout->addWidget(m_bottomStrip, 5, 3);
    // Only the plot's column stretches, so extra width goes to the plot and the other columns keep
    // to their minimum sizes.
    m_layout->setColumnStretch(3, 1);
    setLayout(m_layout);
    createConnections();
}

CChartWidget::~CChartWidget()
{
    // This needs m_plot, through which it finds the camera, and must precede the delete so that no
    // signal sent while the plot is torn down reaches a slot here.
    destroyConnections();
    // The plot and its engine go first, while the window they draw into is
    // still shown: the widget's own end hides and destroys that window, and a
    // renderer still running would draw into it after that.
    delete m_plot;
    m_plot = nullptr;
}

// Each connect here has its counterpart in destroyConnections; add or remove them in pairs. The
// camera followed is the one the plot has at this moment.
void CChartWidget::createConnections()
{
    if (m_plot) {
        connect(m_plot, &CGeneric3DWindow::focusPreviousRequested, this,
                &CChartWidget::onPlotWidgetFocusPreviousRequested);
        connect(m_plot, &CGeneric3DWindow::focusNextRequested, this, &CChartWidget::onPlotWidgetFocusNextRequested);
        if (Qt3DRender::QCamera* camera = m_plot->camera()) {
            connect(camera, &Qt3DRender::QCamera::viewMatrixChanged, this, &CChartWidget::onViewMatrixChanged);
            connect(camera, &Qt3DRender::QCamera::projectionMatrixChanged, this,
                    &CChartWidget::onProjectionMatrixChanged);
        }
    }
    // The axis areas do no drawing of their own for the chart: their paint signal hands over a
    // painter, and the slots here draw with it.
    connect(m_xAxisArea, &CCustomPaintWidget::paint, this, &CChartWidget::onPaintXAxis);
    connect(m_yAxisArea, &CCustomPaintWidget::paint, this, &CChartWidget::onPaintYAxis);
}

void CChartWidget::destroyConnections()
{
    if (m_plot) {
        disconnect(m_plot, &CGeneric3DWindow::focusPreviousRequested, this,
                   &CChartWidget::onPlotWidgetFocusPreviousRequested);
        disconnect(m_plot, &CGeneric3DWindow::focusNextRequested, this,
                   &CChartWidget::onPlotWidgetFocusNextRequested);
        if (Qt3DRender::QCamera* camera = m_plot->camera()) {
            disconnect(camera, &Qt3DRender::QCamera::viewMatrixChanged, this, &CChartWidget::onViewMatrixChanged);
            disconnect(camera, &Qt3DRender::QCamera::projectionMatrixChanged, this,
                       &CChartWidget::onProjectionMatrixChanged);
        }
    }
    disconnect(m_xAxisArea, &CCustomPaintWidget::paint, this, &CChartWidget::onPaintXAxis);
    disconnect(m_yAxisArea, &CCustomPaintWidget::paint, this, &CChartWidget::onPaintYAxis);
}

// The embedded window handles its keys outside the widgets' tab chain. Setting the focus on the
// chart puts it, by the focus proxy, on the plot container, and from there focusNextChild finds
// the widget that follows.
void CChartWidget::onPlotWidgetFocusNextRequested()
{
    setFocus(Qt::NoFocusReason);
    focusNextChild();
}

// As for the next widget, the focus is first brought back to the container, so that the step
// backwards starts from the chart's place in the tab order.
void CChartWidget::onPlotWidgetFocusPreviousRequested()
{
    setFocus(Qt::NoFocusReason);
    focusPreviousChild();
}

void CChartWidget::onViewMatrixChanged() { updateGridDimensions(); }
void CChartWidget::onProjectionMatrixChanged() { updateGridDimensions(); }

// The order of the tests matters: the layer count is checked before layer 0 is asked for its
// material.
bool CChartWidget::hasLayerZeroAndCamera() const
{
    // The plot's layer list may be empty; then there is nothing to follow.
    return m_plot && m_plot->dataLayerCount() > 0 && m_plot->material(0) && m_plot->camera();
}

// Recomputes everything the axes show. Without layer 0, its material or a camera the last grid
// stays as it is and no signal is sent.
void CChartWidget::updateGridDimensions()
{
    if (!hasLayerZeroAndCamera())
        return;
    QorWidgets::runGuarded(this, "CChartWidget::updateGridDimensions()", [this]() {
        Qt3DRender::QCamera* camera = m_plot->camera();
        const QVector3D centre = camera->viewCenter();
        // The visible range is taken from the camera's projection: a left of -2 and a right of 2
        // give an extent of 4 around the view centre. It is a lambda because the plot's pixel
        // width may change below, and the second call has to read the new one.
        const auto grid = [&] {
            return CChartAxisPainter::gridFor(centre.x(), centre.y(), double(camera->right()) - camera->left(),
                                              double(camera->top()) - camera->bottom(), m_plot->width(),
                                              m_plot->height(), m_labelSpacing);
        };
        m_grid = grid();
        // The y labels follow the vertical range alone; a wider y axis only
        // changes the x steps, taken again for the plot's new width.
        if (fitYAxisToLabels())
            m_grid = grid();
        // Emitted only once m_grid is final, so a receiver that calls grid() gets the new values.
        emit gridDimensionsChanged(this);
        // update() merely schedules a repaint; the paint slots run later and read m_grid then.
        m_xAxisArea->update();
        m_yAxisArea->update();
    });
}

// Draws the stored grid into the sender's rectangle and computes no range itself, so it can run
// whenever Qt wants a repaint. A missing painter or sender, or a hidden axis, draws nothing.
void CChartWidget::onPaintXAxis(QWidget* pSender, QPainter* pPainter)
{
    if (!pPainter || !pSender || !m_xAxisShow)
        return;
    CChartAxisPainter::paintXAxis(pPainter, pSender->rect(), m_grid, m_referenceSize, m_labelSpacing, m_xTickColor,
                                  m_xAxisArea->font());
}

// The same for the y axis, with the same grid, font and spacing that fitYAxisToLabels measures
// with, so the reserved width suits the labels drawn.
void CChartWidget::onPaintYAxis(QWidget* pSender, QPainter* pPainter)
{
    if (!pPainter || !pSender || !m_yAxisShow)
        return;
    CChartAxisPainter::paintYAxis(pPainter, pSender->rect(), m_grid, m_referenceSize, m_labelSpacing, m_yTickColor,
                                  m_yAxisArea->font());
}

// Measures the y labels of the current m_grid and adapts the area's minimum width to them. The
// result tells the caller whether the x range must be divided again for a changed plot width.
bool CChartWidget::fitYAxisToLabels()
{
    // The labels stand right-aligned left of the ticks: the area widens to the
    // widest of them rather than cutting it off.
    const CChartAxisPaintResult labels = CChartAxisPainter::paintYAxis(
        nullptr, m_yAxisArea->rect(), m_grid, m_referenceSize, m_labelSpacing, m_yTickColor, m_yAxisArea->font());
    const QFontMetricsF metrics(m_yAxisArea->font());
    double widest = 0.0;
    for (const auto& label : labels.labels)
        widest = qMax(widest, metrics.horizontalAdvance(label.first));
    // Room for the text, a gap of 3, the major tick and 2 spare pixels. At a reference size of
    // 1080 a widest label of 80 needs 80 + 3 + 10.8 = 93.8, rounded up to 94, so 96. With no
    // labels the need is 0 and the configured width counts alone.
    const int needed =
        labels.labels.isEmpty() ? 0 : int(std::ceil(widest + 3.0 + m_referenceSize * m_majorTickLength)) + 2;
    // Most camera moves leave the widest label alone and end here, without a new layout.
    if (needed == m_yAxisLabelsWidth)
        return false;
    // Stored before the layout runs: should the resize lead back into this method with the same
    // labels, the comparison above ends it.
    m_yAxisLabelsWidth = needed;
    // Remembered before the change, since the return value compares the widths before and after.
    // While the chart is hidden the layout is not activated here.
    const int plotWidth = m_plot->width();
    updateYAxisAreaWidth();
    // At once, so that the plot has its new width before anyone maps a point on it.
    if (isVisible())
        m_layout->activate();
    return m_plot->width() != plotWidth;
}

// The larger of the configured width and the labels' need wins. At 1080 the default fraction gives
// 86 pixels, so labels that need 96 widen the area to 96, and shorter ones later let it fall back
// to 86.
void CChartWidget::updateYAxisAreaWidth()
{
    m_yAxisArea->setMinimumWidth(qMax(pixels(m_yAxisWidth), m_yAxisLabelsWidth));
}

QString CChartWidget::floatToString(double value, int decimals)
{
    return CChartAxisPainter::floatToString(value, decimals);
}

void CChartWidget::resizeEvent(QResizeEvent* event) { QFrame::resizeEvent(event); }

// In a form designer each show fills the plot with sample curves; createTestData resets the
// geometry first, so they do not pile up.
void CChartWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_runningInDesigner)
        createTestData();
}

// Fills layer 0 with three sample curves and zooms to them. It does nothing until layer 0 has a
// material and the plot a camera.
void CChartWidget::createTestData()
{
    if (!hasLayerZeroAndCamera())
        return;
    // The two interfaces are asked for separately, since a material may offer one and not the
    // other; settings without a taker are skipped.
    if (IChartMaterialProperties* properties = materialProperties()) {
        properties->setChannelMask(7);
        properties->setLineSmooth(true);
        properties->setLineWidth(1.0f);
    }
    if (IExtendedChartMaterialProperties* extended = extendedMaterialProperties()) {
        extended->setChannel1Style(CChartPlotMaterial::Line);
        extended->setSymbolRadius(3.0f);
    }
    CChartPlotGeometry* geometry = m_plot->geometry(0);
    if (!geometry)
        return;
    geometry->resetGeometry();
    QVector<QVector4D> samples;
    samples.reserve(100);
    for (int i = 0; i < 100; ++i) {
        // Steps of 10 degrees, from 0 to 990, in radians. The sample holds the angle in x and the
        // three curve values in y, z and w: at i = 9 the angle is 1.571 and the values are about
        // 1, 1.155 and 0.293.
        const float a = float(i * 10 * M_PI / 180.0);
        samples << QVector4D(a, std::sin(a), 1.25f * std::cos(a / 4.0f), std::cos(1.5f * a) + std::sin(a));
    }
    geometry->appendCustomVertices(samples);
    // The samples are applied before the layer is asked for its bounding box, on which the zoom
    // depends.
    geometry->applyGeometry();
    const CBox3D box = m_plot->dataLayer(0)->boundingBox();
    m_plot->zoomTo(box.minimum().toVector2D(), box.maximum().toVector2D());
}

// Titles and areas ----------------------------------------------------------

void CChartWidget::setChartTitleShow(const bool& show)
{
    if (show == m_chartTitleShow)
        return;
    m_chartTitleShow = show;
    m_chartTitle->setVisible(show);
    m_topStrip->setVisible(!show);
}

// The height is a fraction of the reference size, and it becomes a minimum height because the
// title's vertical policy is Fixed.
void CChartWidget::setChartTitleHeight(const double& height)
{
    if (height == m_chartTitleHeight)
        return;
    m_chartTitleHeight = height;
    m_chartTitle->setMinimumHeight(pixels(height));
}

QString CChartWidget::chartTitleString() const { return m_chartTitle->text(); }
void CChartWidget::setChartTitleString(const QString& text) { m_chartTitle->setText(text); }
QFont CChartWidget::chartTitleFont() const { return m_chartTitle->font(); }
void CChartWidget::setChartTitleFont(const QFont& font) { m_chartTitle->setFont(font); }

// The axis or its title is enough to keep the plot off the edge, so the strip appears only when
// both are hidden.
void CChartWidget::updateBottomStrip() { m_bottomStrip->setVisible(!m_xAxisTitleShow && !m_xAxisShow); }
void CChartWidget::updateLeftStrip() { m_leftStrip->setVisible(!m_yAxisTitleShow && !m_yAxisShow); }

void CChartWidget::setXAxisTitleShow(const bool& show)
{
    if (show == m_xAxisTitleShow)
        return;
    m_xAxisTitleShow = show;
    m_xAxisTitle->setVisible(show);
    updateBottomStrip();
}

void CChartWidget::setXAxisTitleHeight(const double& height)
{
    if (height == m_xAxisTitleHeight)
        return;
    m_xAxisTitleHeight = height;
    m_xAxisTitle->setMinimumHeight(pixels(height));
}

QString CChartWidget::xAxisTitleString() const { return m_xAxisTitle->text(); }
void CChartWidget::setXAxisTitleString(const QString& text) { m_xAxisTitle->setText(text); }
QFont CChartWidget::xAxisTitleFont() const { return m_xAxisTitle->font(); }
void CChartWidget::setXAxisTitleFont(const QFont& font) { m_xAxisTitle->setFont(font); }

// The flag does double duty: it decides on the bottom strip and also stops onPaintXAxis.
void CChartWidget::setXAxisShow(const bool& show)
{
    if (show == m_xAxisShow)
        return;
    m_xAxisShow = show;
    m_xAxisArea->setVisible(show);
    updateBottomStrip();
}

void CChartWidget::setXAxisHeight(const double& height)
{
    if (height == m_xAxisHeight)
        return;
    m_xAxisHeight = height;
    m_xAxisArea->setMinimumHeight(pixels(height));
}

QFont CChartWidget::xAxisFont() const { return m_xAxisArea->font(); }
void CChartWidget::setXAxisFont(const QFont& font) { m_xAxisArea->setFont(font); }

// A colour does not touch the grid, so a repaint of this one area is enough.
void CChartWidget::setXAxisTicColor(const QColor& color)
{
    if (color == m_xTickColor)
        return;
    m_xTickColor = color;
    m_xAxisArea->update();
}

void CChartWidget::setYAxisTitleShow(const bool& show)
{
    if (show == m_yAxisTitleShow)
        return;
    m_yAxisTitleShow = show;
    m_yAxisTitle->setVisible(show);
    updateLeftStrip();
}

void CChartWidget::setYAxisTitleWidth(const double& width)
{
    if (width == m_yAxisTitleWidth)
        return;
    m_yAxisTitleWidth = width;
    m_yAxisTitle->setMinimumWidth(pixels(width));
}

QString CChartWidget::yAxisTitleString() const { return m_yAxisTitle->text(); }
void CChartWidget::setYAxisTitleString(const QString& text) { m_yAxisTitle->setText(text); }
QFont CChartWidget::yAxisTitleFont() const { return m_yAxisTitle->font(); }
void CChartWidget::setYAxisTitleFont(const QFont& font) { m_yAxisTitle->setFont(font); }

void CChartWidget::setYAxisShow(const bool& show)
{
    if (show == m_yAxisShow)
        return;
    m_yAxisShow = show;
    m_yAxisArea->setVisible(show);
    updateLeftStrip();
}

// Goes through updateYAxisAreaWidth rather than setting the minimum itself, so that a small
// fraction cannot cut off the labels: 0.02 of 1080 asks for 21 pixels, but labels that need 96
// keep 96.
void CChartWidget::setYAxisWidth(const double& width)
{
    if (width == m_yAxisWidth)
        return;
    m_yAxisWidth = width;
    updateYAxisAreaWidth();
}

QFont CChartWidget::yAxisFont() const { return m_yAxisArea->font(); }
// The font is also what fitYAxisToLabels measures with; the area's width follows it at the next
// grid update.
void CChartWidget::setYAxisFont(const QFont& font) { m_yAxisArea->setFont(font); }

void CChartWidget::setYAxisTicColor(const QColor& color)
{
    if (color == m_yTickColor)
        return;
    m_yTickColor = color;
    m_yAxisArea->update();
}

// All four strips are sized, hidden ones too, so that they have the right thickness when they are
// shown later.
void CChartWidget::setBorderSize(const double& size)
{
    if (size == m_borderSize)
        return;
    m_borderSize = size;
    m_topStrip->setMinimumHeight(pixels(size));
    m_bottomStrip->setMinimumHeight(pixels(size));
    m_leftStrip->setMinimumWidth(pixels(size));
    m_rightStrip->setMinimumWidth(pixels(size));
}

// Outlines the sub-areas while a form is designed.
void CChartWidget::setSubareasShow(const bool& show)
{
    // Outside a designer the call changes nothing, and subareasShow() goes on returning false.
    if (!m_runningInDesigner || show == m_subareasShow)
        return;
    m_subareasShow = show;
    // These are the areas that are frames; the plot container is a plain QWidget without a frame
    // shape and is left out.
    const QList<QFrame*> areas = {m_topStrip,  m_leftStrip,  m_rightStrip, m_bottomStrip, m_chartTitle,
                                  m_yAxisTitle, m_yAxisArea, m_xAxisArea,  m_xAxisTitle};
    for (QFrame* area : areas) {
        area->setFrameShape(show ? QFrame::Panel : QFrame::NoFrame);
        area->setFrameShadow(QFrame::Raised);
    }
}

// Plot and layer 0's material -----------------------------------------------

QColor CChartWidget::plotAreaBackgroundColor() const { return m_plot ? m_plot->backgroundColor() : QColor(Qt::white); }

void CChartWidget::setPlotAreaBackgroundColor(const QColor& color)
{
    if (m_plot)
        m_plot->setBackgroundColor(color);
}

// Background and border settings live in the plot, with no copy here. The fallback value is for a
// null m_plot.
QColor CChartWidget::plotAreaBorderColor() const { return m_plot ? m_plot->borderColor() : QColor(Qt::darkGray); }

void CChartWidget::setPlotAreaBorderColor(const QColor& color)
{
    if (m_plot)
        m_plot->setBorderColor(color);
}

bool CChartWidget::plotAreaBorderShow() const { return m_plot ? m_plot->borderShow() : false; }

void CChartWidget::setPlotAreaBorderShow(const bool& show)
{
    if (m_plot)
        m_plot->setBorderShow(show);
}

// Looks up layer 0's material afresh on each call, so a replaced material is picked up without
// further work. The result is null without a plot or layer, or when the material does not offer
// the interface, so callers have to test it.
IChartMaterialProperties* CChartWidget::materialProperties() const
{
    if (!m_plot || m_plot->dataLayerCount() == 0)
        return nullptr;
    // The cast up to QObject lets qobject_cast ask the material at run time for the interface; a
    // null material stays null.
    return qobject_cast<IChartMaterialProperties*>(static_cast<QObject*>(m_plot->material(0)));
}

IExtendedChartMaterialProperties* CChartWidget::extendedMaterialProperties() const
{
    if (!m_plot || m_plot->dataLayerCount() == 0)
        return nullptr;
    return qobject_cast<IExtendedChartMaterialProperties*>(static_cast<QObject*>(m_plot->material(0)));
}

double CChartWidget::symbolRadius() const
{
    IExtendedChartMaterialProperties* extended = extendedMaterialProperties();
    return extended ? double(extended->symbolRadius()) : 1.0;
}

// The chart keeps no copy, so a radius set while layer 0 has no fitting material is dropped and
// not applied later.
void CChartWidget::setSymbolRadius(const double& radius)
{
    if (IExtendedChartMaterialProperties* extended = extendedMaterialProperties())
        extended->setSymbolRadius(float(radius));
}

double CChartWidget::lineWidth() const
{
    IChartMaterialProperties* properties = materialProperties();
    return properties ? double(properties->lineWidth()) : 1.0;
}

void CChartWidget::setLineWidth(const double& width)
{
    if (IChartMaterialProperties* properties = materialProperties())
        properties->setLineWidth(float(width));
}

// Writes the four accessors of one channel; ## joins the number into the names, so N = 2 gives
// channel2Color and setChannel2Style. Colours go through the basic interface and styles through
// the extended one, where they travel as int, hence the casts. Without a material the getters
// answer black and Line.
#define QOR_CHART_CHANNEL_PROPERTIES(N)                                                                       \
    QColor CChartWidget::channel##N##Color() const                                                            \
    {                                                                                                         \
        IChartMaterialProperties* properties = materialProperties();                                          \
        return properties ? properties->channel##N##Color() : QColor(Qt::black);                              \
    }                                                                                                         \
    void CChartWidget::setChannel##N##Color(const QColor& color)                                              \
    {                                                                                                         \
        if (IChartMaterialProperties* properties = materialProperties())                                      \
            properties->setChannel##N##Color(color);                                                          \
    }                                                                                                         \
    CChartPlotMaterial::ESampleStyle CChartWidget::channel##N##Style() const                                  \
    {                                                                                                         \
        IExtendedChartMaterialProperties* extended = extendedMaterialProperties();                            \
        return extended ? CChartPlotMaterial::ESampleStyle(extended->channel##N##Style())                     \
                        : CChartPlotMaterial::Line;                                                           \
    }                                                                                                         \
    void CChartWidget::setChannel##N##Style(const CChartPlotMaterial::ESampleStyle& style)                    \
    {                                                                                                         \
        if (IExtendedChartMaterialProperties* extended = extendedMaterialProperties())                        \
            extended->setChannel##N##Style(int(style));                                                       \
    }

// One line for each channel declared in the header. A further channel also needs its declarations
// and properties there and the matching methods in both interfaces.
QOR_CHART_CHANNEL_PROPERTIES(1)
QOR_CHART_CHANNEL_PROPERTIES(2)
QOR_CHART_CHANNEL_PROPERTIES(3)
