#pragma once

#include "Veltrano3/wizard/TestmarkMeasureTableModel.h"

#include <QMetaObject>
#include <QPointer>
#include <QVector>
#include <QWidget>

// Schematic of the pincushion test mark: which distances are measured and
// which one is being entered.
class CEnter2DMeasuredSquaresGraphic : public QWidget
{
    Q_OBJECT
public:
    explicit CEnter2DMeasuredSquaresGraphic(QWidget* parent = nullptr);

    // Shows the model's values and repaints on every change of them (edits,
    // a loaded file, a reset), not only when the current cell moves.
    void setModel(C2DTestmarkMeasureTableModel* model);

    int m_segmentType = C2DTestmarkMeasureTableModel::ST_NONE;
    int m_rectangleNr = -1;
    QPointer<C2DTestmarkMeasureTableModel> m_model;

signals:
    void newSegmentType(C2DTestmarkMeasureTableModel::ESegmentType t);
    void newRectangleNr(int nr);

public slots:
    void setSegmentType(C2DTestmarkMeasureTableModel::ESegmentType t);
    void setRectangleNr(int nr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<QMetaObject::Connection> m_modelConnections;
};
