#include "Veltrano3/maintenance/WebServicesView.h"

#include "ui_WebServicesView.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/ssh/QorSsh.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/maintenance/RootFilesystemCommands.h"
#include "Veltrano3/maintenance/WatchedTasks.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QThread>

#include <algorithm>

using TLV_CAL::CQorSsh;

namespace {

// A refused handshake is tried again this often within the one attempt.
constexpr int HANDSHAKE_ATTEMPTS = 10;

} // namespace

CWebServicesView::CWebServicesView(QWidget* parent, TLV_CAL::CQorSystemController* controller)
    : CWebServicesView(parent, controller, CMaintenanceEnvironment::fromProgram())
{
    // The program writes its options while its main window closes: the view
    // gives the toasts back first and goes.
    CVeltranoLifetimeManager* program = CVeltranoLifetimeManager::instance();
    if (CMainWindow* window = program ? program->getMainWindow() : nullptr)
        connect(window, &CMainWindow::closing, this, [this] {
            restoreShowToasts();
            if (runningHandlers() > 0)
                m_deleteWhenIdle = true;
            else
                deleteLater();
        });
}

CWebServicesView::CWebServicesView(QWidget* parent, TLV_CAL::CQorSystemController* controller,
                                   const CMaintenanceEnvironment& environment)
    : CControllerRootNodeWidget(parent, environment, CMaintenanceVariant::WebServices,
                                [](QWidget* widget) {
                                    // The controls are Qt children; the form object is not kept.
                                    Ui::CWebServicesView form;
                                    form.setupUi(widget);
                                })
    , m_controller(controller)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (TLV_Common::CBooleanOption* toasts = showToastsOption()) {
        m_savedShowToasts = toasts->getValue();
        toasts->setValue(false);
    }
    // The program ends with its main window even while the view is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    emit doLog(QStringLiteral("*** New session ") + QDateTime::currentDateTime().toString(Qt::TextDate));
    setMainTabsEnabled(false);

    const QString address = m_controller ? m_controller->getIpAddressString() : QString();
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        m_hostAddress = address;
    }
    setWindowTitle(address);
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() == 4) {
        const SpinBoxes boxes = addressBoxes(0);
        for (int i = 0; i < 4; ++i)
            boxes[static_cast<size_t>(i)]->setValue(parts[i].toInt());
    }
    ui->lbl_status->clear();

    connectViewSignals();
    m_connectFinished.exchange(false);
    startTask([this] { connectAndRefresh(); });
}

CWebServicesView::~CWebServicesView()
{
    restoreShowToasts();
    m_infoTimer.stop();
    endQuestions();
    {
        // Only a view destroyed without closing gets here while it connects.
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        if (m_attemptRunning) {
            m_cancelRequested = true;
            CQorSsh::cancelConnect();
        }
    }
    // The tasks call this view's operations: they end before its members go.
    tasks().waitForDone();
}

TLV_CAL::CQorSystemController* CWebServicesView::getController() const
{
    return m_controller;
}

void CWebServicesView::restoreShowToasts()
{
    if (m_showToastsRestored)
        return;
    m_showToastsRestored = true;
    if (TLV_Common::CBooleanOption* toasts = showToastsOption())
        toasts->setValue(m_savedShowToasts);
}

TLV_Common::CBooleanOption* CWebServicesView::showToastsOption() const
{
    TLV_Common::CApplicationOptions* options = m_environment.options.data();
    return options ? options->findBooleanOption(QStringLiteral("Preferences/ShowToasts")) : nullptr;
}

