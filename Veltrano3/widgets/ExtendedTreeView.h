#pragma once

#include <QPoint>
#include <QTreeView>

// A tree view that reports left clicks with their positions and keeps an
// exception thrown below its event handling (a model, a delegate) from
// leaving through Qt's event dispatch.
class CExtendedTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit CExtendedTreeView(QWidget* parent = nullptr);

signals:
    void doubleClicked(QObject* sender, QPoint pos, QPoint globalPos);
    void singleClicked(QPoint pos, QPoint globalPos);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected slots:
    // Every role of the range counts as changed.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;
};
