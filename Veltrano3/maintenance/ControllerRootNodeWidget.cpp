/*
 * Runs a maintenance page for one controller over a single shared SSH session. setHostAddress
 * names the target, connectToController opens the session in a pool task and onConnected fills the
 * page before it enables the controls. getSSHConnection is where handlers and tasks get the
 * session: it returns the stored one, opens one, or reports one that ended and asks for the
 * disconnect. m_connectionMutex guards the stored session, the generation and the flag of a
 * running attempt. Handlers may wait with events running, so code after a wait checks whether the
 * widget still exists.
 */
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include "ui_ControllerRootNodeWidget.h"

#include "TLV_CAL/ssh/QorSsh.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/maintenance/RootFilesystemCommands.h"
#include "Veltrano3/maintenance/WatchedTasks.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/widgets/PlainTextAppend.h"
#include "Veltrano3/widgets/WrappingRowLayout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>

#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

using TLV_CAL::CQorSsh;

CControllerRootNodeWidget::CControllerRootNodeWidget(QWidget* parent)
    : CControllerRootNodeWidget(parent, CMaintenanceEnvironment::fromProgram())
{
}

CControllerRootNodeWidget::CControllerRootNodeWidget(QWidget* parent, const CMaintenanceEnvironment& environment)
    : CControllerRootNodeWidget(parent, environment, CMaintenanceVariant::ControllerRootNode, [](QWidget* widget) {
        // The controls are Qt children; the form object itself is not kept.
        Ui::CControllerRootNodeWidget form;
        form.setupUi(widget);
    })
{
}

namespace {

// Only the tab shown counts toward the tab widget's size, as in a stack of
// pages: the widest page would make every other one scroll sideways.
void fitToCurrentTab(QTabWidget* tabs)
{
    // A page with the Ignored policy no longer contributes its size hint to the stack. The
    // policies depend on the current index, so this has to run again after each tab change.
    for (int index = 0; index < tabs->count(); ++index) {
        const bool shown = index == tabs->currentIndex();
        tabs->widget(index)->setSizePolicy(shown ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                                 : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
}

// Puts `replacement` where `old` was in `parent`, under its name, and deletes `old`.
void replaceLayout(QBoxLayout* parent, QLayout* old, QLayout* replacement)
{
    // The index is read before the removal, because the replacement goes into the same place. The
    // caller has already moved the widgets out of the old layout, so deleting it takes nothing
    // from the page.
    const int index = parent->indexOf(old);
    parent->removeItem(old);
    // fitToNarrowViews recognises the row of connection buttons by its object name after the swap,
    // so the name has to move over.
    replacement->setObjectName(old->objectName());
    delete old;
    parent->insertLayout(index, replacement);
}

bool isLabelFieldOrButton(const QWidget* widget)
{
    // qobject_cast answers null with null, so a layout item without a widget, such as a nested
    // layout, gives false here and makes wrapRow and wrapGrid leave their layout as it is.
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

// A row of labels, fields and push buttons, left-aligned, becomes a row that
// wraps: each keeps its whole text and its minimum width where the view is
// narrower than the row. The wrapping row in its place, or null.
CWrappingRowLayout* wrapRow(QHBoxLayout* row)
{
    // A nested layout has the outer layout as its QObject parent, while the top layout of a widget
    // has that widget. The cast therefore gives null for a top layout, and the row is left alone.
    auto* parent = qobject_cast<QBoxLayout*>(row->parent());
    if (!parent || parent->indexOf(row) < 0)
        return nullptr;
    // The row is checked completely before anything is moved, so a row that is refused halfway
    // keeps all its widgets and spacers.
    QList<QWidget*> widgets;
    for (int index = 0; index < row->count(); ++index) {
        QLayoutItem* item = row->itemAt(index);
        if (item->spacerItem()) {
            // A spacer in front of the first widget means that the row is not left-aligned, and
            // wrapping would lose that. Spacers further on are dropped.
            if (widgets.isEmpty())
                return nullptr;
            continue;
        }
        QWidget* widget = item->widget();
        if (!isLabelFieldOrButton(widget))
            return nullptr;
        widgets.append(widget);
    }
    if (widgets.size() < 2)
        return nullptr;
    auto* wrapping = new CWrappingRowLayout;
    wrapping->setContentsMargins(row->contentsMargins());
    wrapping->setSpacing(row->spacing());
    // The widgets leave the old row before replaceLayout deletes it; they keep their parent widget
    // and their order.
    for (QWidget* widget : widgets) {
        row->removeWidget(widget);
        wrapping->addWidget(widget);
    }
    replaceLayout(parent, row, wrapping);
    return wrapping;
}

// A grid of labels, fields and push buttons becomes a column of rows that
// wrap, one a line of the grid. A grid of labels alone keeps its columns.
void wrapGrid(QGridLayout* grid)
{
    auto* parent = qobject_cast<QBoxLayout*>(grid->parent());
    if (!parent || parent->indexOf(grid) < 0)
        return;
    QMap<int, QMap<int, QWidget*>> lines;
    bool buttons = false;
    for (int index = 0; index < grid->count(); ++index) {
        QLayoutItem* item = grid->itemAt(index);
        if (item->spacerItem())
            continue;
        if (!isLabelFieldOrButton(item->widget()))
            return;
        int line = 0, place = 0, lineSpan = 0, placeSpan = 0;
        grid->getItemPosition(index, &line, &place, &lineSpan, &placeSpan);
        lines[line][place] = item->widget();
        buttons = buttons || qobject_cast<QPushButton*>(item->widget());
    }
    // Up to here nothing has been moved. A grid of labels and fields without a push button also
    // keeps its columns.
    if (!buttons)
        return;
    auto* column = new QVBoxLayout;
    column->setContentsMargins(grid->contentsMargins());
    column->setSpacing(grid->verticalSpacing());
    for (const QMap<int, QWidget*>& line : lines) {
        auto* wrapping = new CWrappingRowLayout;
        // The column already carries the grid's margins; margins on the inner rows as well would
        // indent the widgets twice.
        wrapping->setContentsMargins(0, 0, 0, 0);
        wrapping->setSpacing(grid->horizontalSpacing());
        for (QWidget* widget : line) {
            grid->removeWidget(widget);
            wrapping->addWidget(widget);
        }
        column->addLayout(wrapping);
    }
    replaceLayout(parent, grid, column);
}

// The width a row of boxes side by side needs, or 0 for a row of less than two.
int widthSideBySide(const QBoxLayout* row)
{
    // Adds up the items' own minimum widths rather than asking the row for its minimum, which
    // would be that of a column once fitBoxRows has turned it. Boxes of 200 and 150 with a spacing
    // of 6 and margins of 9 on both sides need 350 + 6 + 18 = 374. Hidden boxes count as empty
    // items and are left out.
    int width = 0;
    int items = 0;
    for (int index = 0; index < row->count(); ++index) {
        QLayoutItem* item = row->itemAt(index);
        if (item->spacerItem() || item->isEmpty())
            continue;
        width += item->minimumSize().width();
        ++items;
    }
    if (items < 2)
        return 0;
    const QMargins margins = row->contentsMargins();
    return width + (items - 1) * qMax(0, row->spacing()) + margins.left() + margins.right();
}

} // namespace

// The page is shown in a view as narrow as a dock: its notes wrap (in the
// form), its rows and grids of fields and buttons go onto more lines and its
// boxes side by side one below the other rather than widening the page past
// the view, tab titles stay whole (a bar too narrow for them scrolls), and
// only the tabs shown count toward its size.
void CControllerRootNodeWidget::fitToNarrowViews()
{
    // findChildren returns a finished list, so wrapRow may delete the row at hand. It refuses rows
    // with nested layouts, so no later entry of the list is deleted along with one.
    for (QHBoxLayout* row : findChildren<QHBoxLayout*>()) {
        QWidget* host = row->parentWidget();
        // A row that is the whole layout of its widget and holds group boxes directly is not
        // wrapped but remembered, so that fitBoxRows can turn it. The check comes before wrapRow,
        // which handles only small controls.
        if (host && host->layout() == row && widthSideBySide(row) > 0 &&
            host->findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
            m_boxRows.append(row);
            continue;
        }
        CWrappingRowLayout* wrapping = wrapRow(row);
        if (wrapping && wrapping->objectName() == QLatin1String("layout_43"))
            m_connectionButtons = wrapping;
    }
    for (QGridLayout* grid : findChildren<QGridLayout*>())
        wrapGrid(grid);
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        tabs->setElideMode(Qt::ElideNone);
        tabs->setUsesScrollButtons(true);
        fitToCurrentTab(tabs);
        // A newly shown page changes both which sizes count and where its box rows lie, so both
        // fittings are repeated, the policies first.
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
            fitToCurrentTab(tabs);
            fitBoxRows();
        });
    }
}

