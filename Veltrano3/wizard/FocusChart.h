#pragma once

#include <QPointF>
#include <QVector>

#include <functional>

class CChartWidget;

// The charts of the focus and Z-mapping pages: the measured points in the
// first data layer, the fitted parabola in the second.
namespace FocusChart {

// Gives the plot its second layer when it has only one and styles both:
// red hatch crosses for the points, a black line for the parabola.
void setupMaterials(CChartWidget* chart);

// Shows `points` and, when `curve` is set, 101 samples of it from `xFirst` to
// `xLast`, framed with a margin of 5 % on each side. Points of one height
// (all angles 0, for instance) change neither the curve nor the view.
void update(CChartWidget* chart, const QVector<QPointF>& points, const std::function<double(double)>& curve,
            double xFirst, double xLast);

} // namespace FocusChart
