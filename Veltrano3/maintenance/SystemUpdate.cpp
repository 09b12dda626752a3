#include "Veltrano3/maintenance/SystemUpdate.h"

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_CAL/packages/ZipArchiveReader.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTextStream>
#include <QUrl>

using TLV_CAL::CZipArchiveReader;

namespace {

// Polls for the firmware control after the view's root-filesystem step.
constexpr int VIEW_FIRMWARE_CONTROL_POLLS = 60;

constexpr std::uint64_t UNPACK_MEBIBYTE = 1024 * 1024;

const char* const CHOOSE_FILE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Choose File");
const char* const ZIP_FILTER = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "ZIP-Files (*.zip)");
const char* const CHOOSE_UPDATE_FILE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Choose update data file");
const char* const NO_UPDATE_FILE =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "You must choose an update file (ZIP-File) for update.");
const char* const UPDATE_FILE_MISSING =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "The given file does not exists.");
const char* const NOT_READABLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "The given file is not readable.");
const char* const OPENING = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Opening ZIP-File");
const char* const NOT_ALL_FILES =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "The given file does not contain all updatefiles.");
const char* const NOT_A_ZIP_PACKAGE =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget",
                      "The given file is not a ZIP package: the update needs the ZIP file of a system update.");
const char* const DAMAGED =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "The update file is damaged: %0 could not be read.");
const char* const TOO_LARGE = QT_TRANSLATE_NOOP(
    "CControllerRootNodeWidget", "The update file is too large: its update files unpack to more than %0 MiB.");
const char* const NO_SPACE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget",
                                               "Not enough free space to unpack %0 (%1 MiB) into %2 (%3 MiB free).");
const char* const NO_BUILDROOT =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "The given file does not contain a Buildroot-Updatefile.");
const char* const NO_FIRMWARE =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "The given file does not contain a Firmware-Updatefile.");
const char* const NO_FPGA =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "The given file does not contain a FPGA-Updatefile.");
const char* const WAITING_FOR_FIRMWARE_CONTROL =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Waiting for Firmwarecontrol to start");
const char* const INSTALLING_FPGA = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Installing FPGA Update");
const char* const INSTALLING_FIRMWARE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Installing Firmware Update");
const char* const FPGA = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "FPGA");
const char* const FIRMWARE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Firmware");
const char* const UPDATE_FAILED = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "System update failed");
const char* const UPDATE_FAILED_TEXT = QT_TRANSLATE_NOOP(
    "CControllerRootNodeWidget", "The system update failed.\nPlease try again or contact the Telvor support");
const char* const UPDATE_SUCCEEDED = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "System update successful");
const char* const UPDATE_SUCCEEDED_TEXT = QT_TRANSLATE_NOOP(
    "CControllerRootNodeWidget",
    "The system update was successful.\nPlease powercycle the QOR in order to finish the procedure.");
const char* const UPDATE_SUCCEEDED_OUTPUT =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "\n\n\nThe system update was successful.");
const char* const PROTOCOL_TITLE = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Updateprotocol");
const char* const PROTOCOL_QUESTION =
    QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Do you want to save an update protocol?");
const char* const SAVE_PROTOCOL = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Save protocol");
const char* const PROTOCOL_ERROR = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Error writing protocol");
const char* const NO_FILE_NAME = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "No filename given");
const char* const FILE_EXISTS = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "File %0 already exists.");
const char* const CANNOT_OPEN = QT_TRANSLATE_NOOP("CControllerRootNodeWidget", "Could not open file %0.");

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The kinds are tested on the whole stored name, case-sensitively, and one
// name may be of two kinds.
bool isBuildroot(const std::string& name)
{
    return endsWith(name, ".swu") && startsWith(name, "QOR4_rootfs");
}

bool isFpga(const std::string& name)
{
    return endsWith(name, ".swu") && startsWith(name, "QOR") && name.find("FPGA") != std::string::npos;
}

bool isFirmware(const std::string& name)
{
    return endsWith(name, ".swu") && startsWith(name, "fw");
}

} // namespace

