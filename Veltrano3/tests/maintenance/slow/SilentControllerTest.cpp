// A controller that stops answering after the login: the maintenance widgets
// end the SSH session within the response time-out, log the step that got no
// answer and can be used (closed, connected anew) again.
#include "../MaintenanceRig.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/maintenance/WebServicesView.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

#include <gmock/gmock.h>

#include <memory>

using testing::HasSubstr;

namespace {

// Long enough to act during the wait: the tests click again or delete the page 300 ms into it.
const std::chrono::milliseconds RESPONSE_TIMEOUT{2000};
// For the cases that each wait for one time-out.
const std::chrono::milliseconds SHORT_RESPONSE_TIMEOUT{1000};
// What a loaded machine may add before the widget shows the outcome.
const qint64 SLACK_MS = 6000;

// Provides the shortened time-out, and a way to freeze the server at a chosen command.
class SilentController : public MaintenanceRig
{
protected:
    void TearDown() override
    {
        // Comes first, so that neither the deletion of the view nor the base class has to deal
        // with a frozen server.
        m_Server.thaw();
        delete m_View.data();
        MaintenanceRig::TearDown();
    }

    // The usual environment with only the response time-out changed.
    CMaintenanceEnvironment settings()
    {
        CMaintenanceEnvironment settings = environment();
        settings.timing.responseTimeout = RESPONSE_TIMEOUT;
        return settings;
    }

    // Freezes the server as soon as the shell has received 'command'.
    bool freezeAt(const std::string& command)
    {
        // Looks for the complete line, prefix and newline included. If it does not arrive in time,
        // the server is not frozen and the result is false.
        const bool arrived = QTest::qWaitFor(
            [&] {
                for (const std::string& line : m_Server.commands())
                    if (line == PREFIX + command + "\n")
                        return true;
                return false;
            },
            TestSupport::WaitBoundMs);
        return arrived && m_Server.freeze();
    }

    // The view holds only a raw pointer to it, so it must stay until TearDown has deleted the
    // view.
    std::unique_ptr<TLV_CAL::CAbstractSystemController> m_Controller;
    QPointer<CWebServicesView> m_View;
};

} // namespace

// Freezes the server during the first start-up read. The view has to give up by itself, lock its
// tabs, name the reason and still be able to close.
TEST_F(SilentController, TheWebServicesViewEndsItsReadsAndSaysWhichStepGotNoAnswer)
{
    // The first read's command is left unanswered; every read after it ends at once.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"ifconfig eth0": {"stdout": "x\n", "delay": 30}}})"));
    m_Controller.reset(TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(
        QStringLiteral("QOR#%1:1611").arg(QString::fromStdString(m_Server.host()))));
    m_View = new CWebServicesView(nullptr, qobject_cast<TLV_CAL::CQorSystemController*>(m_Controller.get()),
                                  settings());
    m_View->show();
    // The login has succeeded by the time this command arrives, so the silence hits a working
    // session.
    ASSERT_TRUE(freezeAt("ifconfig eth0"));
    QElapsedTimer sinceFreeze;
    sinceFreeze.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_View->connectFinished(); }, RESPONSE_TIMEOUT.count() + SLACK_MS));
    EXPECT_LT(sinceFreeze.elapsed(), RESPONSE_TIMEOUT.count() + SLACK_MS);
    // The attempt can be finished before the queued update of the label has run, so events are
    // processed before the form is checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    auto* label = m_View->findChild<QLabel*>(QStringLiteral("lbl_connecting"));
    EXPECT_TRUE(label->isVisible());
    // The advice, then why.
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    // Both lines are read by index below, so their number has to be asserted first.
    ASSERT_EQ(lines.size(), 2) << text(label->text());
    EXPECT_EQ(lines[0], QStringLiteral("Connection failed. Make sure the QOR is connected and try again."));
    EXPECT_THAT(text(lines[1]), HasSubstr("got no answer from"));
    auto* tabs = m_View->findChild<QTabWidget*>(QStringLiteral("tw_mainTabWidget"));
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(tabs->isTabEnabled(i)) << i;
    ASSERT_TRUE(waitForLog(QStringLiteral("The command got no answer from")));
    EXPECT_THAT(text(logText()), HasSubstr("The SSH session was ended."));
    // No further command went out once the session had ended.
    EXPECT_EQ(m_Server.commands().back(), PREFIX + "ifconfig eth0\n");

    // The view is usable: it closes at the first request.
    QPointer<CWebServicesView> view = m_View;
    EXPECT_TRUE(view->close());
    QTRY_VERIFY(view.isNull());
}

