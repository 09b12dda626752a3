#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include "ui_ControllerRootNodeWidget.h"

#include "TLV_CAL/ssh/QorSsh.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/maintenance/RootFilesystemCommands.h"
#include "Veltrano3/maintenance/WatchedTasks.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>

#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <optional>

using TLV_CAL::CQorSsh;

namespace {

std::string shellWord(const QString& word)
{
    return CQorSsh::shellQuote(word.toStdString());
}

bool succeeded(const CCommandResult& result)
{
    return result.started && result.exitCode == 0;
}

} // namespace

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

CControllerRootNodeWidget::CControllerRootNodeWidget(QWidget* parent, const CMaintenanceEnvironment& environment,
                                                     CMaintenanceVariant::Widget variant,
                                                     const std::function<void(QWidget*)>& setupForm)
    : QWidget(parent)
    , m_noJobSelectedText(tr("No job selected"))
    , m_environment(environment)
{
    m_variant.widget = variant;
    setupForm(this);
    ui = std::make_unique<CMaintenanceForm>(this);
    resetTabWidgets();
    if (!m_variant.isWebServices()) {
        ui->m_frame->setEnabled(false);
        ui->btn_disconnectCs->setEnabled(false);
    }
    ui->te_stdout->clear();

    connect(this, &CControllerRootNodeWidget::doLog, &m_logFile, &TLV_Common::CMultipurposeLogFile::add);
    initLogFile();

    m_progressDialog = new QProgressDialog(tr("Applying buildroot update"), tr("Abort"), 0, 0, this);
    m_progressDialog->setCancelButton(nullptr);
    m_progressDialog->setWindowModality(Qt::WindowModal);
    m_progressDialog->reset();

    if (!m_variant.isWebServices()) {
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

    m_autoLoadManager = new CAutoLoadManager(this);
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
    connectSignals();
    m_infoTimer.setInterval(static_cast<int>(m_variant.infoRefreshInterval(m_environment.timing).count()));
}

CControllerRootNodeWidget::~CControllerRootNodeWidget()
{
    m_infoTimer.stop();
    // A task that waits for a host-key answer takes it as a refusal.
    endQuestions();
    m_firmware->abandonGuiWaits();
    // Tasks emit this widget's signals and use its members: none outlives it.
    m_tasks.waitForDone();
    // Lines that tasks logged last are still on their way to the file.
    QCoreApplication::sendPostedEvents(&m_logFile, QEvent::MetaCall);
    m_sshMutex.lock();
    Session session;
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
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
    // Every handler counts as running while it waits, see HandlerScope.
    const auto guarded = [this](void (Widget::*method)()) {
        return [this, method] {
            HandlerScope scope(this);
            (this->*method)();
        };
    };

    if (!view) {
        connect(this, &Widget::newIp, this, [this](const QString&) { connectToController(); },
                Qt::DirectConnection);
        connect(this, &Widget::connected, this, &Widget::onConnected);
        connect(this, &Widget::disconnected, this, [this] { ui->m_frame->setEnabled(false); },
                Qt::DirectConnection);
        connect(this, &Widget::disconnected, this, [this] { ui->btn_connectCs->setEnabled(true); },
                Qt::DirectConnection);
        connect(this, &Widget::disconnected, this, [this] { ui->btn_disconnectCs->setEnabled(false); },
                Qt::DirectConnection);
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
    connect(this, &Widget::newAutoSelectJob, ui->cb_autoselectJob, &QComboBox::setCurrentText, Qt::QueuedConnection);
    if (ui->le_productionNumber)
        connect(this, &Widget::newProductionNumber, ui->le_productionNumber, &QLineEdit::setText);
    connect(this, &Widget::updateFromZipFileText, ui->lbl_updateFromZip, &QLabel::setText);
    connect(this, &Widget::updateFromZipFilePercentage, ui->pb_updateFromZip, &QProgressBar::setValue);

    if (view) {
        // The view shows only the commands' output; progress lines reach its log alone.
        connect(this, &Widget::installOutput, ui->te_sysOutput, &QTextEdit::append);
    } else {
        // The debug lines run in the emitting thread and use only the debug output.
        connect(this, &Widget::doLog,
                [](const QString& msg) { qDebug().noquote() << QStringLiteral("DOLOG: ") + msg; });
        connect(this, &Widget::installText, ui->te_stdout, &QTextEdit::append, Qt::QueuedConnection);
        connect(this, &Widget::installText,
                [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLTEXT: ") + s; });
        connect(this, &Widget::installOutput, ui->te_sysOutput, &QTextEdit::append, Qt::QueuedConnection);
        connect(this, &Widget::installOutput,
                [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLOUTPUT: ") + s; });
        connect(this, &Widget::installError, ui->te_sysOutput, &QTextEdit::append, Qt::QueuedConnection);
        connect(this, &Widget::installError,
                [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLERROR: ") + s; });
    }

    connect(ui->tw_mainTabWidget, &QTabWidget::currentChanged, this, [this](int) { updateInfoTimer(); },
            Qt::DirectConnection);
    connect(ui->lw_autoloadJobs, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) {
                ui->btn_downloadAutoloadJob->setEnabled(current != nullptr);
                ui->btn_removeAutoloadJob->setEnabled(current != nullptr);
            },
            Qt::QueuedConnection);

    connect(&m_infoTimer, &QTimer::timeout, this, guarded(&Widget::refreshTemperatures));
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

    connect(ui->cb_autoselectJob, &QComboBox::textActivated, this, &Widget::chooseAutoSelectJob,
            Qt::QueuedConnection);
    connect(ui->btn_removeAutoloadJob, &QPushButton::clicked, this, guarded(&Widget::removeAutoloadJob),
            Qt::QueuedConnection);
    connect(ui->btn_addAutoloadJob, &QPushButton::clicked, this, guarded(&Widget::addAutoloadJob),
            Qt::QueuedConnection);
    connect(ui->btn_downloadAutoloadJob, &QPushButton::clicked, this, guarded(&Widget::downloadAutoloadJob),
            Qt::QueuedConnection);

    // The firmware operations report through this widget's signals.
    connect(m_firmware, &CFirmwareMaintenance::doLog, this, &CControllerRootNodeWidget::doLog, Qt::DirectConnection);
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
    connect(m_firmware, &CFirmwareMaintenance::disconnected, this, &CControllerRootNodeWidget::disconnected,
            Qt::DirectConnection);
    connect(ui->btn_rebootQor, &QPushButton::clicked, this, [this] {
                HandlerScope scope(this);
                m_firmware->rebootController();
            },
            Qt::DirectConnection);
    connect(ui->btn_shutdownQor, &QPushButton::clicked, this, [this] {
                HandlerScope scope(this);
                m_firmware->shutdownController();
            },
            Qt::DirectConnection);
    connect(ui->btn_restartFw, &QPushButton::clicked, this, [this] {
                HandlerScope scope(this);
                m_firmware->restartFirmware();
            },
            Qt::DirectConnection);
    connect(ui->btn_startFw, &QPushButton::clicked, this, [this] {
                HandlerScope scope(this);
                m_firmware->startFirmware();
            },
            Qt::DirectConnection);
    connect(ui->btn_stopFw, &QPushButton::clicked, this, [this] {
                HandlerScope scope(this);
                m_firmware->stopFirmware();
            },
            Qt::DirectConnection);
    connect(ui->btn_uploadFirmware, &QPushButton::clicked, this, guarded(&Widget::installFirmwareFile));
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
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void CControllerRootNodeWidget::endQuestions()
{
    {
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
    return QDir(m_environment.logFolder).filePath(QStringLiteral("controllerservices.log"));
}

void CControllerRootNodeWidget::resetTabWidgets()
{
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        tabs->setCurrentIndex(0);
}

void CControllerRootNodeWidget::updateInfoTimer()
{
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
    QPointer<CControllerRootNodeWidget> self(this);
    refreshDate();
    refreshTemperatures();
    if (!self)
        return;
    refreshVersionReport();
    if (!self)
        return;
    refreshFreeVarSpace();
    refreshVarTotalSpace();
    refreshNetworkInfo();
    refreshProductionNumber();
    emit newAutoloadJobs(m_autoLoadManager->listAutoloadJobs());
    emit newAutoSelectJob(m_autoLoadManager->readAutoSelectJob());

    ui->m_frame->setEnabled(true);
    ui->btn_disconnectCs->setEnabled(true);
    for (QPushButton* button : {ui->btn_supportinfo, ui->btn_rebootQor, ui->btn_shutdownQor, ui->btn_restartFw,
                                ui->btn_stopFw, ui->btn_startFw})
        button->setEnabled(true);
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
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    return m_sshSession != nullptr;
}

void CControllerRootNodeWidget::logConnectFailure(const QString& text)
{
    emit doLog(text);
}

CControllerRootNodeWidget::Session CControllerRootNodeWidget::getSSHConnection()
{
    qDebug() << "getSSHConnection";
    // The GUI thread never waits for another caller's attempt: it gets no
    // session and its handler ends without effect.
    const bool onGuiThread = QThread::currentThread() == thread();
    std::unique_lock<std::mutex> lock(m_connectionMutex);
    for (;;) {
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
    const quint64 generation = m_generation;
    m_attemptRunning = true;
    lock.unlock();

    Session opened;
    try {
        opened = openSession(address, generation);
    } catch (...) {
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
    const int portNumber = port->getValue();
    if (portNumber < 1 || portNumber > 65535) {
        *problem = QStringLiteral("The port %1 is not valid.").arg(portNumber);
        return nullptr;
    }
    auto client = std::make_unique<CQorSsh>(user->getValue().toStdString(), password->getValue().toStdString(),
                                            address.toStdString(), static_cast<unsigned short>(portNumber));
    const QString knownHosts =
        m_rescueHostKeys ? m_environment.rescueKnownHostsFile() : m_environment.knownHostsFile();
    client->setKnownHostsFile(QFile::encodeName(knownHosts).toStdString());
    client->setConnectTimeout(m_environment.timing.connectTimeout);
    client->setHandshakeTimeout(m_environment.timing.handshakeTimeout);
    return client;
}

CControllerRootNodeWidget::Session CControllerRootNodeWidget::openSession(const QString& address, quint64)
{
    const QString failure = QStringLiteral("!!! Could not establish SSH-Connection to %0. Reason: %1");
    QString problem;
    std::unique_ptr<CQorSsh> client = makeClient(address, &problem);
    if (!client) {
        logConnectFailure(failure.arg(address, problem));
        return Session();
    }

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
    if (rc == CQorSsh::ERROR_HOST_KEY_CHANGED) {
        logConnectFailure(loginFailure.arg(QString::number(rc), QString::fromStdString(client->getLastErrorString())));
        if (!confirmHostKeyChange(address, QString::fromStdString(client->getOfferedHostKeyFingerprint())))
            return Session();
        rc = client->acceptOfferedHostKey() ? client->login() : CQorSsh::ERROR_HOST_KEY_CHANGED;
    }
    if (rc != 0) {
        logConnectFailure(loginFailure.arg(QString::number(rc), QString::fromStdString(client->getLastErrorString())));
        return Session();
    }
    return std::make_shared<CMaintenanceSession>(std::move(client), address);
}

bool CControllerRootNodeWidget::confirmHostKeyChange(const QString& address, const QString& fingerprint)
{
    if (QThread::currentThread() == thread())
        return askHostKeyChange(address, fingerprint);

    struct Question
    {
        bool answered = false;
        bool accepted = false;
    };
    auto question = std::make_shared<Question>();
    QMetaObject::invokeMethod(
        this,
        [this, question, address, fingerprint] {
            const bool accepted = !m_closing && askHostKeyChange(address, fingerprint);
            {
                std::lock_guard<std::mutex> lock(m_questionMutex);
                question->answered = true;
                question->accepted = accepted;
            }
            m_questionAnswered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_questionMutex);
    m_questionAnswered.wait(lock, [&] { return question->answered || m_closing; });
    return question->answered && question->accepted;
}

bool CControllerRootNodeWidget::askHostKeyChange(const QString& address, const QString& fingerprint)
{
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
    disconnectFromController();
    m_connecting = true;
    const QString address = m_hostAddress;
    QPointer<CControllerRootNodeWidget> self(this);
    const QFuture<Session> future = m_tasks.run([this] { return getSSHConnection(); });
    m_connectFuture = future;
    CMaintenanceTaskPool::waitFor(future);
    if (!self)
        return;
    m_connecting = false;
    Session session;
    try {
        session = future.result();
    } catch (...) {
        session.reset();
    }
    if (session && isConnected()) {
        emit connected();
        qDebug().noquote() << QStringLiteral("CControllerRootNodeWidget: Connected to ") + address;
    } else {
        emit disconnected();
        qDebug().noquote() << QStringLiteral("CControllerRootNodeWidget: Could not connected to ") + address;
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
        ++m_generation;
    }
    // The temperature task holds the lock while it uses the session.
    while (!m_sshMutex.tryLock(10))
        QCoreApplication::processEvents();
    m_sshMutex.unlock();

    Session session;
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        session.swap(m_sshSession);
    }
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
    if (!session)
        throw std::bad_optional_access();
    // The dialog counts in int: sizes from 2 GiB on are scaled down.
    const qint64 size = std::max<qint64>(0, localFile.size());
    int shift = 0;
    while ((size >> shift) > std::numeric_limits<int>::max())
        ++shift;
    const int maximum = static_cast<int>(size >> shift);
    const auto setUpDialog = [this, maximum] {
        m_progressDialog->setLabelText(tr("Uploading installation file"));
        m_progressDialog->setMaximum(maximum);
        m_progressDialog->setValue(0);
    };
    if (QThread::currentThread() == thread())
        setUpDialog();
    else
        QMetaObject::invokeMethod(this, setUpDialog, Qt::QueuedConnection);

    const qint64 totalMB = size / MEBIBYTE;
    qint64 lastMB = -1;
    const auto progress = [&](uint64_t bytes) {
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
    emit uploadDone();
    return sent;
}

bool CControllerRootNodeWidget::chooseFile(QWidget* parent, const QString& title, const QString& filter,
                                           QLineEdit* target, TLV_Common::CApplicationOptions* options)
{
    TLV_Common::CStringOption* folder =
        options ? options->findStringOption(QStringLiteral("Directories/LastUsedSwuDir")) : nullptr;
    const QString file = QFileDialog::getOpenFileName(parent, title, folder ? folder->getValue() : QString(), filter,
                                                      nullptr, CUserInterfaceUtils::getDefaultFileDialogOptions());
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

// ---------------------------------------------------------------------------
// Information: temperatures, sizes, version report and production number

void CControllerRootNodeWidget::refreshTemperatures()
{
    if (m_closing || m_temperatureRefreshRunning.exchange(true))
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const QFuture<void> task = m_tasks.run([this] {
        // Held for the whole read, so a disconnect cannot take the session away.
        QMutexLocker lock(&m_sshMutex);
        const Session session = getSSHConnection();
        if (!session)
            return;
        emit newTemperature1(session->getTemperature(CQorSsh::HWMON0_TEMP1).value);
        emit newTemperature2(session->getTemperature(CQorSsh::HWMON0_TEMP2).value);
    });
    CMaintenanceTaskPool::waitFor(task);
    if (self)
        m_temperatureRefreshRunning = false;
}

QString CControllerRootNodeWidget::runCommandInBackground(const Session& session, const QString& command)
{
    if (!session)
        return QString();
    const std::string line = command.toStdString();
    const QFuture<std::string> task = m_tasks.run([session, line] { return session->execute(line).output; });
    CMaintenanceTaskPool::waitFor(task);
    try {
        return QString::fromStdString(task.result());
    } catch (...) {
        return QString();
    }
}

void CControllerRootNodeWidget::refreshVersionReport()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const QString report = runCommandInBackground(session, QStringLiteral("cat /tmp/version_report.txt"));
    if (self)
        emit newSysInfo(report.trimmed());
}

void CControllerRootNodeWidget::refreshFreeVarSpace()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    const CCommandResult result = session->execute("df -h /var | tail -n1 | awk '{ print $4 }'");
    emit newFreeVarPartionSpace(result.started ? QString::fromStdString(result.output).trimmed() : tr("Unknown"));
}

void CControllerRootNodeWidget::refreshVarTotalSpace()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    const CCommandResult result = session->execute("lsblk | grep '/var' | awk '{ print $4 }'");
    emit newVarPartionTotalSpace(result.started ? QString::fromStdString(result.output).trimmed() : tr("Unknown"));
}

void CControllerRootNodeWidget::refreshProductionNumber()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    const CCommandResult result = session->execute("cd /tmp && xxd /dev/mtd6 | head -n 1 | cut --b 11-32 | tr -d ' '");
    if (!result.started) {
        emit newProductionNumber(QStringLiteral("0"));
        return;
    }
    qDebug().noquote() << QString::fromStdString(result.output);
    emit newProductionNumber(TLV_CAL::productionNumberFromHex(QString::fromStdString(result.output)));
}

// ---------------------------------------------------------------------------
// General: clean-up and support information

void CControllerRootNodeWidget::cleanupFilesystem()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    CCommandResult result;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        result = session->execute("rm -rf /var/crash/* && rm -rf /var/tmp/supportinfo*");
        refreshFreeVarSpace();
    }
    if (succeeded(result))
        QMessageBox::information(this, tr("Cleanup"), tr("Removed all crash files and temporary data."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(this, tr("Cleanup"), tr("Could not clean up the filesystem."), QMessageBox::Ok,
                              QMessageBox::NoButton);
}

uint64_t CControllerRootNodeWidget::retrieveSupportInfo(const QString& fileName)
{
    const Session session = getSSHConnection();
    if (!session)
        return 0;
    const uint64_t bytes = session->generateSupportInfo(localName(fileName)).value;
    session->execute("rm -rf /var/tmp/supportinfo*");
    emit supportInfoFinished();
    return bytes;
}

void CControllerRootNodeWidget::saveSupportInfo()
{
    if (QMessageBox::question(this, tr("Supportinfo"),
                              tr("This function retrievs the Supportinfo from the controller.\nThis procedure may "
                                 "take some time.\nContinue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save supportinfo"),
                                                          QStringLiteral("supportinfo.tgz"), QString());
    if (fileName.isEmpty())
        return;

    auto* bar = new QProgressBar();
    bar->setRange(0, 0);
    bar->setValue(0);
    bar->setTextVisible(false);
    m_supportInfoDialog = new QProgressDialog(this);
    m_supportInfoDialog->setLabelText(tr("Retrieving Supportinfo..."));
    m_supportInfoDialog->setAutoClose(false);
    m_supportInfoDialog->setAutoReset(false);
    m_supportInfoDialog->setBar(bar);
    m_supportInfoDialog->setCancelButton(nullptr);
    m_supportInfoDialog->setWindowModality(Qt::WindowModal);
    m_supportInfoDialog->setMinimumDuration(100);

    uint64_t bytes = 0;
    QPointer<CControllerRootNodeWidget> self(this);
    {
        // The busy cursor belongs to the GUI thread, which waits here.
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const QFuture<uint64_t> task = m_tasks.run([this, fileName] { return retrieveSupportInfo(fileName); });
        CMaintenanceTaskPool::waitFor(task);
        if (!self)
            return;
        try {
            bytes = task.result();
        } catch (...) {
            bytes = 0;
        }
    }
    m_supportInfoDialog->hide();
    delete m_supportInfoDialog;
    m_supportInfoDialog = nullptr;
    if (bytes > 0)
        QMessageBox::information(this, tr("Supportinfo"),
                                 tr("Saved the supportinfo to %1").arg(QDir::toNativeSeparators(fileName)),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(this, tr("Supportinfo"), tr("Could not retrieve the supportinfo."), QMessageBox::Ok,
                              QMessageBox::NoButton);
}

// ---------------------------------------------------------------------------
// Settings: network interfaces, host name and clock

CControllerRootNodeWidget::SpinBoxes CControllerRootNodeWidget::addressBoxes(int interfaceIndex) const
{
    if (interfaceIndex == 0)
        return {ui->sp_ip1_eth0, ui->sp_ip2_eth0, ui->sp_ip3_eth0, ui->sp_ip4_eth0};
    if (interfaceIndex == 1)
        return {ui->sp_ip1_eth1, ui->sp_ip2_eth1, ui->sp_ip3_eth1, ui->sp_ip4_eth1};
    return {};
}

CControllerRootNodeWidget::SpinBoxes CControllerRootNodeWidget::netmaskBoxes(int interfaceIndex) const
{
    if (interfaceIndex == 0)
        return {ui->sp_netmask1_eth0, ui->sp_netmask2_eth0, ui->sp_netmask3_eth0, ui->sp_netmask4_eth0};
    if (interfaceIndex == 1)
        return {ui->sp_netmask1_eth1, ui->sp_netmask2_eth1, ui->sp_netmask3_eth1, ui->sp_netmask4_eth1};
    return {};
}

CControllerRootNodeWidget::SpinBoxes CControllerRootNodeWidget::gatewayBoxes(int interfaceIndex) const
{
    // eth1 has no gateway row.
    if (interfaceIndex == 0)
        return {ui->sp_gateway1_eth0, ui->sp_gateway2_eth0, ui->sp_gateway3_eth0, ui->sp_gateway4_eth0};
    return {};
}

QString CControllerRootNodeWidget::dottedText(const SpinBoxes& boxes)
{
    if (!boxes[0])
        return QStringLiteral("0.0.0.0");
    return QStringLiteral("%0.%1.%2.%3")
        .arg(QString::number(boxes[0]->value()), QString::number(boxes[1]->value()),
             QString::number(boxes[2]->value()), QString::number(boxes[3]->value()));
}

void CControllerRootNodeWidget::showDotted(const SpinBoxes& boxes, const std::optional<QString>& text)
{
    // A part that was not read shows as 0.0.0.0.
    const std::array<int, 4> values = TLV_CAL::parseDottedAddress(text.value_or(QString()));
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setValue(values[i]);
}

QList<QWidget*> CControllerRootNodeWidget::eth0Controls() const
{
    QList<QWidget*> controls{ui->btn_set_eth0};
    for (const SpinBoxes& boxes : {addressBoxes(0), netmaskBoxes(0), gatewayBoxes(0)})
        for (QSpinBox* box : boxes)
            controls << box;
    return controls;
}

QList<QWidget*> CControllerRootNodeWidget::eth1Controls() const
{
    QList<QWidget*> controls{ui->btn_set_eth1};
    for (const SpinBoxes& boxes : {addressBoxes(1), netmaskBoxes(1)})
        for (QSpinBox* box : boxes)
            controls << box;
    return controls;
}

QString CControllerRootNodeWidget::ipAddressText(int interfaceIndex) const
{
    return dottedText(addressBoxes(interfaceIndex));
}

QString CControllerRootNodeWidget::netmaskText(int interfaceIndex) const
{
    return dottedText(netmaskBoxes(interfaceIndex));
}

QString CControllerRootNodeWidget::gatewayText(int interfaceIndex) const
{
    return dottedText(gatewayBoxes(interfaceIndex));
}

std::optional<TLV_CAL::NetworkInterfaceInfo> CControllerRootNodeWidget::readInterfaceInfo(unsigned int interfaceIndex)
{
    const Session session = getSSHConnection();
    if (!session)
        return std::nullopt;
    const CCommandResult interfaceOutput =
        session->execute("ifconfig " + shellWord(TLV_CAL::networkInterfaceName(interfaceIndex)));
    const CCommandResult routeOutput = session->execute("ip route list");
    return TLV_CAL::parseInterfaceInfo(QString::fromStdString(interfaceOutput.output),
                                       QString::fromStdString(routeOutput.output));
}

void CControllerRootNodeWidget::refreshNetworkInfo()
{
    m_eth0Info = readInterfaceInfo(0);
    m_eth1Info = readInterfaceInfo(1);
    if (const Session session = getSSHConnection())
        m_controllerHostName = QString::fromStdString(session->execute("cat /etc/hostname").output).trimmed();
    if (!m_variant.isWebServices())
        emit newNetworkInfo();
}

void CControllerRootNodeWidget::showNetworkInfo()
{
    if (m_variant.isWebServices()) {
        // eth0 can be set only when it was read; eth1 always.
        for (QWidget* control : eth0Controls())
            control->setEnabled(m_eth0Info.has_value());
        for (QWidget* control : eth1Controls())
            control->setEnabled(true);
    }
    if (m_eth0Info) {
        showDotted(addressBoxes(0), m_eth0Info->address);
        showDotted(netmaskBoxes(0), m_eth0Info->netmask);
        showDotted(gatewayBoxes(0), m_eth0Info->gateway);
    }
    if (m_eth1Info) {
        showDotted(addressBoxes(1), m_eth1Info->address);
        showDotted(netmaskBoxes(1), m_eth1Info->netmask);
    }
    ui->le_hostname->setText(m_controllerHostName);
}

void CControllerRootNodeWidget::refreshDate()
{
    // The view reads the date on a pool thread too; the cursor is the GUI's.
    TLV_Common::CActivityGuard busy(onGuiThread() ? TLV_Common::CForegroundActivity::instance() : nullptr);
    const Session session = getSSHConnection();
    if (!session)
        return;
    emit newDate(QString::fromStdString(session->getDate().value));
}

void CControllerRootNodeWidget::setEth0Settings()
{
    const QString ip = ipAddressText(0);
    const QString mask = netmaskText(0);
    const QString gateway = gatewayText(0);
    const QMessageBox::StandardButton answer = QMessageBox::question(
        nullptr, tr("Networksettings"),
        tr("Do you really want to change the network settings for ETH0?\nIP: %0\nNetmask: %1\nGateway: %2")
            .arg(ip, mask, gateway),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    CCommandResult result;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const Session session = getSSHConnection();
        if (!session)
            return;
        result = session->execute("fw_setenv ipaddr " + shellWord(ip) + " && fw_setenv netmask " + shellWord(mask)
                                  + " && fw_setenv gatewayip " + shellWord(gateway) + " ");
    }
    if (succeeded(result))
        QMessageBox::information(nullptr, tr("Networksettings"), tr("Networksettings changed. Please reboot the QOR."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(nullptr, tr("Networksettings"), tr("Networksettings could not be changed."),
                              QMessageBox::Ok, QMessageBox::NoButton);
}

void CControllerRootNodeWidget::setEth1Settings()
{
    const QString ip = ipAddressText(1);
    const QString mask = netmaskText(1);
    bool changed = true;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const Session session = getSSHConnection();
        if (!session)
            return;
        const auto run = [&](const std::string& command) {
            const CCommandResult result = session->execute(command);
            changed = changed && succeeded(result);
            return result;
        };
        run("mount -o remount,rw /");
        const CCommandResult written =
            run("/usr/bin/awk -f /usr/local/telvor/bin/changeInterface.awk /etc/network/interfaces device=eth1 "
                "mode=static action=add "
                + shellWord(QStringLiteral("address=") + ip) + " " + shellWord(QStringLiteral("netmask=") + mask)
                + " >/root/interfaces_new");
        // A failed script leaves an empty or partial file, which must never
        // replace the configuration of every interface.
        if (succeeded(written))
            run("cp /root/interfaces_new /etc/network/interfaces");
        run("rm -f /root/interfaces_new");
        run("mount -o remount,ro /");
    }
    if (changed)
        QMessageBox::information(nullptr, tr("Networksettings"), tr("Networksettings changed. Please reboot the QOR."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(nullptr, tr("Networksettings"), tr("Networksettings could not be changed."),
                              QMessageBox::Ok, QMessageBox::NoButton);
}

void CControllerRootNodeWidget::setHostName()
{
    const QString entered = ui->le_hostname->text();
    const QString name = entered.trimmed();
    // The name goes into a command that runs as root.
    if (!TLV_CAL::isValidHostName(name)) {
        QMessageBox::warning(nullptr, tr("Setting the hostname"),
                             tr("The hostname must have 1 to 63 characters, each a letter, a digit, "
                                "\"-\", \"_\" or \".\"."),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    const Session session = getSSHConnection();
    if (!session)
        return;
    const CCommandResult result = session->execute("mount -o remount,rw / && echo " + shellWord(name)
                                                   + " > /etc/hostname && mount -o remount,ro /");
    if (succeeded(result))
        QMessageBox::information(nullptr, tr("Setting the hostname"), tr("Hostname changed to %0").arg(entered),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(nullptr, tr("Setting the hostname"), tr("The hostname could not be changed."),
                              QMessageBox::Ok, QMessageBox::NoButton);
}

void CControllerRootNodeWidget::setControllerDate()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    session->execute("/bin/date -s " + shellWord(now) + " && /sbin/hwclock -w");
}

bool CControllerRootNodeWidget::isRescueSystem()
{
    const Session session = getSSHConnection();
    if (!session)
        return false;
    const CCommandResult result = session->execute("hostname");
    if (!result.started)
        return false;
    const bool rescue = TLV_CAL::isRescueHostName(QString::fromStdString(result.output));
    qDebug() << "isRescueSystem:" << rescue;
    return rescue;
}

// ---------------------------------------------------------------------------
// Jobs: auto-load jobs and the auto-select job

void CControllerRootNodeWidget::addAutoloadJob()
{
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Choose Jobfile"), m_environment.jobsFolder(), tr("Jobfile (*.jobx)"),
                                     nullptr, CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (file.isEmpty())
        return;
    bool added = false;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        added = m_autoLoadManager->addJob(file);
    }
    emit newAutoloadJobs(m_autoLoadManager->listAutoloadJobs());
    if (!added)
        QMessageBox::critical(this, tr("Autoload Jobs"), tr("Could not upload the job file."));
}

void CControllerRootNodeWidget::downloadAutoloadJob()
{
    const QListWidgetItem* item = ui->lw_autoloadJobs->currentItem();
    const QString name = item ? item->text() : QString();
    if (name.isEmpty())
        return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Choose Jobfile"), m_environment.jobsFolder() + name,
                                                      tr("Jobfile (*.jobx)"), nullptr,
                                                      CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (path.isEmpty())
        return;
    bool downloaded = false;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        downloaded = m_autoLoadManager->downloadJob(name, path);
    }
    if (!downloaded)
        QMessageBox::critical(this, tr("Autoload Jobs"), tr("Could not download the job file."));
}

void CControllerRootNodeWidget::removeAutoloadJob()
{
    const QListWidgetItem* item = ui->lw_autoloadJobs->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    if (QMessageBox::question(this, tr("Warning"),
                              tr("This deletes the job from the filesystem permanently.\nAre you sure to continue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        m_autoLoadManager->removeJob(name);
    }
    emit newAutoloadJobs(m_autoLoadManager->listAutoloadJobs());
    emit newAutoSelectJob(m_autoLoadManager->readAutoSelectJob());
}

void CControllerRootNodeWidget::chooseAutoSelectJob(const QString& text)
{
    m_autoLoadManager->setAutoSelectJob(text == m_noJobSelectedText ? QString() : text);
}

// ---------------------------------------------------------------------------
// Firmware configuration: flash.xml

void CControllerRootNodeWidget::uploadFlashXml()
{
    const QString path = ui->le_flashxml->text();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.exists())
        return;
    if (QMessageBox::warning(this, tr("Upload Flash XML"),
                             tr("This might override your existing flash.xml file on the controller.\nAre you sure "
                                "to continue?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    const uint64_t size = static_cast<uint64_t>(std::max<qint64>(0, file.size()));
    std::optional<uint64_t> sent;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const std::string local = localName(path);
        const QFuture<std::optional<uint64_t>> upload = m_tasks.run([this, local]() -> std::optional<uint64_t> {
            const Session session = getSSHConnection();
            if (!session)
                return std::nullopt;
            return session->uploadFlashXml(local);
        });
        QPointer<CControllerRootNodeWidget> self(this);
        CMaintenanceTaskPool::waitFor(upload);
        if (!self)
            return;
        try {
            sent = upload.result();
        } catch (...) {
            sent.reset();
        }
    }
    // Only the whole file counts: a sink that gave up halfway leaves a broken
    // configuration behind.
    if (sent && *sent == size)
        QMessageBox::information(this, tr("Upload Flash XML"), tr("Flash.xml uploaded.\nPlease start the firmware again."));
    else
        QMessageBox::critical(this, tr("Upload Flash XML"), tr("Flash.xml upload failed."));
}

void CControllerRootNodeWidget::downloadFlashXml()
{
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save Flash XML"), QStringLiteral("flash.xml"), tr("FlashXML (*.xml)"),
                                     nullptr, CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (path.isEmpty())
        return;
    uint64_t received = 0;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        if (const Session session = getSSHConnection())
            received = session->downloadFlashXml(localName(path));
    }
    if (received != 0)
        QMessageBox::information(this, tr("Flash XML"), tr("Flash XML written to %1.").arg(path));
    else
        QMessageBox::critical(this, tr("Flash XML"), tr("Could not download flash.xml-file"));
}

void CControllerRootNodeWidget::deleteFlashXml()
{
    bool deleted = false;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        if (const Session session = getSSHConnection()) {
            session->execute("mount -o remount,rw /");
            deleted = succeeded(session->execute("rm -f /usr/local/telvor/etc/flash.xml"));
            session->execute("mount -o remount,ro /");
        }
    }
    if (deleted)
        QMessageBox::information(this, tr("Flash XML"), tr("Flash XML deleted."));
    else
        QMessageBox::critical(this, tr("Flash XML"), tr("Flash XML could not be deleted."));
}

// ---------------------------------------------------------------------------
// Root file system install through the rescue system

using namespace RootFilesystemCommands;

void CControllerRootNodeWidget::sleepFor(std::chrono::milliseconds time) const
{
    // A widget on its way out does not sit out the controller's waits.
    const auto end = std::chrono::steady_clock::now() + time;
    while (!m_closing) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left.count(), 50)));
    }
}

bool CControllerRootNodeWidget::applyRescueBoot(bool enable)
{
    emit doLog(QStringLiteral("Connecting with SSH..."));
    Session session = getSSHConnection();
    if (!session) {
        emit doLog(QStringLiteral("!!! Connecting with SSH failed"));
        return false;
    }
    if (enable) {
        emit updateFromZipFileText(tr("Enabling rescueboot"));
        emit doLog(QStringLiteral("Enabling Rescueboot"));
        session->execute(SET_RESCUE_BOOT);
        m_rescueHostKeys = true;
    } else {
        emit updateFromZipFileText(tr("Disabling rescueboot"));
        emit doLog(QStringLiteral("Disabling Rescueboot"));
        session->execute(CLEAR_RESCUE_BOOT);
        m_rescueHostKeys = false;
    }
    session.reset();
    emit updateFromZipFileText(tr("Rebooting"));
    emit doLog(QStringLiteral("Rebooting..."));
    rebootAndReconnect();
    if (!enable && !m_variant.isWebServices())
        waitForFirmwareControl(m_environment.timing.firmwareControlPolls);
    return true;
}

void CControllerRootNodeWidget::rebootAndReconnect()
{
    Session session = getSSHConnection();
    if (session)
        session->reboot();
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        if (m_sshSession == session)
            m_sshSession.reset();
    }
    session.reset();

    const CMaintenanceTiming& timing = m_environment.timing;
    const int attempts = m_variant.rebootAttempts(timing);
    const qint64 step = std::max<qint64>(1, timing.countdownStep.count());
    for (int attempt = 0; attempt < attempts && !m_closing; ++attempt) {
        const qint64 wait = (attempt == 0 ? timing.rebootFirstWait : timing.rebootRetryWait).count();
        for (qint64 waited = 0; waited < wait && !m_closing; waited += step) {
            emit updateFromZipFileText(tr("Waiting for QOR to reboot"));
            sleepFor(std::chrono::milliseconds(std::min(step, wait - waited)));
        }
        emit installText(QStringLiteral("Trying to reconnect with SSH..."));
        if (reconnect())
            return;
    }
}

void CControllerRootNodeWidget::waitForFirmwareControl(int limit)
{
    const CMaintenanceTiming& timing = m_environment.timing;
    int failed = 0;
    while (!m_closing) {
        if (const Session session = getSSHConnection()) {
            const CCommandResult result = session->execute(FIRMWARE_CONTROL_PROCESSES);
            if (result.started && QString::fromStdString(result.output).contains(QLatin1String("fwctl"))) {
                if (!m_variant.isWebServices())
                    sleepFor(timing.firmwareControlSettlePause);
                return;
            }
        }
        if (++failed >= limit)
            return;
        sleepFor(timing.firmwareControlPollPause);
    }
}

bool CControllerRootNodeWidget::installRootFilesystem(const QFileInfo& file)
{
    const bool view = m_variant.isWebServices();
    const QString path = file.absoluteFilePath();
    if (!file.exists()) {
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                QMessageBox::critical(this, tr("Error"), tr("File %0 does not exist.").arg(path), QMessageBox::Ok,
                                      QMessageBox::NoButton);
            },
            Qt::QueuedConnection);
        return false;
    }

    emit updateFromZipFileText(tr("Creating MD5 Hash"));
    const QPair<QByteArray, bool> digest = localFileMd5(path);
    if (!digest.second) {
        if (!view)
            emit doLog(QStringLiteral("!!! Could not generate MD5-Hash of ") + path);
        return false;
    }
    const QString localMd5 = QString::fromLatin1(digest.first.toHex()).toLower();
    if (!view)
        emit doLog(QStringLiteral("MD5-Hash of local file ") + path + QStringLiteral(" : ") + localMd5);

    const QString local = QDir::fromNativeSeparators(path);
    const QString remote = QString::fromLatin1(REMOTE_PACKAGE);

    emit updateFromZipFileText(tr("Applying rescueboot - This might take a while"));
    emit updateFromZipFilePercentage(7);
    if (!applyRescueBoot(true)) {
        emit installText(tr("Applying Rescueboot failed"));
        emit doLog(QStringLiteral("!!! Applying Rescueboot failed"));
        return false;
    }

    if (!view) {
        emit installText(tr("Reconnecting with SSH..."));
        emit doLog(QStringLiteral("Reconnecting..."));
    }
    Session session = getSSHConnection();
    if (!session) {
        emit installText(tr("Could not reconnect with SSH..."));
        emit doLog(QStringLiteral("!!! Could not reconnect with SSH..."));
        return false;
    }

    emit updateFromZipFilePercentage(9);
    if (!view && !isRescueSystem()) {
        emit doLog(QStringLiteral("!!! RESCUEBOOT could not be enabled"));
        emit installText(tr("Aborting update!"));
        return false;
    }

    emit doLog(QStringLiteral("Stopping S60swupdate process"));
    session->execute(STOP_SWUPDATE_SERVICE);
    sleepFor(m_environment.timing.firmwareControlPollPause);

    emit updateFromZipFilePercentage(12);
    emit updateFromZipFileText(tr("Uploading Buildrootfile - This might take a while"));
    emit doLog(QStringLiteral("Uploading Buildrootfile ") + local);
    emit installText(tr("Uploading file...") + local);
    try {
        uploadFileWithProgress(session, QFile::encodeName(local).toStdString(), remote.toStdString(), file);
    } catch (...) {
        // The digests below tell whether it arrived.
    }

    emit installText(tr("Upload completed.\nGenerating MD5 Sum"));
    emit doLog(QStringLiteral("Upload completed. Generating MD5 Sum"));
    emit updateFromZipFileText(tr("Generating MD5 sum"));
    emit updateFromZipFilePercentage(22);
    sleepFor(m_environment.timing.firmwareControlPollPause);

    const QString remoteMd5 = remoteFileMd5(remote);
    emit doLog(QStringLiteral("MD5Sum from file on QOR now: ") + remoteMd5);
    emit doLog(QStringLiteral("MD5Sum of localfile:         ") + localMd5);
    if (remoteMd5 != localMd5) {
        emit doLog(QStringLiteral("!!! MD5Sums do not match! Aborting update!"));
        emit installText(tr("MD5Sums do not match. Aborting update!"));
        emit installText(tr("Disabling rescueboot..."));
        if (const Session current = getSSHConnection())
            current->execute(CLEAR_RESCUE_BOOT);
        m_rescueHostKeys = false;
        emit installText(tr("Rebooting..."));
        session.reset();
        rebootAndReconnect();
        return false;
    }

    emit updateFromZipFilePercentage(25);
    emit updateFromZipFileText(tr("Applying update - This might take a while"));
    emit installText(tr("Applying update..."));
    emit doLog(QStringLiteral("MD5Sums match! Applying update"));

    const std::string command = QStringLiteral("/usr/bin/swupdate -v -i %0%1")
                                    .arg(remote, view ? QStringLiteral(" 2>&1") : QString())
                                    .toStdString();
    QString allOutput;
    const auto show = [this, view, &allOutput](const std::string& output, const std::string& errorOutput) {
        // The view takes standard output alone.
        for (const QString& part :
             {QString::fromStdString(output), view ? QString() : QString::fromStdString(errorOutput)}) {
            if (part.trimmed().isEmpty())
                continue;
            allOutput += part;
            emit installOutput(view ? part : part.trimmed());
            if (!view)
                emit doLog(part.trimmed());
        }
    };
    const CCommandResult result = runWatchedCommand(m_tasks, session, command, show, OUTPUT_PASS);
    // The verdict is this command's own exit code.
    const bool installed = result.started && result.exitCode == 0;
    emit updateFromZipFileText(tr("Deleting updatefile"));
    emit updateFromZipFilePercentage(28);
    show(result.output, view ? std::string() : result.errorOutput);
    if (view)
        emit doLog(QStringLiteral("STDOUT:   \n") + allOutput);

    emit installText(tr("Deleting updatefile..."));
    emit doLog(QStringLiteral("Deleting ") + remote);
    session->execute("rm -f " + remote.toStdString());
    session.reset();

    emit updateFromZipFileText(tr("Disabling rescueboot - This might take a while"));
    emit updateFromZipFilePercentage(30);
    if (!applyRescueBoot(false)) {
        emit installText(tr("Applying Rescueboot failed"));
        emit doLog(QStringLiteral("!!! Applying Rescueboot failed"));
        return false;
    }
    emit updateFromZipFileText(tr("Deleting updatefile"));
    emit updateFromZipFilePercentage(33);
    if (!installed) {
        emit installText(tr("Failed to install Buildroot."));
        emit doLog(QStringLiteral("FAILED TO INSTALL BUILDROOT."));
        return false;
    }
    emit installText(tr("New root filesystem was installed."));
    emit doLog(QStringLiteral("NEW ROOT FILESYSTEM INSTALLED SUCCESSFULLY"));
    return true;
}

void CControllerRootNodeWidget::chooseUpdateZipFile()
{
    m_systemUpdate->chooseUpdateZipFile();
}

void CControllerRootNodeWidget::updateSystemFromZipFile()
{
    m_systemUpdate->updateSystemFromZipFile();
}

bool CControllerRootNodeWidget::extractUpdateFiles(const TLV_CAL::CZipArchiveReader& reader, QString* failedEntry)
{
    return m_systemUpdate->extractUpdateFiles(reader, failedEntry);
}

void CControllerRootNodeWidget::askSaveUpdateProtocol()
{
    m_systemUpdate->askSaveUpdateProtocol();
}

bool CControllerRootNodeWidget::writeUpdateProtocol(const QString& fileName, const QDateTime& time)
{
    return m_systemUpdate->writeUpdateProtocol(fileName, time);
}

void CControllerRootNodeWidget::startRootFilesystemInstall()
{
    // One install at a time: the session is replaced at every reboot.
    if (m_rootFilesystemRun || m_systemUpdate->isRunning())
        return;
    ui->te_stdout->clear();
    const QFileInfo file(QDir::fromNativeSeparators(ui->le_buildrootFile->text()));
    QPointer<CControllerRootNodeWidget> self(this);
    const auto ask = [](const QString& title, const QString& text) {
        return QMessageBox::warning(nullptr, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    if (!file.baseName().startsWith(QLatin1String("QOR4_rootfs"))
        && !ask(tr("Wrong file"), tr("This file seems to be no rootfs-file.\nAre you sure to continue?")))
        return;
    if (self && file.suffix() != QLatin1String("swu")
        && !ask(tr("Wrong filetype"), tr("This file seems to be no SWU-file.\nAre you sure to continue?")))
        return;
    if (!self
        || !ask(tr("Possible data loss"), tr("This will clear all data from the QOR including the firmware and "
                                              "possibly your jobs.\nAre you sure to continue?")))
        return;
    if (!self || m_rootFilesystemRun || m_closing)
        return;

    RootFilesystemRun run;
    run.buttonEnabled = !ui->btn_uploadBuildroot->testAttribute(Qt::WA_ForceDisabled);
    ui->btn_uploadBuildroot->setEnabled(false);
    ui->pb_upload->setRange(0, 0);
    run.status = connect(this, &CControllerRootNodeWidget::progressText, ui->lbl_status, &QLabel::setText);
    run.output = connect(this, &CControllerRootNodeWidget::commandOutput, ui->te_stdout, &QTextEdit::append);
    run.follow = connect(ui->te_stdout, &QTextEdit::textChanged, ui->te_stdout, &QTextEdit::ensureCursorVisible);
    m_rootFilesystemRun = run;
    // The task reads the path that was asked about, not the field's later text.
    m_rootFilesystemPath = file.filePath();
    m_tasks.run([this] { runRootFilesystemInstall(); });
}

void CControllerRootNodeWidget::endRootFilesystemRun()
{
    if (!m_rootFilesystemRun)
        return;
    disconnect(m_rootFilesystemRun->status);
    disconnect(m_rootFilesystemRun->output);
    disconnect(m_rootFilesystemRun->follow);
    ui->pb_upload->setRange(0, 100);
    ui->btn_uploadBuildroot->setEnabled(m_rootFilesystemRun->buttonEnabled);
    m_rootFilesystemRun.reset();
}

CControllerRootNodeWidget::Session CControllerRootNodeWidget::reconnect()
{
    return getSSHConnection();
}

void CControllerRootNodeWidget::runRootFilesystemInstall()
{
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const QFileInfo file(m_rootFilesystemPath);
        if (installRootFilesystem(file)) {
            emit progressText(tr("New root filesystem was installed."));
            emit doLog(QStringLiteral("New root filesystem was installed."));
        } else {
            emit progressText(tr("Failed to install new buildroot."));
            emit doLog(QStringLiteral("Failed to install new buildroot."));
            emit showErrorBox(tr("Error"), tr("Failed to install buildroot."));
        }
    }
    QMetaObject::invokeMethod(this, [this] { endRootFilesystemRun(); }, Qt::QueuedConnection);
    emit doDisconnect();
}