CSystemUpdate::CSystemUpdate(CControllerRootNodeWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{
    CMaintenanceForm& ui = *m_widget->ui;
    connect(ui.btn_updateFileChoose, &QPushButton::clicked, this, [this] {
        CControllerRootNodeWidget::HandlerScope scope(m_widget);
        chooseUpdateZipFile();
    });
    connect(ui.btn_sysUpdate, &QPushButton::clicked, this, [this] {
        CControllerRootNodeWidget::HandlerScope scope(m_widget);
        updateSystemFromZipFile();
    });
}

CSystemUpdate::~CSystemUpdate() = default;

bool CSystemUpdate::isView() const
{
    return m_widget->variant().isWebServices();
}

QString CSystemUpdate::translated(const char* source) const
{
    return QCoreApplication::translate(isView() ? "CWebServicesView" : "CControllerRootNodeWidget", source);
}

void CSystemUpdate::log(const QString& line)
{
    emit m_widget->doLog(line);
}

void CSystemUpdate::refuse(const QString& text)
{
    QMessageBox::information(m_widget, translated(CHOOSE_UPDATE_FILE), text, QMessageBox::Ok, QMessageBox::NoButton);
}

void CSystemUpdate::chooseUpdateZipFile()
{
    const QString file =
        QFileDialog::getOpenFileName(m_widget, translated(CHOOSE_FILE), QString(), translated(ZIP_FILTER));
    if (!file.isEmpty())
        m_widget->ui->le_updateDir->setText(QDir::toNativeSeparators(file));
}

void CSystemUpdate::setControlsEnabled(bool enabled)
{
    CMaintenanceForm& ui = *m_widget->ui;
    ui.btn_sysUpdate->setEnabled(enabled);
    ui.btn_updateFileChoose->setEnabled(enabled);
    ui.le_updateDir->setEnabled(enabled);
    if (enabled) {
        ui.btn_uploadBuildroot->setEnabled(m_buildrootButtonEnabled);
    } else {
        m_buildrootButtonEnabled = !ui.btn_uploadBuildroot->testAttribute(Qt::WA_ForceDisabled);
        ui.btn_uploadBuildroot->setEnabled(false);
    }
}

void CSystemUpdate::updateSystemFromZipFile()
{
    // One install through the rescue system at a time.
    if (m_running || m_widget->isRootFilesystemInstallRunning())
        return;
    CMaintenanceForm& ui = *m_widget->ui;
    const bool view = isView();
    const QString path = ui.le_updateDir->text();
    if (view)
        log(QStringLiteral("UpdateFilename: ") + path);
    else
        ui.te_sysOutput->clear();

    const QFileInfo file(path);
    if (path.isEmpty() || (file.exists() && !file.isFile())) {
        refuse(translated(NO_UPDATE_FILE));
        return;
    }
    if (!file.exists()) {
        refuse(translated(UPDATE_FILE_MISSING));
        return;
    }
    if (!file.isReadable()) {
        refuse(translated(NOT_READABLE));
        return;
    }

    m_running = true;
    setControlsEnabled(false);
    if (view)
        log(QStringLiteral("Opening: ") + path);
    emit m_widget->updateFromZipFilePercentage(0);
    emit m_widget->updateFromZipFileText(translated(OPENING));
    ui.frame_updateProgress->show();
    if (view)
        log(QStringLiteral("Reading: ") + path);

    QString failure;
    bool extracted = false;
    {
        // Only the entries that are update files are unpacked, each in
        // chunks: a package may claim any size.
        CZipArchiveReader reader(path.toUtf8().toStdString());
        reader.listEntries();
        if (view)
            log(QStringLiteral("Files: %0").arg(reader.entries().size()));
        if (reader.entries().size() < 3) {
            // A file that is no archive at all has no entries to miss.
            refuse(reader.entries().empty() && reader.countEntriesQuietly() < 0 ? translated(NOT_A_ZIP_PACKAGE)
                                                                         : translated(NOT_ALL_FILES));
            endUpdate();
            return;
        }
        std::optional<TLV_Common::CActivityGuard> busy;
        if (!view)
            busy.emplace(TLV_Common::CForegroundActivity::instance());
        extracted = extractUpdateFiles(reader, &failure);
    }
    QPointer<CSystemUpdate> self(this);
    const char* missing = !extracted                ? nullptr
                          : !m_buildrootUpdateFile ? NO_BUILDROOT
                          : !m_firmwareUpdateFile  ? NO_FIRMWARE
                          : !m_fpgaUpdateFile      ? NO_FPGA
                                                   : nullptr;
    if (!extracted || missing) {
        refuse(extracted ? translated(missing) : failure);
        if (self)
            endUpdate();
        return;
    }
    runInstallSteps();
}

bool CSystemUpdate::extractUpdateFiles(const CZipArchiveReader& reader, QString* failure)
{
    const bool view = isView();
    const std::vector<CZipArchiveReader::Entry>& entries = reader.entries();
    // Counted over the whole package: one entry may be unpacked twice.
    std::uint64_t unpacked = 0;
    const auto fail = [failure](const QString& text) {
        if (failure)
            *failure = text;
        return false;
    };
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string& name = entries[index].name;
        const QString shownName = QString::fromStdString(name);
        const struct
        {
            bool matches;
            const char* label;
            std::unique_ptr<QTemporaryFile>* member;
        } kinds[] = {
            {isBuildroot(name), "\tBuildroot:\t%1", &m_buildrootUpdateFile},
            {isFpga(name), "\tFPGA:\t%1", &m_fpgaUpdateFile},
            {isFirmware(name), "\tFirmware:\t%1", &m_firmwareUpdateFile},
        };
        for (const auto& kind : kinds) {
            if (!kind.matches)
                continue;
            if (view)
                log(QString::fromLatin1(kind.label).arg(shownName));
            const QString tooLarge = translated(TOO_LARGE).arg(m_extractionLimit / UNPACK_MEBIBYTE);
            // The reader never passes more than the declared size, so a size
            // over the bound is refused before a byte is written.
            const std::uint64_t size = entries[index].size;
            if (size > m_extractionLimit - unpacked)
                return fail(tooLarge);
            auto file = std::make_unique<QTemporaryFile>();
            if (!file->open())
                return fail(translated(DAMAGED).arg(shownName));
            const QString folder = QFileInfo(file->fileName()).absolutePath();
            const QStorageInfo storage(folder);
            const qint64 available = storage.bytesAvailable();
            if (storage.isValid() && available >= 0 && size > static_cast<std::uint64_t>(available)) {
                return fail(translated(NO_SPACE)
                                .arg(shownName)
                                .arg((size + UNPACK_MEBIBYTE - 1) / UNPACK_MEBIBYTE)
                                .arg(QDir::toNativeSeparators(folder))
                                .arg(static_cast<std::uint64_t>(available) / UNPACK_MEBIBYTE));
            }
            bool overLimit = false;
            bool written = reader.extractEntry(index, [&](const char* data, std::size_t chunk) {
                unpacked += chunk;
                if (unpacked > m_extractionLimit) {
                    overLimit = true;
                    return false;
                }
                return file->write(data, static_cast<qint64>(chunk)) == static_cast<qint64>(chunk);
            });
            // Hashed and uploaded by name next: every byte is on the disk first.
            written = written && file->flush();
            if (overLimit)
                return fail(tooLarge);
            if (!written)
                return fail(translated(DAMAGED).arg(shownName));
            *kind.member = std::move(file);
        }
    }
    return true;
}

