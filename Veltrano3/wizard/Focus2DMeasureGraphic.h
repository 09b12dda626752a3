#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

// A marked focus circle with the angle of best focus to measure: a red arc
// from 0° to the angle and dots that shrink towards it, beside a small
// diagram of the circles along the test mark's diagonal.
class CFocus2DMeasureGraphic : public QWidget
{
    Q_OBJECT
public:
    explicit CFocus2DMeasureGraphic(QWidget* parent = nullptr);

    double angle() const { return m_angle; }
    // The circle with `angle` (degrees, counter-clockwise from 3 o'clock)
    // drawn into `area`, with the painter's pen and brush as it finds them.
    static void drawFocusCircle(QPainter& painter, const QRectF& area, double angle);

public slots:
    void setAngle(double angle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void drawOverview(QPainter& painter, const QRect& square);

    double m_angle = 0.0;
};
