/*
 * Polls a stack of images on a timer and draws a one-row image as a line, one vertex per byte. The
 * constructor prepares a single data layer; later ticks pop a record, own it for the length of the
 * tick and pass its bytes to updateChartData, which rebuilds that layer's geometry and refits the
 * axes. Polling starts and stops with setVisible. Exceptions caught on the way are reported by
 * method name instead of escaping into Qt's event loop.
 */
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdAScanView.h"

#include "QorWidgets/charts/ChartMaterialProperties.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartWidget.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "ui_QmdAScanView.h"

#include <Qt3DRender/QMaterial>

namespace {
void reportAScanException(const char* operation)
{
    CPluginMessageHandler::instance()->appendException(
        QStringLiteral("QmdViewsPlugin::CQmdAScanView::") + QLatin1String(operation));
}
} // namespace

CQmdAScanView::CQmdAScanView(CThreadSafeDataStack<CQmdImageData*>* stack, QWidget* parent)
    : QWidget(parent), m_Ui(std::make_unique<Ui::FQmdAScanView>()), m_Stack(stack)
{
    m_Ui->setupUi(this);
    // A tick handles one record, so 40 ms limits the chart to about 25 rows a second. The timer is
    // not started here.
    m_Timer.setInterval(40);
    connect(&m_Timer, &QTimer::timeout, this, &CQmdAScanView::onTimer);
    initializeChartWidget();
}

// Defaulted here because the generated ui header makes the form type complete, which unique_ptr
// needs to delete it.
CQmdAScanView::~CQmdAScanView() = default;

CChartWidget* CQmdAScanView::chartWidget() const
{
    return m_Ui->chw_aScan;
}

void CQmdAScanView::setVisible(bool visible)
{
    try {
        QWidget::setVisible(visible);
        emit visibilityChanged(visible);
        if (visible)
            m_Timer.start();
        else
            m_Timer.stop();
    } catch (...) {
        reportAScanException("setVisible");
    }
}

void CQmdAScanView::onTimer()
{
    try {
        if (!m_Stack)
            return;
        // Popping takes over ownership, so the record is deleted on every path, also when it has
        // several rows and is not drawn.
        std::unique_ptr<CQmdImageData> record(m_Stack->pop());
        if (!record)
            return;
        const QByteArray* bytes = record->m_data;
        if (bytes && !bytes->isEmpty() && record->m_rows == 1)
            updateChartData(bytes);
    } catch (...) {
        reportAScanException("onTimer");
    }
}

void CQmdAScanView::initializeChartWidget()
{
    try {
        CChartPlotWidget* plot = m_Ui->chw_aScan->plotWidget();
        if (!plot)
            return;
        // With the old layers gone, the appended one has index 0, which material(0) and
        // geometry(0) rely on here and in updateChartData.
        while (plot->dataLayerCount() > 0)
            plot->removeDataLayer(0);
        plot->appendFastDataLayer();
        plot->setObjectName(QStringLiteral("AScanPlotWidget"));
        if (auto* properties = qobject_cast<IChartMaterialProperties*>(plot->material(0))) {
            properties->setLineSmooth(true);
            properties->setLineWidth(1.0f);
            properties->setChannelMask(1);
        }
        if (CChartPlotGeometry* geometry = plot->geometry(0)) {
            geometry->setStartSampleCount(4096);
            geometry->setBoundingVolumePositionAttribute(nullptr);
            geometry->resetGeometry();
            geometry->applyGeometry();
        }
        plot->zoomTo(QVector2D(0, 0), QVector2D(2047, 255));
        plot->requestUpdate();
    } catch (...) {
        reportAScanException("initializeChartWidget");
    }
}

void CQmdAScanView::updateChartData(const QByteArray* row)
{
    try {
        // isVisible() is also false while a parent is hidden; the popped row is then discarded
        // undrawn.
        if (!isVisible() || !row || row->isEmpty())
            return;
        CChartPlotWidget* plot = m_Ui->chw_aScan->plotWidget();
        if (!plot)
            return;
        const int count = row->size();
        if (CChartPlotGeometry* geometry = plot->geometry(0)) {
            geometry->resetGeometry();
            QVector<QVector4D> vertices;
            vertices.reserve(count);
            // Plain char may be signed, and a byte of 200 would then be plotted as -56.
            const auto* bytes = reinterpret_cast<const unsigned char*>(row->constData());
            for (int i = 0; i < count; ++i)
                vertices.append(QVector4D(float(i), float(bytes[i]), 0.0f, 0.0f));
            geometry->appendCustomVertices(vertices);
            geometry->applyGeometry();
        }
        // The last vertex is at count - 1, so 2048 bytes span 0 to 2047. The height stays 0 to 255
        // so that successive rows keep the same scale.
        plot->zoomTo(QVector2D(0, 0), QVector2D(float(count - 1), 255));
        plot->requestUpdate();
    } catch (...) {
        reportAScanException("updateChartData");
    }
}