// Shows the page's way back: the silent session ends, the next request notices it and disconnects,
// and after the thaw a new connection works.
TEST_F(SilentController, TheRootNodePageDisconnectsAndConnectsAnewOnceTheControllerAnswersAgain)
{
    CControllerRootNodeWidget widget(nullptr, settings());
    widget.setHostAddress(QString::fromStdString(m_Server.host()));
    ASSERT_NE(widget.getSSHConnection(), nullptr);
    QSignalSpy disconnects(&widget, &CControllerRootNodeWidget::disconnected);

    ASSERT_TRUE(m_Server.freeze());
    QElapsedTimer sinceFreeze;
    sinceFreeze.start();
    // The freeze alone changes nothing for the page, which still hands out the session until a
    // request on it fails.
    const auto session = widget.getSSHConnection();
    ASSERT_NE(session, nullptr);
    // The task captures the session by value and so keeps it alive while it runs.
    const QFuture<CCommandResult> read = widget.startTask([session] { return session->execute("cat /etc/hostname"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.isFinished(); }, RESPONSE_TIMEOUT.count() + SLACK_MS));
    EXPECT_LT(sinceFreeze.elapsed(), RESPONSE_TIMEOUT.count() + SLACK_MS);
    // The channel itself could not be opened, so the command did not start. The log line checked
    // below names the same step.
    EXPECT_FALSE(read.result().started);

    // The next request reports the end and the page disconnects.
    EXPECT_EQ(widget.getSSHConnection(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects.count() == 1; }, TestSupport::WaitBoundMs));
    EXPECT_FALSE(widget.isConnected());
    ASSERT_TRUE(waitForLog(QStringLiteral("Opening a channel got no answer from")));

    m_Server.thaw();
    // Connects from a task while the GUI thread handles events in the wait. The widget is captured
    // by reference and has to outlive the task.
    const auto fresh = widget.startTask([&widget] { return widget.getSSHConnection(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.isFinished(); }, TestSupport::WaitBoundMs));
    ASSERT_NE(fresh.result(), nullptr);
    EXPECT_TRUE(fresh.result()->execute("cat /etc/hostname").started);
}

// Clicks the cleanup on a silent controller and checks three things: events run during the wait, a
// second click is refused, and the page tells why it disconnected.
TEST_F(SilentController, CleanupWaitsWithEventsRunningAndThePageSaysWhyItDisconnected)
{
    CControllerRootNodeWidget widget(nullptr, settings());
    widget.setHostAddress(QString::fromStdString(m_Server.host()));
    widget.connectToController();
    QCoreApplication::processEvents();
    ASSERT_TRUE(widget.isConnected());
    QStringList causes;
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    // Collects one "operation: cause" text per failure. The lambda writes to a local list, so the
    // connection has to be cut before the test returns.
    const auto listening = QObject::connect(
        handler, &TLV_Common::CGenericMessageHandler::newMessage, handler,
        [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString symbolicName, QString,
            TLV_Common::TMessageParameters parameters) {
            if (symbolicName == QLatin1String("VT_OperationFailed"))
                causes << parameters.value(QStringLiteral("OPERATION")).toString() + QStringLiteral(": ")
                              + parameters.value(QStringLiteral("CAUSE")).toString();
        });
    auto* cleanup = widget.findChild<QPushButton*>(QStringLiteral("btn_filesystemCleanup"));
    ASSERT_TRUE(m_Server.freeze());

    // The GUI thread goes on handling events while the command waits.
    QElapsedTimer sinceClick;
    int ticksWhileWaiting = 0;
    QTimer ticker;
    // With interval 0 the timer fires whenever the event loop is idle, so even a short wait gives
    // many ticks.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Counts only the first 1000 ms of the 2000 ms time-out, so ticks from the message box
        // that follows are left out.
        if (sinceClick.elapsed() < RESPONSE_TIMEOUT.count() / 2)
            ++ticksWhileWaiting;
    });
    // A second click meanwhile starts nothing and returns at once.
    qint64 secondClickMs = -1;
    // Stays at -1 if the timed click does not run, which the checks for at least 0 detect.
    qint64 secondClickAt = -1;
    // Fires inside the first click's wait, 300 ms into the 2000.
    QTimer::singleShot(300, [&] {
        secondClickAt = sinceClick.elapsed();
        QElapsedTimer clicking;
        clicking.start();
        cleanup->click();
        secondClickMs = clicking.elapsed();
    });
    AnsweredBoxes boxes(QMessageBox::Ok);
    // Started before the ticker and the click, because both callbacks read its elapsed time.
    sinceClick.start();
    ticker.start();
    // Returns only after the wait has ended and the failure box has been answered.
    cleanup->click();
    ticker.stop();
    EXPECT_GT(ticksWhileWaiting, 10);
    EXPECT_GE(secondClickAt, 0);
    EXPECT_LT(secondClickAt, RESPONSE_TIMEOUT.count());
    EXPECT_GE(secondClickMs, 0);
    EXPECT_LT(secondClickMs, 500);
    EXPECT_EQ(boxes.shown(), QStringList{"critical: Could not clean up the filesystem."});

    // The page disconnects and says why, as a failed connect does.
    auto* shown = widget.findChild<QLabel*>(QStringLiteral("lb_connectFailure"));
    // The widget is not shown in this test, so isVisible() would be false. isVisibleTo() asks
    // whether the label would appear if the widget were shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget.isConnected() && shown->isVisibleTo(&widget); },
                                TestSupport::WaitBoundMs));
    EXPECT_THAT(text(shown->text()), HasSubstr("got no answer from"));
    // One failure despite two clicks, and its cause is the text on the page.
    ASSERT_EQ(causes.size(), 1);
    EXPECT_EQ(causes[0], QStringLiteral("Controllerservices command: ") + shown->text());
    EXPECT_TRUE(widget.findChild<QPushButton*>(QStringLiteral("btn_connectCs"))->isEnabled());
    // The handler is shared and outlives the test, while the lambda refers to the test's locals.
    QObject::disconnect(listening);
}

