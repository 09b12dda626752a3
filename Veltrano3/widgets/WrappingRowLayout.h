#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out left to right at their preferred sizes and starts a new
// line where the next one would cross the right edge, so that a row of buttons
// and fields in a narrow view shows each of them whole instead of widening its
// page past the view. Qt has no such layout.
class CWrappingRowLayout : public QLayout
{
public:
    explicit CWrappingRowLayout(QWidget* parent = nullptr);
    ~CWrappingRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // How much of the row's widget a view shows from its left edge (0: all
    // of it): a widget wider than its view, scrolled to its left, still
    // shows the whole row within that width.
    void setShownWidth(int width);

private:
    // Places the items in `rect` (only measures when `place` is false); the height used.
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_shownWidth = 0;
};
