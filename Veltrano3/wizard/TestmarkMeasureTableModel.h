#pragma once

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace TLV_CAL {
class CAbstractSystemController;
}

// What the operator measured on the X/Y-pincushion test mark: one row per
// square (innermost first), eight distances per square in millimetres. The
// whole table lives as pincushion table text in "dev.dist_xy.m_rt8.tbl".
class C2DTestmarkMeasureTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum ESegmentType {
        ST_NONE = 0,
        ST_PLUS_X = 1,
        ST_MINUS_X = 2,
        ST_PLUS_Y = 3,
        ST_MINUS_Y = 4,
        ST_PLUS_W = 5,
        ST_MINUS_W = 6,
        ST_PLUS_H = 7,
        ST_MINUS_H = 8
    };
    Q_ENUM(ESegmentType)

    // A measured distance: its segment type and either nothing (invalid) or a double.
    struct CSegmentValue
    {
        ESegmentType type = ST_NONE;
        QVariant value;
    };

    explicit C2DTestmarkMeasureTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setController(TLV_CAL::CAbstractSystemController* controller);
    bool hasValue(ESegmentType type, int row) const;
    void setValue(ESegmentType type, int row, double value);
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    void resetRows();
    QString toText() const;
    void fromText(const QString& text);
    // Why a table text from a file cannot be loaded whole, or empty when it
    // can: the line and its value for every entry the table could not hold.
    QString problemOfText(const QString& text) const;
    void loadFromController();
    void writeToController();

    // The largest distance a cell takes, as typed or loaded, in millimetres.
    static constexpr double MaximumValue = 1000.0;

    static int columnForSegment(int type);
    static ESegmentType segmentForColumn(int column);
    static QString segmentText(int type);
    static ESegmentType segmentFromText(const QString& text);

private:
    bool m_modified = false;
    int m_columnCount = 8;
    QString m_sectionName = QStringLiteral("[PincushionTestmarkTable]");
    QList<QList<CSegmentValue>> m_rows;
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    // The table's last write to the controller until it has finished.
    uint m_writeOperation = 0;
    QMetaObject::Connection m_writeFinished;
};
