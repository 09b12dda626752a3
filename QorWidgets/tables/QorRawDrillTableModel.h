#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/tables/RawDrillPoint.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QPointer>

// The drill points of one raw-drill node as table rows. Every change of the
// rows is written back as one undoable binary write through the frame proxy's
// undo stack; without a stack the rows change only in the table.
class QORWIDGETS_EXPORT QorRawDrillTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnNumber, ColumnType, ColumnX, ColumnY, ColumnZ, ColumnA, ColumnPx, ColumnPy, ColumnCount };

    explicit QorRawDrillTableModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Takes the handles and reloads the rows when the node or its value changed.
    HNodeObject updateFromController(HController hc, HNodeObject hno);
    // Reads the node value into the rows; only inside a model reset.
    void setDataToList();

    bool appendLineAfterCurrent(const QModelIndex& index);
    int appendPathAfterCurrent(const QModelIndex& index);
    bool deleteCurrrentLine(const QModelIndex& index);
    int deleteCurrrentPath(const QModelIndex& index);
    void copyValueFromCell(const QModelIndex& index);
    void pasteValueToCell(const QModelIndex& index);
    void exportData(const QString& fileName);
    void importData(const QString& fileName);

    const QList<CRawDrillPoint>& rows() const { return m_rows; }

private:
    void writeToController(const QString& text);
    QWidget* findFrameProxy();
    QString cellText(const CRawDrillPoint& point, int column) const;

    HController m_controllerHandle = -1;
    HNodeObject m_nodeHandle = -1;
    QList<CRawDrillPoint> m_rows;
    // The node value (controller byte order) last read or written; compared
    // whole, so a foreign value with an equal checksum still reloads.
    QByteArray m_knownValue;
    quint16 m_valueChecksum = 0;
    bool m_loaded = false;
    QPointer<QWidget> m_frameProxy;
    const QChar m_fieldSeparator = QLatin1Char(';');
    const QChar m_decimalCharacter = QLatin1Char(',');
};
