#pragma once

#include "TLV_CAL/ssh/ControllerShellText.h"
#include "TLV_Common/log/MultipurposeLogFile.h"
#include "Veltrano3/maintenance/AutoLoadManager.h"
#include "Veltrano3/maintenance/FirmwareMaintenance.h"
#include "Veltrano3/maintenance/MaintenanceForm.h"
#include "Veltrano3/maintenance/MaintenanceEnvironment.h"
#include "Veltrano3/maintenance/MaintenanceSession.h"
#include "Veltrano3/maintenance/MaintenanceTaskPool.h"
#include "Veltrano3/maintenance/MaintenanceVariant.h"
#include "Veltrano3/maintenance/SshConnectionProvider.h"
#include "Veltrano3/maintenance/SystemUpdate.h"

#include <QFileInfo>
#include <QFuture>
#include <QMutex>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

class QLineEdit;
class QProgressDialog;
class QScrollArea;
class QShowEvent;
class QSpinBox;
class CWrappingRowLayout;
class QBoxLayout;

// The maintenance page of a controller's root node: reaches the controller's
// Linux system over SSH once the user connects.
class CControllerRootNodeWidget : public QWidget, public ISshConnectionProvider
{
    Q_OBJECT
    Q_INTERFACES(ISshConnectionProvider)

public:
    using Session = std::shared_ptr<CMaintenanceSession>;

    explicit CControllerRootNodeWidget(QWidget* parent = nullptr);
    CControllerRootNodeWidget(QWidget* parent, const CMaintenanceEnvironment& environment);
    ~CControllerRootNodeWidget() override;

    Session getSSHConnection() override;
    void connectToController();
    void disconnectFromController();
    void setHostAddress(const QString& address);
    QString hostAddress() const;
    bool isConnected() const;
    // How much of the page its view shows from the left: the connection
    // buttons stay within it where the page is wider than the view.
    void setShownWidth(int width);

    void showErrorMessage(const QString& title, const QString& msg);
    // Uploads one file in a task of its own while the progress dialog and the
    // log follow it; returns the bytes sent once the upload has ended. Called
    // in the GUI thread or inside a maintenance task.
    uint64_t uploadFileWithProgress(const Session& session, const std::string& localPath,
                                    const std::string& remotePath, const QFileInfo& localFile);

    // The maintenance file chooser; every chooser remembers one folder.
    static bool chooseFile(QWidget* parent, const QString& title, const QString& filter, QLineEdit* target,
                           TLV_Common::CApplicationOptions* options);
    bool chooseFile(QWidget* parent, const QString& title, const QString& filter, QLineEdit* target);
    // The MD5 digest of a local file, invalid when it cannot be read.
    static QPair<QByteArray, bool> localFileMd5(const QString& path);

    // Starts a maintenance task on the widget's own pool.
    template <typename Function>
    auto startTask(Function function)
    {
        return m_tasks.run(std::move(function));
    }
    CMaintenanceTaskPool& tasks() { return m_tasks; }

    // The reads of the Information tab; each shows its value through the
    // widget's signals.
    void refreshTemperatures();
    void refreshVersionReport();
    void refreshFreeVarSpace();
    void refreshVarTotalSpace();
    void refreshProductionNumber();
    // The General tab's support operations.
    void cleanupFilesystem();
    void saveSupportInfo();
    // Fetches the controller's support archive into the file; the bytes that
    // arrived. Runs in a task.
    uint64_t retrieveSupportInfo(const QString& fileName);

    // Runs one command as a task while the GUI goes on; its standard output.
    QString runCommandInBackground(const Session& session, const QString& command);
    // Runs one command; in the GUI thread as a task while events go on, so
    // the caller checks afterwards that the widget still exists.
    CCommandResult executeInBackground(const Session& session, const std::string& command);
    // Runs the call as a task while events go on when called in the GUI
    // thread, directly elsewhere; its result, a default one when it threw.
    // The call may use the widget, which waits for its tasks before it goes;
    // in the GUI thread the caller checks afterwards that it still exists.
    template <typename Function>
    auto runInBackground(Function function) -> std::invoke_result_t<Function>
    {
        using Result = std::invoke_result_t<Function>;
        if (!onGuiThread()) {
            try {
                return function();
            } catch (...) {
                return Result();
            }
        }
        QFuture<Result> task = m_tasks.run(std::move(function));
        CMaintenanceTaskPool::waitFor(task);
        try {
            if constexpr (std::is_void_v<Result>)
                task.waitForFinished();
            else
                return task.result();
        } catch (...) {
            return Result();
        }
    }

