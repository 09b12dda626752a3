#include "Veltrano3/maintenance/FirmwareMaintenance.h"

#include "TLV_CAL/ssh/QorSsh.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/widgets/PlainTextAppend.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <chrono>

using TLV_CAL::CQorSsh;

namespace {

// One pass of the loops that follow an upload or a running swupdate.
constexpr std::chrono::milliseconds POLL_PASS{50};

// Every package goes to this controller folder under its own file name.
const QString REMOTE_FOLDER = QStringLiteral("/tmp/");

// Every path that goes into a command line is one word for the controller's
// shell: a file name may hold blanks, ";" or quotes.
QString shellPath(const QString& path)
{
    return QString::fromStdString(CQorSsh::shellQuote(path.toStdString()));
}

// Texts that the user reads, translated in the widget's context.
const char* const WRONG_FILETYPE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Wrong filetype");
const char* const ROOT_FILESYSTEM =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "This file seems to be a root filesystem.\nThis cannot be updated.");
const char* const NO_SWU_FILE =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "This file seems to be no SWU-file.\nAre you sure to continue?");
const char* const SWUPDATE_FAILED = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "SWUPDATE failed. Returncode: %1");
const char* const ERROR_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Error");
const char* const PACKAGE_FILE_MISSING = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "File %0 does not exist.");
const char* const CALCULATING_MD5 = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Calculating MD5 Hash");
const char* const NO_MD5 = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "FAILURE: Could not generate MD5-Hash of ");
const char* const MD5_OF_FILE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "MD5-Hash of file ");
const char* const NO_SSH = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Could not connect with SSH.");
const char* const UPLOADING_PACKAGE =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Uploading installation file - this might take a while");
const char* const CALCULATING_TARGET_MD5 =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Calculating MD5 Hash of target file");
const char* const UPLOAD_COMPLETED = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Upload completed.");
const char* const MD5_MISMATCH = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "MD5Sums do not match. Aborting update!");
const char* const INSTALLING_KIND = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Installing %0 package");
const char* const INSTALLING_KIND_TEXT = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Installing %0-Package");
const char* const INSTALLED_KIND = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Installed %0 package");
const char* const KIND_NOT_INSTALLED =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "%0 not installed - SWUPDATE failed. Returncode: %1");
const char* const INSTALLED_KIND_SUCCESSFULLY =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Installed %0 package successfully");
const char* const REBOOT_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Rebooting the QOR");
const char* const REBOOT_TEXT =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Do you really want to reboot your QOR?\nYou may lose data.");
const char* const SHUTDOWN_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Shutting the QOR");
const char* const SHUTDOWN_TEXT =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Do you really want to shutdown your QOR?\nYou may lose data.");
const char* const INFORMATION_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Information");
const char* const REOPEN_TEXT =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Please close the Webservices view and open it again.");
const char* const START_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Starting the firmware");
const char* const START_TEXT = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Do you really want to start your Firmware?");
const char* const STOP_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Stopping the firmware");
const char* const STOP_TEXT =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Do you really want to stop your Firmware?\nYou may lose data.");
const char* const RESTART_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Restarting the firmware");
const char* const RESTART_TEXT =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Do you really want to restart your Firmware?\nYou may lose data.");

const QString FAILED_STATUS = QStringLiteral("Firmware installation failed.");

} // namespace

CFirmwareMaintenance::Options CFirmwareMaintenance::Options::rootNode()
{
    return Options();
}

CFirmwareMaintenance::Options CFirmwareMaintenance::Options::webServices()
{
    Options options;
    options.translationContext = "CWebServicesView";
    options.clearOutputBeforeChecks = false;
    options.busyCursor = false;
    options.logInstallSteps = false;
    options.mergeErrorOutput = false;
    options.logExitCode = false;
    options.keepFailedPackage = true;
    options.logPackageOutput = false;
    options.reopenAfterPowerOff = true;
    return options;
}

CFirmwareMaintenance::Options CFirmwareMaintenance::Options::forVariant(const CMaintenanceVariant& variant)
{
    return variant.isWebServices() ? webServices() : rootNode();
}

CFirmwareMaintenance::CFirmwareMaintenance(const Host& host, const Controls& controls, const Options& options)
    : QObject(host.widget)
    , m_host(host)
    , m_controls(controls)
    , m_options(options)
{
}

