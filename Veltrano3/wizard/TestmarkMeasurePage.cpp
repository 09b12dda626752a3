/*
 * Takes the measured distances of the pincushion test mark, loads and saves them as a file and
 * starts the calculation on the controller. The table and the graphic share one model, and the
 * current cell tells the graphic which distance to highlight. Controller variables supply the
 * calculation's state, progress and log; bindVariables connects them and can run again whenever
 * job or nodes change. activate makes the connections and deactivate cuts them. The Calculate
 * button, isComplete and the clearing of the model's modified flag all depend on
 * calculationRunning.
 */
#include "Veltrano3/wizard/TestmarkMeasurePage.h"

#include "Veltrano3/wizard/CalculationLogText.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"
#include "Veltrano3/wizard/MeasuredSquaresGraphic.h"

#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "Veltrano3/interfaces/IExtendedApplicationEnvironment.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextStream>

#include "ui_TestmarkMeasurePage.h"

C2DTestmarkMeasurePage::C2DTestmarkMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , m_model(std::make_unique<C2DTestmarkMeasureTableModel>())
    , ui(std::make_unique<Ui::C2DTestmarkMeasurePage>())
{
    ui->setupUi(this);
    setInfoText(tr(
        "<h2>Measure the X/Y-pincushion test mark</h2><hr><b>TIP</b><br>Make sure that the numbering ticks on the "
        "workpiece and on the screen are oriented the same direction when measuring. Otherwise the measurement and "
        "therefore the correction would not be correct.<hr><p><b>Procedure</b></p><ol><li>In the first table row in "
        "an arbitrary column, click a table cell.<br>In the illustration this action highlights the distance that "
        "shall be measured.</li><li>On the workpiece, measure the required distance and type its value in the table "
        "cell.</li><li>Repeat the previous steps for the remaining table cells in the first row.</li><li>At the "
        "workpiece find the largest complete square.</li><li>Count the numbering ticks at this square, find the "
        "corresponding table row and measure this square as described before.</li><li>Measure at least 1&#160;further "
        "square in between the innermost and outermost square as described before.<br>Measuring 3&#160;squares in "
        "total is generally sufficient but the correction accuracy increases with the number of measured "
        "squares.</li><li>Optionally save the table.</li><li>Click <b>Calculate</b> and wait until the calculation "
        "is done.<br>A progress bar indicates the calculation progress and a text box lists the calculation "
        "log.</li><li>Review this calculation log and check the correction quality by the following "
        "criteria</li><ul><li>For each measured value (msr) the error square&#160; (err<sup>2</sup>) has to be "
        "smaller than&#160;1.</li><li>In the Results of raytraced fitting the absolute values of <em>X Galvo "
        "Offset</em> and <em>Y Galvo Offset</em> have to be smaller than 1&deg;.</li></ul><li>Click "
        "<b>Next</b>.</li></ol>"));

    m_model->setController(controller);
    ui->graphicWidget->setModel(m_model.get());
    ui->tableView->setModel(m_model.get());
    ui->tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Includes the change of the current cell, so a cell opens its editor as soon as it becomes
    // current. onEditorClosed relies on this to let the operator type value after value.
    ui->tableView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_delegate = new CDoubleSpinBoxDelegate(this);
    // Typed values are limited to the model's own maximum in both directions.
    m_delegate->m_minimum = -C2DTestmarkMeasureTableModel::MaximumValue;
    m_delegate->m_maximum = C2DTestmarkMeasureTableModel::MaximumValue;
    m_delegate->m_decimals = 3;
    ui->tableView->setItemDelegate(m_delegate);
    // Connected after setItemDelegate, whose own connection to this signal therefore runs first:
    // the view has closed the old editor before the slot moves the current cell.
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, &C2DTestmarkMeasurePage::onEditorClosed,
            Qt::DirectConnection);
}

C2DTestmarkMeasurePage::~C2DTestmarkMeasurePage()
{
    // The view goes with the page's children, after the model: detach it first.
    ui->tableView->setModel(nullptr);
}

