// The controller root node page against a real sshd: connecting and
// disconnecting, failures, the host key, the maintenance log, uploads and the
// widget's end while tasks run.
#include "MaintenanceRig.h"

#include "support/CapturedDebugOutput.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QFile>
#include <QFrame>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>
#include <random>

using testing::HasSubstr;
using testing::Not;

namespace {

// Each test gets its own page and talks to the rig's server. The button helpers go through the
// real controls, so a test can do only what a user could do at that moment.
class RootNodeSession : public MaintenanceRig
{
protected:
    std::unique_ptr<CControllerRootNodeWidget> makeWidget()
    {
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, environment());
        widget->setHostAddress(QString::fromStdString(m_Server.host()));
        return widget;
    }

    // Null when the page has no such button; the callers pass fixed names of the form and use the
    // result directly.
    static QPushButton* button(CControllerRootNodeWidget& widget, const char* name)
    {
        return widget.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // click() does nothing on a disabled button. While connected, Connect is disabled, so tests
    // that want a second connection call connectToController() instead.
    static void pressConnect(CControllerRootNodeWidget& widget) { button(widget, "btn_connectCs")->click(); }
    static void pressDisconnect(CControllerRootNodeWidget& widget) { button(widget, "btn_disconnectCs")->click(); }

    // What the user can press at the top and whether the tabs can be used.
    static std::string states(CControllerRootNodeWidget& widget)
    {
        // Packs three states into one text that reads well in a failure: "connect/-/-" when
        // disconnected, "-/disconnect/frame" when connected. Any other mix means that the controls
        // disagree with each other.
        return std::string(button(widget, "btn_connectCs")->isEnabled() ? "connect" : "-") + "/"
               + (button(widget, "btn_disconnectCs")->isEnabled() ? "disconnect" : "-") + "/"
               + (widget.findChild<QFrame*>("m_frame")->isEnabled() ? "frame" : "-");
    }

    // The page's own list of known host keys in the configuration folder, so the tests neither
    // read nor change the user's.
    QString knownHosts() const { return readAll(QDir(configurationFolder()).filePath("controllerservices_known_hosts")); }

    // The command, run on the controller, that answers after 'seconds'.
    void slowCommand(const char* command, double seconds)
    {
        // The command is pasted into the JSON as it is, so it must not contain quotes or
        // backslashes. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_Server.setReplies(std::string("{\"replies\": {\"") + command + "\": {\"delay\": "
                                        + std::to_string(seconds) + ", \"stdout\": \"done\\n\"}}}"));
    }

    // Searches within the lines, because a recorded command carries a prefix and a line end. It
    // tells that the command has arrived, not that it has finished.
    bool received(const std::string& command) const
    {
        for (const std::string& line : m_Server.commands())
            if (line.find(command) != std::string::npos)
                return true;
        return false;
    }

    // The offset has to be a size taken earlier from the same log; substr() throws when it lies
    // beyond the end.
    std::string serverLogSince(size_t offset) const { return m_Server.serverLog().substr(offset); }
};

} // namespace

TEST_F(RootNodeSession, ConnectAndDisconnectFollowTheButtonsAndTheTimer)
{
    auto widget = makeWidget();
    // Created before the first press, so the counts cover the whole life of the page.
    QSignalSpy connected(widget.get(), &CControllerRootNodeWidget::connected);
    QSignalSpy disconnected(widget.get(), &CControllerRootNodeWidget::disconnected);
    EXPECT_EQ(states(*widget), "connect/-/-");

    pressConnect(*widget);
    // Counted right after the click, without waiting: the attempt is complete when the click
    // returns.
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(disconnected.count(), 0);
    EXPECT_TRUE(widget->isConnected());
    EXPECT_EQ(states(*widget), "-/disconnect/frame");
    for (const char* name : {"btn_supportinfo", "btn_rebootQor", "btn_shutdownQor", "btn_restartFw", "btn_stopFw",
                             "btn_startFw"})
        EXPECT_TRUE(button(*widget, name)->isEnabled()) << name;

    // Moves every tab widget away from its first tab; otherwise the check that disconnecting
    // returns them all to index 0 would pass without anything happening.
    for (QTabWidget* tabs : widget->findChildren<QTabWidget*>())
        tabs->setCurrentIndex(tabs->count() - 1);
    // Back to Information on the main widget, so that the timer runs and disconnecting has
    // something to stop.
    widget->findChild<QTabWidget*>("tw_mainTabWidget")->setCurrentIndex(1);
    EXPECT_TRUE(widget->infoTimer().isActive());

    pressDisconnect(*widget);
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_FALSE(widget->infoTimer().isActive());
    EXPECT_FALSE(widget->isConnected());
    EXPECT_EQ(states(*widget), "connect/-/-");
    for (QTabWidget* tabs : widget->findChildren<QTabWidget*>())
        EXPECT_EQ(tabs->currentIndex(), 0) << text(tabs->objectName());

    // A second disconnect without a session must stay silent, so the count remains at 1.
    widget->disconnectFromController();
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_EQ(connected.count(), 1);
}

