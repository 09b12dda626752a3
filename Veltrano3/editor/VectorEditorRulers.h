#pragma once

#include <QFont>
#include <QString>
#include <QVector>
#include <QVector3D>

class QPainter;
class QPalette;
class QRect;

// What the rulers of a vector editor dock show of its view, in world
// millimetres: the grid and the visible area.
struct CVectorEditorRulerState
{
    double majorStep = 0.1;
    double minorStep = 0.01;
    QVector3D gridOrigin{0.0f, 0.0f, 0.0f};
    QVector3D topLeft{-1.0f, 1.0f, 0.0f};
    QVector3D bottomRight{1.0f, -1.0f, 0.0f};
};

// One tick or label along a ruler; positions in pixels from the start of
// the axis (the left end, or the bottom end of a vertical ruler).
struct CVectorEditorRulerTick
{
    double position = 0.0;
    bool isLong = false;
};

struct CVectorEditorRulerLabel
{
    double value = 0.0;
    QString text;
    double position = 0.0;
};

struct CVectorEditorRulerMarks
{
    QVector<CVectorEditorRulerTick> ticks;
    QVector<CVectorEditorRulerLabel> labels;
    int decimals = 0;
    // False when the steps, the length or the visible range are unusable.
    bool valid = false;
};

// The millimetre rulers beside a vector editor view: their ticks and
// labels, and how the horizontal and vertical ruler and the corner square
// between them are painted.
namespace VectorEditorRulers {

// Labels at every major step; beyond 200 pixels per major step at every
// half step, beyond 500 at every fifth. Empty when the steps, the length or
// the visible range are not positive and finite.
CVectorEditorRulerMarks marks(double length, double start, double end, double origin, double majorStep,
                              double minorStep);
// Decimals of the labels for a label step: none for whole numbers.
int decimalsForStep(double step);
// The font of the labels at the given point size.
QFont labelFont(double pointSize);

// Each paints into 'area' of the painter's device; with a null state only the bevel.
void paintHorizontal(QPainter* painter, const QRect& area, const QPalette& palette,
                     const CVectorEditorRulerState* state, double pointSize);
void paintVertical(QPainter* painter, const QRect& area, const QPalette& palette,
                   const CVectorEditorRulerState* state, double pointSize);
void paintCorner(QPainter* painter, const QRect& area, const QPalette& palette);

} // namespace VectorEditorRulers
