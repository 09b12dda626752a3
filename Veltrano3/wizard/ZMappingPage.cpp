/*
 * Lets the operator correct a table of lengths and translator values and draws it as points with a
 * regression curve. The table is held as text in a controller node: activate(),
 * pageBecameCurrent() and onDataVariableChanged() read it into the model, and a cell change goes
 * back through onModelDataChanged(), which also redraws the chart. The node found by calcNode()
 * decides, through onCalcNodeModified(), whether the page is complete. The text node is used only
 * between activate() and deactivate(); outside that span zmapTextNode() returns null and edits
 * reach neither node nor chart.
 */
#include "Veltrano3/wizard/ZMappingPage.h"

#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"
#include "Veltrano3/wizard/FocusChart.h"
#include "Veltrano3/wizard/ZMappingTableModel.h"

#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>

#include "ui_ZMappingPage.h"

CZMappingPage::CZMappingPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::CZMappingPage>())
{
    ui->setupUi(this);
    setInfoText(tr("<h1>Z-mapping</h1><hr><b>TIP</b><br>Correction of outlier values can improve the scan field "
                   "correction. But skip steps 1 and 2 if they are not really necessary.<hr><p><b>Procedure</b></p>"
                   "<ol><li>Look for outliers in the graph.</li><li>Correct the corresponding values in the "
                   "table.</li><li>Click <b>Apply</b>.</li><li>Click <b>Next</b>.</li></ol>"));
    m_model = new CZMappingTableModel(this);
    ui->tableView->setModel(m_model);
    ui->tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_lengthDelegate = new CDoubleSpinBoxDelegate(this);
    m_lengthDelegate->m_minimum = -10000.0;
    m_lengthDelegate->m_maximum = 10000.0;
    m_lengthDelegate->m_decimals = 3;
    m_translatorDelegate = new CDoubleSpinBoxDelegate(this);
    m_translatorDelegate->m_minimum = -360.0;
    m_translatorDelegate->m_maximum = 360.0;
    m_translatorDelegate->m_decimals = 3;
    // The view does not take ownership of column delegates; the page, as their parent, deletes
    // them.
    ui->tableView->setItemDelegateForColumn(0, m_lengthDelegate);
    ui->tableView->setItemDelegateForColumn(1, m_translatorDelegate);
    ui->tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    // These triggers include the change of the current cell, so onEditorClosed() only has to move
    // the current index for the next editor to open.
    ui->tableView->setEditTriggers(QAbstractItemView::AllEditTriggers);

    connect(m_model, &QAbstractItemModel::dataChanged, this, &CZMappingPage::onModelDataChanged);
    // The column delegates edit the cells: Enter moves on as on the focus pages.
    for (CDoubleSpinBoxDelegate* delegate : {m_lengthDelegate, m_translatorDelegate})
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, &CZMappingPage::onEditorClosed);
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
    connect(ui->btn_apply, &QPushButton::clicked, this, &CZMappingPage::onApplyClicked);
}

// The model and the view are both children of the page and are deleted after this body has run.
// Detaching here lets the view release the model while both still exist.
CZMappingPage::~CZMappingPage()
{
    ui->tableView->setModel(nullptr);
}

int CZMappingPage::nextId() const
{
    return CDistortionWizard::Page_SaveCorrection;
}

// Looks the node up on first use and keeps it. The test of m_active stops a late call from
// fetching the node again after deactivate() has cleared it.
TLV_CAL::CStringVariableNode* CZMappingPage::zmapTextNode()
{
    if (m_active && !m_zmapTextNode && m_controller)
        m_zmapTextNode = qobject_cast<TLV_CAL::CStringVariableNode*>(
            m_controller->findExistingNode(devVariablePath(QStringLiteral(".m_zmd.zmap_text"))));
    return m_zmapTextNode;
}

TLV_CAL::CAbstractNode* CZMappingPage::calcNode()
{
    if (!m_controller)
        return nullptr;
    return qobject_cast<TLV_CAL::CBoolVariableNode*>(
        m_controller->findExistingNode(devVariablePath(QStringLiteral(".m_zmd.calc"))));
}

void CZMappingPage::activate()
{
    CAbstractWizardPage::activate();
    // Must be set before zmapTextNode() is called, which looks nothing up while the page is
    // inactive.
    m_active = true;
    zmapTextNode();
    // activate() may run twice without a deactivate() between; the unique connection keeps the
    // slot from being called twice per change.
    if (TLV_CAL::CAbstractNode* calc = calcNode())
        connect(calc, &TLV_CAL::CAbstractNode::nodeModified, this, &CZMappingPage::onCalcNodeModified,
                Qt::UniqueConnection);
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
    if (TLV_CAL::CStringVariableNode* node = zmapTextNode())
        m_model->fromText(node->getValue());
    updateChart();
    clearStatus();
}