void CWebServicesView::connectViewSignals()
{
    using View = CWebServicesView;
    connect(this, &View::connected, ui->lbl_connecting, &QWidget::hide, Qt::QueuedConnection);
    connect(this, &View::connected, ui->pb_connecting, &QWidget::hide, Qt::QueuedConnection);
    connect(this, &View::connected, ui->btn_cancelConnect, &QWidget::hide, Qt::QueuedConnection);
    connect(this, &View::connected, this, &View::enableMainTabs, Qt::QueuedConnection);
    connect(this, &View::connected, this, [this] { showNetworkInfo(); }, Qt::QueuedConnection);
    connect(this, &View::connectionSucceeded, this,
            [this](bool flag) {
                for (QPushButton* button : {ui->btn_shutdownQor, ui->btn_supportinfo, ui->btn_restartFw,
                                            ui->btn_stopFw, ui->btn_startFw, ui->btn_rebootQor})
                    button->setEnabled(flag);
            },
            Qt::QueuedConnection);
    connect(this, &View::connectionFailed, ui->pb_connecting, &QWidget::hide, Qt::QueuedConnection);
    connect(this, &View::connectionFailed, this,
            [this] {
                QString reason;
                {
                    std::lock_guard<std::mutex> lock(m_connectionMutex);
                    reason = m_lastConnectFailure;
                }
                // The user reads why below the advice, not only in the log.
                QString shown = tr("Connection failed. Make sure the QOR is connected and try again.");
                if (!reason.isEmpty())
                    shown += QLatin1Char('\n') + reason;
                // A reason may be longer than the room beside the tabs.
                ui->lbl_connecting->setWordWrap(true);
                ui->lbl_connecting->setText(shown);
                // Also when the controller stops answering after the connect.
                ui->lbl_connecting->show();
                ui->btn_cancelConnect->hide();
            },
            Qt::QueuedConnection);
    connect(this, &View::closeNotAllowed, this,
            [] {
                QMessageBox::information(nullptr, tr("Closing not allowed"), tr("Closing not allowed during connecting."),
                                         QMessageBox::Ok, QMessageBox::NoButton);
            },
            Qt::QueuedConnection);
    connect(this, &View::newLoginStateText, ui->lbl_connecting, &QLabel::setText, Qt::QueuedConnection);
    // Only a close request cancels an attempt.
    connect(ui->btn_cancelConnect, &QPushButton::clicked, this, [] {}, Qt::QueuedConnection);
}

void CWebServicesView::setMainTabsEnabled(bool enabled)
{
    // Disabling the current tab would move the selection on (through the
    // Information tab, which starts its timer): the current tab stays.
    QTabWidget* tabs = ui->tw_mainTabWidget;
    const QSignalBlocker blocker(tabs);
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabEnabled(i, enabled);
    tabs->setCurrentIndex(current);
}

void CWebServicesView::enableMainTabs()
{
    setMainTabsEnabled(true);
}

void CWebServicesView::connectAndRefresh()
{
    bool ok = false;
    try {
        emit doLog(QStringLiteral("Establishing SSH-Connection to"));
        if (getSSHConnection()) {
            emit newLoginStateText(tr("Retrieving network information..."));
            refreshNetworkInfo();
            emit newLoginStateText(tr("Retrieving temperature information"));
            refreshTemperatures();
            emit newLoginStateText(tr("Retrieving date information..."));
            refreshDate();
            emit newLoginStateText(tr("Retrieving autload/autoselect information..."));
            emit newAutoloadJobs(m_autoLoadManager->listAutoloadJobs());
            emit newAutoSelectJob(m_autoLoadManager->readAutoSelectJob());
            refreshFreeVarSpace();
            refreshVarTotalSpace();
            refreshVersionReport();
            // A read that timed out ended the session: the view reports that
            // (through the next session request) instead of being connected.
            ok = static_cast<bool>(getSSHConnection());
            if (ok)
                emit connected();
        }
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        emit connectionFailed();
        emit connectionSucceeded(false);
    } else {
        emit connectionSucceeded(true);
    }
    m_connectFinished.exchange(true);
}

CControllerRootNodeWidget::Session CWebServicesView::getSSHConnection()
{
    return connection(false);
}

CControllerRootNodeWidget::Session CWebServicesView::reconnect()
{
    return connection(true);
}

CControllerRootNodeWidget::Session CWebServicesView::connection(bool afterReboot)
{
    std::unique_lock<std::mutex> lock(m_connectionMutex);
    for (bool again = afterReboot;; again = false) {
        // A controller rebooted on purpose is tried again; a running attempt
        // is that try.
        if (again && !m_attemptRunning && !m_sshSession)
            m_attemptMade = false;
        // One attempt otherwise: later calls get its outcome.
        if (m_attemptMade && m_sshSession && m_sshSession->ended()) {
            // The controller stopped answering: the view says so and no one
            // waits on the session again; the tasks that hold it fail at once.
            const Session ended = m_sshSession;
            lock.unlock();
            if (ended->takeEndReport()) {
                const QString reason = QString::fromStdString(ended->getLastErrorString());
                rememberFailure(reason);
                emit doLog(QStringLiteral("!!! ") + reason);
                emit connectionFailed();
                emit connectionSucceeded(false);
            }
            return Session();
        }
        if (m_attemptMade)
            return m_sshSession;
        if (m_closing)
            return Session();
        if (!m_attemptRunning)
            break;
        // The GUI thread never waits for the attempt.
        if (onGuiThread())
            return Session();
        m_attemptEnded.wait(lock);
    }
    // A controller that has gone counts as one without an address.
    const QString address = m_controller.isNull() ? QString() : m_hostAddress;
    if (address.isEmpty())
        return Session();
    m_attemptRunning = true;
    lock.unlock();

    Session opened;
    try {
        opened = openViewSession(address);
    } catch (...) {
        opened.reset();
    }

    lock.lock();
    m_attemptRunning = false;
    m_attemptMade = true;
    // The cancel flag is the whole program's: a request that the attempt did
    // not honour must not make another client's next connect fail.
    if (m_cancelRequested) {
        CQorSsh::resetCancelConnect();
        m_cancelRequested = false;
    }
    if (!m_closing)
        m_sshSession = opened;
    const Session result = m_sshSession;
    lock.unlock();
    m_attemptEnded.notify_all();
    return result;
}

