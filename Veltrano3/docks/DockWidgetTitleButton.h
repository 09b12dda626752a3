#pragma once

#include <QAbstractButton>

// A small button of a dock's own title bar that looks and sizes like Qt's
// own dock title buttons.
class CDockWidgetTitleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CDockWidgetTitleButton(QWidget* parent = nullptr);
    ~CDockWidgetTitleButton() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
