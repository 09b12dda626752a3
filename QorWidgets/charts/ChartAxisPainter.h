#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// The visible data range of a chart and the tick grid derived from it.
struct QORWIDGETS_EXPORT CChartAxisGrid
{
    double xMinimum = 0.0;
    double yMaximum = 1.0;
    double xMaximum = 1.0;
    double yMinimum = 0.0;
    float majorStepX = 1.0f;
    float majorStepY = 1.0f;
    float minorStepX = 0.1f;
    float minorStepY = 0.1f;
    float firstMajorX = 0.5f;
    float firstMajorY = 0.5f;
};

// What one axis painting drew: the labelled tick values in order and the
// labels actually drawn with their top-left corners.
struct QORWIDGETS_EXPORT CChartAxisPaintResult
{
    QList<double> labelledTicks;
    QList<QPair<QString, QPoint>> labels;
};

// Ticks and number labels of a chart's axes, as a function of the visible
// range, the pixel lengths, the reference size R and the font, so that they
// can be drawn onto any painter.
class QORWIDGETS_EXPORT CChartAxisPainter
{
public:
    // Range and steps for a camera showing (centreX, centreY) with the given
    // extents on a plot of plotWidth x plotHeight pixels.
    static CChartAxisGrid gridFor(double centreX, double centreY, double width, double height, int plotWidth,
                                  int plotHeight, double labelSpacing);
    // The smallest multiple of step that is not below minimum (minimum when
    // the step is not positive, 0 then).
    static float firstMajor(double minimum, float step);

    static CChartAxisPaintResult paintXAxis(QPainter* painter, const QRect& rect, const CChartAxisGrid& grid,
                                            int referenceSize, double labelSpacing, const QColor& tickColor,
                                            const QFont& font);
    // Without a painter the y axis is only laid out: the labels it would draw.
    static CChartAxisPaintResult paintYAxis(QPainter* painter, const QRect& rect, const CChartAxisGrid& grid,
                                            int referenceSize, double labelSpacing, const QColor& tickColor,
                                            const QFont& font);

    // decimals >= 0: fixed with that many; < 0: up to 6, trailing zeros and
    // a bare point removed. Always the C locale.
    static QString floatToString(double value, int decimals);
};