std::optional<bool> CSystemUpdate::runStep(Step step)
{
    CControllerRootNodeWidget* widget = m_widget;
    const bool view = isView();
    std::optional<TLV_Common::CActivityGuard> busy;
    if (!view)
        busy.emplace(TLV_Common::CForegroundActivity::instance());
    QFuture<bool> task;
    switch (step) {
    case Step::Buildroot: {
        emit widget->updateFromZipFilePercentage(2);
        const QFileInfo file(m_buildrootUpdateFile->fileName());
        const QString waiting = translated(WAITING_FOR_FIRMWARE_CONTROL);
        task = widget->startTask([widget, file, view, waiting] {
            if (!widget->installRootFilesystem(file))
                return false;
            if (view) {
                emit widget->updateFromZipFileText(waiting);
                emit widget->updateFromZipFilePercentage(30);
                widget->waitForFirmwareControl(VIEW_FIRMWARE_CONTROL_POLLS);
            }
            return true;
        });
        break;
    }
    case Step::Fpga: {
        emit widget->updateFromZipFileText(translated(INSTALLING_FPGA));
        emit widget->updateFromZipFilePercentage(35);
        const QFileInfo file(m_fpgaUpdateFile->fileName());
        const QString kind = translated(FPGA);
        task = widget->startTask([widget, file, kind] { return widget->installSwuPackage(file, kind); });
        break;
    }
    case Step::Firmware: {
        emit widget->updateFromZipFileText(translated(INSTALLING_FIRMWARE));
        emit widget->updateFromZipFilePercentage(65);
        const QFileInfo file(m_firmwareUpdateFile->fileName());
        const QString kind = translated(FIRMWARE);
        task = widget->startTask([widget, file, kind] {
            // The firmware control settles after the FPGA install first.
            widget->sleepFor(widget->timing().installPause);
            return widget->installSwuPackage(file, kind);
        });
        break;
    }
    }
    QPointer<CSystemUpdate> self(this);
    CMaintenanceTaskPool::waitFor(task);
    if (!self)
        return std::nullopt;
    try {
        return task.result();
    } catch (...) {
        return false;
    }
}

