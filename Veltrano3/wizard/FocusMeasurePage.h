#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QAbstractItemDelegate>
#include <QPersistentModelIndex>
#include <QPointer>

class CChartWidget;
class CDoubleSpinBoxDelegate;
class CFocus2DMeasureTableModel;
class QTableView;
namespace TLV_CAL {
class CStringVariableNode;
}

// What the 2D and 3D focus measurement pages share: the table of angles that
// lives in a text variable of the correction device, written back after every
// accepted edit, Enter moving on to the next row, the angle of the current
// cell for the page's drawing, and the chart of the angles with their parabola.
class CFocusMeasurePage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    // `textVariable` is the variable's name below the device path (".m_zmd.zmp_text").
    CFocusMeasurePage(TLV_CAL::CAbstractSystemController* controller, const QString& textVariable,
                      QWidget* parent = nullptr);

    CFocus2DMeasureTableModel* model() const { return m_model; }

signals:
    void newAngleSelected(double angle);

protected:
    // Wires the form's table and chart; called once the form is set up.
    void setupTable(QTableView* table, CChartWidget* chart);
    // The text variable, found once and found again when its object has gone.
    TLV_CAL::CStringVariableNode* textNode();
    // Loads the table from the variable and redraws the chart.
    void reload();

private:
    void onModelDataChanged();
    void onTableCurrentChanged(const QModelIndex& current);
    void onEditorClosed(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void emitSelectedAngle();
    void setupChartMaterials();
    void updateChart();

    QString m_textVariable;
    CFocus2DMeasureTableModel* m_model = nullptr;
    CDoubleSpinBoxDelegate* m_delegate = nullptr;
    QTableView* m_table = nullptr;
    CChartWidget* m_chart = nullptr;
    // Persistent: a reload of the table drops the rows it points to.
    QPersistentModelIndex m_currentIndex;
    QPointer<TLV_CAL::CStringVariableNode> m_textNode;
};
