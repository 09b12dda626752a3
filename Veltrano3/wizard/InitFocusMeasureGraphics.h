#pragma once

#include <QWidget>

class QPainter;

// The two circles of the preliminary focus test mark, drawn schematically,
// with the distance or angle of the focused input box in red.
class CInitFocusMeasureGraphics : public QWidget
{
    Q_OBJECT
public:
    explicit CInitFocusMeasureGraphics(QWidget* parent = nullptr);

    void setInnerAngle(float angle);
    void setOuterAngle(float angle);

    float m_innerAngle = 0.0f;
    float m_outerAngle = 0.0f;
    bool m_highlightInnerRadius = false;
    bool m_highlightOuterRadius = false;
    bool m_highlightInnerAngle = false;
    bool m_highlightOuterAngle = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void drawAxisLabels(QPainter& painter, const QRect& square);
    static void drawCircle(QPainter& painter, const QRect& square, int radius, float angle, bool highlighted);
};
