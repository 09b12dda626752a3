#pragma once

#include <QLabel>

// A word-wrapping label whose height for its current width is its minimum
// height, without taking part in the layouts' height-for-width pass: in that
// pass a layout treats every sibling's preferred height as fixed, and a long
// text would squeeze the rows beside it below their own minimum instead of
// taking room from a list that can give it.
class CWrappingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CWrappingLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return false; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int wrappedHeight() const;
};
