/*
 * Draws measured points and an optional fitted curve into two data layers of one plot and zooms
 * the view to them. setupMaterials has to run first, since it gives the plot the second layer for
 * the curve; when geometry(1) is null, update draws and frames the points alone. update refills
 * the geometries from its arguments and keeps neither the points nor the curve function after it
 * returns.
 */
#include "Veltrano3/wizard/FocusChart.h"

#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotMaterial.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartWidget.h"
#include "QorWidgets/charts/ExtendedChartMaterialProperties.h"
#include "QorWidgets/charts/GenericChartDataSceneNode.h"

#include <Qt3DRender/QMaterial>

#include <QColor>
#include <QVector2D>
#include <QVector4D>

#include <algorithm>
#include <cmath>
#include <limits>

namespace FocusChart {

namespace {

// The material is asked for the styling interface by its identifier, so one that does not
// implement it yields null and stays unstyled.
void styleLayer(CChartPlotWidget* plot, int layer, int style, const QColor& color, float symbolRadius)
{
    Qt3DRender::QMaterial* material = plot->material(layer);
    auto* properties = material ? static_cast<IExtendedChartMaterialProperties*>(
                                      material->qt_metacast(IExtendedChartMaterialProperties_iid))
                                : nullptr;
    if (!properties)
        return;
    properties->setChannelMask(1);
    properties->setChannel1Style(style);
    properties->setChannel1Color(color);
    properties->setSymbolRadius(symbolRadius);
    properties->setLineSmooth(true);
    properties->setLineWidth(1.0f);
}

} // namespace

void setupMaterials(CChartWidget* chart)
{
    CChartPlotWidget* plot = chart ? chart->plotWidget() : nullptr;
    if (!plot)
        return;
    // Appending only at a count of exactly one lets this run on each reload without piling up
    // layers.
    if (plot->dataLayerCount() == 1)
        plot->appendDataLayer();
    styleLayer(plot, 0, CChartPlotMaterial::HatchCross, QColor(204, 0, 0), 4.0f);
    styleLayer(plot, 1, CChartPlotMaterial::Line, QColor(Qt::black), 3.0f);
}

void update(CChartWidget* chart, const QVector<QPointF>& points, const std::function<double(double)>& curve,
            double xFirst, double xLast)
{
    CChartPlotWidget* plot = chart ? chart->plotWidget() : nullptr;
    if (!plot || !plot->dataLayer(0) || !plot->geometry(0))
        return;
    CChartPlotGeometry* measured = plot->geometry(0);
    measured->resetGeometry();
    for (const QPointF& point : points)
        measured->appendCustomVertex(QVector4D(float(point.x()), float(point.y()), 0.0f, 0.0f));
    measured->applyGeometry();
    const CBox3D pointsBox = plot->dataLayer(0)->boundingBox();
    QVector3D minimum = pointsBox.minimum();
    QVector3D maximum = pointsBox.maximum();
    // The new points are already applied here; only the curve and the view are skipped. The limit
    // is the smallest normal float, so angles 0.001 apart still pass.
    if (std::abs(maximum.y() - minimum.y()) <= std::numeric_limits<float>::min())
        return;

    if (CChartPlotGeometry* fitted = plot->geometry(1)) {
        fitted->resetGeometry();
        if (curve) {
            // Both ends are hit exactly: from 1 to 11 the step is 0.1, k = 0 gives 1, k = 50 gives
            // 6 and k = 100 gives 11.
            for (int k = 0; k <= 100; ++k) {
                const double x = k * (xLast - xFirst) / 100.0 + xFirst;
                fitted->appendCustomVertex(QVector4D(float(x), float(curve(x)), 0.0f, 0.0f));
            }
            fitted->applyGeometry();
            const CBox3D curveBox = plot->dataLayer(1)->boundingBox();
            minimum = QVector3D(std::min(minimum.x(), curveBox.minimum().x()),
                                std::min(minimum.y(), curveBox.minimum().y()), 0.0f);
            maximum = QVector3D(std::max(maximum.x(), curveBox.maximum().x()),
                                std::max(maximum.y(), curveBox.maximum().y()), 0.0f);
        } else {
            // Applying the emptied geometry removes an earlier curve; its box is left out of the
            // frame.
            fitted->applyGeometry();
        }
    }

    if (!plot->camera())
        return;
    // Points from 10 to 30 high give dy = 1, so the view runs from 9 to 31.
    const float dx = std::abs(maximum.x() - minimum.x()) * 0.05f;
    const float dy = std::abs(maximum.y() - minimum.y()) * 0.05f;
    // A camera centred on the data with a symmetric projection: the chart's
    // axes are painted around the camera's view centre.
    plot->zoomTo(QVector2D(minimum.x() - dx, minimum.y() - dy), QVector2D(maximum.x() + dx, maximum.y() + dy));
}

} // namespace FocusChart
