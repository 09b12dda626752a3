#include "Veltrano3/wizard/TestmarkMeasurePage.h"

#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"
#include "Veltrano3/wizard/MeasuredSquaresGraphic.h"

#include "QorWidgets/proxies/QorFrameProxy.h"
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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTableView>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

C2DTestmarkMeasurePage::C2DTestmarkMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , m_model(std::make_unique<C2DTestmarkMeasureTableModel>())
{
    setObjectName(QStringLiteral("C2DTestmarkMeasurePage"));
    setWindowTitle(QStringLiteral("C2DTestmarkMeasurePage"));
    resize(739, 746);
    setTitle(tr("Measure the X/Y-pincushion test mark"));
    setSubTitle(tr("Measure the X/Y-pincushion test mark and calculate the X/Y-pincushion correction. "));

    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_proxy = new CQorFrameProxy(this);
    m_proxy->setObjectName(QStringLiteral("QorControllerProxy_1"));
    pageLayout->addWidget(m_proxy);
    auto* main = new QVBoxLayout(m_proxy);
    main->setSpacing(6);
    main->setContentsMargins(11, 11, 11, 11);

    auto* tableRow = new QHBoxLayout;
    tableRow->setSpacing(6);
    m_tableView = new QTableView(m_proxy);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    tableRow->addWidget(m_tableView);
    auto* tableSide = new QVBoxLayout;
    tableSide->setSpacing(6);
    tableRow->addLayout(tableSide);
    main->addLayout(tableRow, 1);

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(6);
    m_load = new QPushButton(tr("Load..."), m_proxy);
    m_load->setObjectName(QStringLiteral("btn_load"));
    m_load->setMinimumWidth(100);
    m_save = new QPushButton(tr("Save..."), m_proxy);
    m_save->setObjectName(QStringLiteral("btn_save"));
    m_save->setMinimumWidth(100);
    fileRow->addWidget(m_load);
    fileRow->addWidget(m_save);
    fileRow->addStretch();
    main->addLayout(fileRow);
    main->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto* graphicRow = new QHBoxLayout;
    graphicRow->setSpacing(6);
    m_graphic = new CEnter2DMeasuredSquaresGraphic(m_proxy);
    m_graphic->setObjectName(QStringLiteral("graphicWidget"));
    m_graphic->setFixedSize(300, 300);
    graphicRow->addWidget(m_graphic);
    auto* calcColumn = new QVBoxLayout;
    calcColumn->setSpacing(6);
    auto* emptyRow = new QHBoxLayout;
    emptyRow->setSpacing(6);
    calcColumn->addLayout(emptyRow);
    auto* calcRow = new QHBoxLayout;
    calcRow->setSpacing(6);
    m_calculate = new QPushButton(tr("Calculate"), m_proxy);
    m_calculate->setObjectName(QStringLiteral("btn_calc"));
    m_calculate->setMinimumWidth(100);
    m_progress = new QProgressBar(m_proxy);
    m_progress->setObjectName(QStringLiteral("pb_progress"));
    m_progress->setFormat(QStringLiteral("%p %"));
    calcRow->addWidget(m_calculate);
    calcRow->addWidget(m_progress);
    calcColumn->addLayout(calcRow);
    m_status = new QTextEdit(m_proxy);
    m_status->setObjectName(QStringLiteral("te_status"));
    m_status->setReadOnly(true);
    QFont courier(QStringLiteral("Courier"));
    m_status->setFont(courier);
    calcColumn->addWidget(m_status);
    graphicRow->addLayout(calcColumn, 1);
    main->addLayout(graphicRow);
    setTabOrder(m_tableView, m_load);
    setTabOrder(m_load, m_save);
    setTabOrder(m_save, m_status);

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
    m_graphic->m_model = m_model.get();
    m_tableView->setModel(m_model.get());
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tableView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_delegate = new CDoubleSpinBoxDelegate(this);
    m_delegate->m_minimum = -1000.0;
    m_delegate->m_maximum = 1000.0;
    m_delegate->m_decimals = 3;
    m_tableView->setItemDelegate(m_delegate);
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, &C2DTestmarkMeasurePage::onEditorClosed,
            Qt::DirectConnection);
}

C2DTestmarkMeasurePage::~C2DTestmarkMeasurePage()
{
    // The view goes with the page's children, after the model: detach it first.
    m_tableView->setModel(nullptr);
}

