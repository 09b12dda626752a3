/*
 * Holds the drill states in one list and offers them in two ways: through the Qt table interface
 * that a view reads and edits, and as text for a single row or the whole table.
 * QorPrecessionSpecWidget fills it from the controller's text, edits it and gets the text to write
 * back from toSpiroText. Rows are addressed by position, so a row number holds until the next
 * insert, removal or swap.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/tables/PrecessionDrillItem.h"

#include <QAbstractTableModel>
#include <QList>

// The states of a precession drill as rows of nine value columns, with the
// spiro text and CSV forms the controller and files use.
class QORWIDGETS_EXPORT CPrecessionDrillModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CPrecessionDrillModel(QObject* parent = nullptr);
    ~CPrecessionDrillModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The caller may free the item right after the call, as updateValueFromControllerValue does,
    // so the row has to be a copy.
    void appendItem(const CPrecessionDrillItem& item);
    void addDefaultRow();
    void clearRows();
    bool insertItemAfter(int row, const CPrecessionDrillItem& item, const QModelIndex& parent = QModelIndex());
    // Callers pass the row plus or minus one unchecked, so moving row 0 up asks for row -1.
    // moveSelectedRow takes false to mean that nothing moved.
    bool swapRows(int from, int to);
    void toggleCalculated(const QModelIndex& index);
    bool isCalculated(const QModelIndex& index) const;
    QString rowStateElement(const QModelIndex& index) const;
    QString toSpiroText() const;
    void writeCsvFile(const QString& path);
    void readCsvFile(const QString& path);
    QString cellText(const QModelIndex& index) const;
    QString cellToolTip(const QModelIndex& index) const;
    static QString columnHelpText(int column);
    // Needs a row that exists. The reference points into m_rows, so don't hold it across a change
    // of the list.
    const CPrecessionDrillItem& item(int row) const { return m_rows.at(row); }

    static double columnMinimum(int column);
    static double columnMaximum(int column);

private:
    bool isCell(const QModelIndex& index) const;
    QString headerText(int column) const;

    QList<CPrecessionDrillItem> m_rows;
};
