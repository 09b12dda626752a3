/*
 * Runs the receiver and the handler against a device simulator on loopback addresses and hands the
 * test what comes out. Datagrams pass from the receiver through `datagrams` to the handler, which
 * fills `frames` and `positions`. The queues carry raw pointers, so whoever dequeues an entry has
 * to delete it. Reports go to one recorder shared by the tests of the process and emptied at the
 * start of each. The handler has to be started before the receiver for the two to be joined, and
 * both are stopped before the queues are drained.
 */
#pragma once

// The device stream's first two stages over real loopback UDP, fed by the
// device simulator, with the plug-in's reports recorded (from any thread).
#include "Veltrano3/interfaces/IMessageAppender.h"
#include "Veltrano3/interfaces/IPluginHost.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamReceiver.h"

#include "QmdSim/Device.h"
#include "QorSim/LoopbackAddress.h"
#include "TestSupport/WaitBounds.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutex>
#include <QStringList>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// Registered as the plug-in object and returning itself as the host, so one object fills both
// roles and ends up recording the messages.
class StreamMessages : public QObject, public IMessageAppender, public IPluginHost
{
    Q_OBJECT
    Q_INTERFACES(IMessageAppender IPluginHost)
public:
    struct Message
    {
        QString kind;
        QString caller;
        // One text for an exception, two for information, three for an error or a warning, in the
        // order of the arguments.
        QStringList texts;
    };

    // One per process: the plug-in's message handler keeps the last one.
    static StreamMessages& instance()
    {
        static StreamMessages messages;
        // Repeated on each call, so the recorder is back in place even if another plug-in object
        // was registered in between.
        CPluginMessageHandler::instance()->setPluginObject(&messages);
        return messages;
    }

    void setPluginHost(QObject*) override {}
    QObject* getPluginHost() override { return this; }

    void appendPluginException(QObject*, QString place, QString details) override
    {
        add({QStringLiteral("exception"), place, {details}});
    }
    void appendPluginError(QObject*, QString place, QString error, QString description, QString remedy) override
    {
        add({QStringLiteral("error"), place, {error, description, remedy}});
    }
    void appendPluginWarning(QObject*, QString place, QString warning, QString description, QString remedy) override
    {
        add({QStringLiteral("warning"), place, {warning, description, remedy}});
    }
    void appendPluginInformation(QObject*, QString place, QString information, QString description) override
    {
        add({QStringLiteral("information"), place, {information, description}});
    }

    QList<Message> take()
    {
        // Swapping under the lock returns and empties the list in one step: a message added
        // meanwhile lands in this result or in the next, never in both.
        QMutexLocker locker(&m_Mutex);
        QList<Message> taken;
        taken.swap(m_Messages);
        return taken;
    }

private:
    void add(const Message& message)
    {
        QMutexLocker locker(&m_Mutex);
        m_Messages.append(message);
    }

    QMutex m_Mutex;
    QList<Message> m_Messages;
};

class StreamChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder outlives the tests, so reports of an earlier one are dropped here. The call
        // also registers the recorder before a receiver or handler exists.
        messages().take();
        device = std::make_unique<QmdSim::Device>(QorSim::uniqueLoopbackAddress(), 0);
        std::string error;
        ASSERT_TRUE(device->open(error)) << error;
        localAddress = QString::fromStdString(QorSim::uniqueLoopbackAddress());
        // Chosen before the receiver exists, because the device needs its target now;
        // startReceiver() binds the same port later.
        localPort = freePort(localAddress);
        ASSERT_NE(localPort, 0);
        ASSERT_TRUE(device->setTarget(localAddress.toStdString(), localPort));
    }

    void TearDown() override
    {
        // The stages go first: while they run they could still add to the queues being emptied.
        stopChain();
        drain();
    }

    static StreamMessages& messages() { return StreamMessages::instance(); }

    // A port free on that address a moment ago.
    static quint16 freePort(const QString& address)
    {
        // Closed on return, which frees the port for the receiver. 0 can stand for failure because
        // a bound socket never has port 0.
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(address), 0))
            return 0;
        return probe.localPort();
    }

    void startReceiver()
    {
        receiver = std::make_unique<CQmdStreamReceiver>(&datagrams);
        receiver->setLocalIpAddress(QHostAddress(localAddress));
        receiver->setLocalIpPort(localPort);
        receiver->setQmdDataIpAddress(QHostAddress(QString::fromStdString(device->address())));
        receiver->setQmdDataIpPort(device->port());
        // Joined as the plug-in joins them, when the handler is there first.
        if (handler)
            receiver->setStreamHandler(handler.get());
        // A queued call returns before run has begun, hence the wait for isRunning(). Addresses,
        // ports and the handler are set before it.
        QMetaObject::invokeMethod(receiver.get(), "run", Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([this] { return receiver->isRunning(); }, TestSupport::WaitBoundMs))
            << "the receiver did not start";
    }

    void startHandler()
    {
        handler = std::make_unique<CQmdStreamHandler>(&datagrams, &frames, &positions);
        QMetaObject::invokeMethod(handler.get(), "run", Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([this] { return handler->isRunning(); }, TestSupport::WaitBoundMs))
            << "the handler did not start";
    }

    void startChain()
    {
        // In this order startReceiver() finds a handler to join; the other way round it would skip
        // setStreamHandler().
        startHandler();
        startReceiver();
    }

    void stopChain()
    {
        // Either stage may be absent, when a test started just one or has already called this
        // before TearDown().
        if (receiver)
            receiver->stop();
        if (handler)
            handler->stop();
        // Destroyed before the handler, which the receiver was given a pointer to.
        receiver.reset();
        handler.reset();
    }

    void drain()
    {
        while (QByteArray* datagram = datagrams.dequeue())
            delete datagram;
        while (CQmdImageData* frame = frames.dequeue())
            delete frame;
        while (QList<QByteArray>* packet = positions.dequeue())
            delete packet;
    }

    // An image that ends what was sent before: once its record arrives, the
    // handler has taken everything sent earlier. An empty marker fragment
    // ahead of it ends an image left open (and gives nothing otherwise).
    std::unique_ptr<CQmdImageData> sentinel()
    {
        QmdSim::Fragment closer;
        closer.marker = true;
        closer.rows = 3;
        closer.columns = 4;
        QmdSim::Fragment fragment = closer;
        // The serial tells one closing image from the next: the first call sends 5E 17 01, the
        // second 5E 17 02. It wraps after 255.
        const std::uint8_t serial = ++m_Sentinels;
        fragment.payload = {0x5E, 0x17, serial};
        EXPECT_TRUE(device->send({closer, fragment}));
        const QByteArray payload("\x5E\x17" + QByteArray(1, char(serial)));
        std::unique_ptr<CQmdImageData> found;
        (void)QTest::qWaitFor(
            [&] {
                while (CQmdImageData* frame = frames.dequeue()) {
                    // A record may come without bytes, so the pointer is checked before the
                    // contents are compared.
                    if (frame->m_data && *frame->m_data == payload) {
                        found.reset(frame);
                        return true;
                    }
                    // Earlier records are kept in order of arrival for the test to examine. Those
                    // behind the closing image stay in the queue.
                    taken.emplace_back(frame);
                }
                return false;
            },
            TestSupport::WaitBoundMs);
        // Not fatal: after a timeout the caller gets null and has to check for it.
        EXPECT_TRUE(found) << "the closing image did not arrive";
        return found;
    }

    QList<QList<QByteArray>> takePositions()
    {
        QList<QList<QByteArray>> packets;
        while (QList<QByteArray>* packet = positions.dequeue()) {
            // The list is copied out before its heap object is deleted. The result has one inner
            // list per packet, in queue order.
            packets.append(*packet);
            delete packet;
        }
        return packets;
    }

    CQmdStreamReceiver::DatagramQueue datagrams;
    CQmdStreamHandler::FrameQueue frames;
    CQmdStreamHandler::PositionQueue positions;
    std::unique_ptr<QmdSim::Device> device;
    QString localAddress;
    quint16 localPort = 0;
    // Declared after the queues, so that both stages are destroyed before the queues they point
    // to.
    std::unique_ptr<CQmdStreamReceiver> receiver;
    std::unique_ptr<CQmdStreamHandler> handler;
    std::vector<std::unique_ptr<CQmdImageData>> taken;

private:
    std::uint8_t m_Sentinels = 0;
};
