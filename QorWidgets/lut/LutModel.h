#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

// Raised by CLutModel::fromText for a text that is not a whole table.
class QORWIDGETS_EXPORT CLutFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A 64 x 64 FPGA look-up table of 16-bit values (rows: speed, columns: power),
// shown as percentages; only the cells of the grid chosen by the grid step are
// editable, the others are filled by linear interpolation.
class QORWIDGETS_EXPORT CLutModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int Size = 64;

    CLutModel();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    quint16 value(int row, int column) const { return m_table[std::size_t(row * Size + column)]; }
    double percentage(int row, int column) const { return value(row, column) / 65535.0 * 100.0; }
    bool isGridIndex(int index) const;
    bool isEditable(int row, int column) const;
    int gridStep() const { return m_gridStep; }
    void setGridStep(int step) { m_gridStep = step; }

    void setCurrentElement(int row, int column);
    QModelIndex currentElement() const { return m_currentElement; }

    QString nodeName() const { return m_nodeName; }
    void setNodeName(const QString& name) { m_nodeName = name; }
    HController controllerHandle() const { return m_controllerHandle; }
    void setControllerHandle(HController hc) { m_controllerHandle = hc; }
    QString separator() const { return m_separator; }
    void setSeparator(const QString& separator) { m_separator = separator; }
    static QString defaultSeparator() { return QStringLiteral(";"); }

    void loadDefaultValues();
    void reloadFromController();
    void commitToController();

    QString toText() const;
    // All or nothing: a text that is not 64 lines of 64 values 0..65535
    // raises CLutFormatError and leaves the table as it was.
    void fromText(const QString& text);

    void interpolateAround(const QModelIndex& index);
    void interpolateAll();

    // The value text of a node, empty when it cannot be read.
    static QString nodeValueText(HController hc, const QString& path);

signals:
    void moduloChanged();
    void currentElementChanged(QModelIndex index);

private:
    quint16& cell(int row, int column) { return m_table[std::size_t(row * Size + column)]; }
    void announceAll();
    void fillRow(int row, int from, int to);
    void fillColumn(int column, int from, int to);
    int previousGridIndex(int index) const;
    int nextGridIndex(int index) const;

    std::array<quint16, Size * Size> m_table{};
    int m_gridStep = 1;
    bool m_announce = true;
    QModelIndex m_currentElement;
    HController m_controllerHandle = -1;
    QString m_nodeName;
    QString m_separator = defaultSeparator();
};
