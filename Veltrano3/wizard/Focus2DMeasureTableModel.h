#pragma once

#include "Veltrano3/wizard/ParabolaRowsTableModel.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

// The focus measurement of the 2D and 3D focus pages: per marked circle (or
// plane) the light-path length that the controller supplies and the angle of
// best focus that the operator measured. Angles turn into focus-translator
// values (Zmin..Zmax spans one turn) and a parabola is fitted over
// (circle number, angle). The model reads and writes the focus text that the
// controller keeps; the pages move the text to and from the controller.
class CFocus2DMeasureTableModel : public CParabolaRowsTableModel
{
    Q_OBJECT
public:
    explicit CFocus2DMeasureTableModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void fromText(const QString& text);
    QString toText() const;
    void clear();
    void updateRegression();
    double translatorFromAngle(double angle) const;
    int zMin() const { return m_zMin; }
    int zMax() const { return m_zMax; }

    // The columns the owning page lets the operator edit.
    QSet<int> m_editableColumns;

private:
    static const QStringList& headers();

    int m_zMin = -100;
    int m_zMax = 100;
};
