// A controller that stops answering after the login: the maintenance widgets
// end the SSH session within the response time-out, log the step that got no
// answer and can be used (closed, connected anew) again.
#include "../MaintenanceRig.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/maintenance/WebServicesView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <gmock/gmock.h>

#include <memory>

using testing::HasSubstr;

namespace {

const std::chrono::milliseconds RESPONSE_TIMEOUT{2000};
// What a loaded machine may add before the widget shows the outcome.
const qint64 SLACK_MS = 6000;

class SilentController : public MaintenanceRig
{
protected:
    void TearDown() override
    {
        m_Server.thaw();
        delete m_View.data();
        MaintenanceRig::TearDown();
    }

    CMaintenanceEnvironment settings()
    {
        CMaintenanceEnvironment settings = environment();
        settings.timing.responseTimeout = RESPONSE_TIMEOUT;
        return settings;
    }

    // Freezes the server as soon as the shell has received 'command'.
    bool freezeAt(const std::string& command)
    {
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

    std::unique_ptr<TLV_CAL::CAbstractSystemController> m_Controller;
    QPointer<CWebServicesView> m_View;
};

} // namespace

TEST_F(SilentController, TheWebServicesViewEndsItsReadsAndSaysWhichStepGotNoAnswer)
{
    // The first read's command is left unanswered; every read after it ends at once.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"ifconfig eth0": {"stdout": "x\n", "delay": 30}}})"));
    m_Controller.reset(TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(
        QStringLiteral("QOR#%1:1611").arg(QString::fromStdString(m_Server.host()))));
    m_View = new CWebServicesView(nullptr, qobject_cast<TLV_CAL::CQorSystemController*>(m_Controller.get()),
                                  settings());
    m_View->show();
    ASSERT_TRUE(freezeAt("ifconfig eth0"));
    QElapsedTimer sinceFreeze;
    sinceFreeze.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_View->connectFinished(); }, RESPONSE_TIMEOUT.count() + SLACK_MS));
    EXPECT_LT(sinceFreeze.elapsed(), RESPONSE_TIMEOUT.count() + SLACK_MS);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    auto* label = m_View->findChild<QLabel*>(QStringLiteral("lbl_connecting"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Connection failed. Make sure the QOR is connected and try again."));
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

TEST_F(SilentController, TheRootNodePageDisconnectsAndConnectsAnewOnceTheControllerAnswersAgain)
{
    CControllerRootNodeWidget widget(nullptr, settings());
    widget.setHostAddress(QString::fromStdString(m_Server.host()));
    ASSERT_NE(widget.getSSHConnection(), nullptr);
    QSignalSpy disconnects(&widget, &CControllerRootNodeWidget::disconnected);

    ASSERT_TRUE(m_Server.freeze());
    QElapsedTimer sinceFreeze;
    sinceFreeze.start();
    const auto session = widget.getSSHConnection();
    ASSERT_NE(session, nullptr);
    const QFuture<CCommandResult> read = widget.startTask([session] { return session->execute("cat /etc/hostname"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.isFinished(); }, RESPONSE_TIMEOUT.count() + SLACK_MS));
    EXPECT_LT(sinceFreeze.elapsed(), RESPONSE_TIMEOUT.count() + SLACK_MS);
    EXPECT_FALSE(read.result().started);

    // The next request reports the end and the page disconnects.
    EXPECT_EQ(widget.getSSHConnection(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects.count() == 1; }, TestSupport::WaitBoundMs));
    EXPECT_FALSE(widget.isConnected());
    ASSERT_TRUE(waitForLog(QStringLiteral("Opening a channel got no answer from")));

    m_Server.thaw();
    const auto fresh = widget.startTask([&widget] { return widget.getSSHConnection(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.isFinished(); }, TestSupport::WaitBoundMs));
    ASSERT_NE(fresh.result(), nullptr);
    EXPECT_TRUE(fresh.result()->execute("cat /etc/hostname").started);
}