void CControllerRootNodeWidget::setShownWidth(int width)
{
    m_shownWidth = width;
    if (m_connectionButtons)
        m_connectionButtons->setShownWidth(width);
    fitBoxRows();
}

// The room right of a row is taken to be as wide as the room left of it; a
// page's geometry is set while it is hidden too.
void CControllerRootNodeWidget::fitBoxRows()
{
    for (QBoxLayout* row : qAsConst(m_boxRows)) {
        QWidget* host = row ? row->parentWidget() : nullptr;
        if (!host)
            continue;
        // With a shown width of 400 and a row starting at 12, the room is 400 - 24 = 376, and a
        // row that needs 374 stays side by side. At a shown width of 390 only 366 remain, and the
        // boxes go one below the other. A width of 0 or less means that none has been set yet and
        // keeps them side by side.
        const int left = host->mapTo(this, QPoint(0, 0)).x();
        const bool sideBySide = m_shownWidth <= 0 || m_shownWidth - 2 * left >= widthSideBySide(row);
        row->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
}

CControllerRootNodeWidget::CControllerRootNodeWidget(QWidget* parent, const CMaintenanceEnvironment& environment,
                                                     CMaintenanceVariant::Widget variant,
                                                     const std::function<void(QWidget*)>& setupForm)
    : QWidget(parent)
    , m_noJobSelectedText(tr("No job selected"))
    , m_environment(environment)
{
    // The variant is set first because later steps of the constructor ask it. setupForm has to run
    // before the fitting and the tab reset, which work on the children it creates.
    m_variant.widget = variant;
    setupForm(this);
    ui = std::make_unique<CMaintenanceForm>(this);
    fitToNarrowViews();
    resetTabWidgets();
    if (!m_variant.isWebServices()) {
        ui->m_frame->setEnabled(false);
        ui->btn_disconnectCs->setEnabled(false);
    }
    ui->te_stdout->clear();

    // The connection type is automatic: a line logged in the log object's own thread is written at
    // once, while a line from a task is queued. That is why the destructor delivers the pending
    // calls after the last task.
    connect(this, &CControllerRootNodeWidget::doLog, &m_logFile, &TLV_Common::CMultipurposeLogFile::add);
    initLogFile();

    m_progressDialog = new QProgressDialog(tr("Applying buildroot update"), tr("Abort"), 0, 0, this);
    m_progressDialog->setCancelButton(nullptr);
    m_progressDialog->setWindowModality(Qt::WindowModal);
    // A new QProgressDialog starts a timer that would show it by itself after its minimum
    // duration. reset() stops that, so the dialog stays hidden until an upload sets a value.
    m_progressDialog->reset();

    if (!m_variant.isWebServices()) {
        // Queued, so that a task can emit the signal from its own thread: the message box opens in
        // the GUI thread and the task does not wait for it.
        connect(this, &CControllerRootNodeWidget::showErrorBox, this, &CControllerRootNodeWidget::showErrorMessage,
                Qt::QueuedConnection);
        connect(ui->btn_connectCs, &QPushButton::clicked, this, [this] { emit newIp(m_hostAddress); });
        connect(ui->btn_disconnectCs, &QPushButton::clicked, this, [this] {
            TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
            resetTabWidgets();
            disconnectFromController();
        });
    }
    connect(this, &CControllerRootNodeWidget::progressDialogUpdate, m_progressDialog, &QProgressDialog::setValue);
    connect(this, &CControllerRootNodeWidget::uploadDone, m_progressDialog, &QProgressDialog::reset);

    const bool support = m_environment.support;
    if (!support) {
        for (QWidget* widget : std::initializer_list<QWidget*>{ui->lbl_buildroot, ui->le_buildrootFile,
                                                               ui->btn_chooseBuildroot, ui->btn_uploadBuildroot,
                                                               ui->le_buildrootwarning})
            widget->hide();
    }
    ui->frame_updateOutput->setVisible(support);
    ui->frame_swOutput->setVisible(support);
    ui->frame_updateProgress->hide();
    ui->lbl_error->setText(QString());
    // What the controller's commands print and its failures say are shown as
    // they are: never rendered as markup, never loading an image.
    for (QLabel* label : {ui->lbl_varfilesystemFree, ui->lbl_filesystemTotal, ui->lbl_error, ui->lbl_updateFromZip})
        label->setTextFormat(Qt::PlainText);
    // The form of a variant may have no such label, hence the null test here and wherever else the
    // label is used.
    if (ui->lb_connectFailure)
        ui->lb_connectFailure->setTextFormat(Qt::PlainText);

    m_autoLoadManager = new CAutoLoadManager(this);
    // The firmware object works with this widget's session, task pool and callbacks, and the
    // callbacks capture this. Its tasks must therefore have ended before the widget's members go,
    // which the destructor sees to.
    CFirmwareMaintenance::Host host;
    host.widget = this;
    host.connection = this;
    host.tasks = &m_tasks;
    host.timing = m_environment.timing;
    host.uploadWithProgress = [this](const Session& session, const std::string& localPath,
                                     const std::string& remotePath, const QFileInfo& localFile) {
        return uploadFileWithProgress(session, localPath, remotePath, localFile);
    };
    host.isRescueSystem = [this] { return isRescueSystem(); };
    CFirmwareMaintenance::Controls controls;
    controls.file = ui->le_file;
    controls.status = ui->lbl_status;
    controls.upload = ui->pb_upload;
    controls.output = ui->te_stdout;
    controls.install = ui->btn_uploadFirmware;
    controls.systemUpdateProgress = ui->pb_updateFromZip;
    m_firmware = new CFirmwareMaintenance(host, controls, CFirmwareMaintenance::Options::forVariant(m_variant));
    m_systemUpdate = new CSystemUpdate(this);
    // Needs m_firmware to exist already, as it connects that object's signals and hands the object
    // to button handlers.
    connectSignals();
    // Only the interval is set here. updateInfoTimer starts the timer when the information tab is
    // selected.
    m_infoTimer.setInterval(static_cast<int>(m_variant.infoRefreshInterval(m_environment.timing).count()));
}

CControllerRootNodeWidget::~CControllerRootNodeWidget()
{
    m_infoTimer.stop();
    // A task that waits for a host-key answer takes it as a refusal.
    endQuestions();
    // Waits of the firmware operations on the GUI are given up before waitForDone, because this
    // thread is about to wait for the tasks behind them.
    m_firmware->abandonGuiWaits();
    // Tasks emit this widget's signals and use its members: none outlives it.
    m_tasks.waitForDone();
    // Lines that tasks logged last are still on their way to the file.
    QCoreApplication::sendPostedEvents(&m_logFile, QEvent::MetaCall);
    m_sshMutex.lock();
    Session session;
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        // The session is taken out under the mutex but released after the block, so closing the
        // connection does not happen while m_connectionMutex is held.
        session.swap(m_sshSession);
    }
    session.reset();
    // QMutex must not be destroyed while held.
    m_sshMutex.unlock();
}

