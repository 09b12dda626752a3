#pragma once

#include <QWidget>

class QPainter;

// The focus circle of a marked plane with the angle of best focus to
// measure, beside a small diagram of the stacked planes.
class CFocus3DMeasureGraphic : public QWidget
{
    Q_OBJECT
public:
    explicit CFocus3DMeasureGraphic(QWidget* parent = nullptr);

    double angle() const { return m_angle; }

public slots:
    void setAngle(double angle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void drawOverview(QPainter& painter);

    double m_angle = 0.0;
};
