/*
 * Extends QLabel with one stored value, the direction; the size hints and paintEvent are
 * overridden so that layout and drawing both treat the text as vertical.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QLabel>

// A label whose text runs upwards (rot_90) or downwards (rot_270).
class QORWIDGETS_EXPORT CVerticalLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(ERotation rotation READ getRotation WRITE setRotation)

public:
    enum ERotation { rot_90 = 0, rot_270 = 1 };
    Q_ENUM(ERotation)

    explicit CVerticalLabel(const QString& text, QWidget* parent = nullptr);
    // Starts with the text "Vertical Label" rather than an empty one.
    explicit CVerticalLabel(QWidget* parent = nullptr);
    ~CVerticalLabel() override;

    ERotation getRotation() const { return m_rotation; }
    void setRotation(ERotation rotation);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ERotation m_rotation = rot_90;
};