void CControllerRootNodeWidget::connectSignals()
{
    using Widget = CControllerRootNodeWidget;
    const bool view = m_variant.isWebServices();
    // Every handler counts as running while it waits, see HandlerScope. A
    // user's handler that waits with events running lets no second one start
    // meanwhile (a second click, another button of the page).
    const auto guardedCall = [this](std::function<void()> call, bool exclusive = true) {
        // While one exclusive handler waits, m_userHandlers is 1, and a click on another guarded
        // button returns at once. The timer's refresh passes false: it is neither held back nor
        // counted. The call may run events in which the widget is deleted, so self is tested
        // before a member is used again.
        return [this, call, exclusive] {
            if (exclusive && m_userHandlers > 0)
                return;
            HandlerScope scope(this);
            QPointer<CControllerRootNodeWidget> self(this);
            if (exclusive)
                ++m_userHandlers;
            call();
            if (!self)
                return;
            if (exclusive)
                --m_userHandlers;
            reportEndedSession();
        };
    };
    const auto guarded = [this, guardedCall](void (Widget::*method)(), bool exclusive = true) {
        return guardedCall([this, method] { (this->*method)(); }, exclusive);
    };
    const auto firmwareCall = [this, guardedCall](void (CFirmwareMaintenance::*method)()) {
        return guardedCall([this, method] { std::invoke(method, m_firmware); });
    };

    if (!view) {
        // The address in the signal is ignored: connectToController uses m_hostAddress, so
        // setHostAddress has to be called before newIp is emitted.
        connect(this, &Widget::newIp, this, [this](const QString&) { connectToController(); },
                Qt::DirectConnection);
        connect(this, &Widget::connected, this, &Widget::onConnected);
        connect(this, &Widget::disconnected, this, [this] { ui->m_frame->setEnabled(false); },
                Qt::DirectConnection);
        connect(this, &Widget::disconnected, this, [this] { ui->btn_connectCs->setEnabled(true); },
                Qt::DirectConnection);
        connect(this, &Widget::disconnected, this, [this] { ui->btn_disconnectCs->setEnabled(false); },
                Qt::DirectConnection);
        // getSSHConnection emits doDisconnect from whatever thread it runs in, possibly in the
        // middle of a handler. Queueing moves the disconnect to the GUI thread and lets the
        // emitting code return first.
        connect(this, &Widget::doDisconnect, this, &Widget::disconnectFromController, Qt::QueuedConnection);
    }

    connect(this, &Widget::newDate, ui->le_date, &QLineEdit::setText);
    connect(this, &Widget::newTemperature1, ui->dsb_temp1Input,
            [this](float value) { ui->dsb_temp1Input->setValue(value); });
    connect(this, &Widget::newTemperature2, ui->dsb_temp2Input,
            [this](float value) { ui->dsb_temp2Input->setValue(value); });
    connect(this, &Widget::newSysInfo, ui->txt_sysinfo, &QPlainTextEdit::setPlainText);
    connect(this, &Widget::newFreeVarPartionSpace, ui->lbl_varfilesystemFree, &QLabel::setText,
            Qt::QueuedConnection);
    connect(this, &Widget::newVarPartionTotalSpace, ui->lbl_filesystemTotal, &QLabel::setText,
            Qt::QueuedConnection);
    connect(this, &Widget::newAutoloadJobs, this,
            [this](const QStringList& jobs) {
                // clear() deletes the old items, so the current item changes to none and the
                // handler below switches off the download and remove buttons.
                ui->lw_autoloadJobs->clear();
                ui->lw_autoloadJobs->addItems(jobs);
            },
            Qt::QueuedConnection);
    connect(this, &Widget::newAutoloadJobs, this,
            [this](const QStringList& jobs) {
                ui->cb_autoselectJob->clear();
                ui->cb_autoselectJob->addItem(QIcon(), m_noJobSelectedText);
                ui->cb_autoselectJob->addItems(jobs);
            },
            Qt::QueuedConnection);
    // Queued like the refill above, so a selection emitted after the job list from the same thread
    // also arrives after it. The order matters, because setCurrentText on a box that is not
    // editable picks an existing entry and changes nothing when there is none.
    connect(this, &Widget::newAutoSelectJob, ui->cb_autoselectJob, &QComboBox::setCurrentText, Qt::QueuedConnection);
    if (ui->le_productionNumber)
        connect(this, &Widget::newProductionNumber, ui->le_productionNumber, &QLineEdit::setText);
    connect(this, &Widget::updateFromZipFileText, ui->lbl_updateFromZip, &QLabel::setText);
    connect(this, &Widget::updateFromZipFilePercentage, ui->pb_updateFromZip, &QProgressBar::setValue);

    if (view) {
        // The view shows only the commands' output; progress lines reach its log alone.
        connect(this, &Widget::installOutput, ui->te_sysOutput,
                [edit = ui->te_sysOutput](const QString& text) { appendPlainText(edit, text); });
    } else {
        // The debug lines run in the emitting thread and use only the debug output.
        connect(this, &Widget::doLog,
                [](const QString& msg) { qDebug().noquote() << QStringLiteral("DOLOG: ") + msg; });
        connect(this, &Widget::installText, ui->te_stdout,
                [edit = ui->te_stdout](const QString& text) { appendPlainText(edit, text); }, Qt::QueuedConnection);
        connect(this, &Widget::installText,
                [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLTEXT: ") + s; });
        connect(this, &Widget::installOutput, ui->te_sysOutput,
                [edit = ui->te_sysOutput](const QString& text) { appendPlainText(edit, text); }, Qt::QueuedConnection);
        connect(this, &Widget::installOutput,
                [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLOUTPUT: ") + s; });
        connect(this, &Widget::installError, ui->te_sysOutput,
                [edit = ui->te_sysOutput](const QString& text) { appendPlainText(edit, text); }, Qt::QueuedConnection);
        connect(this, &Widget::installError,
                [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLERROR: ") + s; });
    }

    connect(ui->tw_mainTabWidget, &QTabWidget::currentChanged, this, [this](int) { updateInfoTimer(); },
            Qt::DirectConnection);
    // The queued call only compares the item with null. A refill of the list may have deleted the
    // item by then, so it must not be dereferenced here.
    connect(ui->lw_autoloadJobs, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) {
                ui->btn_downloadAutoloadJob->setEnabled(current != nullptr);
                ui->btn_removeAutoloadJob->setEnabled(current != nullptr);
            },
            Qt::QueuedConnection);

    // The refresh is not exclusive, so a tick that comes while a user's handler waits still runs
    // and does not block the next click.
    connect(&m_infoTimer, &QTimer::timeout, this, guarded(&Widget::refreshTemperatures, false));
    connect(ui->btn_filesystemCleanup, &QPushButton::clicked, this, guarded(&Widget::cleanupFilesystem));
    connect(ui->btn_supportinfo, &QPushButton::clicked, this, guarded(&Widget::saveSupportInfo));
    // The view shows the network settings once it is connected.
    if (!view)
        connect(this, &Widget::newNetworkInfo, this, &Widget::showNetworkInfo, Qt::QueuedConnection);
    connect(ui->btn_getDate, &QPushButton::clicked, this, guarded(&Widget::refreshDate));
    connect(ui->btn_setCurrentDate, &QPushButton::clicked, this, guarded(&Widget::setControllerDate),
            Qt::DirectConnection);
    connect(ui->btn_set_eth0, &QPushButton::clicked, this, guarded(&Widget::setEth0Settings));
    connect(ui->btn_set_eth1, &QPushButton::clicked, this, guarded(&Widget::setEth1Settings));
    connect(ui->btn_hostname, &QPushButton::clicked, this, guarded(&Widget::setHostName), Qt::DirectConnection);

    // textActivated is sent for a choice by the user only, so refilling the box or setting its
    // text from the controller does not write the auto-select file again.
    connect(ui->cb_autoselectJob, &QComboBox::textActivated, this,
            [this, guardedCall](const QString& text) { guardedCall([this, text] { chooseAutoSelectJob(text); })(); },
            Qt::QueuedConnection);
    connect(ui->btn_removeAutoloadJob, &QPushButton::clicked, this, guarded(&Widget::removeAutoloadJob),
            Qt::QueuedConnection);
    connect(ui->btn_addAutoloadJob, &QPushButton::clicked, this, guarded(&Widget::addAutoloadJob),
            Qt::QueuedConnection);
    connect(ui->btn_downloadAutoloadJob, &QPushButton::clicked, this, guarded(&Widget::downloadAutoloadJob),
            Qt::QueuedConnection);

    // The firmware operations report through this widget's signals.
    connect(m_firmware, &CFirmwareMaintenance::doLog, this, &CControllerRootNodeWidget::doLog, Qt::DirectConnection);
    // Direct forwarding emits the widget's signal in the thread of the operation. The widget's own
    // connections then decide how the text reaches a control, queued where the threads differ.
    connect(m_firmware, &CFirmwareMaintenance::installText, this, &CControllerRootNodeWidget::installText,
            Qt::DirectConnection);
    connect(m_firmware, &CFirmwareMaintenance::installOutput, this, &CControllerRootNodeWidget::installOutput,
            Qt::DirectConnection);
    connect(m_firmware, &CFirmwareMaintenance::installError, this, &CControllerRootNodeWidget::installError,
            Qt::DirectConnection);
    connect(m_firmware, &CFirmwareMaintenance::updateFromZipFileText, this,
            &CControllerRootNodeWidget::updateFromZipFileText, Qt::DirectConnection);
    connect(m_firmware, &CFirmwareMaintenance::updateFromZipFilePercentage, this,
            &CControllerRootNodeWidget::updateFromZipFilePercentage, Qt::DirectConnection);
    // An operation that ends the connection thereby updates the frame and the connect and
    // disconnect buttons just as disconnectFromController does.
    connect(m_firmware, &CFirmwareMaintenance::disconnected, this, &CControllerRootNodeWidget::disconnected,
            Qt::DirectConnection);
    connect(ui->btn_rebootQor, &QPushButton::clicked, this, firmwareCall(&CFirmwareMaintenance::rebootController),
            Qt::DirectConnection);
    connect(ui->btn_shutdownQor, &QPushButton::clicked, this, firmwareCall(&CFirmwareMaintenance::shutdownController),
            Qt::DirectConnection);
    connect(ui->btn_restartFw, &QPushButton::clicked, this, firmwareCall(&CFirmwareMaintenance::restartFirmware),
            Qt::DirectConnection);
    connect(ui->btn_startFw, &QPushButton::clicked, this, firmwareCall(&CFirmwareMaintenance::startFirmware),
            Qt::DirectConnection);
    connect(ui->btn_stopFw, &QPushButton::clicked, this, firmwareCall(&CFirmwareMaintenance::stopFirmware),
            Qt::DirectConnection);
    connect(ui->btn_uploadFirmware, &QPushButton::clicked, this, guarded(&Widget::installFirmwareFile));
    // Choosing a file needs no session. The handler counts as running through HandlerScope, but it
    // does not take part in the exclusive count that guarded keeps.
    connect(ui->btn_chooseFile, &QPushButton::clicked, this,
            [this] {
                HandlerScope scope(this);
                chooseFile(this, tr("Choose Firmware file"), tr("Software Update File(*.swu)"), ui->le_file);
            },
            Qt::DirectConnection);

    connect(ui->btn_chooseBuildroot, &QPushButton::clicked, this,
            [this] {
                HandlerScope scope(this);
                chooseFile(this, tr("Choose Buildroot"), tr("Software Update File(*.swu)"), ui->le_buildrootFile);
            },
            Qt::DirectConnection);
    connect(ui->btn_uploadBuildroot, &QPushButton::clicked, this, guarded(&Widget::startRootFilesystemInstall));

    connect(ui->btn_chooseFlashXml, &QPushButton::clicked, this,
            [this] {
                HandlerScope scope(this);
                chooseFile(this, tr("Choose Flash XML"), tr("FlashXML (*.xml)"), ui->le_flashxml);
            },
            Qt::DirectConnection);
    connect(ui->btn_uploadFlashXml, &QPushButton::clicked, this, guarded(&Widget::uploadFlashXml));
    connect(ui->btn_downloadFlashXml, &QPushButton::clicked, this, guarded(&Widget::downloadFlashXml));
    connect(ui->btn_deleteFlashXml, &QPushButton::clicked, this, guarded(&Widget::deleteFlashXml));
}

// Counts nested handlers of the GUI thread. A handler that starts while another one waits raises
// the count from 1 to 2, and handlersEnded runs only when the outer one brings it back to 0. In
// other threads the scope does nothing, so the counter needs no lock.
CControllerRootNodeWidget::HandlerScope::HandlerScope(CControllerRootNodeWidget* widget)
    : m_widget(onGuiThread() ? widget : nullptr)
{
    if (m_widget)
        ++m_widget->m_runningHandlers;
}

CControllerRootNodeWidget::HandlerScope::~HandlerScope()
{
    if (m_widget && --m_widget->m_runningHandlers == 0)
        m_widget->handlersEnded();
}

bool CControllerRootNodeWidget::onGuiThread()
{
    // Gives false when there is no application object, so a scope made then is not counted.
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void CControllerRootNodeWidget::endQuestions()
{
    {
        // The flag is set under the mutex that the waiting tasks hold while they test it.
        // Otherwise a task could test it, miss the notification and go on sleeping.
        std::lock_guard<std::mutex> lock(m_questionMutex);
        m_closing = true;
    }
    m_questionAnswered.notify_all();
}

void CControllerRootNodeWidget::initLogFile()
{
    m_logFile.setFilePath(m_environment.logFolder);
    m_logFile.setFileName(QStringLiteral("controllerservices.log"));
    m_logFile.setShowAsDebugMessage(true);
    m_logFile.initialize();
}

QString CControllerRootNodeWidget::logFilePath() const
{
    // Has to name the same file as initLogFile, which passes folder and name to the log
    // separately.
    return QDir(m_environment.logFolder).filePath(QStringLiteral("controllerservices.log"));
}

void CControllerRootNodeWidget::resetTabWidgets()
{
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        tabs->setCurrentIndex(0);
}

void CControllerRootNodeWidget::updateInfoTimer()
{
    // The page is recognised by its object name, so the tabs may change places. On any other tab
    // the timer is stopped and the controller is not asked for temperatures.
    QWidget* page = ui->tw_mainTabWidget->currentWidget();
    if (page && page->objectName() == QLatin1String("tab_information"))
        m_infoTimer.start();
    else
        m_infoTimer.stop();
}

void CControllerRootNodeWidget::onConnected()
{
    // Every read ends before the controls can be used.
    ui->btn_connectCs->setEnabled(false);
    // A refresh may wait with events running, and the page may be closed meanwhile. After each one
    // self is tested, and a deleted widget ends the method before another member is used.
    QPointer<CControllerRootNodeWidget> self(this);
    refreshDate();
    if (!self)
        return;
    refreshTemperatures();
    if (!self)
        return;
    refreshVersionReport();
    if (!self)
        return;
    refreshFreeVarSpace();
    if (!self)
        return;
    refreshVarTotalSpace();
    if (!self)
        return;
    refreshNetworkInfo();
    if (!self)
        return;
    refreshProductionNumber();
    if (!self)
        return;
    readAutoloadJobs();
    if (!self)
        return;
    // A session that ended during the reads has disconnected the page, or
    // will at once: its controls stay as the disconnect leaves them.
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        if (!m_sshSession || m_sshSession->ended())
            return;
    }

    ui->m_frame->setEnabled(true);
    ui->btn_disconnectCs->setEnabled(true);
    for (QPushButton* button : {ui->btn_supportinfo, ui->btn_rebootQor, ui->btn_shutdownQor, ui->btn_restartFw,
                                ui->btn_stopFw, ui->btn_startFw})
        button->setEnabled(true);
    // The two job buttons follow the selection rather than the connection. They are set here too,
    // because currentItemChanged reports changes only.
    const bool hasJob = ui->lw_autoloadJobs->currentItem() != nullptr;
    ui->btn_downloadAutoloadJob->setEnabled(hasJob);
    ui->btn_removeAutoloadJob->setEnabled(hasJob);
}

QString CControllerRootNodeWidget::hostAddress() const
{
    return m_hostAddress;
}

bool CControllerRootNodeWidget::isConnected() const
{
    // Tells whether a session is stored, not whether the controller still answers: a session that
    // has ended counts until disconnectFromController takes it out.
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    return m_sshSession != nullptr;
}

void CControllerRootNodeWidget::logConnectFailure(const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        m_lastConnectFailure = text;
    }
    // Emitted after the mutex is released, since a directly connected slot runs within emit and
    // may ask for the connection state itself.
    emit doLog(text);
}

QScrollArea* CControllerRootNodeWidget::enclosingScrollArea() const
{
    // Ends with null when no ancestor is a scroll area; the callers then leave the widget's width
    // alone.
    QWidget* ancestor = parentWidget();
    while (ancestor && !qobject_cast<QScrollArea*>(ancestor))
        ancestor = ancestor->parentWidget();
    return qobject_cast<QScrollArea*>(ancestor);
}

void CControllerRootNodeWidget::showInScrollArea(QWidget* widget)
{
    // In a narrow dock the page scrolls: the text wraps within the part the
    // user sees and is scrolled into view.
    QScrollArea* area = enclosingScrollArea();
    if (!area)
        return;
    int left = 0;
    int right = 0;
    if (const QLayout* page = layout())
        page->getContentsMargins(&left, nullptr, &right, nullptr);
    // A viewport 300 wide and page margins of 9 on both sides leave 282 for the text. The lower
    // bound of 0 covers a viewport narrower than the margins.
    widget->setMaximumWidth(std::max(0, area->viewport()->width() - left - right));
    // The timer fires in a later turn of the event loop, and the label or the area may be gone by
    // then, so the call holds both through QPointer.
    QPointer<QScrollArea> shown(area);
    QPointer<QWidget> target(widget);
    // Once the layout has placed the wrapped text.
    QTimer::singleShot(0, area, [shown, target] {
        if (shown && target)
            shown->ensureWidgetVisible(target, 0, 0);
    });
}

void CControllerRootNodeWidget::reportEndedSession()
{
    // Only the flag is read under the lock. getSSHConnection locks the same mutex, which is not
    // recursive, so it is called after the block.
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        ended = m_sshSession && m_sshSession->ended();
    }
    // The next request reports the end once and disconnects.
    if (ended)
        getSSHConnection();
}

void CControllerRootNodeWidget::showConnectFailure(const QString& operation)
{
    QString reason;
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        reason = m_lastConnectFailure;
    }
    // Removes the marks that log lines start with, so "!!!SSH Login failed!" is shown as "SSH
    // Login failed!". Marks further on stay.
    while (reason.startsWith(QLatin1Char('!')))
        reason.remove(0, 1);
    reason = reason.trimmed();
    // A refused key takes precedence over the logged reason, which would describe only the login
    // error. The text about a controller that did not answer is used when neither is there.
    if (m_hostKeyRefused)
        reason = tr("The controller's new host key was not accepted.");
    if (reason.isEmpty())
        reason = tr("The controller at %1 did not answer.").arg(m_hostAddress);
    if (ui->lb_connectFailure) {
        ui->lb_connectFailure->setText(reason);
        ui->lb_connectFailure->setVisible(true);
        showInScrollArea(ui->lb_connectFailure);
    }
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, this, QStringLiteral("CControllerRootNodeWidget::connectToController()"),
        QStringLiteral("OPERATION"), operation.isEmpty() ? tr("Connect Controllerservices") : operation,
        QStringLiteral("CAUSE"), reason,
        QStringLiteral("REMEDY"), connectFailureRemedy());
}

QString CControllerRootNodeWidget::connectFailureRemedy() const
{
    if (m_hostKeyRefused)
        return tr("Connect again and accept the controller's host key if you trust it: a key that changed means "
                  "that the controller's rescue system was set up anew, or that another machine answers at its "
                  "address.");
    // The log-in has no field in the preferences: it lives in the option file only.
    TLV_Common::CApplicationOptions* options = m_environment.options.data();
    // Names the option file really in use; the plain file name stands in when there are no options
    // or settings.
    const QString file = options && options->settings() ? QDir::toNativeSeparators(options->settings()->fileName())
                                                        : QStringLiteral("Veltrano.ini");
    return tr("Check that the controller is switched on and reachable. The user, password and port of the "
              "controller services are the entries User, Password and Port of the section [ControllerServices] "
              "in the option file %1; edit them there while Veltrano is not running.")
        .arg(file);
}

CControllerRootNodeWidget::Session CControllerRootNodeWidget::getSSHConnection()
{
    qDebug() << "getSSHConnection";
    // The GUI thread never waits for another caller's attempt: it gets no
    // session and its handler ends without effect.
    const bool onGuiThread = QThread::currentThread() == thread();
    std::unique_lock<std::mutex> lock(m_connectionMutex);
    // The state is examined again after each wait. If the other attempt succeeded, its session is
    // returned; if it failed, the waiting task leaves the loop and makes an attempt of its own.
    for (;;) {
        if (m_sshSession && m_sshSession->ended()) {
            // The controller stopped answering: the widget disconnects, so
            // that the user can connect again, and nobody waits on the session.
            const Session ended = m_sshSession;
            // Unlocked before anything is emitted, because directly connected slots run within
            // emit and may need the mutex. The local copy keeps the session alive for the error
            // text.
            lock.unlock();
            if (ended->takeEndReport()) {
                const QString reason = QString::fromStdString(ended->getLastErrorString());
                emit doLog(QStringLiteral("!!! ") + reason);
                if (!m_variant.isWebServices()) {
                    // The user reads why on the page and in the messages, not only in the log.
                    lock.lock();
                    m_lastConnectFailure = reason;
                    lock.unlock();
                    // This may run in a task's thread, while showConnectFailure writes to
                    // controls, so the call is passed to the GUI thread.
                    QMetaObject::invokeMethod(
                        this, [this] { showConnectFailure(tr("Controllerservices command")); },
                        Qt::QueuedConnection);
                }
                emit doDisconnect();
            }
            return Session();
        }
        if (m_sshSession)
            return m_sshSession;
        if (m_closing)
            return Session();
        if (!m_attemptRunning)
            break;
        if (onGuiThread)
            return Session();
        m_attemptEnded.wait(lock);
    }
    if (m_hostAddress.isEmpty())
        return Session();
    const QString address = m_hostAddress;
    // Address and generation are copied under the lock, as the attempt itself runs without it. If
    // the copy is 4 and a disconnect raises m_generation to 5 meanwhile, the comparison below
    // fails and the new session is dropped instead of stored.
    const quint64 generation = m_generation;
    m_attemptRunning = true;
    lock.unlock();

    Session opened;
    try {
        opened = openSession(address, generation);
    } catch (...) {
        // An exception must not get past this point: m_attemptRunning would stay set, and tasks
        // waiting for the end of the attempt would never wake.
        opened.reset();
    }

    lock.lock();
    m_attemptRunning = false;
    Session result;
    // A disconnect or a new address while the attempt ran keeps nothing of it.
    if (opened && generation == m_generation && !m_closing) {
        m_sshSession = opened;
        result = opened;
    }
    lock.unlock();
    // Wakes the waiting tasks after failures too, since each has to find out for itself whether
    // there is a session now.
    m_attemptEnded.notify_all();
    return result;
}

std::unique_ptr<CQorSsh> CControllerRootNodeWidget::makeClient(const QString& address, QString* problem) const
{
    TLV_Common::CApplicationOptions* options = m_environment.options.data();
    TLV_Common::CStringOption* user =
        options ? options->findStringOption(QStringLiteral("ControllerServices/User")) : nullptr;
    TLV_Common::CIntegerOption* port =
        options ? options->findIntegerOption(QStringLiteral("ControllerServices/Port")) : nullptr;
    TLV_Common::CStringOption* password =
        options ? options->findStringOption(QStringLiteral("ControllerServices/Password")) : nullptr;
    if (!user || !port || !password) {
        *problem = QStringLiteral("The log-in options are missing.");
        return nullptr;
    }
    // The range is checked before the cast to unsigned short, in which 65536 would wrap round to
    // 0. On this path, as without options, the client is null and problem holds the reason.
    const int portNumber = port->getValue();
    if (portNumber < 1 || portNumber > 65535) {
        *problem = QStringLiteral("The port %1 is not valid.").arg(portNumber);
        return nullptr;
    }
    auto client = std::make_unique<CQorSsh>(user->getValue().toStdString(), password->getValue().toStdString(),
                                            address.toStdString(), static_cast<unsigned short>(portNumber));
    // The rescue system answers at the same address with a key of its own. A separate file keeps
    // that key from being compared with the one recorded for the regular system.
    const QString knownHosts =
        m_rescueHostKeys ? m_environment.rescueKnownHostsFile() : m_environment.knownHostsFile();
    client->setKnownHostsFile(QFile::encodeName(knownHosts).toStdString());
    // Whatever answers at the controller's address while it reboots would get
    // the root login: the rescue system's first key is shown to the user.
    client->setRecordsUnknownHostKeys(!m_rescueHostKeys);
    client->setConnectTimeout(m_environment.timing.connectTimeout);
    client->setHandshakeTimeout(m_environment.timing.handshakeTimeout);
    client->setResponseTimeout(m_environment.timing.responseTimeout);
    return client;
}

CControllerRootNodeWidget::Session CControllerRootNodeWidget::openSession(const QString& address, quint64)
{
    // The first argument goes to the lowest marker, here %0. Both are filled by one arg call, so
    // percent signs in an error text are not taken for markers.
    const QString failure = QStringLiteral("!!! Could not establish SSH-Connection to %0. Reason: %1");
    QString problem;
    std::unique_ptr<CQorSsh> client = makeClient(address, &problem);
    if (!client) {
        logConnectFailure(failure.arg(address, problem));
        return Session();
    }

    // Connecting, the handshake and the login have to follow in this order. The first step that
    // fails logs its reason, and the client is closed by its unique_ptr on return.
    if (!client->connectAsync()) {
        logConnectFailure(failure.arg(address, QString::fromStdString(client->getLastErrorString())));
        return Session();
    }
    int rc = client->handshake();
    if (rc != 0) {
        logConnectFailure(QStringLiteral("!!!SSH handshake with %0 failed! Errorcode: %1 - %2")
                              .arg(address, QString::number(rc), QString::fromStdString(client->getLastErrorString())));
        return Session();
    }
    const QString loginFailure = QStringLiteral("!!!SSH Login failed! Errorcode: %1 - %2");
    rc = client->login();
    if (rc == CQorSsh::ERROR_HOST_KEY_CHANGED || rc == CQorSsh::ERROR_HOST_KEY_UNKNOWN) {
        // The first code is kept because rc is used again. If the accepted key cannot be taken
        // over, rc gets this code back, and the check below reports the login as failed.
        const int refusal = rc;
        logConnectFailure(loginFailure.arg(QString::number(rc), QString::fromStdString(client->getLastErrorString())));
        if (!confirmHostKeyChange(address, QString::fromStdString(client->getOfferedHostKeyFingerprint()),
                                  refusal == CQorSsh::ERROR_HOST_KEY_UNKNOWN)) {
            // Makes showConnectFailure and connectFailureRemedy speak of the refused key instead
            // of an unreachable controller. connectToController clears it before the next attempt.
            m_hostKeyRefused = true;
            return Session();
        }
        rc = client->acceptOfferedHostKey() ? client->login() : refusal;
    }
    if (rc != 0) {
        logConnectFailure(loginFailure.arg(QString::number(rc), QString::fromStdString(client->getLastErrorString())));
        return Session();
    }
    return std::make_shared<CMaintenanceSession>(std::move(client), address);
}

bool CControllerRootNodeWidget::confirmHostKeyChange(const QString& address, const QString& fingerprint,
                                                     bool unknownKey)
{
    // In the GUI thread the question is asked directly; queueing it there and then waiting would
    // block the very thread that has to show it.
    if (QThread::currentThread() == thread())
        return askHostKeyChange(address, fingerprint, unknownKey);

    struct Question
    {
        bool answered = false;
        bool accepted = false;
    };
    // Shared between the waiting task and the queued call. When the page closes, the task may
    // return before the call has run, and the call must still find the object it writes to.
    auto question = std::make_shared<Question>();
    QMetaObject::invokeMethod(
        this,
        [this, question, address, fingerprint, unknownKey] {
            const bool accepted = !m_closing && askHostKeyChange(address, fingerprint, unknownKey);
            {
                std::lock_guard<std::mutex> lock(m_questionMutex);
                question->answered = true;
                question->accepted = accepted;
            }
            m_questionAnswered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_questionMutex);
    // Wakes on an answer or on closing. Without an answer the result is false, so closing the page
    // counts as a refusal.
    m_questionAnswered.wait(lock, [&] { return question->answered || m_closing; });
    return question->answered && question->accepted;
}

bool CControllerRootNodeWidget::askHostKeyChange(const QString& address, const QString& fingerprint,
                                                 bool unknownKey)
{
    if (unknownKey) {
        QMessageBox box(QMessageBox::Question, tr("Unknown host key"),
                        tr("The rescue system of %0 shows a host key that is not known yet.").arg(address),
                        QMessageBox::Yes | QMessageBox::No, this);
        // No is the default button, so pressing Enter without reading refuses the key. Only Yes
        // gives true.
        box.setDefaultButton(QMessageBox::No);
        box.setInformativeText(tr("The controller shows the key %0. Accept it only if the controller is rebooting "
                                  "into its rescue system right now. Accept the key?")
                                   .arg(fingerprint));
        return box.exec() == QMessageBox::Yes;
    }
    QMessageBox box(QMessageBox::Question, tr("Host key changed"), tr("The host key of %0 has changed.").arg(address),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setInformativeText(tr("The controller now shows the key %0. Accept it only if the controller's system "
                              "was installed anew. Accept the new key?")
                               .arg(fingerprint));
    return box.exec() == QMessageBox::Yes;
}

void CControllerRootNodeWidget::connectToController()
{
    // One attempt at a time; the button may be pressed again while it runs.
    if (m_connecting)
        return;
    TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
    // Without this the attempt would be handed the session already stored. It also raises the
    // generation, so the result of an attempt still running is not kept.
    disconnectFromController();
    m_connecting = true;
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        // An old reason would otherwise be shown for a new failure that logs none, such as an
        // exception in the attempt.
        m_lastConnectFailure.clear();
    }
    m_hostKeyRefused = false;
    if (ui->lb_connectFailure) {
        ui->lb_connectFailure->clear();
        ui->lb_connectFailure->setVisible(false);
    }
    const QString address = m_hostAddress;
    QPointer<CControllerRootNodeWidget> self(this);
    // The future is not kept: its stored result would hold the session, and so
    // the login, open after a disconnect.
    const QFuture<Session> future = m_tasks.run([this] { return getSSHConnection(); });
    // The page may be closed during this wait, so self is tested before m_connecting or any
    // control is used.
    CMaintenanceTaskPool::waitFor(future);
    if (!self)
        return;
    m_connecting = false;
    Session session;
    try {
        // result() throws again what the task threw; the handler turns that into a failed
        // connection with an empty session.
        session = future.result();
    } catch (...) {
        session.reset();
    }
    // Both are asked, because a disconnect may have removed the stored session after the task
    // returned it. Such a connection is treated as failed.
    if (session && isConnected()) {
        emit connected();
        qDebug().noquote() << QStringLiteral("CControllerRootNodeWidget: Connected to ") + address;
    } else {
        // disconnectFromController stays silent when there was no session, so the signal is
        // emitted here to put the buttons back into the disconnected state.
        emit disconnected();
        qDebug().noquote() << QStringLiteral("CControllerRootNodeWidget: Could not connected to ") + address;
        showConnectFailure();
    }
}

void CControllerRootNodeWidget::disconnectFromController()
{
    qDebug().noquote() << QStringLiteral("CControllerRootNodeWidget: Disconnecting from ") + m_hostAddress;
    qDebug().noquote() << QStringLiteral("HASVALUE2: ") + (isConnected() ? QStringLiteral("true") : QStringLiteral("false"));
    if (m_infoTimer.isActive())
        m_infoTimer.stop();
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        // Raised even when no session is stored: an attempt that is still running then finds
        // another generation and discards what it opened.
        ++m_generation;
    }
    // The temperature task holds the lock while it uses the session.
    while (!m_sshMutex.tryLock(10))
        QCoreApplication::processEvents();
    // The lock is needed only to wait for the temperature task, so it is released at once. The
    // wait runs events in steps of 10 ms to keep the window responsive.
    m_sshMutex.unlock();

    Session session;
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        session.swap(m_sshSession);
    }
    // A second call ends here, so disconnected is emitted once for each stored session.
    if (!session)
        return;
    // The client goes away with the last task that still uses it.
    session.reset();
    emit disconnected();
    qDebug().noquote() << QStringLiteral("CControllerRootNodeWidget: Disconnected from ") + m_hostAddress;
}

