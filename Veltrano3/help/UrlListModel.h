/*
 * Declares a one-column model over a list of title and URL pairs; the list is loaded and read back
 * as a whole, and views edit it through the usual model calls.
 */
#pragma once

#include "Veltrano3/help/TitleUrlPair.h"

#include <QAbstractListModel>
#include <QList>

// The list of help bookmarks, one (title, URL) pair per row.
class CUrlListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CUrlListModel(QObject* parent = nullptr);

    // Returns a copy; changing it does not reach the model.
    QList<tTitleUrlPair> getList() const { return m_list; }
    void setList(const QList<tTitleUrlPair>& list);

    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::DropActions supportedDropActions() const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // True only for an index within the present list; data() and setData() check it before access.
    bool isListRow(const QModelIndex& index) const;

    // The position in the list is the row number.
    QList<tTitleUrlPair> m_list;
};
