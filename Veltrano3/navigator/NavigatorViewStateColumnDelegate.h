#pragma once

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>

class CViewManager;

// Paints the navigator's "State" column: up to three icons per row (state,
// managed, views showing the row), the active view's icon framed in green.
class CNavigatorViewStateColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CNavigatorViewStateColumnDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Frames the pixmap (scaled to size x size first) with a 2-px green border.
    static void drawActiveFrame(QPixmap& pixmap, int size);
    // Top-left corner of icon slot k within a row rectangle.
    static QPoint slotPosition(const QRect& rect, int slot);
    // The register of open views; the application's when none is set.
    void setViewManager(CViewManager* viewManager);

private:
    QIcon icon(const QString& path) const;
    QPixmap pixmap(const QString& path) const;

    // Loading SVG on every paint is slow with large trees.
    mutable QHash<QString, QIcon> m_icons;
    QPointer<CViewManager> m_viewManager;
};
