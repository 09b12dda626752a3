#pragma once
// What the chart of a focus or Z-mapping page shows: the samples of its two
// layers and the part of the plane that its camera frames.
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartWidget.h"

#include <Qt3DRender/QCamera>

#include <QRectF>
#include <QVector4D>
#include <QVector>

#include <gtest/gtest.h>

#include <cmath>

namespace ChartProbe {

inline QVector<QVector4D> samples(CChartWidget* chart, int layer)
{
    QVector<QVector4D> result;
    CChartPlotGeometry* geometry = chart->plotWidget()->geometry(layer);
    if (!geometry)
        return result;
    for (int i = 0; i < geometry->sampleCount(); ++i)
        result << geometry->customVertexAt(unsigned(i));
    return result;
}

// The framed part of the plane, x to the right and y upwards.
inline QRectF view(CChartWidget* chart)
{
    Qt3DRender::QCamera* camera = chart->plotWidget()->camera();
    const QVector3D centre = camera->viewCenter();
    return QRectF(QPointF(centre.x() + camera->left(), centre.y() + camera->bottom()),
                  QPointF(centre.x() + camera->right(), centre.y() + camera->top()));
}

// The data extremes with 5 % of their extent on each side.
inline QRectF framed(double xMin, double xMax, double yMin, double yMax)
{
    const double dx = (xMax - xMin) * 0.05;
    const double dy = (yMax - yMin) * 0.05;
    return QRectF(QPointF(xMin - dx, yMin - dy), QPointF(xMax + dx, yMax + dy));
}

inline ::testing::AssertionResult sameView(const QRectF& shown, const QRectF& expected)
{
    const double tolerance = 1e-3 * std::max(expected.width(), expected.height());
    if (std::abs(shown.left() - expected.left()) > tolerance || std::abs(shown.right() - expected.right()) > tolerance
        || std::abs(shown.top() - expected.top()) > tolerance
        || std::abs(shown.bottom() - expected.bottom()) > tolerance)
        return ::testing::AssertionFailure() << "x " << shown.left() << ".." << shown.right() << " y " << shown.top()
                                             << ".." << shown.bottom() << " instead of x " << expected.left() << ".."
                                             << expected.right() << " y " << expected.top() << ".."
                                             << expected.bottom();
    return ::testing::AssertionSuccess();
}

} // namespace ChartProbe