void CZMappingPage::deactivate()
{
    CAbstractWizardPage::deactivate();
    m_active = false;
    m_zmapTextNode.clear();
    if (TLV_CAL::CAbstractNode* calc = calcNode())
        disconnect(calc, &TLV_CAL::CAbstractNode::nodeModified, this, &CZMappingPage::onCalcNodeModified);
}

void CZMappingPage::pageBecameCurrent()
{
    // Before activation the node is not known: activation loads the table.
    if (TLV_CAL::CStringVariableNode* node = zmapTextNode())
        m_model->fromText(node->getValue());
    setupChartMaterials();
    updateChart();
    clearStatus();
}

void CZMappingPage::clearStatus()
{
    ui->le_status->setText(QString());
}

// Writes only a text that differs from the node's. If loading the node's text into the model
// raises dataChanged, an equal text ends the round trip here instead of being sent back.
void CZMappingPage::onModelDataChanged()
{
    TLV_CAL::CStringVariableNode* node = zmapTextNode();
    if (!node)
        return;
    const QString text = m_model->toText();
    if (text != node->getValue())
        node->setValue(text);
    updateChart();
}

// Changes are ignored while another page is shown, because pageBecameCurrent() reads the node
// again when this one returns.
void CZMappingPage::onDataVariableChanged(QObject* /*sender*/)
{
    if (!wizard() || wizard()->currentPage() != this)
        return;
    if (TLV_CAL::CStringVariableNode* node = zmapTextNode())
        m_model->fromText(node->getValue());
}

void CZMappingPage::onCalcNodeModified(QObject* sender, int /*resrved*/)
{
    auto* node = qobject_cast<TLV_CAL::CBoolVariableNode*>(sender);
    if (!node || !m_controller)
        return;
    int allowed = 0;
    const int result = ModifyAllowed(m_controller->getControllerHandle(), node->getNodeHandle(), &allowed);
    // The page is complete only if the query succeeds with 0 and reports 1, that is, while the
    // calc node may be modified. A failed query therefore blocks Next; completeChanged makes the
    // wizard ask isComplete() again.
    m_complete = result == 0 && allowed == 1;
    emit completeChanged();
}

bool CZMappingPage::isComplete() const
{
    return m_complete;
}

bool CZMappingPage::validatePage()
{
    if (!m_model->isModified())
        return true;
    return QMessageBox::question(
               this, tr("Continue to next page?"),
               tr("<p>It seems that you did not click <b>Apply</b>.</p><p>Do you really want to continue to the "
                  "next page?</p><ul><li>Click <b>Yes</b> to continue to next page</li><li>Click <b>No</b> to stay "
                  "on this page</li></ul>"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Only clears the flag that validatePage() asks about; the edited values have already gone to the
// node in onModelDataChanged().
void CZMappingPage::onApplyClicked()
{
    m_model->clearModified();
}

void CZMappingPage::onEditorClosed(QWidget* /*editor*/, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::SubmitModelCache)
        return;
    QAbstractItemModel* model = ui->tableView->model();
    QItemSelectionModel* selection = ui->tableView->selectionModel();
    if (!model || !selection)
        return;
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid())
        return;
    int row = current.row() + 1;
    int column = current.column();
    // Enter runs down a column and then to the top of the next. With 5 rows, row 4 of column 0
    // leads to row 0 of column 1; row 4 of column 1 leads to column 2, where the flags test stops
    // the move.
    if (row >= model->rowCount()) {
        row = 0;
        ++column;
    }
    const QModelIndex next = model->index(row, column);
    // The deviation column takes no edits: the last translator stays current.
    if (!(model->flags(next) & Qt::ItemIsEditable))
        return;
    // NoUpdate moves the current cell and leaves the selection as it is.
    selection->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
}

void CZMappingPage::setupChartMaterials()
{
    FocusChart::setupMaterials(ui->ChartWidget);
}

void CZMappingPage::updateChart()
{
    if (!m_model)
        return;
    QVector<QPointF> points;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex length = m_model->index(row, 0);
        const QModelIndex translator = m_model->index(row, 1);
        if (length.isValid() && translator.isValid())
            points << QPointF(m_model->data(length, Qt::EditRole).toDouble(),
                              m_model->data(translator, Qt::EditRole).toDouble());
    }
    // Stays empty, with both ends at 0, when the model has no valid regression. Otherwise the ends
    // are the lengths in the first and last row, in table order.
    std::function<double(double)> curve;
    double first = 0.0;
    double last = 0.0;
    if (m_model->isRegressionValid()) {
        first = m_model->data(m_model->index(0, 0), Qt::EditRole).toDouble();
        last = m_model->data(m_model->index(m_model->rowCount() - 1, 0), Qt::EditRole).toDouble();
        qDebug() << "First" << first << m_model->regressionAt(first);
        qDebug() << "Last" << last << m_model->regressionAt(last);
        // The curve captures the page and asks the model at each call, so it must not be called
        // after either is gone.
        curve = [this](double x) { return m_model->regressionAt(x); };
    }
    FocusChart::update(ui->ChartWidget, points, curve, first, last);
}
