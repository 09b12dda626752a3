#pragma once

#include <QLabel>

// A one-line label that, when narrower than its text, shows the text cut in
// the middle and the whole text as its tool tip: both ends of a controller's
// name (its address and its state) stay readable. text() stays whole.
class CElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as painted at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
