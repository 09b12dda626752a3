// Standard RTP from GStreamer, sent from the configured device address and
// port, is not the device's stream: it is ignored completely.
#include "support/StreamChain.h"

#include <QProcess>
#include <QStandardPaths>

using ForeignRtp = StreamChain;

TEST_F(ForeignRtp, GStreamersRtpVideoIsIgnored)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    ASSERT_FALSE(launcher.isEmpty()) << "gst-launch-1.0 (gstreamer1.0-tools) is not installed";
    // GStreamer takes the device's place; the simulator sends the closing
    // image from the same address and port once GStreamer is done.
    const QString deviceAddress = QString::fromStdString(device->address());
    const quint16 devicePort = freePort(deviceAddress);
    ASSERT_NE(devicePort, 0);
    device = std::make_unique<QmdSim::Device>(deviceAddress.toStdString(), devicePort);
    startHandler();
    receiver = std::make_unique<CQmdStreamReceiver>(&datagrams);
    receiver->setLocalIpAddress(QHostAddress(localAddress));
    receiver->setLocalIpPort(localPort);
    receiver->setQmdDataIpAddress(QHostAddress(deviceAddress));
    receiver->setQmdDataIpPort(devicePort);
    QMetaObject::invokeMethod(receiver.get(), "run", Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([this] { return receiver->isRunning(); }, TestSupport::WaitBoundMs));

    // 43 frames of 64 x 48 RGB in 7 datagrams each: about 300 datagrams.
    QProcess gstreamer;
    gstreamer.start(launcher,
                    {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=43"),
                     QStringLiteral("!"), QStringLiteral("video/x-raw,format=RGB,width=64,height=48"),
                     QStringLiteral("!"), QStringLiteral("rtpvrawpay"), QStringLiteral("mtu=1400"),
                     QStringLiteral("!"), QStringLiteral("udpsink"), QStringLiteral("host=") + localAddress,
                     QStringLiteral("port=%1").arg(localPort), QStringLiteral("bind-address=") + deviceAddress,
                     QStringLiteral("bind-port=%1").arg(devicePort)});
    ASSERT_TRUE(gstreamer.waitForFinished(TestSupport::ProcessWaitBoundMs));
    ASSERT_EQ(gstreamer.exitCode(), 0) << gstreamer.readAllStandardError().toStdString();

    std::string error;
    ASSERT_TRUE(device->open(error)) << error;
    ASSERT_TRUE(device->setTarget(localAddress.toStdString(), localPort));
    const std::unique_ptr<CQmdImageData> closing = sentinel();
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->m_frameNumber, 1u);
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(positions.isEmpty());
    EXPECT_EQ(handler->getDroppedImageCount(), 0u);
    EXPECT_EQ(handler->getDroppedPositionPacketCount(), 0u);
    EXPECT_TRUE(messages().take().isEmpty());
}
