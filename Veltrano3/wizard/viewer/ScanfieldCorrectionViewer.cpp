/*
 * Runs the dialog around the 3D view of a correction grid: it hands the controller's handle to the
 * view, keeps the input fields in step with it and exports the correction as CSV or DST. User
 * input goes from the combo and spin boxes to the view; the view answers with
 * selectedIndexChanged, from which the fields are refilled. The constructor depends on its order:
 * data first, then ranges and first values, and the input connections last. The CSV export fetches
 * the grid anew from the controller, while the DST export is put together from the controller's
 * nodes.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionViewer.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/util/MathUtil.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionExport.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWidget.h"

#include "ui_ScanfieldCorrectionViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstring>

using namespace ScanfieldCorrectionExport;

namespace {

// Passes the C locale, whose decimal separator is a point, so the fields do not depend on the
// system's language.
QString formatted(float value)
{
    return TLV_Common::CMathUtil::floatToString(value, 3, QLocale::c());
}

} // namespace

CScanfieldCorrectionViewer::CScanfieldCorrectionViewer(QWidget* parent, TLV_CAL::CAbstractSystemController* controller)
    : QDialog(parent)
    , ui(std::make_unique<Ui::FScanfieldCorrectionViewer>())
    , m_Controller(controller)
{
    ui->setupUi(this);
    // Set before the connections below exist, so this does not call showPlane().
    ui->cbo_planeShow->setCurrentIndex(2);

    // The text is empty without a controller or when the path names no variable, which leaves the
    // DST export disabled. It is enabled for kinds that begin with "2D".
    const QString kind = variableText(QStringLiteral("dev.dist_xy.config"));
    ui->pbn_exportToDST->setEnabled(!kind.isEmpty() && kind.startsWith(QLatin1String("2D")));

    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui->verticalLayout->setSpacing(0);
    if (QLayout* proxyLayout = ui->QorControllerProxy_1->layout()) {
        proxyLayout->setContentsMargins(0, 0, 0, 0);
        proxyLayout->setSpacing(0);
    }
    ui->frm_left->setAutoFillBackground(false);
    // With common fonts the right-hand column needs more height than the
    // form's size leaves it. A dialog made lower scrolls the column instead
    // of squeezing its groups.
    auto* scroll = new QScrollArea(ui->QorControllerProxy_1);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // replaceWidget() returns the layout item of the replaced widget and leaves its deletion to
    // the caller. Deleting the item does not delete frm_right, which moves into the scroll area
    // next.
    delete ui->horizontalLayout->replaceWidget(ui->frm_right, scroll);
    scroll->setWidget(ui->frm_right);
    // A resizable scroll area shrinks its widget down to the widget's minimum before it scrolls,
    // so the full height has to be that minimum.
    ui->frm_right->setMinimumHeight(ui->frm_right->sizeHint().height());
    // The horizontal scroll bar is switched off, so the width has to leave room for the column and
    // the vertical scroll bar side by side.
    scroll->setMinimumWidth(ui->frm_right->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    // At the form's height the exports would sit below the scrolled edge:
    // the dialog opens tall enough for the whole column (within the screen),
    // so an operator sees them without scrolling; the 3D view grows with it.
    scroll->setMinimumHeight(ui->frm_right->minimumHeight() + 2 * scroll->frameWidth());
    // Measured while the scroll area still demands the whole column. The demand is lifted right
    // afterwards, otherwise the dialog could not be made lower.
    const int whole = minimumSizeHint().height();
    scroll->setMinimumHeight(0);
    if (whole > height()) {
        const QScreen* shownOn = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // Grows but never shrinks: with a height of 700 and 900 needed, a screen of 800 gives 800,
        // and a screen of 600 leaves it at 700.
        resize(width(), shownOn ? qMax(height(), qMin(whole, shownOn->availableGeometry().height())) : whole);
    }

    // Created without a parent; createWindowContainer() below takes ownership.
    m_window = new CScanfieldCorrectionWidget();

    if (m_Controller) {
        if (m_Controller->hasFeature(QStringLiteral("CorrectionGrid"))) {
            // Has to come before the plane and index counts are read below, since they describe
            // the grid loaded here.
            m_window->setDataSource(m_Controller->getControllerHandle());
            ui->frm_right->setEnabled(true);
            const bool complete =
                m_window->xPlaneCount() > 0 && m_window->yPlaneCount() > 0 && m_window->zPlaneCount() > 0;
            ui->grb_plane->setEnabled(complete);
            ui->grb_view->setEnabled(complete);
            ui->pbn_exportToCSV->setEnabled(complete);
            // isEnabled() is also false while a parent widget is disabled, so frm_right has to be
            // enabled before this test.
            if (ui->grb_plane->isEnabled()) {
                updatePlaneNumberRange();
                updateViewStyleControls();
            }
            ui->grb_index->setEnabled(true);
            ui->spb_indexX->setEnabled(true);
            ui->spb_indexY->setEnabled(true);
            ui->led_indexZ->setEnabled(true);
            // One beyond each end: stepping past it wraps through the selection rules.
            ui->spb_indexX->setRange(-1, m_window->xCount());
            ui->spb_indexY->setRange(-1, m_window->yCount());
            ui->grb_cartesian->setEnabled(true);
            ui->grb_polar->setEnabled(true);
            setCoordinateFieldsEnabled(true);
        } else {
            ui->frm_right->setEnabled(false);
        }
    }

    m_container = QWidget::createWindowContainer(m_window, ui->frm_left);
    m_container->setObjectName(QStringLiteral("ScanfieldCorrectionContainer"));
    m_container->setFocusPolicy(Qt::StrongFocus);
    m_container->setAttribute(Qt::WA_OpaquePaintEvent);
    m_container->setAutoFillBackground(false);
    m_viewLayout = new QVBoxLayout(ui->frm_left);
    m_viewLayout->setContentsMargins(0, 0, 0, 0);
    m_viewLayout->addWidget(m_container);

    m_connections << connect(m_window, &CScanfieldCorrectionWidget::selectedIndexChanged, this,
                             &CScanfieldCorrectionViewer::process_selectedIndexChanged);
    // Fills the fields once from the present selection. The spin boxes are connected to the window
    // only after this, so these first values do not go back to it as input.
    process_selectedIndexChanged();
    m_connections << connect(ui->cbo_planeShow, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                             &CScanfieldCorrectionViewer::process_planeToShowChanged);
    m_connections << connect(ui->spb_planeNumber, QOverload<int>::of(&QSpinBox::valueChanged), this,
                             &CScanfieldCorrectionViewer::process_planeNumberChanged);
    m_connections << connect(ui->cbo_viewStyle, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                             &CScanfieldCorrectionViewer::process_viewStyleChanged);
    m_connections << connect(ui->pbn_viewReset, &QPushButton::clicked, this,
                             &CScanfieldCorrectionViewer::process_viewResetClicked);
    m_connections << connect(ui->spb_indexX, QOverload<int>::of(&QSpinBox::valueChanged), m_window,
                             &CScanfieldCorrectionWidget::setSelectedIndexX);
    m_connections << connect(ui->spb_indexY, QOverload<int>::of(&QSpinBox::valueChanged), m_window,
                             &CScanfieldCorrectionWidget::setSelectedIndexY);
}

// Cuts the connections first, because the members, ui among them, are destroyed before QWidget's
// destructor deletes the child widgets. A late signal from one of those must not reach a slot that
// uses ui.
CScanfieldCorrectionViewer::~CScanfieldCorrectionViewer()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
}

// Gives an empty string without a controller, for an unknown path and for a node that is not a
// variable: qobject_cast turns both a null pointer and a wrong type into null.
QString CScanfieldCorrectionViewer::variableText(const QString& path) const
{
    if (!m_Controller)
        return QString();
    auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(m_Controller->getNode(path));
    return variable ? variable->getValueAsString() : QString();
}

// The casts give the list one element type, which the range-based for needs to deduce it from
// labels and line edits. The X and Y spin boxes are left out on purpose of use: they stay
// available without a selection, so an index can still be entered.
void CScanfieldCorrectionViewer::setCoordinateFieldsEnabled(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->lab_indexX), static_cast<QWidget*>(ui->lab_indexY),
                            static_cast<QWidget*>(ui->lab_indexZ), static_cast<QWidget*>(ui->lab_cartesianX),
                            static_cast<QWidget*>(ui->lab_cartesianY), static_cast<QWidget*>(ui->lab_cartesianZ),
                            static_cast<QWidget*>(ui->lab_polarX), static_cast<QWidget*>(ui->lab_polarY),
                            static_cast<QWidget*>(ui->lab_polarZ), static_cast<QWidget*>(ui->led_indexZ),
                            static_cast<QWidget*>(ui->led_cartesianX), static_cast<QWidget*>(ui->led_cartesianY),
                            static_cast<QWidget*>(ui->led_cartesianZ), static_cast<QWidget*>(ui->led_polarX),
                            static_cast<QWidget*>(ui->led_polarY), static_cast<QWidget*>(ui->led_polarZ)})
        widget->setEnabled(enabled);
}

// Fits the number box to the chosen plane direction and puts it on the selected index. Indices
// start at 0, so 10 planes give 0 to 9, and a selection of -1 is clamped to 0. Once the box is
// connected, lowering the maximum or setting a new value already calls
// process_planeNumberChanged().
void CScanfieldCorrectionViewer::updatePlaneNumberRange()
{
    ui->lab_planeNumber->setEnabled(true);
    ui->spb_planeNumber->setEnabled(true);
    ui->spb_planeNumber->setMinimum(0);
    switch (ui->cbo_planeShow->currentIndex()) {
    case CScanfieldCorrectionWidget::XPlanes:
        ui->spb_planeNumber->setMaximum(m_window->xCount() - 1);
        ui->spb_planeNumber->setValue(m_window->selectedX());
        break;
    case CScanfieldCorrectionWidget::YPlanes:
        ui->spb_planeNumber->setMaximum(m_window->yCount() - 1);
        ui->spb_planeNumber->setValue(m_window->selectedY());
        break;
    default:
        ui->spb_planeNumber->setMaximum(m_window->zCount() - 1);
        ui->spb_planeNumber->setValue(m_window->selectedZ());
        break;
    }
}

// The view style can be chosen for horizontal planes only; the other directions disable the box
// and its label.
void CScanfieldCorrectionViewer::updateViewStyleControls()
{
    const bool horizontal = ui->cbo_planeShow->currentIndex() == CScanfieldCorrectionWidget::ZPlanes;
    ui->lab_viewStyle->setEnabled(horizontal);
    ui->cbo_viewStyle->setEnabled(horizontal);
}

void CScanfieldCorrectionViewer::process_planeToShowChanged(int)
{
    updatePlaneNumberRange();
    updateViewStyleControls();
    // Called directly because the number box emits nothing when its value stays the same, for
    // example when the selected index is 0 in both directions.
    m_window->showPlane(ui->cbo_planeShow->currentIndex(), ui->spb_planeNumber->value());
}

void CScanfieldCorrectionViewer::process_planeNumberChanged(int)
{
    m_window->showPlane(ui->cbo_planeShow->currentIndex(), ui->spb_planeNumber->value());
}

void CScanfieldCorrectionViewer::process_viewStyleChanged(int)
{
    m_window->setViewStyle(ui->cbo_viewStyle->currentIndex());
}

void CScanfieldCorrectionViewer::process_viewResetClicked(bool)
{
    m_window->resetView(true);
}

// Shows the selection in the fields or empties them. The indices are read before the spin boxes
// are written, because a changed box value goes straight on to the window's setSelectedIndexX() or
// setSelectedIndexY(). A box that already holds the value emits nothing, which ends the round
// trip.
void CScanfieldCorrectionViewer::process_selectedIndexChanged()
{
    const int x = m_window->selectedX();
    const int y = m_window->selectedY();
    const int z = m_window->selectedZ();
    if (x >= 0 && y >= 0 && z >= 0) {
        setCoordinateFieldsEnabled(true);
        ui->spb_indexX->setValue(x);
        ui->spb_indexY->setValue(y);
        ui->led_indexZ->setText(QString::number(z));
        ui->led_cartesianX->setText(formatted(m_window->selectedPositionX()));
        ui->led_cartesianY->setText(formatted(m_window->selectedPositionY()));
        ui->led_cartesianZ->setText(formatted(m_window->selectedPositionZ()));
        // The polar fields show the selected sample in percent of full scale, the cartesian ones
        // above its nominal position in mm.
        ui->led_polarX->setText(formatted(m_window->selectedSampleX()));
        ui->led_polarY->setText(formatted(m_window->selectedSampleY()));
        ui->led_polarZ->setText(formatted(m_window->selectedSampleZ()));
        return;
    }
    // One negative index is enough to get here: with x -1, y -1 and z 0 the Z field is emptied
    // too, although a plane is selected.
    ui->spb_indexX->setValue(-1);
    ui->spb_indexY->setValue(-1);
    for (QLineEdit* edit : {ui->led_indexZ, ui->led_cartesianX, ui->led_cartesianY, ui->led_cartesianZ,
                            ui->led_polarX, ui->led_polarY, ui->led_polarZ})
        edit->clear();
    setCoordinateFieldsEnabled(false);
}

// Proposes a file in the application data folder, or just the folder when no name can be formed.
// Without an environment the folder is empty and the proposal is relative to the current
// directory.
QString CScanfieldCorrectionViewer::startPath(const QString& extension) const
{
    CVeltranoEnvironment* environment = CVeltranoLifetimeManager::getEnvironment();
    const QString folder = environment ? environment->appDataPath() : QString();
    const QString name = proposedFileName(variableText(QStringLiteral("dev.dist_xy.dst_name")), extension);
    if (name.isEmpty())
        return folder;
    return QDir(folder).filePath(name);
}

void CScanfieldCorrectionViewer::reportFileFailure(const QString& caller, const QString& fileName,
                                                   const QString& cause)
{
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, this, caller, QStringLiteral("OPERATION"), tr("Export to %1").arg(fileName),
        QStringLiteral("CAUSE"), cause);
}

// Follows the on_<object>_<signal> pattern that setupUi() connects by name, so renaming the button
// or the slot breaks the link. Exceptions end here because they must not travel through Qt's event
// loop.
void CScanfieldCorrectionViewer::on_pbn_exportToCSV_pressed()
{
    try {
        exportToCSV();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CScanfieldCorrectionViewer::exportToCSV()"));
    }
}

void CScanfieldCorrectionViewer::on_pbn_exportToDST_pressed()
{
    try {
        exportToDST();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CScanfieldCorrectionViewer::exportToDST()"));
    }
}

// Returns silently when a precondition fails or the file dialog is cancelled; later failures are
// reported as messages.
void CScanfieldCorrectionViewer::exportToCSV()
{
    const QString caller = QStringLiteral("CScanfieldCorrectionViewer::exportToCSV()");
    if (!m_Controller || !m_Controller->hasFeature(QStringLiteral("CorrectionGrid")) ||
        m_Controller->getControllerHandle() == -1 || !m_Controller->getFileTypeManager())
        return;
    TLV_Common::CFileTypeManager* types = m_Controller->getFileTypeManager();
    CsvHeader header;
    header.name = variableText(QStringLiteral("dev.dist_xy.dst_name"));
    header.kind = variableText(QStringLiteral("dev.dist_xy.config"));
    header.date = QDate::currentDate();
    // The scan head type is looked up only for kinds that do not begin with "2D"; otherwise it
    // keeps its initial value.
    if (!header.kind.startsWith(QLatin1String("2D")))
        header.scanheadType = variableText(QStringLiteral("dev.dist_xy.m_rt8.scannerGeometry"));

    QString selected = types->getFilterStringForGroup(TLV_Common::FileGroupCsv);
    const QString file = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), tr("Export scanfield correction data to CSV File"), startPath(QStringLiteral("csv")),
        types->getFilterStringForCategory(TLV_Common::FileCategoryCsv, true), &selected,
        TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
    if (file.isEmpty())
        return;

    // Taken after the dialog has closed, so waiting for the user does not count as activity. It
    // lasts until the function returns, on every path.
    TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
    TLV_CORRECTIONGRID grid;
    std::memset(&grid, 0, sizeof grid);
    const int result = GetCorrectionGrid(m_Controller->getControllerHandle(), &grid);
    QString text;
    if (result == 0) {
        // Header and tables both read the record, so they are built before its data is released.
        // Releasing it before the test for empty tables covers the early return as well.
        text = csvHeader(header, grid);
        const QString tables = csvTables(header.kind, grid);
        FreeCorrectionGridData(&grid);
        if (tables.isEmpty()) {
            reportFileFailure(caller, file, tr("The correction grid that the controller sent is incomplete."));
            return;
        }
        text += tables;
    } else {
        reportFileFailure(caller, file, tr("Could not retrieve the CorrectionGrid (error %1).").arg(result));
        return;
    }
    // Written whole or not at all: no partial file looks like a finished export.
    QSaveFile out(file);
    // The tests stop at the first failure. Without commit() the chosen file keeps its former
    // content, if it had any.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(text.toLocal8Bit()) < 0 || !out.commit())
        reportFileFailure(caller, file, out.errorString());
}

// Needs neither the CorrectionGrid feature nor a grid record: the content comes from the child
// nodes of dev.dist_xy. Cancelling the dialog or a missing device node ends it without a message.
void CScanfieldCorrectionViewer::exportToDST()
{
    const QString caller = QStringLiteral("CScanfieldCorrectionViewer::exportToDST()");
    if (!m_Controller || !m_Controller->getFileTypeManager())
        return;
    TLV_Common::CFileTypeManager* types = m_Controller->getFileTypeManager();
    QString selected = types->getFilterStringForGroup(TLV_Common::FileGroupDst);
    const QString file = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), tr("Save scanfield correction data as DST File"), startPath(QStringLiteral("dst")),
        types->getFilterStringForCategory(TLV_Common::FileCategoryDistortionDst, true), &selected,
        TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
    if (file.isEmpty())
        return;
    const QString fileName = QFileInfo(file).fileName();
    // The name goes verbatim into a value of a text the controller builds nodes from.
    if (!isAcceptableDstFileName(fileName)) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The file name must not contain double quotes, control characters or line breaks."));
        return;
    }

    TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
    TLV_CAL::CAbstractNode* device = m_Controller->getNode(QStringLiteral("dev.dist_xy"));
    if (!device)
        return;
    QList<QPair<QString, QString>> renderings;
    // Keeps the order of dstVariableNames(); a name for which the device has no child is left out.
    for (const QString& name : dstVariableNames())
        if (TLV_CAL::CAbstractNode* child = device->getChildByName(name))
            renderings.append({name, m_Controller->saveSubtreeToString(child)});
    const QString text = dstText(renderings, fileName);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(text.toLocal8Bit()) < 0 || !out.commit())
        reportFileFailure(caller, file, out.errorString());
}
