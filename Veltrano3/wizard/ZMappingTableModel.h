#pragma once

#include <QAbstractTableModel>
#include <QPair>
#include <QString>
#include <QVector>

// The controller's Z mapping: per row a light-path length and the focus
// translator computed for it, both correctable by the operator, with each
// row's deviation from a parabola fitted over (length, translator). Reads
// and writes the Z-mapping text that the controller keeps.
class CZMappingTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CZMappingTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void fromText(const QString& text);
    QString toText() const;
    void clear();
    void updateRegression();
    double regressionAt(double x) const;
    bool isRegressionValid() const { return m_regressionValid; }
    QVector<double> coefficients() const { return m_coefficients; }
    bool isModified() const { return m_modified; }
    void clearModified() { m_modified = false; }

private:
    int m_columnCount = 3;
    // (length in mm, translator in %) per row.
    QVector<QPair<double, double>> m_rows;
    QVector<double> m_coefficients;
    bool m_regressionValid = false;
    int m_count = 0;
    bool m_modified = false;
};