void CControllerRootNodeWidget::setHostAddress(const QString& address)
{
    qDebug().noquote() << QStringLiteral("CControllerRootNodeWidget: Connecting to ") + address;
    if (address == m_hostAddress)
        return;
    // The disconnect comes before the lock, as it takes the same mutex, and before the new address
    // is set. Setting the current address again returns above and leaves the session open.
    disconnectFromController();
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    m_hostAddress = address;
}

void CControllerRootNodeWidget::showErrorMessage(const QString& title, const QString& msg)
{
    QMessageBox::critical(this, title, msg, QMessageBox::Ok, QMessageBox::NoButton);
}

uint64_t CControllerRootNodeWidget::uploadFileWithProgress(const Session& session, const std::string& localPath,
                                                           const std::string& remotePath, const QFileInfo& localFile)
{
    // The caller has to bring a session. A null one is an error by exception, not an upload of 0
    // bytes.
    if (!session)
        throw std::bad_optional_access();
    // The dialog counts in int: sizes from 2 GiB on are scaled down.
    const qint64 size = std::max<qint64>(0, localFile.size());
    // A file of 5 GiB has 5368709120 bytes. Shifted by 1 it is 2684354560, still above the int
    // limit of 2147483647; shifted by 2 it is 1342177280 and fits. The progress values below use
    // the same shift, so the bar still ends at its maximum.
    int shift = 0;
    while ((size >> shift) > std::numeric_limits<int>::max())
        ++shift;
    const int maximum = static_cast<int>(size >> shift);
    const auto setUpDialog = [this, maximum] {
        m_progressDialog->setLabelText(tr("Uploading installation file"));
        m_progressDialog->setMaximum(maximum);
        m_progressDialog->setValue(0);
    };
    // From a task the set-up is queued. The progress signals emitted later in that thread are
    // queued behind it, so the maximum is set before the first value arrives.
    if (QThread::currentThread() == thread())
        setUpDialog();
    else
        QMetaObject::invokeMethod(this, setUpDialog, Qt::QueuedConnection);

    const qint64 totalMB = size / MEBIBYTE;
    // Starts at -1 so that the first report is written even at 0 MB.
    qint64 lastMB = -1;
    const auto progress = [&](uint64_t bytes) {
        // The bar moves with each report, while the text and the log get a line only when the
        // whole number of MB changes. The value is capped at the maximum in case more bytes are
        // reported than the file had at the start.
        emit progressDialogUpdate(static_cast<int>(std::min<uint64_t>(bytes >> shift, static_cast<uint64_t>(maximum))));
        const qint64 doneMB = static_cast<qint64>(bytes / MEBIBYTE);
        if (doneMB != lastMB) {
            lastMB = doneMB;
            const QString text =
                QStringLiteral("Uploading file... %0 MB of %1 MB").arg(QString::number(doneMB), QString::number(totalMB));
            emit installText(text);
            emit doLog(text);
        }
    };
    const uint64_t sent = runWatchedUpload(m_tasks, session, localPath, remotePath, progress,
                                           m_environment.timing.uploadPollInterval);
    // Closes the progress dialog through its reset slot. Whether the file arrived whole is not
    // judged here: the caller gets the byte count to compare.
    emit uploadDone();
    return sent;
}