// The connections to a loopback port that the kernel holds established, as
// the server would see them.
int establishedConnectionsTo(unsigned short port)
{
    // The kernel's table of IPv4 connections on Linux. Where it cannot be read, -1 is returned,
    // which the caller tells apart from "no connections" by demanding at least 0.
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    // The table gives ports as four upper-case hex digits: port 2222 is looked for as ":08AE".
    const QString local = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    // Read in one go, since files below /proc report a size of 0 and cannot be measured
    // beforehand.
    for (const QByteArray& line : table.readAll().split('\n')) {
        // The columns are padded with varying blanks; simplified() reduces these to one, so the
        // indexes stay fixed. A loopback connection has one line for each end, and looking only at
        // the local address counts the server's end once. The empty last line is dropped by the
        // size check.
        const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        // sl local_address rem_address st ...; 01 is ESTABLISHED.
        if (fields.size() > 3 && fields[1].endsWith(local) && fields[3] == QLatin1String("01"))
            ++count;
    }
    return count;
}

TEST_F(RootNodeSession, DisconnectClosesTheLoginAtOnce)
{
    auto widget = makeWidget();
    // Taken as a base, so that connections already open to the port do not disturb the comparison;
    // one log-in must add exactly one.
    const int before = establishedConnectionsTo(m_Server.port());
    ASSERT_GE(before, 0);
    pressConnect(*widget);
    ASSERT_TRUE(widget->isConnected());
    EXPECT_EQ(establishedConnectionsTo(m_Server.port()), before + 1);
    pressDisconnect(*widget);
    // The end of the connection reaches the kernel's table through the server's process, so this
    // is waited for rather than checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return establishedConnectionsTo(m_Server.port()) == before; },
                                TestSupport::WaitBoundMs));
}

TEST_F(RootNodeSession, ConnectWhileConnectedClosesTheSessionFirst)
{
    auto widget = makeWidget();
    // One list for both signals, because two separate counters could not show that the old session
    // closed before the new one opened.
    QStringList order;
    QObject::connect(widget.get(), &CControllerRootNodeWidget::connected, [&] { order << "connected"; });
    QObject::connect(widget.get(), &CControllerRootNodeWidget::disconnected, [&] { order << "disconnected"; });
    pressConnect(*widget);
    // Holding the pointer keeps the old session object alive. Were it freed, the new one could get
    // the same address and the comparison below would mean nothing.
    const auto first = widget->getSSHConnection();
    // Called directly because the Connect button is disabled now and a click would do nothing.
    widget->connectToController();
    EXPECT_EQ(order, (QStringList{"connected", "disconnected", "connected"}));
    EXPECT_NE(widget->getSSHConnection(), first);
    EXPECT_EQ(states(*widget), "-/disconnect/frame");
}