void CSystemUpdate::runInstallSteps()
{
    const bool view = isView();
    const struct
    {
        Step step;
        const char* failure;
    } steps[] = {
        {Step::Buildroot, "!!! BUILDROOT install failed"},
        {Step::Fpga, "!!! FPGA install failed"},
        {Step::Firmware, "!!! Firmware install failed"},
    };
    QPointer<CSystemUpdate> self(this);
    CControllerRootNodeWidget* widget = m_widget;
    for (const auto& step : steps) {
        const std::optional<bool> installed = runStep(step.step);
        if (!installed)
            return;
        if (*installed)
            continue;
        // Earlier steps stay installed: nothing is undone.
        log(QString::fromLatin1(step.failure));
        QMessageBox::critical(widget, translated(UPDATE_FAILED), translated(UPDATE_FAILED_TEXT), QMessageBox::Ok,
                              QMessageBox::NoButton);
        if (!self)
            return;
        if (!view) {
            emit widget->updateFromZipFileText(translated(UPDATE_FAILED));
            emit widget->updateFromZipFilePercentage(0);
            log(QStringLiteral("!!! System update failed"));
            askSaveUpdateProtocol();
            if (!self)
                return;
        }
        endUpdate();
        if (!view)
            widget->disconnectFromController();
        return;
    }

    emit widget->updateFromZipFileText(translated(UPDATE_SUCCEEDED));
    emit widget->updateFromZipFilePercentage(view ? 100 : 0);
    log(QStringLiteral("!!! System update was successful"));
    QMessageBox::information(widget, translated(UPDATE_SUCCEEDED), translated(UPDATE_SUCCEEDED_TEXT),
                             QMessageBox::Ok, QMessageBox::NoButton);
    if (!self)
        return;
    if (!view) {
        const QString done = translated(UPDATE_SUCCEEDED_OUTPUT);
        emit widget->installText(done);
        log(done);
    }
    askSaveUpdateProtocol();
    if (!self)
        return;
    if (!view) {
        emit widget->updateFromZipFileText(QString());
        emit widget->updateFromZipFilePercentage(0);
    }
    endUpdate();
    if (!view)
        widget->disconnectFromController();
}

void CSystemUpdate::endUpdate()
{
    // Deleting a temporary file removes it from the disk.
    m_buildrootUpdateFile.reset();
    m_firmwareUpdateFile.reset();
    m_fpgaUpdateFile.reset();
    setControlsEnabled(true);
    if (isView())
        m_widget->ui->frame_updateProgress->hide();
    m_running = false;
}

void CSystemUpdate::askSaveUpdateProtocol()
{
    QPointer<CSystemUpdate> self(this);
    const QMessageBox::StandardButton answer =
        QMessageBox::question(m_widget, translated(PROTOCOL_TITLE), translated(PROTOCOL_QUESTION),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (!self || answer != QMessageBox::Yes)
        return;
    const QDateTime time = QDateTime::currentDateTime();
    CVeltranoEnvironment* folders = m_widget->m_environment.folders.data();
    const QString proposed = (folders ? folders->documentsPath() : QString()) + QStringLiteral("QorUpdateProtocol_")
                             + time.toString(QStringLiteral("yyyy_MM_dd__hh_mm")) + QStringLiteral(".txt");
    const QString fileName = QFileDialog::getSaveFileName(m_widget, translated(SAVE_PROTOCOL), proposed, QString());
    if (!self)
        return;
    if (writeUpdateProtocol(fileName, time))
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

bool CSystemUpdate::writeUpdateProtocol(const QString& fileName, const QDateTime& time)
{
    const auto fail = [this](const QString& text) {
        QMessageBox::critical(m_widget, translated(PROTOCOL_ERROR), text, QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    };
    if (fileName.isEmpty())
        return fail(translated(NO_FILE_NAME));
    const QString native = QDir::toNativeSeparators(fileName);
    if (QFileInfo::exists(fileName))
        return fail(translated(FILE_EXISTS).arg(native));
    QFile file(fileName);
    // Never overwrites, not even a file that appeared since the test above.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly))
        return fail(translated(CANNOT_OPEN).arg(native));
    QTextStream out(&file);
    out << QStringLiteral("QOR Update Protocol ") << time.toString(Qt::TextDate)
        << QStringLiteral("\n\nCommandoutputs:\n") << m_widget->ui->te_sysOutput->toPlainText();
    out.flush();
    return true;
}