CControllerRootNodeWidget::Session CWebServicesView::openViewSession(const QString& address)
{
    const QString reason = QStringLiteral("!!! Reason from libssh2: ");
    emit doLog(QStringLiteral("Establishing SSH-Connection to ") + address);
    QString problem;
    std::unique_ptr<CQorSsh> client = makeClient(address, &problem);
    if (!client) {
        rememberFailure(problem);
        emit doLog(reason + problem);
        return Session();
    }

    emit newLoginStateText(tr("Trying to connect..."));
    if (!client->connectAsync()) {
        rememberFailure(QString::fromStdString(client->getLastErrorString()));
        emit doLog(reason + QString::fromStdString(client->getLastErrorString()));
        return Session();
    }
    int rc = -1;
    for (int attempt = 0; attempt < HANDSHAKE_ATTEMPTS && rc != 0; ++attempt) {
        {
            // A close request ends the attempt at the handshake under way.
            std::lock_guard<std::mutex> lock(m_connectionMutex);
            if (m_cancelRequested || m_closing)
                break;
        }
        emit newLoginStateText(tr("Performing handshake..."));
        rc = client->handshake();
    }
    if (rc != 0) {
        rememberFailure(QString::fromStdString(client->getLastErrorString()));
        emit doLog(reason + QString::fromStdString(client->getLastErrorString()));
        return Session();
    }

    emit doLog(QStringLiteral("Logging in"));
    emit newLoginStateText(tr("Login..."));
    rc = client->login();
    const int refusal = rc;
    if ((rc == CQorSsh::ERROR_HOST_KEY_CHANGED || rc == CQorSsh::ERROR_HOST_KEY_UNKNOWN)
        && confirmHostKeyChange(address, QString::fromStdString(client->getOfferedHostKeyFingerprint()),
                                rc == CQorSsh::ERROR_HOST_KEY_UNKNOWN))
        rc = client->acceptOfferedHostKey() ? client->login() : refusal;
    if (rc == 0) {
        emit doLog(QStringLiteral("Logging in succeeded"));
        emit newLoginStateText(tr("Logged in..."));
        return std::make_shared<CMaintenanceSession>(std::move(client), address);
    }
    emit doLog(QStringLiteral("!!! SSH Login failed"));
    const bool keyRefused = rc == CQorSsh::ERROR_HOST_KEY_CHANGED || rc == CQorSsh::ERROR_HOST_KEY_UNKNOWN;
    rememberFailure(keyRefused ? tr("The host key that the controller showed was not accepted.")
                               : QString::fromStdString(client->getLastErrorString()));
    emit doLog(reason + QString::fromStdString(client->getLastErrorString()));
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, this, QStringLiteral("CWebServicesView::getSSHConnection()"), QStringLiteral("OPERATION"),
        QStringLiteral("ssh->login()"), QStringLiteral("CAUSE"), QString::fromStdString(CQorSsh::getErrorString(rc)),
        QStringLiteral("REMEDY"), QString());
    return Session();
}

void CWebServicesView::rememberFailure(const QString& reason)
{
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    m_lastConnectFailure = reason.trimmed();
}

void CWebServicesView::forgetSession()
{
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    if (m_attemptRunning)
        return;
    m_sshSession.reset();
    m_attemptMade = false;
}

void CWebServicesView::runRootFilesystemInstall()
{
    runRescueInstall(m_rootFilesystemPath);
    QMetaObject::invokeMethod(this, [this] { endRootFilesystemRun(); }, Qt::QueuedConnection);
}

