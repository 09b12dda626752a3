#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include "ui_ControllerRootNodeWidget.h"

#include "TLV_CAL/ssh/QorSsh.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QThread>

#include <limits>
#include <optional>

using TLV_CAL::CQorSsh;

namespace {

constexpr qint64 MEBIBYTE = 1024 * 1024;

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

CControllerRootNodeWidget::CControllerRootNodeWidget(QWidget* parent)
    : CControllerRootNodeWidget(parent, CMaintenanceEnvironment::fromProgram())
{
}

CControllerRootNodeWidget::CControllerRootNodeWidget(QWidget* parent, const CMaintenanceEnvironment& environment)
    : QWidget(parent)
    , m_noJobSelectedText(tr("No job selected"))
    , m_environment(environment)
    , ui(new Ui::CControllerRootNodeWidget)
{
    ui->setupUi(this);
    resetTabWidgets();
    ui->m_frame->setEnabled(false);
    ui->btn_disconnectCs->setEnabled(false);
    ui->te_stdout->clear();

    connect(this, &CControllerRootNodeWidget::doLog, &m_logFile, &TLV_Common::CMultipurposeLogFile::add);
    initLogFile();

    m_progressDialog = new QProgressDialog(tr("Applying buildroot update"), tr("Abort"), 0, 0, this);
    m_progressDialog->setCancelButton(nullptr);
    m_progressDialog->setWindowModality(Qt::WindowModal);
    m_progressDialog->reset();

    connect(this, &CControllerRootNodeWidget::showErrorBox, this, &CControllerRootNodeWidget::showErrorMessage,
            Qt::QueuedConnection);
    connect(ui->btn_connectCs, &QPushButton::clicked, this, [this] { emit newIp(m_hostAddress); });
    connect(ui->btn_disconnectCs, &QPushButton::clicked, this, [this] {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        resetTabWidgets();
        disconnectFromController();
    });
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

    connectSignals();
    m_infoTimer.setInterval(static_cast<int>(m_variant.infoRefreshInterval(m_environment.timing).count()));
}

CControllerRootNodeWidget::~CControllerRootNodeWidget()
{
    m_infoTimer.stop();
    {
        // A task that waits for a host-key answer takes it as a refusal.
        std::lock_guard<std::mutex> lock(m_questionMutex);
        m_closing = true;
    }
    m_questionAnswered.notify_all();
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
    connect(this, &CControllerRootNodeWidget::newIp, this, [this](const QString&) { connectToController(); },
            Qt::DirectConnection);
    connect(this, &CControllerRootNodeWidget::connected, this, &CControllerRootNodeWidget::onConnected);
    connect(this, &CControllerRootNodeWidget::disconnected, this, [this] { ui->m_frame->setEnabled(false); },
            Qt::DirectConnection);
    connect(this, &CControllerRootNodeWidget::disconnected, this, [this] { ui->btn_connectCs->setEnabled(true); },
            Qt::DirectConnection);
    connect(this, &CControllerRootNodeWidget::disconnected, this,
            [this] { ui->btn_disconnectCs->setEnabled(false); }, Qt::DirectConnection);
    connect(this, &CControllerRootNodeWidget::doDisconnect, this, &CControllerRootNodeWidget::disconnectFromController,
            Qt::QueuedConnection);

    connect(this, &CControllerRootNodeWidget::newDate, ui->le_date, &QLineEdit::setText);
    connect(this, &CControllerRootNodeWidget::newTemperature1, ui->dsb_temp1Input,
            [this](float value) { ui->dsb_temp1Input->setValue(value); });
    connect(this, &CControllerRootNodeWidget::newTemperature2, ui->dsb_temp2Input,
            [this](float value) { ui->dsb_temp2Input->setValue(value); });
    connect(this, &CControllerRootNodeWidget::newSysInfo, ui->txt_sysinfo, &QPlainTextEdit::setPlainText);
    connect(this, &CControllerRootNodeWidget::newFreeVarPartionSpace, ui->lbl_varfilesystemFree, &QLabel::setText,
            Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::newVarPartionTotalSpace, ui->lbl_filesystemTotal, &QLabel::setText,
            Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::newAutoloadJobs, this,
            [this](const QStringList& jobs) {
                ui->lw_autoloadJobs->clear();
                ui->lw_autoloadJobs->addItems(jobs);
            },
            Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::newAutoloadJobs, this,
            [this](const QStringList& jobs) {
                ui->cb_autoselectJob->clear();
                ui->cb_autoselectJob->addItem(QIcon(), m_noJobSelectedText);
                ui->cb_autoselectJob->addItems(jobs);
            },
            Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::newAutoSelectJob, ui->cb_autoselectJob, &QComboBox::setCurrentText,
            Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::newProductionNumber, ui->le_productionNumber, &QLineEdit::setText);
    connect(this, &CControllerRootNodeWidget::updateFromZipFileText, ui->lbl_updateFromZip, &QLabel::setText);
    connect(this, &CControllerRootNodeWidget::updateFromZipFilePercentage, ui->pb_updateFromZip,
            &QProgressBar::setValue);

    // The debug lines run in the emitting thread and use only the debug output.
    connect(this, &CControllerRootNodeWidget::doLog,
            [](const QString& msg) { qDebug().noquote() << QStringLiteral("DOLOG: ") + msg; });
    connect(this, &CControllerRootNodeWidget::installText, ui->te_stdout, &QTextEdit::append, Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::installText,
            [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLTEXT: ") + s; });
    connect(this, &CControllerRootNodeWidget::installOutput, ui->te_sysOutput, &QTextEdit::append,
            Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::installOutput,
            [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLOUTPUT: ") + s; });
    connect(this, &CControllerRootNodeWidget::installError, ui->te_sysOutput, &QTextEdit::append,
            Qt::QueuedConnection);
    connect(this, &CControllerRootNodeWidget::installError,
            [](const QString& s) { qDebug().noquote() << QStringLiteral("INSTALLERROR: ") + s; });

    connect(ui->tw_mainTabWidget, &QTabWidget::currentChanged, this, [this](int) { updateInfoTimer(); },
            Qt::DirectConnection);
    connect(ui->lw_autoloadJobs, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) {
                ui->btn_downloadAutoloadJob->setEnabled(current != nullptr);
                ui->btn_removeAutoloadJob->setEnabled(current != nullptr);
            },
            Qt::QueuedConnection);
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
    ui->m_frame->setEnabled(true);
    ui->btn_connectCs->setEnabled(false);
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

CControllerRootNodeWidget::Session CControllerRootNodeWidget::openSession(const QString& address, quint64)
{
    const QString failure = QStringLiteral("!!! Could not establish SSH-Connection to %0. Reason: %1");
    TLV_Common::CApplicationOptions* options = m_environment.options.data();
    TLV_Common::CStringOption* user =
        options ? options->findStringOption(QStringLiteral("ControllerServices/User")) : nullptr;
    TLV_Common::CIntegerOption* port =
        options ? options->findIntegerOption(QStringLiteral("ControllerServices/Port")) : nullptr;
    TLV_Common::CStringOption* password =
        options ? options->findStringOption(QStringLiteral("ControllerServices/Password")) : nullptr;
    if (!user || !port || !password) {
        logConnectFailure(failure.arg(address, QStringLiteral("The log-in options are missing.")));
        return Session();
    }
    const int portNumber = port->getValue();
    if (portNumber < 1 || portNumber > 65535) {
        logConnectFailure(failure.arg(address, QStringLiteral("The port %1 is not valid.").arg(portNumber)));
        return Session();
    }

    auto client = std::make_unique<CQorSsh>(user->getValue().toStdString(), password->getValue().toStdString(),
                                            address.toStdString(), static_cast<unsigned short>(portNumber));
    client->setKnownHostsFile(QFile::encodeName(m_environment.knownHostsFile()).toStdString());
    client->setConnectTimeout(m_environment.timing.connectTimeout);
    client->setHandshakeTimeout(m_environment.timing.handshakeTimeout);

    if (!client->connectAsync()) {
        logConnectFailure(failure.arg(address, fromStd(client->getLastErrorString())));
        return Session();
    }
    int rc = client->handshake();
    if (rc != 0) {
        logConnectFailure(QStringLiteral("!!!SSH handshake with %0 failed! Errorcode: %1 - %2")
                              .arg(address, QString::number(rc), fromStd(client->getLastErrorString())));
        return Session();
    }
    const QString loginFailure = QStringLiteral("!!!SSH Login failed! Errorcode: %1 - %2");
    rc = client->login();
    if (rc == CQorSsh::ERROR_HOST_KEY_CHANGED) {
        logConnectFailure(loginFailure.arg(QString::number(rc), fromStd(client->getLastErrorString())));
        if (!confirmHostKeyChange(address, fromStd(client->getOfferedHostKeyFingerprint())))
            return Session();
        rc = client->acceptOfferedHostKey() ? client->login() : CQorSsh::ERROR_HOST_KEY_CHANGED;
    }
    if (rc != 0) {
        logConnectFailure(loginFailure.arg(QString::number(rc), fromStd(client->getLastErrorString())));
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

    const QFuture<uint64_t> upload =
        m_tasks.run([session, localPath, remotePath] { return session->uploadFile(localPath, remotePath); });
    const qint64 totalMB = size / MEBIBYTE;
    qint64 lastMB = -1;
    while (!upload.isFinished()) {
        const uint64_t bytes = session->getUploadedByte();
        emit progressDialogUpdate(static_cast<int>(std::min<uint64_t>(bytes >> shift, static_cast<uint64_t>(maximum))));
        const qint64 doneMB = static_cast<qint64>(bytes / MEBIBYTE);
        if (doneMB != lastMB) {
            lastMB = doneMB;
            const QString text =
                QStringLiteral("Uploading file... %0 MB of %1 MB").arg(QString::number(doneMB), QString::number(totalMB));
            emit installText(text);
            emit doLog(text);
        }
        CMaintenanceTaskPool::waitFor(upload, m_environment.timing.uploadPollInterval);
    }
    uint64_t sent = 0;
    try {
        sent = upload.result();
    } catch (...) {
        sent = 0;
    }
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
