#pragma once

#include <QWidget>

// One quadrant of the 2D focus test mark: the circles along its diagonal, as
// many as are marked, drawn to scale.
class CFocus2DTestmarkGraphics : public QWidget
{
    Q_OBJECT
public:
    explicit CFocus2DTestmarkGraphics(QWidget* parent = nullptr);

    void setNumberOfCircles(int number);
    void setCirclesToMark(int number);
    void setCircleSize(double percent);

    int m_numberOfCircles = 9;
    int m_circlesToMark = 4;
    double m_circleSize = 50.0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