// Looks up the variables for the current job and device and connects them anew. Old connections
// are cut first, so repeated calls don't make a slot run several times for one change.
void C2DTestmarkMeasurePage::bindVariables()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_variableConnections))
        disconnect(connection);
    m_variableConnections.clear();
    const QPointer<TLV_CAL::CBoolVariableNode> previousCalcNode = m_calcNode;
    m_calcNode.clear();
    m_progressNode.clear();
    m_statusNode.clear();
    if (m_controller)
        m_calcNode = qobject_cast<TLV_CAL::CBoolVariableNode*>(
            m_controller->getNode(jobVariablePath(QStringLiteral("squares.calculate"))));
    // A pending operation belongs to the node it was started on. If the lookup yields the same
    // node the wait goes on; another node starts without one, or the page would wait for an
    // outcome that says nothing about it.
    if (m_calcNode != previousCalcNode)
        m_calculateOperation = 0;
    if (!m_controller)
        return;
    m_progressNode = qobject_cast<TLV_CAL::CIntVariableNode*>(
        m_controller->getNode(devVariablePath(QStringLiteral(".calcProgress"))));
    m_statusNode = qobject_cast<TLV_CAL::CStringVariableNode*>(
        m_controller->getNode(devVariablePath(QStringLiteral(".calcStatus"))));
    if (m_calcNode) {
        m_variableConnections << connect(m_calcNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                                         &C2DTestmarkMeasurePage::onCalculateChanged);
        // The signal reports changes only, so the value the variable already has is taken over by
        // hand.
        onCalculateChanged();
    } else {
        // Without the variable the page is complete and Calculate does nothing.
        ui->btn_calc->setEnabled(true);
        emit completeChanged();
    }
    if (m_progressNode) {
        m_variableConnections << connect(m_progressNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                                         &C2DTestmarkMeasurePage::onProgressChanged);
        // The range comes first because QProgressBar ignores a value outside its current range.
        ui->pb_progress->setRange(m_progressNode->getMin(), m_progressNode->getMax());
        ui->pb_progress->setValue(m_progressNode->getValue());
    }
    // Unlike the state and the progress, the log isn't read here; the text box is filled at the
    // next change.
    if (m_statusNode)
        m_variableConnections << connect(m_statusNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                                         &C2DTestmarkMeasurePage::onStatusChanged);
}

void C2DTestmarkMeasurePage::pageBecameCurrent()
{
    CAbstractWizardPage::pageBecameCurrent();
    m_model->loadFromController();
    // What the controller holds already is no edit of the operator's: without
    // a calculate variable nothing would clear the flag again.
    m_model->setModified(false);
}

void C2DTestmarkMeasurePage::activate()
{
    CAbstractWizardPage::activate();
    // The first binding is made directly; the connections below repeat it when a new job is
    // announced or one of the variables appears.
    bindVariables();
    if (m_controller) {
        // A job loaded while the page is shown announces its variables after itself.
        m_connections << connect(this, &CAbstractWizardPage::newBaseJob, this,
                                 &C2DTestmarkMeasurePage::bindVariables);
        m_connections << connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::nodeCreated, this,
                                 [this](TLV_CAL::CAbstractSystemController*, const QString& name) {
                                     onNodeCreated(name);
                                 });
        m_connections << connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::operationFinished, this,
                                 [this](uint operationId, bool) { onOperationFinished(operationId); });
    }
    // The view created this selection model when it got its model, so it has to be fetched after
    // setModel.
    QItemSelectionModel* selection = ui->tableView->selectionModel();
    m_connections << connect(selection, &QItemSelectionModel::currentChanged, this,
                             [this](const QModelIndex& current) { onTableCurrentChanged(current); });
    m_connections << connect(this, &C2DTestmarkMeasurePage::newColumn, ui->graphicWidget,
                             &CEnter2DMeasuredSquaresGraphic::setSegmentType);
    m_connections << connect(this, &C2DTestmarkMeasurePage::newRow, ui->graphicWidget,
                             &CEnter2DMeasuredSquaresGraphic::setRectangleNr);
    m_connections << connect(ui->btn_calc, &QPushButton::clicked, this, &C2DTestmarkMeasurePage::onCalculateClicked);
    m_connections << connect(ui->btn_load, &QPushButton::clicked, this, &C2DTestmarkMeasurePage::onLoadClicked);
    m_connections << connect(ui->btn_save, &QPushButton::clicked, this, &C2DTestmarkMeasurePage::onSaveClicked);
    const QModelIndex first = m_model->index(0, 0);
    selection->setCurrentIndex(first, QItemSelectionModel::Current);
    // The selection model is silent when the first cell is current already, as on a return to the
    // page. The direct call makes sure that the graphic is told in that case too; an invalid index
    // is ignored.
    onTableCurrentChanged(first);
}

void C2DTestmarkMeasurePage::deactivate()
{
    CAbstractWizardPage::deactivate();
    // Emptying both lists keeps the next activate from adding a second set of connections, with
    // which one click on Load would open the dialog twice.
    for (QVector<QMetaObject::Connection>* connections : {&m_connections, &m_variableConnections}) {
        for (const QMetaObject::Connection& connection : qAsConst(*connections))
            disconnect(connection);
        connections->clear();
    }
}

