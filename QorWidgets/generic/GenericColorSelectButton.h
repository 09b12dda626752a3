#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QColor>
#include <QPushButton>

// A push button that shows a colour on a swatch and picks a new one with the
// colour dialog when clicked.
class QORWIDGETS_EXPORT CGenericColorSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CGenericColorSelectButton(QWidget* parent = nullptr);
    ~CGenericColorSelectButton() override;

    QColor getColor() const { return m_color; }
    // Emits colorChanged only when the colour really changes.
    void setColor(const QColor& color);
    void resetColor() { setColor(m_defaultColor); }
    bool getShowAlpha() const { return m_showAlpha; }
    void setShowAlpha(bool showAlpha);
    void resetShowAlpha() { setShowAlpha(m_defaultShowAlpha); }

    // The modal colour dialog; the initial colour when it is cancelled.
    static QColor selectColorFromDialog(const QColor& initial, bool showAlpha);

signals:
    void colorChanged(QColor newColor);

private slots:
    void on_clicked(bool checked = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QColor m_defaultColor;
    const bool m_defaultShowAlpha = false;
    QColor m_color;
    bool m_showAlpha = false;
};
