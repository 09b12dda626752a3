#pragma once

#include "Veltrano3/interfaces/IFixedRows.h"

#include <QTableView>

class QAbstractItemModel;

// A table whose top rows stay in place under an overlay table that shows a
// second model (the header model), while the rest scrolls. The owner or a
// subclass sets both models, then calls init.
class CFrozenRowsTableWidget : public QTableView, public IFixedRows
{
    Q_OBJECT
    Q_INTERFACES(IFixedRows)

public:
    explicit CFrozenRowsTableWidget(QWidget* parent = nullptr);

    int getFixedRows() const override;
    void setFixedRows(int rows) override;
    void setContentModel(QAbstractItemModel* model);
    void setHeaderModel(QAbstractItemModel* model);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

public slots:
    void updateHorizontalHeaderSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateVerticalHeaderSectionHeight(int logicalIndex, int oldSize, int newSize);

public:
    virtual void init();

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    int m_frozenRows = 2;
    // The table's own model; not owned.
    QAbstractItemModel* m_contentModel = nullptr;
    // The overlay's model; not owned.
    QAbstractItemModel* m_headerModel = nullptr;
    QTableView* m_overlay;

private:
    void placeOverlay();
    int frozenHeight() const;
    void updateFrozenCells(const QItemSelection& selection, bool tellHeaderModel);
    void reportMissingModel(const QString& cause);
};
