#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class CControllerRootNodeWidget;
namespace TLV_CAL {
class CZipArchiveReader;
}
class QDateTime;
class QTemporaryFile;

// The Update tab's system update, written once for both maintenance widgets:
// one ZIP package holds the root-filesystem, FPGA and firmware packages,
// which are unpacked into temporary files and installed in this order, with
// label, bar, log and an update protocol at the end. Child of its widget,
// whose controls, signals and install steps it uses; GUI thread only.
class CSystemUpdate : public QObject
{
    Q_OBJECT

public:
    explicit CSystemUpdate(CControllerRootNodeWidget* widget);
    ~CSystemUpdate() override;

    void chooseUpdateZipFile();
    void updateSystemFromZipFile();
    // Unpacks every entry whose name makes it an update file into a temporary
    // file of its kind, the last entry of a kind winning. False, with the
    // message to show, when a matching entry could not be read intact or the
    // unpacked files would exceed the extraction limit or the free space of
    // the temporary folder.
    bool extractUpdateFiles(const TLV_CAL::CZipArchiveReader& reader, QString* failure = nullptr);
    void askSaveUpdateProtocol();
    bool writeUpdateProtocol(const QString& fileName, const QDateTime& time);

    // The most that the update files of one package may unpack to.
    static constexpr std::uint64_t DEFAULT_EXTRACTION_LIMIT = std::uint64_t(512) * 1024 * 1024;
    void setExtractionLimit(std::uint64_t bytes) { m_extractionLimit = bytes; }

    bool isRunning() const { return m_running; }
    QTemporaryFile* buildrootUpdateFile() const { return m_buildrootUpdateFile.get(); }
    QTemporaryFile* fpgaUpdateFile() const { return m_fpgaUpdateFile.get(); }
    QTemporaryFile* firmwareUpdateFile() const { return m_firmwareUpdateFile.get(); }

private:
    enum class Step
    {
        Buildroot,
        Fpga,
        Firmware
    };

    // Runs one install step as a task while events go on; empty when the
    // widget went away meanwhile.
    std::optional<bool> runStep(Step step);
    void runInstallSteps();
    // Ends every update that got past the file checks.
    void endUpdate();
    void setControlsEnabled(bool enabled);
    void refuse(const QString& text);
    void log(const QString& line);
    bool isView() const;
    QString translated(const char* source) const;

    CControllerRootNodeWidget* const m_widget;
    std::unique_ptr<QTemporaryFile> m_buildrootUpdateFile;
    std::unique_ptr<QTemporaryFile> m_firmwareUpdateFile;
    std::unique_ptr<QTemporaryFile> m_fpgaUpdateFile;
    std::uint64_t m_extractionLimit = DEFAULT_EXTRACTION_LIMIT;
    bool m_running = false;
    // The root-filesystem button's own state before the update disabled it.
    bool m_buildrootButtonEnabled = true;
};
