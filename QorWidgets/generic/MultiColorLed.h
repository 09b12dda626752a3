#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;

// A lamp of four colours (green, yellow, orange, red), drawn from an SVG text
// and rendered again only when one of its inputs changes.
class QORWIDGETS_EXPORT CMultiColorLed : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int colorIndex READ getColorIndex WRITE setColorIndex)
    Q_PROPERTY(bool activeState READ getActiveState WRITE setActiveState)
    Q_PROPERTY(int diameter READ getDiameter WRITE setDiameter)
    Q_PROPERTY(Qt::Alignment alignment READ getAlignment WRITE setAlignment)
    Q_PROPERTY(int margin READ getMargin WRITE setMargin)

public:
    explicit CMultiColorLed(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMultiColorLed() override;

    int getColorIndex() const { return m_colorIndex; }
    void setColorIndex(int index);
    bool getActiveState() const { return m_activeState; }
    void setActiveState(bool active);
    int getDiameter() const { return m_diameter; }
    void setDiameter(int diameter);
    Qt::Alignment getAlignment() const;
    void setAlignment(Qt::Alignment alignment);
    int getMargin() const;
    void setMargin(int margin);

    QSize minimumSizeHint() const override;

    // The colour the lamp shows: the index limited to 0..3, grey when inactive.
    QColor shownColor() const;
    // The lamp's SVG document in the given colour.
    static QString lampSvg(const QColor& color);

signals:
    void colorIndexChanged(int newColorIndex);
    void activeStateChanged(bool newActiveState);
    void diameterChanged(int newDiameter);

protected:
    QPixmap createPixmap();
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderLamp();
    int side() const;

    QLabel* m_label;
    QList<QColor> m_colors;
    int m_colorIndex = -1;
    bool m_activeState = true;
    int m_diameter = 16;
};