TEST_F(RootNodeSession, ANewAddressClosesTheSessionWithoutConnecting)
{
    auto widget = makeWidget();
    pressConnect(*widget);
    ASSERT_TRUE(widget->isConnected());
    // Created after the connection was made, so both start at 0 and count only what the change of
    // address causes.
    QSignalSpy connected(widget.get(), &CControllerRootNodeWidget::connected);
    QSignalSpy disconnected(widget.get(), &CControllerRootNodeWidget::disconnected);

    // The node-properties view hands over the Qor controller's address, and an
    // empty one for any other controller.
    std::unique_ptr<TLV_CAL::CAbstractSystemController> same(
        TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(
            QStringLiteral("QOR#%1:1611").arg(QString::fromStdString(m_Server.host()))));
    auto* qor = qobject_cast<TLV_CAL::CQorSystemController*>(same.get());
    ASSERT_NE(qor, nullptr);
    // The same address again must leave the running session alone.
    widget->setHostAddress(qor->getIpAddressString());
    EXPECT_TRUE(widget->isConnected());
    EXPECT_EQ(disconnected.count(), 0);

    std::unique_ptr<TLV_CAL::CAbstractSystemController> other(
        TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(QStringLiteral("PVX#1")));
    auto* notQor = qobject_cast<TLV_CAL::CQorSystemController*>(other.get());
    // The cast gives null for a controller that is not a Qor, and an empty address is handed over.
    // This closes the session and emits disconnected, but starts no attempt.
    widget->setHostAddress(notQor ? notQor->getIpAddressString() : QString());
    EXPECT_FALSE(widget->isConnected());
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_EQ(connected.count(), 0);
    EXPECT_EQ(states(*widget), "connect/-/-");

    // No address: no client, nothing logged, and the page stays disconnected.
    ASSERT_TRUE(logMark(*widget, QStringLiteral("before the empty address")));
    pressConnect(*widget);
    // The press without an address still ends in disconnected, which brings the count to 2
    // although no session was open.
    EXPECT_EQ(disconnected.count(), 2);
    EXPECT_EQ(connected.count(), 0);
    EXPECT_EQ(widget->getSSHConnection(), nullptr);
    // The second mark closes the stretch of the log that belongs to this press. Earlier SSH lines
    // lie before the first mark and are cut off below.
    ASSERT_TRUE(logMark(*widget, QStringLiteral("after the empty address")));
    const QString log = logText();
    const int before = log.indexOf(QStringLiteral("before the empty address"));
    const QString between = log.mid(before, log.indexOf(QStringLiteral("after the empty address")) - before);
    EXPECT_FALSE(between.contains(QStringLiteral("SSH"))) << text(between);

    // The page recovers from the empty address: a valid one and a press are enough.
    widget->setHostAddress(qor->getIpAddressString());
    pressConnect(*widget);
    EXPECT_EQ(connected.count(), 1);
}

TEST_F(RootNodeSession, FailuresAreLoggedAndShownOnThePageAndInTheMessagesWithoutABox)
{
    // Lives as long as the test and records boxes nobody expected; at the end the list has to be
    // empty.
    UnexpectedDialogs dialogs;
    auto widget = makeWidget();
    QSignalSpy disconnected(widget.get(), &CControllerRootNodeWidget::disconnected);
    QStringList causes;
    QStringList remedies;
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    // The handler is shared by the whole program and outlives this test, while the lambda writes
    // to local lists. The connection is therefore kept and cut at the end.
    const auto connection = QObject::connect(
        handler, &TLV_Common::CGenericMessageHandler::newMessage, handler,
        [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString symbolicName, QString,
            TLV_Common::TMessageParameters parameters) {
            // Takes only the messages of this operation, so other failures reported through the
            // same handler do not change the counts.
            if (symbolicName == QLatin1String("VT_OperationFailed")
                && parameters.value(QStringLiteral("OPERATION")).toString() == QLatin1String("Connect Controllerservices")) {
                causes << parameters.value(QStringLiteral("CAUSE")).toString();
                remedies << parameters.value(QStringLiteral("REMEDY")).toString();
            }
        });
    auto* shown = widget->findChild<QLabel*>(QStringLiteral("lb_connectFailure"));
    ASSERT_NE(shown, nullptr);

    setLogin(QStringLiteral("not-the-password"));
    pressConnect(*widget);
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_FALSE(widget->isConnected());
    // The \S at the end demands a reason after the dash; a line with the bare code would not
    // match.
    const QRegularExpression loginLine(QStringLiteral("!!!SSH Login failed! Errorcode: -18 - \\S"));
    ASSERT_TRUE(waitForLog(QStringLiteral("Errorcode: -18 - ")));
    EXPECT_TRUE(loginLine.match(logText()).hasMatch()) << text(logText());
    // isVisibleTo() asks whether the label would be seen if the page were shown; the page never
    // is, so isVisible() would be false in any case.
    EXPECT_TRUE(shown->isVisibleTo(widget.get()));
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("SSH Login failed! Errorcode: -18 - "))) << text(shown->text());
    // One failure gives one message, with the same words as the label. The "!!!" in front belongs
    // to the log line only.
    ASSERT_EQ(causes.size(), 1);
    EXPECT_EQ(causes[0], shown->text());

    // Nothing listens on the port any more.
    setLogin(QString::fromStdString(m_Server.password()));
    // The right log-in is restored first, so the stopped server is the only reason left for the
    // next failure.
    m_Server.stop();
    pressConnect(*widget);
    EXPECT_EQ(disconnected.count(), 2);
    ASSERT_TRUE(logMark(*widget, QStringLiteral("after the refused connection")));
    const QString log = logText();
    // A stopped server can be noticed at either of two stages, each with its own line; either one
    // is accepted.
    EXPECT_TRUE(log.contains(QStringLiteral("!!!SSH handshake with 127.0.0.1 failed! Errorcode: "))
                || log.contains(QStringLiteral("!!! Could not establish SSH-Connection to 127.0.0.1. Reason: ")))
        << text(log);
    ASSERT_EQ(causes.size(), 2);
    EXPECT_TRUE(causes[1].contains(QStringLiteral("127.0.0.1"))) << text(causes[1]);
    EXPECT_EQ(shown->text(), causes[1]);
    EXPECT_EQ(dialogs.texts, QStringList());
    EXPECT_EQ(states(*widget), "connect/-/-");
    // The log-in has no fields in the preferences: the remedy names the option file's entries.
    for (const QString& remedy : remedies) {
        EXPECT_THAT(text(remedy), HasSubstr("the entries User, Password and Port of the section [ControllerServices] "
                                            "in the option file "));
        EXPECT_THAT(text(remedy), Not(HasSubstr("preferences")));
    }

    // A connection that works takes the old reason away.
    ASSERT_TRUE(m_Server.start()) << m_Server.error();
    // The press is possible again because a failed attempt leaves Connect enabled.
    pressConnect(*widget);
    EXPECT_TRUE(widget->isConnected());
    EXPECT_FALSE(shown->isVisibleTo(widget.get()));
    // Needed before the local lists go out of scope, as the lambda holds references to them.
    QObject::disconnect(connection);
}

