#pragma once

#include "Veltrano3/maintenance/MaintenanceSession.h"
#include "Veltrano3/maintenance/MaintenanceTaskPool.h"
#include "Veltrano3/maintenance/MaintenanceTiming.h"
#include "Veltrano3/maintenance/MaintenanceVariant.h"
#include "Veltrano3/maintenance/SshConnectionProvider.h"

#include <QFileInfo>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTextEdit;
class QWidget;

// What changes the software that runs on a controller, written once for both
// maintenance widgets: installing a firmware or FPGA package (SWU file), one
// package step of the system update with its MD5 check, the MD5 of a
// controller file, the firmware service and the controller's power. The widget
// hands in its controls, its session, its task pool and its upload routine,
// and passes this object's signals on as its own.
class CFirmwareMaintenance : public QObject
{
    Q_OBJECT

public:
    using Session = std::shared_ptr<CMaintenanceSession>;
    // The widget's upload with its progress dialog; the bytes sent.
    using UploadWithProgress = std::function<uint64_t(const Session& session, const std::string& localPath,
                                                      const std::string& remotePath, const QFileInfo& localFile)>;

    // Where the two widgets run these operations differently.
    struct Options
    {
        // The context the user's texts are translated in.
        const char* translationContext = "CControllerRootNodeWidget";
        // installFirmwareFile: the output pane is cleared before the file is
        // looked at, so a refused file leaves it empty.
        bool clearOutputBeforeChecks = true;
        // installFirmwareFile shows the wait cursor.
        bool busyCursor = true;
        // installFirmwareFile logs its steps, swupdate's output and success.
        bool logInstallSteps = true;
        // installFirmwareFile merges swupdate's standard error into its
        // standard output (" 2>&1").
        bool mergeErrorOutput = true;
        // installFirmwareFile's failure log line names the exit code.
        bool logExitCode = true;
        // installSwuPackage: the package is removed only after a successful
        // swupdate, so a failed one stays in "/tmp/"; otherwise it is removed
        // after every swupdate run.
        bool keepFailedPackage = false;
        // installSwuPackage logs swupdate's output.
        bool logPackageOutput = true;
        // Reboot and shut-down end with a box that asks the user to open the
        // window again, instead of the disconnected state.
        bool reopenAfterPowerOff = false;

        static Options rootNode();
        static Options webServices();
        static Options forVariant(const CMaintenanceVariant& variant);
    };

    // The controls of the Firmware/FPGA and System update tabs.
    struct Controls
    {
        QLineEdit* file = nullptr;
        QLabel* status = nullptr;
        QProgressBar* upload = nullptr;
        QTextEdit* output = nullptr;
        QAbstractButton* install = nullptr;
        QProgressBar* systemUpdateProgress = nullptr;
    };

    // What the operations use of their widget.
    struct Host
    {
        // Parent of the boxes that have one; parent of this object.
        QWidget* widget = nullptr;
        ISshConnectionProvider* connection = nullptr;
        CMaintenanceTaskPool* tasks = nullptr;
        CMaintenanceTiming timing;
        UploadWithProgress uploadWithProgress;
        std::function<bool()> isRescueSystem;
    };

    CFirmwareMaintenance(const Host& host, const Controls& controls, const Options& options);
    ~CFirmwareMaintenance() override;

    const Options& options() const { return m_options; }

    // Installs the package named in the file field; GUI thread. Returns when
    // the installation has ended or was refused.
    void installFirmwareFile();
    bool isInstalling() const { return m_installing; }
    // One package step of the system update: upload, MD5 comparison and
    // swupdate. 'kind' is the translated package kind, used in texts. True
    // only when the package arrived intact and swupdate ended with 0. Runs in
    // a task or in the GUI thread.
    bool installSwuPackage(const QFileInfo& file, const QString& kind);
    // The MD5 of a controller file as 32 lower-case hexadecimal digits, or
    // empty when it cannot be had. Any thread.
    QString remoteFileMd5(const QString& remotePath);

    // The General tab: each asks first. GUI thread.
    void rebootController();
    void shutdownController();
    void startFirmware();
    void stopFirmware();
    void restartFirmware();

    // Tasks that wait for the GUI thread give up waiting: the widget calls
    // this before it waits for its tasks on its way out.
    void abandonGuiWaits();

    // Upload percentage: 0 for an empty file, never above 100.
    static int percentage(uint64_t sent, qint64 size);

signals:
    void doLog(QString msg, QString caller = QString());
    void installText(QString s);
    void installOutput(QString s);
    void installError(QString s);
    void updateFromZipFileText(QString s);
    void updateFromZipFilePercentage(int value);
    void disconnected();

private:
    void runFirmwareInstall();
    void endFirmwareInstall(const QString& logLine);
    void showInstallOutput(const std::string& output, const std::string& errorOutput);
    void showPackageOutput(const std::string& output, const std::string& errorOutput);
    void powerOff(const char* title, const char* text, CSessionResult<bool> (CMaintenanceSession::*operation)());
    void runFirmwareService(const char* title, const char* text,
                            CCommandResult (CMaintenanceSession::*operation)());
    // Runs the call in a task while the GUI goes on; false when this object
    // went away meanwhile.
    bool runWhileGuiGoesOn(const std::function<void()>& call);
    // Runs the call in the GUI thread and waits for it; empty when the widget
    // goes away first.
    template <typename T>
    std::optional<T> onGuiThread(const std::function<T()>& call);
    QString translated(const char* source) const;
    Session session() const;

    const Host m_host;
    const Controls m_controls;
    const Options m_options;
    bool m_installing = false;

    std::mutex m_guiCallMutex;
    std::condition_variable m_guiCallDone;
    bool m_abandoned = false;
};