    // The Settings tab: both network interfaces, the host name and the clock.
    void refreshNetworkInfo();
    std::optional<TLV_CAL::NetworkInterfaceInfo> readInterfaceInfo(unsigned int interfaceIndex);
    void showNetworkInfo();
    void refreshDate();
    void setEth0Settings();
    void setEth1Settings();
    void setHostName();
    // Why the page does not write this host name; empty when it does.
    static QString hostNameProblem(const QString& name);
    void setControllerDate();
    // Whether the controller runs its rescue system; callable in a task.
    bool isRescueSystem();
    QString ipAddressText(int interfaceIndex) const;
    QString netmaskText(int interfaceIndex) const;
    QString gatewayText(int interfaceIndex) const;
    // Tells the user why the settings cannot be written; true when they cannot.
    bool refusedNetworkSettings(const QString& ip, const QString& mask, const QString& gateway) const;

    // The Update tab's package install, the system update's package step and
    // the MD5 of a controller file.
    void installFirmwareFile();
    bool installSwuPackage(const QFileInfo& file, const QString& kind);
    QString remoteFileMd5(const QString& remotePath);
    CFirmwareMaintenance* firmwareMaintenance() const { return m_firmware; }

    // The root file system install through the rescue system. The first
    // four run in a task; the button's handler in the GUI thread.
    bool applyRescueBoot(bool enable);
    void rebootAndReconnect();
    void waitForFirmwareControl(int limit);
    bool installRootFilesystem(const QFileInfo& file);
    void startRootFilesystemInstall();
    // The button's run in a task; the view runs a shorter sequence of its own.
    virtual void runRootFilesystemInstall();
    bool isRootFilesystemInstallRunning() const { return m_rootFilesystemRun.has_value(); }

    // The Update tab's system update from one ZIP package; GUI thread.
    void chooseUpdateZipFile();
    void updateSystemFromZipFile();
    bool extractUpdateFiles(const TLV_CAL::CZipArchiveReader& reader, QString* failure = nullptr);
    void askSaveUpdateProtocol();
    bool writeUpdateProtocol(const QString& fileName, const QDateTime& time);
    CSystemUpdate* systemUpdate() const { return m_systemUpdate; }

    CAutoLoadManager* autoLoadManager() const { return m_autoLoadManager; }

    const CMaintenanceTiming& timing() const { return m_environment.timing; }
    const CMaintenanceVariant& variant() const { return m_variant; }
    const QTimer& infoTimer() const { return m_infoTimer; }
    QString logFilePath() const;

signals:
    // Of the connect row, which only this widget's form has.
    void newIp(QString ip);
    void connected();
    void disconnected();
    void doDisconnect();
    void progressText(QString s);
    void commandOutput(QString s);
    void progressDialogUpdate(int percentage);
    void uploadDone();
    void supportInfoFinished();
    void newDate(QString datestring);
    void newTemperature1(float val);
    void newTemperature2(float val);
    void newNetworkInfo();
    void newSysInfo(QString s);
    void newFreeVarPartionSpace(QString s);
    void newVarPartionTotalSpace(QString s);
    void newAutoloadJobs(QStringList jobs);
    void newAutoSelectJob(QString jobname);
    void newProductionNumber(QString number);
    void updateFromZipFileText(QString s);
    void updateFromZipFilePercentage(int value);
    void doLog(QString msg, QString caller = QString());
    void installText(QString s);
    void installOutput(QString s);
    void installError(QString s);
    void showErrorBox(QString title, QString msg);

protected:
    // Runs on this widget's controls, session and tasks.
    friend class CSystemUpdate;

    // For the stand-alone view, which shares every operation and differs in
    // its form (set up by 'setupForm' on the widget) and in the variant's rows.
    CControllerRootNodeWidget(QWidget* parent, const CMaintenanceEnvironment& environment,
                              CMaintenanceVariant::Widget variant, const std::function<void(QWidget*)>& setupForm);

    // A client for the address with the log-in options, the known hosts and
    // the time-outs; null with the reason when the options do not allow one.
    std::unique_ptr<TLV_CAL::CQorSsh> makeClient(const QString& address, QString* problem) const;
    // Ends a task's wait for a host-key answer; the widget is going away.
    void endQuestions();
    static bool onGuiThread();
    // The interface controls, the Set button first.
    QList<QWidget*> eth0Controls() const;
    QList<QWidget*> eth1Controls() const;

    // A handler that waits with events running: a close request meanwhile
    // must not delete the widget under it.
    class HandlerScope
    {
    public:
        explicit HandlerScope(CControllerRootNodeWidget* widget);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        QPointer<CControllerRootNodeWidget> m_widget;
    };
    int runningHandlers() const { return m_runningHandlers; }
    // Called when the last running handler has returned.
    virtual void handlersEnded() {}