TEST_F(RootNodeSession, AChangedHostKeyIsAskedAboutAndAcceptedOnlyOnYes)
{
    auto widget = makeWidget();
    // This first connection stores the server's key. Without it the renewed key would be a new one
    // and not a changed one, and the question would not be this one.
    pressConnect(*widget);
    ASSERT_TRUE(widget->isConnected());
    pressDisconnect(*widget);
    // The server reads its host key when it starts, so it is stopped, given a new key and started
    // again.
    m_Server.stop();
    ASSERT_TRUE(m_Server.renewHostKey());
    ASSERT_TRUE(m_Server.start()) << m_Server.error();
    const std::string fingerprint = TLV_CAL_Tests::keyFingerprint(m_Server.hostPublicKeyFile());
    ASSERT_FALSE(fingerprint.empty());

    QSignalSpy connected(widget.get(), &CControllerRootNodeWidget::connected);
    QSignalSpy disconnected(widget.get(), &CControllerRootNodeWidget::disconnected);
    QString question;
    QString detail;
    bool defaultIsNo = false;
    // Makes an answer for the given button. 'choice' is captured by value, because the parameter
    // is gone when the returned handler runs; the rest are locals of the test that outlive it.
    // False means that the modal widget was not the expected box.
    const auto answer = [&](QMessageBox::StandardButton choice) {
        return [&, choice](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            // Read before the click, since the click closes the box.
            question = box->text();
            detail = box->informativeText();
            defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
            box->button(choice)->click();
            return true;
        };
    };

    // Taken after the restart, so the part read later belongs to the refused attempt alone.
    const size_t logOffset = m_Server.serverLog().size();
    QStringList remedies;
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    const auto connection = QObject::connect(
        handler, &TLV_Common::CGenericMessageHandler::newMessage, handler,
        [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString symbolicName, QString,
            TLV_Common::TMessageParameters parameters) {
            if (symbolicName == QLatin1String("VT_OperationFailed"))
                remedies << parameters.value(QStringLiteral("REMEDY")).toString();
        });
    {
        TestSupport::ModalAnswer no(answer(QMessageBox::No));
        // The press returns only when the question has been answered, so the results can be
        // checked directly afterwards.
        pressConnect(*widget);
        EXPECT_TRUE(no.wasAnswered());
    }
    QObject::disconnect(connection);
    // A refused key has a remedy of its own, not the log-in's.
    ASSERT_EQ(remedies.size(), 1);
    EXPECT_THAT(text(remedies[0]), HasSubstr("accept the controller's host key if you trust it"));
    EXPECT_THAT(text(remedies[0]), Not(HasSubstr("Password")));
    EXPECT_EQ(text(question), "The host key of 127.0.0.1 has changed.");
    EXPECT_THAT(text(detail), HasSubstr(fingerprint));
    EXPECT_TRUE(defaultIsNo);
    EXPECT_TRUE(waitForLog(QStringLiteral("!!!SSH Login failed! Errorcode: -1001 - ")));
    // The server saw no password log-in: the key is judged before the password is sent, and a
    // refused key ends the attempt there.
    EXPECT_THAT(serverLogSince(logOffset), Not(HasSubstr("password")));
    EXPECT_EQ(connected.count(), 0);
    EXPECT_EQ(disconnected.count(), 1);

    int questions = 0;
    {
        // Connect pressed again while the question is open starts nothing.
        TestSupport::ModalAnswer yes([&](QWidget* modal) {
            ++questions;
            pressConnect(*widget);
            return answer(QMessageBox::Yes)(modal);
        });
        pressConnect(*widget);
        EXPECT_TRUE(yes.wasAnswered());
    }
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(disconnected.count(), 1);
    const QString publicKey = readAll(QString::fromStdString(m_Server.hostPublicKeyFile()));
    // A public key file holds type, key and comment separated by blanks; field 1 is the key
    // itself, which must now be among the known hosts.
    EXPECT_THAT(text(knownHosts()), HasSubstr(text(publicKey.section(QLatin1Char(' '), 1, 1))));

    pressDisconnect(*widget);
    // The accepted key was stored, so the third connection must not ask again.
    UnexpectedDialogs dialogs;
    pressConnect(*widget);
    EXPECT_EQ(connected.count(), 2);
    EXPECT_EQ(dialogs.texts, QStringList());
}