bool CControllerRootNodeWidget::chooseFile(QWidget* parent, const QString& title, const QString& filter,
                                           QLineEdit* target, TLV_Common::CApplicationOptions* options)
{
    // Without options the dialog opens in its default folder and no folder is remembered.
    TLV_Common::CStringOption* folder =
        options ? options->findStringOption(QStringLiteral("Directories/LastUsedSwuDir")) : nullptr;
    const QString file = QFileDialog::getOpenFileName(parent, title, folder ? folder->getValue() : QString(), filter,
                                                      nullptr, CUserInterfaceUtils::getDefaultFileDialogOptions());
    // Cancelling gives an empty name and leaves both the field and the remembered folder as they
    // were.
    if (!target || file.isEmpty())
        return false;
    if (folder)
        folder->setValue(QFileInfo(file).absolutePath());
    target->setText(QDir::toNativeSeparators(file));
    return true;
}

QPair<QByteArray, bool> CControllerRootNodeWidget::localFileMd5(const QString& path)
{
    QFile file(path);
    return CUserInterfaceUtils::getFileMd5(file);
}

bool CControllerRootNodeWidget::chooseFile(QWidget* parent, const QString& title, const QString& filter,
                                           QLineEdit* target)
{
    return chooseFile(parent, title, filter, target, m_environment.options.data());
}

// ---------------------------------------------------------------------------
// Update: firmware and FPGA packages

void CControllerRootNodeWidget::installFirmwareFile()
{
    // The button reaches this method through guarded, so the installation counts as a user's
    // handler and holds back other guarded buttons while it waits.
    m_firmware->installFirmwareFile();
}

bool CControllerRootNodeWidget::installSwuPackage(const QFileInfo& file, const QString& kind)
{
    return m_firmware->installSwuPackage(file, kind);
}

QString CControllerRootNodeWidget::remoteFileMd5(const QString& remotePath)
{
    return m_firmware->remoteFileMd5(remotePath);
}
