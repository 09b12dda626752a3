/*
 * Draws incoming samples in two charts, the signal-to-noise ratio from y and the distance from z.
 * New samples wait in m_PendingSamples until the timer, which runs only while the view is visible,
 * appends them to both charts, adjusts the shown range and fills the value fields. Both charts
 * hold the same samples, so a slider position is used as an index into either. Sliders, horizontal
 * range and camera position are passed from one chart to the other in both directions.
 */
#include "VeltranoPlugins/QmdViewsPlugin/views/MeasuredDataView.h"

#include "QorWidgets/charts/ChartMaterialProperties.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartSlidersContainer.h"
#include "QorWidgets/charts/ChartWidget.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "ui_MeasuredDataView.h"

#include <QReadWriteLock>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QMaterial>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {
// Called from catch (...) blocks, so that an exception ends in a message and does not travel on
// into Qt's event loop.
void reportMeasuredDataException(const char* operation)
{
    CPluginMessageHandler::instance()->appendException(
        QStringLiteral("QmdViewsPlugin::CMeasuredDataView::") + QLatin1String(operation));
}

// Equal within a relative tolerance of 1e-5.
bool differs(float a, float b)
{
    // 1000 and 1000.005 count as equal, since 0.005 * 100000 = 500 is below 1000; 1000.02 gives
    // about 2000 and differs. Next to a zero any difference counts, as the smaller magnitude is
    // then 0.
    return std::fabs(a - b) * 100000.0f > std::min(std::fabs(a), std::fabs(b));
}

QString fixed(double value, int decimals)
{
    // QString::number uses the C locale and no group separators.
    return QString::number(value, 'f', decimals);
}

const QColor kHighlight = QColor::fromRgbF(0.0, 0.6, 1.0, 1.0);
} // namespace