TEST_F(RootNodeSession, QuestionFromATaskLetsAGuiHandlerGoOnWithoutSession)
{
    auto widget = makeWidget();
    // Asking for a session opens one without the Connect button, and it stores the current host
    // key on the way. Only then can the renewed key raise the question.
    ASSERT_NE(widget->getSSHConnection(), nullptr);
    widget->disconnectFromController();
    m_Server.stop();
    ASSERT_TRUE(m_Server.renewHostKey());
    ASSERT_TRUE(m_Server.start()) << m_Server.error();

    // Starts as true, so the check below also fails if the question never appeared and the handler
    // did not run.
    bool handlerGotSession = true;
    TestSupport::ModalAnswer yes([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        // A handler of the GUI thread meanwhile: it must not wait.
        handlerGotSession = widget->getSSHConnection() != nullptr;
        box->button(QMessageBox::Yes)->click();
        return true;
    }, 20000);
    // The attempt runs in a task, while the question has to be shown and answered on the GUI
    // thread.
    const QFuture<CControllerRootNodeWidget::Session> attempt =
        widget->startTask([&widget] { return widget->getSSHConnection(); });
    // The GUI thread must keep handling events during this wait, otherwise the question could not
    // be answered and the task would not end.
    ASSERT_TRUE(CMaintenanceTaskPool::waitFor(attempt, std::chrono::seconds(60)));
    EXPECT_TRUE(yes.wasAnswered());
    EXPECT_FALSE(handlerGotSession);
    EXPECT_NE(attempt.result(), nullptr);
    // The session opened by the task becomes the page's own: a later request gets the same one and
    // opens no second.
    EXPECT_EQ(widget->getSSHConnection(), attempt.result());
}

