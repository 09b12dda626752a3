#pragma once

#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QPointer>

#include <atomic>

class QCloseEvent;

namespace TLV_CAL {
class CQorSystemController;
}

namespace TLV_Common {
class CBooleanOption;
}

// The stand-alone maintenance window of one Qor controller. It runs the
// same operations as the controller root node page on a form of its own,
// connects once by itself right after it is built and refuses to close
// until that attempt has ended. While it exists the program shows no toasts.
class CWebServicesView : public CControllerRootNodeWidget
{
    Q_OBJECT

public:
    CWebServicesView(QWidget* parent, TLV_CAL::CQorSystemController* controller);
    CWebServicesView(QWidget* parent, TLV_CAL::CQorSystemController* controller,
                     const CMaintenanceEnvironment& environment);
    ~CWebServicesView() override;

    TLV_CAL::CQorSystemController* getController() const;

    // The view's connection attempt; later calls give its outcome. Only a
    // reboot that the view itself ordered allows another attempt.
    Session getSSHConnection() override;

    // The Install Buildroot button's run: a shorter sequence through the
    // rescue system than the page's, told by its status line. In a task.
    void runRootFilesystemInstall() override;

    void setMainTabsEnabled(bool enabled);
    void enableMainTabs();
    // Whether the start-up connection and its reads have ended.
    bool connectFinished() const { return m_connectFinished; }

signals:
    void newLoginStateText(QString s);
    void connectionSucceeded(bool flag);
    void connectionFailed();
    void closeNotAllowed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void handlersEnded() override;
    // A controller that was rebooted on purpose gets one attempt more.
    Session reconnect() override;

private:
    void connectViewSignals();
    void connectAndRefresh();
    Session openViewSession(const QString& address);
    Session connection(bool afterReboot);
    void runRescueInstall(const QString& path);
    // The next caller connects anew.
    void forgetSession();
    // Why the view could not connect or lost its session, for its label.
    void rememberFailure(const QString& reason);
    // Closing is refused while an update runs.
    bool updateRunning() const;
    TLV_Common::CBooleanOption* showToastsOption() const;
    void restoreShowToasts();

    QPointer<TLV_CAL::CQorSystemController> m_controller;
    std::atomic<bool> m_connectFinished{false};
    bool m_savedShowToasts = true;
    bool m_showToastsRestored = false;
    // Guarded by the connection lock: the attempt was made (its outcome is
    // the session), and a close request asked to cancel it.
    bool m_attemptMade = false;
    bool m_cancelRequested = false;
    // A close request came while a handler waited.
    bool m_deleteWhenIdle = false;
};