void C2DTestmarkMeasurePage::onNodeCreated(const QString& nodeName)
{
    // The controller reports other nodes as well. The paths are built afresh for each comparison,
    // so they fit the job and device of the moment.
    if (nodeName == jobVariablePath(QStringLiteral("squares.calculate"))
        || nodeName == devVariablePath(QStringLiteral(".calcProgress"))
        || nodeName == devVariablePath(QStringLiteral(".calcStatus")))
        bindVariables();
}

void C2DTestmarkMeasurePage::onOperationFinished(uint operationId)
{
    // Success or failure makes no difference here: a failed write ends the wait too, since
    // otherwise Calculate and Next would stay disabled.
    if (operationId == 0 || operationId != m_calculateOperation)
        return;
    m_calculateOperation = 0;
    onCalculateChanged();
}

bool C2DTestmarkMeasurePage::calculationRunning() const
{
    // Two stages count as running: the request has been sent but not finished, or the variable
    // reads true. Say setValue returns 57 while the variable still reads false: the id keeps the
    // page busy. When the variable turns true the id is dropped and the value takes over, until it
    // turns false. The node is used without a test, so callers must make sure that it exists.
    return m_calculateOperation != 0 || m_calcNode->getValue();
}

bool C2DTestmarkMeasurePage::isComplete() const
{
    // Without a calculate variable there is nothing to wait for, and the operator may go on.
    return !m_calcNode || !calculationRunning();
}

