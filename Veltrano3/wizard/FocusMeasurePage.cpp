/*
 * Keeps a table of angles, a text variable of the controller and a chart in step. reload goes from
 * the variable to the model and the chart; an accepted edit goes the other way, from the delegate
 * through the model's dataChanged to the variable, then to the chart and to newAngleSelected.
 * setupTable has to run before reload, because it creates the model that reload fills.
 */
#include "Veltrano3/wizard/FocusMeasurePage.h"

#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"
#include "Veltrano3/wizard/Focus2DMeasureTableModel.h"
#include "Veltrano3/wizard/FocusChart.h"

#include "QorWidgets/charts/ChartWidget.h"
#include "TLV_CAL/nodes/StringVariableNode.h"

#include <QItemSelectionModel>
#include <QHeaderView>
#include <QTableView>

CFocusMeasurePage::CFocusMeasurePage(TLV_CAL::CAbstractSystemController* controller, const QString& textVariable,
                                     QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , m_textVariable(textVariable)
{
}

void CFocusMeasurePage::setupTable(QTableView* table, CChartWidget* chart)
{
    m_table = table;
    m_chart = chart;
    m_model = new CFocus2DMeasureTableModel(this);
    m_model->m_editableColumns.insert(1);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setModel(m_model);
    // Each column as wide as its header of two lines: a narrow column cuts the text.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_delegate = new CDoubleSpinBoxDelegate(this);
    m_delegate->m_minimum = 0.0;
    m_delegate->m_maximum = 360.0;
    m_delegate->m_decimals = 3;
    table->setItemDelegate(m_delegate);
    // These triggers include the change of the current cell, so when onEditorClosed moves on a
    // row, the editor there opens at once and angles can be typed one after another.
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);

    connect(m_model, &QAbstractItemModel::dataChanged, this, &CFocusMeasurePage::onModelDataChanged);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onTableCurrentChanged(current); });
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, &CFocusMeasurePage::onEditorClosed);
}

TLV_CAL::CStringVariableNode* CFocusMeasurePage::textNode()
{
    // The cast yields null for a node of another type as well as for a missing one, so callers
    // check the result.
    if (!m_textNode && m_controller)
        m_textNode = qobject_cast<TLV_CAL::CStringVariableNode*>(
            m_controller->findExistingNode(devVariablePath(m_textVariable)));
    return m_textNode;
}

void CFocusMeasurePage::reload()
{
    if (TLV_CAL::CStringVariableNode* node = textNode())
        m_model->fromText(node->getValue());
    setupChartMaterials();
    updateChart();
}

void CFocusMeasurePage::onModelDataChanged()
{
    TLV_CAL::CStringVariableNode* node = textNode();
    if (!node)
        return;
    const QString text = m_model->toText();
    // A change that leaves the text the same does not write to the node, but the chart and the
    // selected angle are still refreshed.
    if (text != node->getValue())
        node->setValue(text);
    updateChart();
    emitSelectedAngle();
}

void CFocusMeasurePage::onTableCurrentChanged(const QModelIndex& current)
{
    m_currentIndex = current;
    emitSelectedAngle();
}

void CFocusMeasurePage::emitSelectedAngle()
{
    // The index turns invalid when its row is removed or the model is reset; no angle is emitted
    // then.
    if (m_currentIndex.isValid())
        emit newAngleSelected(m_model->data(m_currentIndex, Qt::EditRole).toDouble());
}

void CFocusMeasurePage::onEditorClosed(QWidget* /*editor*/, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter confirms an angle and goes on to the next row.
    if (hint != QAbstractItemDelegate::SubmitModelCache)
        return;
    QAbstractItemModel* model = m_table->model();
    QItemSelectionModel* selection = m_table->selectionModel();
    if (!model || !selection)
        return;
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid())
        return;
    // Clamped to the last row: with 11 rows, row 10 gives min(11, 10) = 10 and the selection stays
    // there.
    const int row = qMin(current.row() + 1, model->rowCount() - 1);
    selection->setCurrentIndex(model->index(row, current.column()), QItemSelectionModel::ClearAndSelect);
}

void CFocusMeasurePage::setupChartMaterials()
{
    FocusChart::setupMaterials(m_chart);
}

void CFocusMeasurePage::updateChart()
{
    if (!m_chart || !m_model)
        return;
    QVector<QPointF> points;
    // The x value is the row number counted from 1, the same scale on which the curve is sampled
    // below, from 1 to the row count.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex angle = m_model->index(row, 1);
        if (angle.isValid())
            points << QPointF(row + 1, m_model->data(angle, Qt::EditRole).toDouble());
    }
    std::function<double(double)> curve;
    // Capturing this is enough because FocusChart::update calls the function only before it
    // returns.
    if (m_model->isRegressionValid())
        curve = [this](double x) { return m_model->regressionAt(x); };
    FocusChart::update(m_chart, points, curve, 1.0, m_model->rowCount());
}