CFirmwareMaintenance::~CFirmwareMaintenance()
{
    abandonGuiWaits();
}

QString CFirmwareMaintenance::translated(const char* source) const
{
    return QCoreApplication::translate(m_options.translationContext, source);
}

CFirmwareMaintenance::Session CFirmwareMaintenance::session() const
{
    try {
        return m_host.connection ? m_host.connection->getSSHConnection() : Session();
    } catch (...) {
        return Session();
    }
}

int CFirmwareMaintenance::percentage(uint64_t sent, qint64 size)
{
    if (size <= 0)
        return 0;
    const uint64_t total = static_cast<uint64_t>(size);
    return static_cast<int>(std::min<uint64_t>(sent, total) * 100 / total);
}

void CFirmwareMaintenance::abandonGuiWaits()
{
    {
        std::lock_guard<std::mutex> lock(m_guiCallMutex);
        m_abandoned = true;
    }
    m_guiCallDone.notify_all();
}

template <typename T>
std::optional<T> CFirmwareMaintenance::onGuiThread(const std::function<T()>& call)
{
    if (QThread::currentThread() == thread())
        return call();
    struct Pending
    {
        bool done = false;
        std::optional<T> value;
    };
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(
        this,
        [this, pending, call] {
            bool abandoned = false;
            {
                std::lock_guard<std::mutex> lock(m_guiCallMutex);
                abandoned = m_abandoned;
            }
            std::optional<T> value;
            if (!abandoned)
                value = call();
            {
                std::lock_guard<std::mutex> lock(m_guiCallMutex);
                pending->value = value;
                pending->done = true;
            }
            m_guiCallDone.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_guiCallMutex);
    m_guiCallDone.wait(lock, [&] { return pending->done || m_abandoned; });
    return pending->done ? pending->value : std::nullopt;
}

bool CFirmwareMaintenance::runWhileGuiGoesOn(const std::function<void()>& call)
{
    // Off the GUI thread, since the GUI never waits on the controller; the page
    // stays disabled meanwhile, so that no second operation starts on the
    // session this one is using.
    QPointer<CFirmwareMaintenance> self(this);
    QPointer<QWidget> page(m_host.widget);
    const bool pageWasEnabled = page && page->isEnabled();
    if (page)
        page->setEnabled(false);
    const QFuture<void> task = m_host.tasks->run([call] {
        try {
            call();
        } catch (...) {
        }
    });
    CMaintenanceTaskPool::waitFor(task);
    if (page)
        page->setEnabled(pageWasEnabled);
    return !self.isNull();
}

// ---------------------------------------------------------------------------
// Installing a package from the Firmware/FPGA tab

void CFirmwareMaintenance::installFirmwareFile()
{
    // A second install must not start while one runs.
    if (m_installing)
        return;
    QPointer<CFirmwareMaintenance> self(this);
    QPointer<QAbstractButton> button(m_controls.install);
    // Its own state: a disabled parent must not leave it disabled for good.
    const bool wasEnabled = button && !button->testAttribute(Qt::WA_ForceDisabled);
    m_installing = true;
    if (button)
        button->setEnabled(false);
    runFirmwareInstall();
    if (!self)
        return;
    m_installing = false;
    if (button)
        button->setEnabled(wasEnabled);
}

void CFirmwareMaintenance::endFirmwareInstall(const QString& logLine)
{
    m_controls.upload->setMaximum(100);
    m_controls.upload->setValue(0);
    m_controls.upload->setFormat(QString());
    m_controls.status->setText(FAILED_STATUS);
    emit doLog(logLine);
}

void CFirmwareMaintenance::showInstallOutput(const std::string& output, const std::string& errorOutput)
{
    const QString out = QString::fromStdString(output);
    const QString err = QString::fromStdString(errorOutput);
    if (!out.trimmed().isEmpty()) {
        appendPlainText(m_controls.output, out.trimmed());
        if (m_options.logInstallSteps)
            emit doLog(out.trimmed());
    }
    if (!err.trimmed().isEmpty()) {
        appendPlainText(m_controls.output, err);
        if (m_options.logInstallSteps)
            emit doLog(err.trimmed());
    }
}

void CFirmwareMaintenance::runFirmwareInstall()
{
    QPointer<CFirmwareMaintenance> self(this);
    if (m_options.clearOutputBeforeChecks)
        m_controls.output->clear();
    const QFileInfo file(QDir::fromNativeSeparators(m_controls.file->text()));

    if (file.baseName().contains(QLatin1String("rootfs"))) {
        QMessageBox::warning(nullptr, translated(WRONG_FILETYPE), translated(ROOT_FILESYSTEM), QMessageBox::Ok,
                             QMessageBox::Ok);
        return;
    }
    if (file.suffix() != QLatin1String("swu")
        && QMessageBox::warning(nullptr, translated(WRONG_FILETYPE), translated(NO_SWU_FILE),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    if (!self)
        return;

    std::optional<TLV_Common::CActivityGuard> busy;
    if (m_options.busyCursor)
        busy.emplace(TLV_Common::CForegroundActivity::instance());
    m_controls.output->clear();
    const QString path = file.absoluteFilePath();
    m_controls.upload->setMaximum(100);
    m_controls.upload->setFormat(QStringLiteral("Uploading Firmware: %p %"));
    if (m_options.logInstallSteps)
        emit doLog(QStringLiteral("Uploading SWU-File: %0").arg(path));

    // An older package of the same name may wait in the controller's folder:
    // without a complete upload swupdate must not run.
    if (!file.isFile()) {
        endFirmwareInstall(QStringLiteral("!!! %0 does not exist.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    const Session session = this->session();
    if (!self || !session)
        return;
    const QString remote = REMOTE_FOLDER + file.fileName();
    qDebug().noquote() << remote;

    const qint64 size = file.size();
    const std::string local = localName(path);
    const std::string remotePath = remote.toStdString();
    const QFuture<uint64_t> upload =
        m_host.tasks->run([session, local, remotePath] { return session->uploadFile(local, remotePath); });
    while (!upload.isFinished()) {
        m_controls.upload->setValue(percentage(session->getUploadedByte(), size));
        CMaintenanceTaskPool::waitFor(upload, POLL_PASS);
        if (!self)
            return;
    }
    uint64_t sent = 0;
    try {
        sent = upload.result();
    } catch (...) {
        sent = 0;
    }
    m_controls.upload->setValue(percentage(sent, size));
    if (sent != static_cast<uint64_t>(size)) {
        endFirmwareInstall(QStringLiteral("!!! Upload of %0 failed").arg(path));
        return;
    }

    if (m_options.logInstallSteps)
        emit doLog(QStringLiteral("Installing SWU-File"));
    m_controls.status->setText(QStringLiteral("Installing Firmware..."));
    m_controls.upload->setFormat(QStringLiteral("Installing Firmware..."));
    m_controls.upload->setMaximum(0);
    m_controls.upload->setValue(0);

    const QString package = shellPath(remote);
    const std::string command = QStringLiteral("/usr/bin//swupdate -v -i %1%2 && rm -rf %1")
                                    .arg(package, m_options.mergeErrorOutput ? QStringLiteral(" 2>&1") : QString())
                                    .toStdString();
    const QFuture<CCommandResult> install =
        m_host.tasks->run([session, command] { return session->executePoll(command); });
    while (!install.isFinished()) {
        showInstallOutput(session->retrieveStdOut(), session->retrieveStdErr());
        CMaintenanceTaskPool::waitFor(install, POLL_PASS);
        if (!self)
            return;
    }
    CCommandResult result;
    try {
        result = install.result();
    } catch (...) {
        result = CCommandResult();
    }
    showInstallOutput(result.output, result.errorOutput);

    m_controls.upload->setMaximum(100);
    m_controls.upload->setFormat(QString());
    // The verdict is this command's own exit code: another command that ran
    // meanwhile has its own.
    if (!result.started || result.exitCode != 0) {
        emit installText(translated(SWUPDATE_FAILED).arg(result.exitCode));
        emit doLog(m_options.logExitCode ? QStringLiteral("!!! SWUUpdate failed %0").arg(result.exitCode)
                                         : QStringLiteral("!!! SWUUpdate failed"));
        m_controls.status->setText(FAILED_STATUS);
        return;
    }
    m_controls.status->setText(QStringLiteral("Firmware installed successfully"));
    if (m_options.logInstallSteps)
        emit doLog(QStringLiteral("SWUupdate successfull"));
}

// ---------------------------------------------------------------------------
// One package step of the system update

void CFirmwareMaintenance::showPackageOutput(const std::string& output, const std::string& errorOutput)
{
    const QString out = QString::fromStdString(output).trimmed();
    const QString err = QString::fromStdString(errorOutput).trimmed();
    if (!out.isEmpty()) {
        emit installOutput(out);
        if (m_options.logPackageOutput)
            emit doLog(out);
    }
    if (!err.isEmpty()) {
        emit installOutput(err);
        emit installError(err);
        if (m_options.logPackageOutput)
            emit doLog(err);
    }
}

bool CFirmwareMaintenance::installSwuPackage(const QFileInfo& file, const QString& kind)
{
    const QString path = file.absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        const QString native = QDir::toNativeSeparators(path);
        emit doLog(native + QStringLiteral(" does not exist."));
        onGuiThread<bool>([this, native] {
            QMessageBox::critical(m_host.widget, translated(ERROR_TITLE), translated(PACKAGE_FILE_MISSING).arg(native),
                                  QMessageBox::Ok, QMessageBox::NoButton);
            return true;
        });
        return false;
    }

    const std::optional<int> base =
        onGuiThread<int>([this] { return m_controls.systemUpdateProgress ? m_controls.systemUpdateProgress->value() : 0; });
    if (!base)
        return false;
    emit updateFromZipFileText(translated(CALCULATING_MD5));
    emit updateFromZipFilePercentage(*base + 1);

    QFile localFile(path);
    const CUserInterfaceUtils::FileDigest digest = CUserInterfaceUtils::getFileMd5(localFile);
    localFile.close();
    if (!digest.second) {
        emit installText(translated(NO_MD5) + path);
        emit doLog(QStringLiteral("!!! Could not generate MD5-Hash of ") + path);
        return false;
    }
    const QString localMd5 = QString::fromLocal8Bit(digest.first.toHex());
    emit installText(translated(MD5_OF_FILE) + path + QStringLiteral(" : ") + localMd5);
    emit doLog(QStringLiteral("MD5-Hash of local file ") + path + QStringLiteral(" : ") + localMd5);

    const Session session = this->session();
    if (!session) {
        onGuiThread<bool>([this] {
            QMessageBox::critical(m_host.widget, translated(ERROR_TITLE), translated(NO_SSH), QMessageBox::Ok,
                                  QMessageBox::NoButton);
            return true;
        });
        return false;
    }

    const QString remote = REMOTE_FOLDER + file.fileName();
    emit updateFromZipFileText(translated(UPLOADING_PACKAGE));
    emit updateFromZipFilePercentage(*base + 3);
    try {
        // The byte count is not needed: the digests decide.
        if (m_host.uploadWithProgress)
            m_host.uploadWithProgress(session, localName(QDir::fromNativeSeparators(path)), remote.toStdString(), file);
    } catch (...) {
        emit doLog(QStringLiteral("!!! Upload of %0 failed").arg(path));
        return false;
    }
    emit updateFromZipFileText(translated(CALCULATING_TARGET_MD5));
    emit updateFromZipFilePercentage(*base + 10);
    emit installText(translated(UPLOAD_COMPLETED));

    const QString uploadedMd5 = remoteFileMd5(remote);
    emit doLog(QStringLiteral("MD5Sum from file on QOR now: ") + uploadedMd5);
    emit doLog(QStringLiteral("MD5Sum of localfile:         ") + localMd5);
    // The damaged copy stays in the folder; swupdate never sees it.
    if (uploadedMd5 != localMd5) {
        emit doLog(QStringLiteral("!!! MD5Sums do not match! Aborting update!"));
        emit installText(translated(MD5_MISMATCH));
        return false;
    }

    emit updateFromZipFileText(translated(INSTALLING_KIND).arg(kind));
    emit updateFromZipFilePercentage(*base + 15);
    emit installText(translated(INSTALLING_KIND_TEXT).arg(kind));

    const QString package = shellPath(remote);
    const std::string command =
        (m_options.keepFailedPackage
             ? QStringLiteral("/usr/bin//swupdate -v -i %1 2>&1 && rm -rf %1").arg(package)
             : QStringLiteral("/usr/bin/swupdate -v -i %1 2>&1").arg(package))
            .toStdString();
    const std::chrono::milliseconds pause = m_host.timing.installPause;
    const QFuture<CCommandResult> install = m_host.tasks->run([session, command, pause] {
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, pause.count())));
        return session->executePoll(command);
    });
    // In the GUI thread events go on while it waits, and the widget may go.
    QPointer<CFirmwareMaintenance> self(this);
    while (!install.isFinished()) {
        showPackageOutput(session->retrieveStdOut(), session->retrieveStdErr());
        CMaintenanceTaskPool::waitFor(install, POLL_PASS);
        if (!self)
            return false;
    }
    CCommandResult result;
    try {
        result = install.result();
    } catch (...) {
        result = CCommandResult();
    }
    showPackageOutput(result.output, result.errorOutput);
    const bool installed = result.started && result.exitCode == 0;
    if (!m_options.keepFailedPackage)
        session->execute("rm -rf " + package.toStdString());

    emit updateFromZipFileText(translated(INSTALLED_KIND).arg(kind));
    emit updateFromZipFilePercentage(*base + 22);
    if (!installed) {
        emit installText(translated(KIND_NOT_INSTALLED).arg(kind).arg(result.exitCode));
        emit doLog(QStringLiteral("!!! SWUUpdate failed: ") + kind);
        return false;
    }
    emit updateFromZipFileText(translated(INSTALLED_KIND_SUCCESSFULLY).arg(kind));
    emit updateFromZipFilePercentage(*base + 30);
    emit installText(QStringLiteral("%0 installed successfully").arg(kind));
    emit doLog(QStringLiteral("Successfully installed ") + kind);
    return true;
}

QString CFirmwareMaintenance::remoteFileMd5(const QString& remotePath)
{
    const Session session = this->session();
    if (!session)
        return QString();
    const bool rescue = m_host.isRescueSystem && m_host.isRescueSystem();
    const QString command =
        (rescue ? QStringLiteral("/bin/md5sum %1") : QStringLiteral("/usr/bin/md5sum %1")).arg(shellPath(remotePath));
    const CCommandResult result = session->execute(command.toStdString());
    if (!result.started)
        return QString();
    // md5sum prints the digest, two blanks and the path.
    const QString digest = QString::fromStdString(result.output).split(QLatin1Char(' ')).value(0);
    const bool isDigest = digest.size() == 32 && std::all_of(digest.begin(), digest.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
    return isDigest ? digest : QString();
}

// ---------------------------------------------------------------------------
// The General tab: power and firmware service

void CFirmwareMaintenance::powerOff(const char* title, const char* text,
                                    CSessionResult<bool> (CMaintenanceSession::*operation)())
{
    if (QMessageBox::question(nullptr, translated(title), translated(text), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    const Session session = this->session();
    // What the controller answers is not examined: it goes away.
    if (session && !runWhileGuiGoesOn([session, operation] { ((*session).*operation)(); }))
        return;
    if (m_options.reopenAfterPowerOff) {
        QMessageBox::information(m_host.widget, translated(INFORMATION_TITLE), translated(REOPEN_TEXT), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    }
    // The client stays until the next connect closes it.
    if (session)
        emit disconnected();
}

void CFirmwareMaintenance::rebootController()
{
    powerOff(REBOOT_TITLE, REBOOT_TEXT, &CMaintenanceSession::reboot);
}

void CFirmwareMaintenance::shutdownController()
{
    powerOff(SHUTDOWN_TITLE, SHUTDOWN_TEXT, &CMaintenanceSession::halt);
}

void CFirmwareMaintenance::runFirmwareService(const char* title, const char* text,
                                              CCommandResult (CMaintenanceSession::*operation)())
{
    CUserInterfaceUtils::askAndRun(m_host.widget, translated(title), translated(text), [this, operation] {
        const Session session = this->session();
        // Nothing is shown, whatever the init script answers.
        if (session)
            runWhileGuiGoesOn([session, operation] { ((*session).*operation)(); });
    });
}

void CFirmwareMaintenance::startFirmware()
{
    runFirmwareService(START_TITLE, START_TEXT, &CMaintenanceSession::startFirmware);
}

void CFirmwareMaintenance::stopFirmware()
{
    runFirmwareService(STOP_TITLE, STOP_TEXT, &CMaintenanceSession::stopFirmware);
}

void CFirmwareMaintenance::restartFirmware()
{
    runFirmwareService(RESTART_TITLE, RESTART_TEXT, &CMaintenanceSession::restartFirmware);
}