bool C2DTestmarkMeasurePage::validatePage()
{
    // The flag is cleared when no calculation is running after a change of the variable, so it
    // being set means values that were altered since. No is the default answer, so pressing Enter
    // keeps the operator on the page.
    if (!m_model->isModified())
        return true;
    return QMessageBox::question(
               this, tr("Continue to next page?"),
               tr("<p>It seems that you did not click <b>Calculate</b>.</p><p>Do you really want to continue to the "
                  "next page?</p><ul><li>Click <b>Yes</b> to continue to next page</li><li>Click <b>No</b> to stay "
                  "on this page</li></ul>"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

int C2DTestmarkMeasurePage::nextId() const
{
    return CDistortionWizard::Page_Focus2DTestmark;
}

void C2DTestmarkMeasurePage::onTableCurrentChanged(const QModelIndex& current)
{
    // When the table loses its current cell, the graphic keeps the last highlighted distance.
    if (!current.isValid())
        return;
    // The column has to be translated to a segment type, while the row number serves directly as
    // the number of the square.
    emit newColumn(C2DTestmarkMeasureTableModel::segmentForColumn(current.column()));
    emit newRow(current.row());
}

void C2DTestmarkMeasurePage::onEditorClosed(QWidget* /*editor*/, QAbstractItemDelegate::EndEditHint hint)
{
    // Qt's standard delegates send this hint for Enter. Tab and Shift+Tab come with other hints
    // that the view handles itself, and a plain loss of focus must not move the cell.
    if (hint != QAbstractItemDelegate::SubmitModelCache)
        return;
    QAbstractItemModel* model = ui->tableView->model();
    QItemSelectionModel* selection = ui->tableView->selectionModel();
    if (!model || !selection)
        return;
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid())
        return;
    // Goes down the column and then to the top of the next one. In a table of 10 rows and 4
    // columns, (4, 1) leads to (5, 1) and (9, 1) to (0, 2), while (9, 3) is the last cell and
    // stays current.
    int row = current.row() + 1;
    int column = current.column();
    if (row >= model->rowCount()) {
        if (column + 1 >= model->columnCount())
            return;
        row = 0;
        ++column;
    }
    selection->setCurrentIndex(model->index(row, column), QItemSelectionModel::Current);
}

void C2DTestmarkMeasurePage::onCalculateClicked()
{
    if (!m_calcNode)
        return;
    const uint operation = m_calcNode->setValue(true);
    // 1: the variable reads true already; 0: nothing was sent.
    if (operation > 1)
        m_calculateOperation = operation;
    // Not the final state: onCalculateChanged sets the button by what is really running and
    // enables it again if nothing was started.
    ui->btn_calc->setEnabled(false);
    onCalculateChanged();
}

void C2DTestmarkMeasurePage::onCalculateChanged()
{
    if (!m_calcNode)
        return;
    // The variable now shows the run itself. If the id were kept, the page would go on waiting for
    // the operation after the variable had turned false.
    if (m_calcNode->getValue())
        m_calculateOperation = 0;
    const bool running = calculationRunning();
    ui->btn_calc->setEnabled(!running);
    // Makes the wizard ask isComplete again and update its Next button.
    emit completeChanged();
    // From here the table counts as calculated, and validatePage lets the operator pass without a
    // question.
    if (!running)
        m_model->setModified(false);
}

void C2DTestmarkMeasurePage::onProgressChanged()
{
    if (m_progressNode)
        ui->pb_progress->setValue(m_progressNode->getValue());
}

void C2DTestmarkMeasurePage::onStatusChanged()
{
    // The firmware's log is text with a few inline tags of emphasis.
    if (m_statusNode)
        ui->te_status->setHtml(calculationLogHtml(m_statusNode->getValue()));
}

// Shared by loading and saving. The parameter fileName takes a whole phrase such as "Loading the
// file x.ptv", not the bare path, and operation is the name of the slot that failed.
void C2DTestmarkMeasurePage::reportFileFailure(const QString& operation, const QString& fileName,
                                               const QString& cause)
{
    CVeltranoMessageHandler::instance()->appendMessage(VT_OperationFailed, this,
                                                       QStringLiteral("C2DTestmarkMeasurePage::") + operation,
                                                       QStringLiteral("OPERATION"), fileName,
                                                       QStringLiteral("CAUSE"), cause);
}

void C2DTestmarkMeasurePage::onLoadClicked()
{
    // The dialog's filters come from the controller's file types, so without a controller no
    // dialog opens.
    TLV_Common::CFileTypeManager* types = m_controller ? m_controller->getFileTypeManager() : nullptr;
    if (!types)
        return;
    IExtendedApplicationEnvironment* env = CVeltranoLifetimeManager::getEnvironment();
    QString selected = types->getFilterStringForGroup(TLV_Common::FileGroupPtv);
    const QString name = QFileDialog::getOpenFileName(
        this, tr("Load PTV File"), env ? env->getDistortionsPath() : QString(),
        types->getFilterStringForCategory(TLV_Common::FileCategoryPincushionTestmarks, true), &selected,
        CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFileFailure(QStringLiteral("onLoadClicked()"), tr("Loading the file %1").arg(name), file.errorString());
        return;
    }
    // The folder is remembered once the file could be opened, even if its content is refused
    // afterwards.
    if (env)
        env->setDistortionsPath(QFileInfo(name).path());
    // Far above a table of a few dozen lines.
    constexpr qint64 maximumSize = 1024 * 1024;
    // A file of exactly 1048576 bytes is still accepted. The size is tested before reading so that
    // a huge file isn't loaded into memory.
    if (file.size() > maximumSize) {
        reportFileFailure(QStringLiteral("onLoadClicked()"), tr("Loading the file %1").arg(name),
                          tr("The file is larger than 1 MiB, far more than a measurement table."));
        return;
    }
    // The read has the same bound, because a file may grow after its size was asked.
    const QString text = QString::fromUtf8(file.read(maximumSize));
    // Loaded whole or not at all: the table keeps what it holds.
    const QString problem = m_model->problemOfText(text);
    if (!problem.isEmpty()) {
        reportFileFailure(QStringLiteral("onLoadClicked()"), tr("Loading the file %1").arg(name), problem);
        return;
    }
    // Reached only after problemOfText had no objection to the same text; this order is what keeps
    // the old table on a bad file.
    m_model->fromText(text);
}

void C2DTestmarkMeasurePage::onSaveClicked()
{
    TLV_Common::CFileTypeManager* types = m_controller ? m_controller->getFileTypeManager() : nullptr;
    if (!types)
        return;
    IExtendedApplicationEnvironment* env = CVeltranoLifetimeManager::getEnvironment();
    QString selected = types->getFilterStringForGroup(TLV_Common::FileGroupPtv);
    const QString name = QFileDialog::getSaveFileName(
        this, tr("Save PTV File"), env ? env->getDistortionsPath() : QString(),
        types->getFilterStringForCategory(TLV_Common::FileCategoryPincushionTestmarks, true), &selected,
        CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (name.isEmpty())
        return;
    if (env)
        env->setDistortionsPath(QFileInfo(name).path());
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves an existing file as it was.
    QSaveFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream stream(&file);
        stream << m_model->toText();
        // The stream buffers its text. Without the flush, commit() could finish a file that lacks
        // the end, and status() wouldn't yet show a failed write.
        stream.flush();
        if (stream.status() == QTextStream::Ok && file.commit())
            return;
    }
    // Reached when opening, writing or committing failed; an uncommitted temporary file is
    // discarded when the object goes out of scope.
    reportFileFailure(QStringLiteral("onSaveClicked()"), tr("Saving the file %1").arg(name), file.errorString());
}
