// Closing the web-services view while it connects: refused with a box, the
// attempt ends at its next wait step or at the handshake time-out, and the
// program-wide cancel request does not outlive the attempt.
#include "../MaintenanceRig.h"

#include "support/SilentPeers.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "Veltrano3/maintenance/WebServicesView.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WebServicesClose : public MaintenanceRig
{
protected:
    // A view on 127.0.0.1 whose SSH port is 'port'.
    QPointer<CWebServicesView> open(unsigned short port, const CMaintenanceEnvironment& settings)
    {
        setLogin(QString::fromStdString(m_Server.password()), port);
        m_Controller.reset(TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(
            QStringLiteral("QOR#127.0.0.1:1611")));
        auto* view = new CWebServicesView(nullptr, qobject_cast<TLV_CAL::CQorSystemController*>(m_Controller.get()),
                                          settings);
        view->setWindowModality(Qt::ApplicationModal);
        view->show();
        return view;
    }

    // Requests a close once the attempt has waited 'ms'; the time from that
    // request to the end of the attempt.
    qint64 refusedClose(QPointer<CWebServicesView> view, int ms, AnsweredBoxes& boxes)
    {
        QTest::qWait(ms);
        EXPECT_FALSE(view->connectFinished());
        QElapsedTimer sinceClose;
        sinceClose.start();
        EXPECT_FALSE(view->close());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->connectFinished(); }, 60000));
        const qint64 elapsed = sinceClose.elapsed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, 20000));
        EXPECT_FALSE(view.isNull());
        EXPECT_TRUE(view->isVisible());
        return elapsed;
    }

    std::unique_ptr<TLV_CAL::CAbstractSystemController> m_Controller;
};

} // namespace

TEST_F(WebServicesClose, ACloseDuringTheConnectWaitIsRefusedAndEndsTheAttemptWithinAStep)
{
    TLV_CAL_Tests::CBlackHole blackHole;
    AnsweredBoxes boxes;
    QPointer<CWebServicesView> view = open(blackHole.port(), environment());
    const qint64 elapsed = refusedClose(view, 600, boxes);
    EXPECT_LT(elapsed, 1000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Closing not allowed"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Closing not allowed during connecting."));
    EXPECT_FALSE(boxes.boxes[0].hasParent);
    EXPECT_TRUE(waitForLog(QStringLiteral("was cancelled")));

    EXPECT_TRUE(view->close());
    QTRY_VERIFY(view.isNull());
}

TEST_F(WebServicesClose, ACloseDuringTheHandshakeEndsItsAttemptAndLeavesOtherClientsAlone)
{
    TLV_CAL_Tests::CSilentServer silent;
    CMaintenanceEnvironment settings = environment();
    settings.timing.handshakeTimeout = std::chrono::milliseconds(1500);
    AnsweredBoxes boxes;
    QPointer<CWebServicesView> view = open(silent.port(), settings);
    const qint64 elapsed = refusedClose(view, 500, boxes);
    // The handshake under way runs to its time-out; no further one starts.
    EXPECT_LT(elapsed, 1500 + 1000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Closing not allowed during connecting."));

    // The cancel request the attempt never honoured is gone with it.
    setLogin(QString::fromStdString(m_Server.password()));
    CControllerRootNodeWidget other(nullptr, environment());
    other.setHostAddress(QStringLiteral("127.0.0.1"));
    other.connectToController();
    EXPECT_TRUE(other.isConnected());

    EXPECT_TRUE(view->close());
    QTRY_VERIFY(view.isNull());
}