void C2DTestmarkMeasurePage::lookUpNodes()
{
    m_calcNode.clear();
    m_progressNode.clear();
    m_statusNode.clear();
    if (!m_controller)
        return;
    m_calcNode = qobject_cast<TLV_CAL::CBoolVariableNode*>(
        m_controller->getNode(jobVariablePath(QStringLiteral("squares.calculate"))));
    m_progressNode = qobject_cast<TLV_CAL::CIntVariableNode*>(
        m_controller->getNode(devVariablePath(QStringLiteral(".calcProgress"))));
    m_statusNode = qobject_cast<TLV_CAL::CStringVariableNode*>(
        m_controller->getNode(devVariablePath(QStringLiteral(".calcStatus"))));
}

void C2DTestmarkMeasurePage::pageBecameCurrent()
{
    CAbstractWizardPage::pageBecameCurrent();
    m_model->loadFromController();
}

void C2DTestmarkMeasurePage::activate()
{
    CAbstractWizardPage::activate();
    lookUpNodes();
    if (m_calcNode) {
        m_connections << connect(m_calcNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                                 &C2DTestmarkMeasurePage::onCalculateChanged);
        onCalculateChanged();
    }
    if (m_progressNode) {
        m_connections << connect(m_progressNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                                 &C2DTestmarkMeasurePage::onProgressChanged);
        m_progress->setRange(m_progressNode->getMin(), m_progressNode->getMax());
        m_progress->setValue(m_progressNode->getValue());
    }
    if (m_statusNode)
        m_connections << connect(m_statusNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                                 &C2DTestmarkMeasurePage::onStatusChanged);
    QItemSelectionModel* selection = m_tableView->selectionModel();
    m_connections << connect(selection, &QItemSelectionModel::currentChanged, this,
                             [this](const QModelIndex& current) { onTableCurrentChanged(current); });
    m_connections << connect(this, &C2DTestmarkMeasurePage::newColumn, m_graphic,
                             &CEnter2DMeasuredSquaresGraphic::setSegmentType);
    m_connections << connect(this, &C2DTestmarkMeasurePage::newRow, m_graphic,
                             &CEnter2DMeasuredSquaresGraphic::setRectangleNr);
    m_connections << connect(m_calculate, &QPushButton::clicked, this, &C2DTestmarkMeasurePage::onCalculateClicked);
    m_connections << connect(m_load, &QPushButton::clicked, this, &C2DTestmarkMeasurePage::onLoadClicked);
    m_connections << connect(m_save, &QPushButton::clicked, this, &C2DTestmarkMeasurePage::onSaveClicked);
    const QModelIndex first = m_model->index(0, 0);
    selection->setCurrentIndex(first, QItemSelectionModel::Current);
    onTableCurrentChanged(first);
}

void C2DTestmarkMeasurePage::deactivate()
{
    CAbstractWizardPage::deactivate();
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

bool C2DTestmarkMeasurePage::isComplete() const
{
    return !m_calcNode || !m_calcNode->getValue();
}

bool C2DTestmarkMeasurePage::validatePage()
{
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
    if (!current.isValid())
        return;
    emit newColumn(C2DTestmarkMeasureTableModel::segmentForColumn(current.column()));
    emit newRow(current.row());
}

void C2DTestmarkMeasurePage::onEditorClosed(QWidget* /*editor*/, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::SubmitModelCache)
        return;
    QAbstractItemModel* model = m_tableView->model();
    QItemSelectionModel* selection = m_tableView->selectionModel();
    if (!model || !selection)
        return;
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid())
        return;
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
    m_calcNode->setValue(true);
    m_calculate->setEnabled(false);
    onCalculateChanged();
}

void C2DTestmarkMeasurePage::onCalculateChanged()
{
    if (!m_calcNode)
        return;
    const bool running = m_calcNode->getValue();
    m_calculate->setEnabled(!running);
    emit completeChanged();
    if (!running)
        m_model->setModified(false);
}

void C2DTestmarkMeasurePage::onProgressChanged()
{
    if (m_progressNode)
        m_progress->setValue(m_progressNode->getValue());
}

void C2DTestmarkMeasurePage::onStatusChanged()
{
    // The firmware's log is text, not markup.
    if (m_statusNode)
        m_status->setPlainText(m_statusNode->getValue());
}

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
    if (auto* model = qobject_cast<C2DTestmarkMeasureTableModel*>(m_tableView->model()))
        model->fromText(QString::fromUtf8(file.readAll()));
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
    QSaveFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream stream(&file);
        stream << m_model->toText();
        stream.flush();
        if (stream.status() == QTextStream::Ok && file.commit())
            return;
    }
    reportFileFailure(QStringLiteral("onSaveClicked()"), tr("Saving the file %1").arg(name), file.errorString());
}