CMeasuredDataView::CMeasuredDataView(QWidget* parent)
    : QWidget(parent), m_Ui(std::make_unique<Ui::FMeasuredDataView>())
{
    // Has to come first: the charts set up below are created by it.
    m_Ui->setupUi(this);
    // At most 25 updates a second. The timer is started by setVisible(), not here.
    m_Timer.setInterval(40);
    connect(&m_Timer, &QTimer::timeout, this, &CMeasuredDataView::onTimer);
    initializeChartWidgets();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and
// ui_MeasuredDataView.h supplies that.
CMeasuredDataView::~CMeasuredDataView() = default;

CChartPlotWidget* CMeasuredDataView::snRatioPlot() const
{
    return m_Ui->chw_snratio->plotWidget();
}

CChartPlotWidget* CMeasuredDataView::distancePlot() const
{
    return m_Ui->chw_distance->plotWidget();
}

void CMeasuredDataView::retranslateUi()
{
    m_Ui->retranslateUi(this);
}

void CMeasuredDataView::initializeChartWidgets()
{
    // Runs inside the constructor, so a failure is reported and the view still comes into being.
    try {
        struct Setup
        {
            CChartPlotWidget* plot;
            const char* name;
            void (CMeasuredDataView::*projectionSlot)();
            void (CMeasuredDataView::*viewSlot)();
            // Both charts are given the same vertices; the mask is what sets their curves apart.
            unsigned int channelMask;
        };
        const Setup setups[] = {
            {snRatioPlot(), "SignalNoiseRatioPlotWidget", &CMeasuredDataView::onSnRatioPlotWidgetProjectionMatrixChanged,
             &CMeasuredDataView::onSnRatioPlotWidgetViewMatrixChanged, 1},
            {distancePlot(), "DistancePlotWidget", &CMeasuredDataView::onDistancePlotWidgetProjectionMatrixChanged,
             &CMeasuredDataView::onDistancePlotWidgetViewMatrixChanged, 2},
        };
        for (const Setup& setup : setups) {
            CChartPlotWidget* plot = setup.plot;
            if (!plot)
                continue;
            // Removes any layer already there, so that the one appended next has index 0, the
            // index used for material and geometry throughout.
            while (plot->dataLayerCount() > 0)
                plot->removeDataLayer(0);
            plot->appendFastDataLayer();
            plot->setObjectName(QLatin1String(setup.name));
            // The axes have unrelated scales, 512 samples against values up to 262143, so zooming
            // must be free to stretch one without the other.
            plot->setMaintainAspectRatioOnZoom(false);
            plot->setZoomAxisRestriction(CGeneric3DWindow::ZoomAxisX);
            plot->setSceneZoomingEnabled(true);
            plot->setScenePanningEnabled(true);
            plot->setSlidersMovementEnabled(true);
            if (Qt3DRender::QCamera* camera = plot->camera()) {
                connect(camera, &Qt3DRender::QCamera::projectionMatrixChanged, this, setup.projectionSlot);
                connect(camera, &Qt3DRender::QCamera::viewMatrixChanged, this, setup.viewSlot);
            }
            if (auto* properties = qobject_cast<IChartMaterialProperties*>(plot->material(0))) {
                properties->setLineSmooth(true);
                properties->setLineWidth(1.0f);
                properties->setChannelMask(setup.channelMask);
            }
            if (CChartPlotGeometry* geometry = plot->geometry(0)) {
                geometry->setStartSampleCount(m_StartSampleCount);
                geometry->setMaxSampleCount(m_MaximumSampleCount);
                geometry->setBoundingVolumePositionAttribute(nullptr);
            }
        }

        // Sets the bounds from which the slider positions below are derived.
        resetMeasuredData();

        const float width = m_UpperBound.x() - m_LowerBound.x();
        // With the initial range of 0 to 512 this is floor(102.4 + 0.5) = 102, and the next line
        // gives floor(409.6 + 0.5) = 410. Whole numbers, because a position stands for a sample.
        const float p0 = std::floor(m_LowerBound.x() + 0.2f * width + 0.5f);
        const float p1 = std::floor(m_LowerBound.x() + 0.8f * width + 0.5f);
        if (CChartPlotWidget* plot = snRatioPlot(); plot && plot->sliders()) {
            CChartSlidersContainer* sliders = plot->sliders();
            // The order of adding decides the index the slots receive: 0 for the left slider, 1
            // for the right. This chart highlights the left one, the distance chart the right one.
            sliders->addVerticalSlider(p0, kHighlight, true, false);
            sliders->addVerticalSlider(p1, Qt::black, false, false);
            sliders->applyGeometry();
            // Connected after the sliders are placed, so that placing them does not run the slot
            // while there is nothing to read.
            connect(sliders, &CChartSlidersContainer::positionChanged, this,
                    &CMeasuredDataView::process_snRatioSlidersPositionChanged);
        }
        if (CChartPlotWidget* plot = distancePlot(); plot && plot->sliders()) {
            CChartSlidersContainer* sliders = plot->sliders();
            sliders->addVerticalSlider(p0, Qt::black, false, false);
            sliders->addVerticalSlider(p1, kHighlight, true, false);
            sliders->applyGeometry();
            connect(sliders, &CChartSlidersContainer::positionChanged, this,
                    &CMeasuredDataView::process_distanceSlidersPositionChanged);
        }
        setTabOrder(m_Ui->chw_snratio, m_Ui->chw_distance);
        setTabOrder(m_Ui->chw_distance, m_Ui->led_snRatioValue1);
        setTabOrder(m_Ui->led_snRatioValue1, m_Ui->led_distanceValue2);
    } catch (...) {
        reportMeasuredDataException("initializeChartWidgets");
    }
}

void CMeasuredDataView::setMaximumSampleCount(quint32 count)
{
    try {
        if (count == m_MaximumSampleCount)
            return;
        m_MaximumSampleCount = count;
        // Both charts get the same bound, as one slider position has to mean the same sample in
        // each.
        for (CChartPlotWidget* plot : {snRatioPlot(), distancePlot()}) {
            if (plot && plot->geometry(0))
                plot->geometry(0)->setMaxSampleCount(count);
        }
        // The pending samples are held to the same bound.
        if (m_PendingSamples.size() > int(count))
            m_PendingSamples.remove(0, m_PendingSamples.size() - int(count));
    } catch (...) {
        reportMeasuredDataException("setMaximumSampleCount");
    }
}

void CMeasuredDataView::setVisible(bool visible)
{
    try {
        // The order matters to listeners: when the signal arrives the visibility has changed
        // already, while the timer is still in its former state. Samples that came in while hidden
        // are appended on the first tick after showing.
        QWidget::setVisible(visible);
        emit visibilityChanged(visible);
        if (visible)
            m_Timer.start();
        else
            m_Timer.stop();
    } catch (...) {
        reportMeasuredDataException("setVisible");
    }
}

void CMeasuredDataView::process_newMeasuredData(QVector<QVector4D> newData)
{
    m_PendingSamples.append(newData);
    // Nothing is appended while the view is hidden; more than the plots can
    // hold would only grow memory, so the oldest samples go first.
    const int limit = int(std::min<quint32>(m_MaximumSampleCount, quint32(INT_MAX)));
    // With a bound of 1000, 900 waiting samples and 300 new ones make 1200, and the first 200 are
    // dropped. The bound is clamped to INT_MAX beforehand so that its conversion to int cannot
    // turn negative.
    if (m_PendingSamples.size() > limit)
        m_PendingSamples.remove(0, m_PendingSamples.size() - limit);
}

void CMeasuredDataView::resetMeasuredData()
{
    // The ranges shown until samples arrive: 0 to 512 across, 0 to 262143 upwards for the ratio
    // and 0 to 100 for the distance. One pair of corners serves both charts, with y for the upper
    // and z for the lower.
    m_LowerBound = QVector3D(0, 0, 0);
    m_UpperBound = QVector3D(512, 262143, 100);
    if (CChartPlotWidget* plot = snRatioPlot()) {
        if (CChartPlotGeometry* geometry = plot->geometry(0)) {
            geometry->resetGeometry();
            geometry->applyGeometry();
        }
        plot->zoomTo(QVector2D(m_LowerBound.x(), m_LowerBound.y()), QVector2D(m_UpperBound.x(), m_UpperBound.y()));
        plot->requestUpdate();
    }
    if (CChartPlotWidget* plot = distancePlot()) {
        if (CChartPlotGeometry* geometry = plot->geometry(0)) {
            geometry->resetGeometry();
            geometry->applyGeometry();
        }
        plot->zoomTo(QVector2D(m_LowerBound.x(), m_LowerBound.z()), QVector2D(m_UpperBound.x(), m_UpperBound.z()));
        plot->requestUpdate();
    }
}

void CMeasuredDataView::onTimer()
{
    try {
        // While hidden the samples are left waiting, not discarded.
        if (!isVisible() || m_PendingSamples.isEmpty())
            return;
        CChartPlotWidget* top = snRatioPlot();
        CChartPlotWidget* bottom = distancePlot();
        bool wasEmpty = false;
        unsigned int storedBefore = 0;
        int changes = 0;
        if (top && top->geometry(0)) {
            CChartPlotGeometry* geometry = top->geometry(0);
            // Read before appending: the slider fields further down need to know which samples are
            // new in this tick.
            storedBefore = geometry->customVertexCount();
            wasEmpty = storedBefore == 0;
            // Held for the append alone and released before the bounds are read and the geometry
            // is applied.
            geometry->getGeometryLock()->lockForWrite();
            geometry->appendCustomVertices(m_PendingSamples);
            geometry->getGeometryLock()->unlock();

            const QVector3D lower = geometry->minCustomVertex().toVector3D();
            const QVector3D upper = geometry->maxCustomVertex().toVector3D();
            // Only a changed bound leads to a new zoom, so a section the user has zoomed into
            // stays as long as the bounds do.
            if (lower != m_LowerBound) {
                m_LowerBound = lower;
                ++changes;
            }
            if (upper != m_UpperBound) {
                m_UpperBound = upper;
                ++changes;
            }
            // A flat curve still needs a visible range.
            if (m_UpperBound.y() - m_LowerBound.y() < FLT_EPSILON) {
                // If every sample has y = 7, the range becomes 6.5 to 7.5.
                m_LowerBound.setY(m_LowerBound.y() - 0.5f);
                m_UpperBound.setY(m_UpperBound.y() + 0.5f);
            }
            // The z range belongs to the distance chart but is widened here too, because that
            // chart takes its bounds from these members.
            if (m_UpperBound.z() - m_LowerBound.z() < FLT_EPSILON) {
                m_LowerBound.setZ(m_LowerBound.z() - 0.5f);
                m_UpperBound.setZ(m_UpperBound.z() + 0.5f);
            }
            geometry->applyGeometry();
            if (changes > 0) {
                top->zoomTo(QVector2D(m_LowerBound.x(), m_LowerBound.y()),
                            QVector2D(m_UpperBound.x(), m_UpperBound.y()));
                top->requestUpdate();
            }
        }
        if (bottom) {
            if (CChartPlotGeometry* geometry = bottom->geometry(0)) {
                // The same batch as above, which keeps the sample indices of the two charts in
                // step.
                geometry->getGeometryLock()->lockForWrite();
                geometry->appendCustomVertices(m_PendingSamples);
                geometry->getGeometryLock()->unlock();
                geometry->applyGeometry();
            }
            if (changes > 0) {
                // The bounds were read from the upper chart and hold here as well, with z in place
                // of y. The x range is the same for both.
                bottom->zoomTo(QVector2D(m_LowerBound.x(), m_LowerBound.z()),
                               QVector2D(m_UpperBound.x(), m_UpperBound.z()));
                bottom->requestUpdate();
            }
        }
        // The fields of a slider are filled with the first batch, and also
        // once the sample under a slider arrives in a later one: otherwise a
        // short first batch left them empty until the slider was moved.
        const auto arrived = [wasEmpty, storedBefore](float position) {
            // With 100 samples stored before, a slider at 102 counts as arrived and its field is
            // written. Once 150 are stored before a tick, 102 is below that and the field is left
            // alone.
            return wasEmpty || !(position < float(storedBefore));
        };
        if (top && top->sliders()) {
            // The slots are called directly, as though the slider had been moved, so they also
            // pass the position to the other chart.
            for (unsigned int i = 0; i < 2; ++i)
                if (arrived(top->sliders()->getPositionAt(i)))
                    process_snRatioSlidersPositionChanged(i, top->sliders()->getPositionAt(i));
        }
        if (bottom && bottom->sliders()) {
            for (unsigned int i = 0; i < 2; ++i)
                if (arrived(bottom->sliders()->getPositionAt(i)))
                    process_distanceSlidersPositionChanged(i, bottom->sliders()->getPositionAt(i));
        }
        // Last, since both charts read the batch. The capacity is kept, which spares the next
        // batch from growing the vector anew.
        m_PendingSamples.resize(0);
    } catch (...) {
        reportMeasuredDataException("onTimer");
    }
}

void CMeasuredDataView::showStoredValue(CChartPlotWidget* plot, float position, int component, QLineEdit* field)
{
    // Only a stored sample is read; elsewhere the field stays empty.
    CChartPlotGeometry* geometry = plot ? plot->geometry(0) : nullptr;
    // Written as a negated comparison so that NaN is refused along with negative positions. With
    // 100 samples, 99.9 is still accepted and 100 clears the field.
    if (!geometry || !(position >= 0.0f) || position >= float(geometry->customVertexCount())) {
        field->clear();
        return;
    }
    // The cast drops the fraction, so a slider at 102.9 shows sample 102.
    const QVector4D sample = geometry->customVertexAt(static_cast<unsigned int>(position));
    field->setText(fixed(sample[component], 6));
}

void CMeasuredDataView::process_snRatioSlidersPositionChanged(unsigned int index, float position)
{
    // Puts the slider with the same index in the other chart at the same position. The distance
    // slot does likewise in the opposite direction.
    if (CChartPlotWidget* bottom = distancePlot(); bottom && bottom->sliders())
        bottom->sliders()->setPositionAt(index, position, TLV_Common::GeometryUploadMode(0));
    (index == 0 ? m_Ui->led_position1 : m_Ui->led_position2)->setText(fixed(position, 1));
    // Component 1 is y, the ratio.
    showStoredValue(snRatioPlot(), position, 1, index == 0 ? m_Ui->led_snRatioValue1 : m_Ui->led_snRatioValue2);
}

void CMeasuredDataView::process_distanceSlidersPositionChanged(unsigned int index, float position)
{
    if (CChartPlotWidget* top = snRatioPlot(); top && top->sliders())
        top->sliders()->setPositionAt(index, position, TLV_Common::GeometryUploadMode(0));
    // Component 2 is z, the distance. The position fields are not written here; the slot of the
    // ratio chart does that.
    showStoredValue(distancePlot(), position, 2,
                    index == 0 ? m_Ui->led_distanceValue1 : m_Ui->led_distanceValue2);
}

void CMeasuredDataView::coupleProjection(CChartPlotWidget* source, CChartPlotWidget* target)
{
    if (!source || !target || !source->camera() || !target->camera())
        return;
    Qt3DRender::QCamera* from = source->camera();
    Qt3DRender::QCamera* to = target->camera();
    // Zooming the target can bring a call back with the roles swapped. The ranges then agree
    // within the tolerance and the exchange ends here.
    if (!differs(from->left(), to->left()) && !differs(from->right(), to->right())
        && !differs(from->viewCenter().x(), to->viewCenter().x()))
        return;
    // The width comes from the source and the height from the target, so only the horizontal range
    // is shared. A source from -256 to 256 around x = 256 gives 0 to 512; a target from -50 to 50
    // around y = 50 keeps its 0 to 100.
    const float halfWidth = (from->right() - from->left()) / 2.0f;
    const float halfHeight = (to->top() - to->bottom()) / 2.0f;
    const float centreX = from->viewCenter().x();
    const float centreY = to->viewCenter().y();
    target->zoomTo(QVector2D(centreX - halfWidth, centreY - halfHeight),
                   QVector2D(centreX + halfWidth, centreY + halfHeight));
    target->requestUpdate();
}

void CMeasuredDataView::coupleView(CChartPlotWidget* source, CChartPlotWidget* target)
{
    if (!source || !target || !source->camera() || !target->camera())
        return;
    Qt3DRender::QCamera* from = source->camera();
    Qt3DRender::QCamera* to = target->camera();
    if (!differs(from->position().x(), to->position().x())
        && !differs(from->viewCenter().x(), to->viewCenter().x()))
        return;
    // Only x is taken over, for the position and for the point looked at, so both charts show the
    // same samples from the same angle. The target keeps its own y and z.
    QVector3D position = to->position();
    position.setX(from->position().x());
    QVector3D centre = to->viewCenter();
    centre.setX(from->viewCenter().x());
    to->setPosition(position);
    to->setViewCenter(centre);
    target->requestUpdate();
}

// Each of these four slots passes its own chart as the source, so the chart that changed leads and
// the other follows.
void CMeasuredDataView::onSnRatioPlotWidgetProjectionMatrixChanged()
{
    coupleProjection(snRatioPlot(), distancePlot());
}

void CMeasuredDataView::onDistancePlotWidgetProjectionMatrixChanged()
{
    coupleProjection(distancePlot(), snRatioPlot());
}

// A Qt 3D camera changes its view matrix when it is moved and its projection matrix when its edges
// change, so shifting and resizing the section are coupled separately.
void CMeasuredDataView::onSnRatioPlotWidgetViewMatrixChanged()
{
    coupleView(snRatioPlot(), distancePlot());
}

void CMeasuredDataView::onDistancePlotWidgetViewMatrixChanged()
{
    coupleView(distancePlot(), snRatioPlot());
}