TEST_F(RootNodeSession, ANewAddressDuringTheAttemptKeepsNothingOfIt)
{
    auto widget = makeWidget();
    // Stores the first host key, so that the renewed one leads to the question that holds the
    // attempt open.
    ASSERT_NE(widget->getSSHConnection(), nullptr);
    widget->disconnectFromController();
    m_Server.stop();
    ASSERT_TRUE(m_Server.renewHostKey());
    ASSERT_TRUE(m_Server.start()) << m_Server.error();
    QSignalSpy connected(widget.get(), &CControllerRootNodeWidget::connected);
    QSignalSpy disconnected(widget.get(), &CControllerRootNodeWidget::disconnected);

    // The question holds the attempt open while the view changes controller.
    TestSupport::ModalAnswer yes([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        // The answer that follows is still Yes, so the attempt itself would succeed; only the
        // changed address makes its result invalid.
        widget->setHostAddress(QStringLiteral("127.0.0.2"));
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    pressConnect(*widget);
    EXPECT_TRUE(yes.wasAnswered());
    EXPECT_EQ(connected.count(), 0);
    // The discarded attempt is reported like a failed one: once disconnected, never connected.
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_FALSE(widget->isConnected());
    EXPECT_EQ(states(*widget), "connect/-/-");
}

TEST_F(RootNodeSession, LogLinesCarryTheTimeAndGrowAcrossWidgets)
{
    {
        // The block destroys the first page before the second is made, so the second has to append
        // to the log and not start it anew.
        CControllerRootNodeWidget widget(nullptr, environment());
        emit widget.doLog(QStringLiteral("first widget"));
    }
    {
        CControllerRootNodeWidget widget(nullptr, environment());
        emit widget.doLog(QStringLiteral("second widget"), QStringLiteral("caller"));
        // The last line of a task still reaches the file when the widget goes.
        QFuture<void> task = widget.startTask([&widget] { emit widget.doLog(QStringLiteral("task line")); });
        task.waitForFinished();
    }
    EXPECT_THAT(text(readAll(QDir(logFolder()).filePath("controllerservices.log"))), HasSubstr("task line"));
    const QString log = logText();
    // Matches a stamp such as "2026-01-05 09:07:03", two blanks, a value in brackets that ends in
    // "s", then the text on the next line. Both pages' lines must have this form.
    const QRegularExpression stamped(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  \\(\\S+s\\)\\n(first|second) widget"));
    int lines = 0;
    for (auto match = stamped.globalMatch(log); match.hasNext(); match.next())
        ++lines;
    EXPECT_EQ(lines, 2) << text(log);
    // The earlier page's line stands first: lines are added at the end.
    EXPECT_LT(log.indexOf("first widget"), log.indexOf("second widget"));
}

TEST_F(RootNodeSession, UploadLeavesAnIdenticalFileAndLogsEachMebibyteOnce)
{
    auto widget = makeWidget();
    auto session = widget->getSSHConnection();
    ASSERT_NE(session, nullptr);
    QSignalSpy done(widget.get(), &CControllerRootNodeWidget::uploadDone);
    QTemporaryDir folder;

    // Three sizes for three cases: several mebibytes, less than one, and nothing at all.
    const struct
    {
        int size;
        const char* remote;
    } uploads[] = {{3 * 1024 * 1024, "/tmp/big.swu"}, {50, "/tmp/small.swu"}, {0, "/tmp/empty.swu"}};
    for (const auto& upload : uploads) {
        // The last part of the remote path serves as local name: "/tmp/big.swu" gives "big.swu".
        const QString local = folder.filePath(QString::fromLatin1(upload.remote).section('/', -1));
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(randomBytes(upload.size));
        file.close();
        // Remembers where this upload's lines begin, so that those of the previous one are not
        // counted again.
        const qint64 logStart = logText().size();

        const uint64_t sent = widget->uploadFileWithProgress(session, local.toStdString(), upload.remote, QFileInfo(local));
        EXPECT_EQ(sent, static_cast<uint64_t>(upload.size)) << upload.remote;
        // cmp returns 0 only for files with the same bytes, which also covers the empty one.
        EXPECT_EQ(QProcess::execute("cmp", {local, QString::fromStdString(m_Server.jailPath(upload.remote))}), 0)
            << upload.remote;

        ASSERT_TRUE(logMark(*widget, QStringLiteral("uploaded ") + local));
        const QString log = logText().mid(logStart);
        // Whole mebibytes: 3 for the first file, 0 for the 50 bytes and for the empty file.
        const int total = upload.size / (1024 * 1024);
        // At most once, not exactly once: a step may be passed over when much data goes out
        // together, but it must not be repeated for each block sent.
        for (int mebibytes = 0; mebibytes <= total; ++mebibytes)
            EXPECT_LE(log.count(QStringLiteral("Uploading file... %1 MB of %2 MB").arg(mebibytes).arg(total)), 1);
        // Both counts are equal only when each progress line names the right total.
        EXPECT_EQ(log.count(QStringLiteral("Uploading file... ")),
                  log.count(QRegularExpression(QStringLiteral("Uploading file... \\d+ MB of %1 MB").arg(total))));
        // The first line is demanded only of the big file; the small ones may end without any. The
        // fixed "3 MB" fits because just one upload in the table is this large.
        if (upload.size >= 1024 * 1024) {
            EXPECT_EQ(log.count(QStringLiteral("Uploading file... 0 MB of 3 MB")), 1) << text(log);
        }
    }
    EXPECT_EQ(done.count(), 3);
    auto* dialog = widget->findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    // Value -1 and maximum 0 show that the dialog was reset, so a later upload does not start with
    // the range of this one.
    EXPECT_EQ(dialog->value(), -1);
    EXPECT_EQ(dialog->maximum(), 0);
}

TEST_F(RootNodeSession, UploadInsideATaskSetsTheDialogUpOnTheGuiThread)
{
    auto widget = makeWidget();
    auto session = widget->getSSHConnection();
    ASSERT_NE(session, nullptr);
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("firmware.swu"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Seventeen bytes beyond two mebibytes, so that a maximum rounded to mebibytes would be
    // noticed: the dialog must get 2097169, while the log still speaks of 2 MB.
    file.write(randomBytes(2 * 1024 * 1024 + 17));
    file.close();
    auto* dialog = widget->findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    QStringList labels;
    // With the dialog as context the lambda runs on the GUI thread, where the dialog may be read.
    // It notes what the dialog shows at each update, so the first entry tells whether label and
    // range were set before the first progress.
    QObject::connect(widget.get(), &CControllerRootNodeWidget::progressDialogUpdate, dialog,
                     [&](int) { labels << dialog->labelText() + QLatin1Char('/') + QString::number(dialog->maximum()); });
    QSignalSpy done(widget.get(), &CControllerRootNodeWidget::uploadDone);

    // As a package step of the system update runs it.
    const QFuture<uint64_t> step = widget->startTask([&widget, session, local] {
        return widget->uploadFileWithProgress(session, local.toStdString(), "/tmp/firmware.swu", QFileInfo(local));
    });
    ASSERT_TRUE(CMaintenanceTaskPool::waitFor(step, std::chrono::seconds(60)));
    EXPECT_EQ(step.result(), uint64_t(2 * 1024 * 1024 + 17));
    // Waited for separately, as the signal need not have been counted yet when the task's result
    // is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, 20000));
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(text(labels.first()), "Uploading installation file/" + std::to_string(2 * 1024 * 1024 + 17));
    EXPECT_EQ(QProcess::execute("cmp", {local, QString::fromStdString(m_Server.jailPath("/tmp/firmware.swu"))}), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("Uploading file... 0 MB of 2 MB")));
}

TEST_F(RootNodeSession, UploadProgressOfFilesFrom2GiBOnFitsTheDialog)
{
    // A sparse 3 GiB file whose upload the controller breaks off at once.
    ASSERT_TRUE(m_Server.setReplies(R"({"failing_uploads": {"/tmp/huge.swu": {"accept": 0}}})"));
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("huge.swu"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the length is set, so the file takes hardly any disk space. The cast comes before the
    // shift because 3 << 30 does not fit an int.
    ASSERT_TRUE(file.resize(qint64(3) << 30));
    file.close();
    auto widget = makeWidget();
    auto session = widget->getSSHConnection();
    ASSERT_NE(session, nullptr);
    QSignalSpy progress(widget.get(), &CControllerRootNodeWidget::progressDialogUpdate);
    QSignalSpy done(widget.get(), &CControllerRootNodeWidget::uploadDone);

    widget->uploadFileWithProgress(session, local.toStdString(), "/tmp/huge.swu", QFileInfo(local));
    // An upload that breaks off still reports its end once, so whoever waits for the signal is not
    // left waiting.
    EXPECT_EQ(done.count(), 1);
    auto* dialog = widget->findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    // 3 GiB are 3221225472 bytes, more than the 2147483647 an int can hold. Halved once they are
    // 1610612736, which fits; the dialog works with these smaller numbers.
    EXPECT_EQ(dialog->maximum(), (qint64(3) << 30) >> 1);
    // A value that had overflowed would turn up as a negative number.
    for (const QList<QVariant>& value : progress)
        EXPECT_GE(value.at(0).toInt(), 0);
    // The log counts in mebibytes of the real size and is not halved: 3 GiB are 3072 MB.
    EXPECT_TRUE(waitForLog(QStringLiteral("Uploading file... 0 MB of 3072 MB")));
}

TEST_F(RootNodeSession, ThePasswordAppearsInNoLogAndNoDebugLine)
{
    // In place before the page is built, so that output from its construction is captured too.
    CapturedDebugOutput debug;
    const QString wrong = QStringLiteral("wrong-Pa55word-in-the-clear");
    {
        // Goes through a refused log-in, a good one, an upload, a disconnect and a stopped server.
        // The block ends the page as well, so the lines of its destruction are among those
        // searched.
        auto widget = makeWidget();
        setLogin(wrong);
        pressConnect(*widget);
        setLogin(QString::fromStdString(m_Server.password()));
        pressConnect(*widget);
        ASSERT_TRUE(widget->isConnected());
        QTemporaryDir folder;
        const QString local = folder.filePath("file.bin");
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(randomBytes(1500000));
        file.close();
        widget->uploadFileWithProgress(widget->getSSHConnection(), local.toStdString(), "/tmp/file.bin",
                                       QFileInfo(local));
        pressDisconnect(*widget);
        m_Server.stop();
        pressConnect(*widget);
    }
    const QString everything = logText() + CapturedDebugOutput::lines().join('\n');
    // Proves that something was captured; on an empty text the two checks below would pass without
    // saying anything.
    EXPECT_THAT(text(everything), HasSubstr("DOLOG: "));
    EXPECT_THAT(text(everything), Not(HasSubstr(m_Server.password())));
    EXPECT_THAT(text(everything), Not(HasSubstr(text(wrong))));
}

TEST_F(RootNodeSession, DestroyingTheWidgetWaitsForItsTaskAndStartsNothingAfterwards)
{
    slowCommand("slow report", 1.5);
    auto widget = makeWidget();
    pressConnect(*widget);
    // A weak pointer, so that the test itself does not keep the session alive and its end can be
    // seen below.
    std::weak_ptr<CMaintenanceSession> session = widget->getSSHConnection();
    // The task holds the session itself for as long as its command runs.
    const QFuture<CCommandResult> command =
        widget->startTask([session = session.lock()] { return session->execute("slow report"); });
    // Waits until the command is on the controller, so the page is really destroyed in the middle
    // of it and not before it began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received("slow report"); }, 20000));
    // Starts the refresh timer as well, so that destroying the page has a running timer to deal
    // with.
    widget->findChild<QTabWidget*>("tw_mainTabWidget")->setCurrentIndex(1);

    // Returns only after the running command has ended, which is why the result can be read at
    // once and is complete.
    widget.reset();
    EXPECT_TRUE(command.isFinished());
    EXPECT_TRUE(command.result().started);
    EXPECT_EQ(command.result().output, "done\n");
    // Neither the page nor the finished task holds the session any longer.
    EXPECT_TRUE(session.expired());
    // The count after the end is the base; a refresh that outlived the page would raise it during
    // the wait.
    const size_t commands = m_Server.commands().size();
    QTest::qWait(300);
    EXPECT_EQ(m_Server.commands().size(), commands);
}

TEST_F(RootNodeSession, DisconnectOrConnectDuringALongCommandKeepsTheStatesConsistent)
{
    slowCommand("long command", 1.5);
    auto widget = makeWidget();
    QSignalSpy connected(widget.get(), &CControllerRootNodeWidget::connected);
    QSignalSpy disconnected(widget.get(), &CControllerRootNodeWidget::disconnected);
    pressConnect(*widget);

    // The session is fetched on the calling thread when run() is called, not when the task starts.
    // The task thus stays with the session of that moment, whatever the page does afterwards.
    auto run = [&] {
        return widget->startTask([session = widget->getSSHConnection()] { return session->execute("long command"); });
    };
    QFuture<CCommandResult> first = run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received("long command"); }, 20000));
    // The states change at once although the command still has over a second to go: disconnecting
    // does not wait for tasks.
    pressDisconnect(*widget);
    EXPECT_EQ(states(*widget), "connect/-/-");
    EXPECT_EQ(disconnected.count(), 1);

    pressConnect(*widget);
    QFuture<CCommandResult> second = run();
    // Connects again while the second command may still be under way; the old session is closed
    // for the page, but the task keeps its own hold on it.
    widget->connectToController();
    EXPECT_EQ(states(*widget), "-/disconnect/frame");
    // Three connections: the two presses and the direct call. The two disconnects are the press
    // and the one with which the direct call closes the session before it.
    EXPECT_EQ(connected.count(), 3);
    EXPECT_EQ(disconnected.count(), 2);

    // Both commands run to their end although their sessions were replaced in the meantime,
    // because each task holds its own.
    ASSERT_TRUE(CMaintenanceTaskPool::waitFor(first, std::chrono::seconds(30)));
    ASSERT_TRUE(CMaintenanceTaskPool::waitFor(second, std::chrono::seconds(30)));
    EXPECT_TRUE(first.result().started);
    EXPECT_EQ(first.result().exitCode, 0);
    EXPECT_TRUE(second.result().started);
    // The end of the old tasks must not disturb the session that is current now.
    EXPECT_TRUE(widget->isConnected());
}