// Deletes the page in the middle of the handler's wait. The handler has to end without using the
// page or showing a box for it.
TEST_F(SilentController, ThePageMayGoAwayWhileACleanupWaits)
{
    // Allocated on the heap because deleteLater() deletes it. The guarded pointer shows when that
    // has happened.
    QPointer<CControllerRootNodeWidget> widget = new CControllerRootNodeWidget(nullptr, settings());
    widget->setHostAddress(QString::fromStdString(m_Server.host()));
    widget->connectToController();
    QCoreApplication::processEvents();
    ASSERT_TRUE(widget->isConnected());
    ASSERT_TRUE(m_Server.freeze());
    // The widget is also the timer's context, so the callback is dropped if the widget is already
    // gone.
    QTimer::singleShot(300, widget.data(), [&] { widget->deleteLater(); });
    AnsweredBoxes boxes(QMessageBox::Ok);
    // The page may be gone when click() returns, so only the guarded pointer is used from here on.
    widget->findChild<QPushButton*>(QStringLiteral("btn_filesystemCleanup"))->click();
    QTRY_VERIFY(widget.isNull());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Repeats the silent click for eight buttons, each with a new page and connection, to hold every
// listed handler to the same rules.
TEST_F(SilentController, EveryCommandHandlerWaitsWithEventsRunningTakesNoSecondClickAndSaysWhyItDisconnected)
{
    // Each handler of the Settings, Jobs and Firmware Configuration tabs and
    // a firmware button, clicked while the controller is silent.
    ASSERT_TRUE(m_Server.putFile("/var/data/jobs/autoload/a.jobx", "a job"));
    // An empty prepare means that the handler needs no input. The others fill in or select what
    // they would otherwise miss.
    const struct
    {
        const char* button;
        std::function<void(CControllerRootNodeWidget&)> prepare;
    } cases[] = {
        {"btn_getDate", {}},
        {"btn_setCurrentDate", {}},
        {"btn_hostname",
         [](CControllerRootNodeWidget& widget) {
             widget.findChild<QLineEdit*>(QStringLiteral("le_hostname"))->setText(QStringLiteral("qor-5"));
         }},
        {"btn_set_eth0", {}},
        {"btn_set_eth1", {}},
        {"btn_removeAutoloadJob",
         [](CControllerRootNodeWidget& widget) {
             auto* jobs = widget.findChild<QListWidget*>(QStringLiteral("lw_autoloadJobs"));
             // The only job is the one stored above, and it has to be selected for the removal to
             // have a target.
             ASSERT_EQ(jobs->count(), 1);
             jobs->setCurrentRow(0);
         }},
        {"btn_deleteFlashXml", {}},
        {"btn_restartFw", {}},
    };
    for (const auto& c : cases) {
        // Adds the button's name to a failure message, since the checks are the same in every
        // round.
        SCOPED_TRACE(c.button);
        // Undoes the freeze of the previous round, without which the new page could not log in.
        m_Server.thaw();
        CMaintenanceEnvironment shorter = settings();
        // With eight rounds, each waiting for one time-out, this takes about 8 s instead of 16.
        shorter.timing.responseTimeout = SHORT_RESPONSE_TIMEOUT;
        CControllerRootNodeWidget widget(nullptr, shorter);
        widget.setHostAddress(QString::fromStdString(m_Server.host()));
        widget.connectToController();
        QCoreApplication::processEvents();
        ASSERT_TRUE(widget.isConnected());
        if (c.prepare)
            c.prepare(widget);
        QCoreApplication::processEvents();
        auto* button = widget.findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        // Counted after the connection's own reads, so only commands caused by the clicks come on
        // top.
        const size_t sent = m_Server.commands().size();
        ASSERT_TRUE(m_Server.freeze());

        QElapsedTimer sinceClick;
        int ticksWhileWaiting = 0;
        QTimer ticker;
        ticker.setInterval(0);
        // Counted once the questions before the command have been answered.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // The window runs from 200 to 500 ms after the click: late enough for the questions,
            // early enough to lie before the time-out.
            if (sinceClick.elapsed() > 200 && sinceClick.elapsed() < SHORT_RESPONSE_TIMEOUT.count() / 2)
                ++ticksWhileWaiting;
        });
        // A second click of any of the page's command buttons starts nothing.
        qint64 secondClickMs = -1;
        // At 250 ms the first handler is waiting. Both another button and the same one are
        // clicked, since one running command has to block them all.
        QTimer::singleShot(250, [&] {
            QElapsedTimer clicking;
            clicking.start();
            widget.findChild<QPushButton*>(QStringLiteral("btn_getDate"))->click();
            button->click();
            secondClickMs = clicking.elapsed();
        });
        // Yes lets the handlers that ask first go on to their command.
        AnsweredBoxes boxes(QMessageBox::Yes);
        sinceClick.start();
        ticker.start();
        // Some handlers run queued, after the click has returned.
        button->click();
        auto* shown = widget.findChild<QLabel*>(QStringLiteral("lb_connectFailure"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !widget.isConnected() && shown->isVisibleTo(&widget); },
                                    TestSupport::WaitBoundMs));
        ticker.stop();
        EXPECT_THAT(text(shown->text()), HasSubstr("got no answer from"));
        EXPECT_GT(ticksWhileWaiting, 10);
        EXPECT_GE(secondClickMs, 0);
        // Both clicks together must take far less than the 1000 ms time-out, so neither of them
        // can have waited for the controller.
        EXPECT_LT(secondClickMs, 200);
        // Only the first click's commands went out before the silence ended the session.
        EXPECT_LE(m_Server.commands().size(), sent + 1);
    }
}

// The same deletion during a wait as in the cleanup test, here for a handler of the Settings tab.
TEST_F(SilentController, ThePageMayGoAwayWhileASettingsHandlerWaits)
{
    QPointer<CControllerRootNodeWidget> widget = new CControllerRootNodeWidget(nullptr, settings());
    widget->setHostAddress(QString::fromStdString(m_Server.host()));
    widget->connectToController();
    QCoreApplication::processEvents();
    ASSERT_TRUE(widget->isConnected());
    widget->findChild<QLineEdit*>(QStringLiteral("le_hostname"))->setText(QStringLiteral("qor-5"));
    ASSERT_TRUE(m_Server.freeze());
    // Falls within the 2000 ms for which the handler waits for an answer.
    QTimer::singleShot(300, widget.data(), [&] { widget->deleteLater(); });
    AnsweredBoxes boxes(QMessageBox::Ok);
    widget->findChild<QPushButton*>(QStringLiteral("btn_hostname"))->click();
    // Polled because the deletion may need another turn of the event loop after click() has
    // returned.
    QTRY_VERIFY(widget.isNull());
    EXPECT_TRUE(boxes.shown().isEmpty());
}