    void initLogFile();
    void connectSignals();
    void onConnected();
    void updateInfoTimer();
    void resetTabWidgets();
    void fitToNarrowViews();
    void fitBoxRows();
    // Asks on the GUI thread whether to accept the controller's new host key;
    // false when the widget goes away meanwhile.
    // unknownKey: the host has no stored key yet (the rescue system's), rather
    // than a changed one.
    bool confirmHostKeyChange(const QString& address, const QString& fingerprint, bool unknownKey = false);
    bool askHostKeyChange(const QString& address, const QString& fingerprint, bool unknownKey);
    Session openSession(const QString& address, quint64 generation);
    void logConnectFailure(const QString& text);

    // The Jobs and Firmware Configuration tabs.
    void addAutoloadJob();
    void downloadAutoloadJob();
    void removeAutoloadJob();
    void chooseAutoSelectJob(const QString& text);
    // Reads the auto-load jobs and the auto-select job and shows them.
    void readAutoloadJobs();
    void uploadFlashXml();
    void downloadFlashXml();
    void deleteFlashXml();

    using SpinBoxes = std::array<QSpinBox*, 4>;
    SpinBoxes addressBoxes(int interfaceIndex) const;
    SpinBoxes netmaskBoxes(int interfaceIndex) const;
    SpinBoxes gatewayBoxes(int interfaceIndex) const;
    static QString dottedText(const SpinBoxes& boxes);
    static void showDotted(const SpinBoxes& boxes, const std::optional<QString>& text);

    const QString m_noJobSelectedText;
    CMaintenanceEnvironment m_environment;
    CMaintenanceVariant m_variant;
    QString m_hostAddress;
    Session m_sshSession;
    QProgressDialog* m_progressDialog = nullptr;
    QProgressDialog* m_supportInfoDialog = nullptr;
    QTimer m_infoTimer;
    std::atomic<bool> m_closing{false};
    // A timer tick while a temperature refresh waits starts nothing.
    std::atomic<bool> m_temperatureRefreshRunning{false};
    int m_runningHandlers = 0;
    QMutex m_sshMutex;
    CAutoLoadManager* m_autoLoadManager = nullptr;
    CFirmwareMaintenance* m_firmware = nullptr;
    CSystemUpdate* m_systemUpdate = nullptr;
    std::optional<TLV_CAL::NetworkInterfaceInfo> m_eth0Info;
    std::optional<TLV_CAL::NetworkInterfaceInfo> m_eth1Info;
    QString m_controllerHostName;
    TLV_Common::CMultipurposeLogFile m_logFile;
    std::unique_ptr<CMaintenanceForm> ui;
    CWrappingRowLayout* m_connectionButtons = nullptr;
    QList<QPointer<QBoxLayout>> m_boxRows;
    int m_shownWidth = 0;

    // Guards the session, the address as the tasks see it and the attempt
    // state; never held while a question is open.
    mutable std::mutex m_connectionMutex;
    std::condition_variable m_attemptEnded;
    bool m_attemptRunning = false;
    // Grows with every disconnect: an attempt that started before one keeps
    // nothing.
    quint64 m_generation = 0;
    bool m_connecting = false;
    // Why the last connection attempt failed, as the log has it (guarded by
    // m_connectionMutex): the user reads it on the page and in the messages.
    QString m_lastConnectFailure;
    // Shows the last failure on the page and in the messages; the operation
    // is the connect unless another is named.
    void showConnectFailure(const QString& operation = QString());
    // What the user can do about the last failure, naming where the log-in is set.
    QString connectFailureRemedy() const;
    // Keeps a text of the page readable where the page sits in a scroll area.
    void showInScrollArea(QWidget* widget);
    // The scroll area the page is shown in, if any.
    QScrollArea* enclosingScrollArea() const;
    // Reports a session that ended during the last handler's commands.
    void reportEndedSession();
    // User handlers that are running; while one waits, further clicks start nothing.
    int m_userHandlers = 0;

    // The open host-key question of a task.
    std::mutex m_questionMutex;
    std::condition_variable m_questionAnswered;

    // While set, connections check the rescue system's host keys.
    std::atomic<bool> m_rescueHostKeys{false};
    // The user refused the key the controller showed after a reboot: the
    // sequence ends instead of asking again at every attempt.
    std::atomic<bool> m_hostKeyRefused{false};
    // The connections of a running root file system install.
    struct RootFilesystemRun
    {
        QMetaObject::Connection status;
        QMetaObject::Connection output;
        QMetaObject::Connection follow;
        bool buttonEnabled = true;
    };
    std::optional<RootFilesystemRun> m_rootFilesystemRun;
    QString m_rootFilesystemPath;
    void endRootFilesystemRun();
    void sleepFor(std::chrono::milliseconds time) const;
    // One attempt to reach the controller again after a reboot.
    virtual Session reconnect();
    // Reboots the controller and lets the session go: the widget's own
    // session is dropped only when it still is this one.
    void rebootAndDropSession(Session& session);

    CMaintenanceTaskPool m_tasks;
};