void CWebServicesView::runRescueInstall(const QString& path)
{
    using namespace RootFilesystemCommands;
    const CMaintenanceTiming& timing = m_environment.timing;
    const QFileInfo file(path);
    const std::string local = QFile::encodeName(QDir::fromNativeSeparators(file.absoluteFilePath())).toStdString();
    const std::string remote = REMOTE_PACKAGE;

    emit progressText(tr("Connecting with SSH..."));
    Session session = getSSHConnection();
    // A view on its way out does not send its controller into the rescue system.
    if (!session || m_closing) {
        emit progressText(tr("ERROR: Could not connect..."));
        return;
    }
    emit progressText(tr("Enabling rescueboot..."));
    session->execute(SET_RESCUE_BOOT);
    m_rescueHostKeys = true;
    emit progressText(tr("Rebooting..."));
    rebootAndDropSession(session);
    for (int seconds = timing.rescueRebootCountdown; seconds >= 0; --seconds) {
        emit progressText(tr("Waiting %1 seconds to reboot...").arg(seconds));
        sleepFor(timing.countdownStep);
    }

    emit progressText(tr("Reconnecting with SSH..."));
    session = reconnect();
    if (!session) {
        emit progressText(tr("Could not reconnect with SSH..."));
        return;
    }
    session->executePoll(STOP_SWUPDATE_SERVICE);
    sleepFor(timing.firmwareControlPollPause);

    emit progressText(tr("Uploading file..."));
    const QString totalMB = QString::number(std::max<qint64>(0, file.size()) / MEBIBYTE);
    QString shownUpload;
    const auto showUpload = [&](uint64_t bytes) {
        const QString text =
            QStringLiteral("Uploading file... %0 MB of %1 MB").arg(QString::number(bytes / MEBIBYTE), totalMB);
        // The status line changes only with the count.
        if (text != shownUpload) {
            shownUpload = text;
            emit progressText(text);
        }
        QThread::yieldCurrentThread();
    };
    // The last count is what arrived, even when no pass saw the end.
    showUpload(runWatchedUpload(tasks(), session, local, remote, showUpload, timing.uploadPollInterval));

    emit progressText(tr("Applying update..."));
    const auto show = [this](const std::string& output, const std::string& errorOutput) {
        for (const std::string& part : {output, errorOutput}) {
            const QString text = QString::fromStdString(part);
            if (!text.trimmed().isEmpty())
                emit commandOutput(text);
        }
    };
    const CCommandResult result = runWatchedCommand(
        tasks(), session, "/usr/bin/swupdate -v -i " + remote + " && rm -rf " + remote, show, OUTPUT_PASS);
    show(result.output, result.errorOutput);
    // The package is deleted only after swupdate succeeded, so the code is
    // swupdate's own whenever it failed.
    const bool installed = result.started && result.exitCode == 0;

    emit progressText(tr("Deleting updatefile..."));
    session->executePoll("rm -f " + remote);
    emit progressText(tr("Disabling rescueboot..."));
    session->executePoll(CLEAR_RESCUE_BOOT);
    m_rescueHostKeys = false;
    emit progressText(tr("Rebooting..."));
    rebootAndDropSession(session);
    for (int seconds = timing.rescueReconnectCountdown; seconds >= 0; --seconds) {
        emit progressText(tr("Waiting %1 seconds for reboot...").arg(seconds));
        QThread::yieldCurrentThread();
        sleepFor(timing.countdownStep);
    }
    // The controller is back in its normal system: the next use logs in anew.
    forgetSession();
    emit progressText(installed ? tr("New root filesystem was installed.") : tr("Failed to install new buildroot."));
}

bool CWebServicesView::updateRunning() const
{
    return isRootFilesystemInstallRunning();
}

void CWebServicesView::closeEvent(QCloseEvent* event)
{
    if (!m_connectFinished) {
        event->ignore();
        {
            std::lock_guard<std::mutex> lock(m_connectionMutex);
            if (m_attemptRunning) {
                m_cancelRequested = true;
                CQorSsh::cancelConnect();
            }
        }
        emit closeNotAllowed();
        return;
    }
    if (updateRunning()) {
        // The run's task works on this view and on the controller's session.
        event->ignore();
        QMetaObject::invokeMethod(
            this,
            [] {
                QMessageBox::information(nullptr, tr("Closing not allowed"),
                                         tr("Closing not allowed while an update is running."), QMessageBox::Ok,
                                         QMessageBox::NoButton);
            },
            Qt::QueuedConnection);
        return;
    }
    if (runningHandlers() > 0) {
        // A handler waits with events running: the view goes once it returns.
        event->ignore();
        hide();
        m_deleteWhenIdle = true;
        return;
    }
    QWidget::closeEvent(event);
}

void CWebServicesView::handlersEnded()
{
    if (m_deleteWhenIdle)
        deleteLater();
}
