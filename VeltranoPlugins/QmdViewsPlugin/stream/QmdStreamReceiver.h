#pragma once

#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"

#include "TLV_Common/helpers/ThreadSafeQueue.h"

#include <QAbstractSocket>
#include <QAuthenticator>
#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QObject>
#include <QReadWriteLock>

#include <atomic>
#include <memory>

class QThread;
class QUdpSocket;
struct sockaddr_storage;

// First stage of the device stream: owns the UDP socket on a thread of its
// own and hands the data of every datagram that comes from the configured
// device address and port to the handler, or queues it for the handler's own
// thread. It does not look into the datagrams.
//
// The receiver moves itself to its thread, so it has no QObject parent; its
// owner deletes it after stop.
class CQmdStreamReceiver : public QObject
{
    Q_OBJECT
public:
    using DatagramQueue = TLV_Common::CThreadSafeQueue<QByteArray*>;
    // Beyond this the handler has fallen far behind; newer datagrams are dropped.
    static constexpr int MaximumQueuedDatagrams = 100000;
    // The same by bytes. The device's datagrams fit an Ethernet frame (1,500
    // bytes), so the count cap holds at most about 143 MiB of them; as bytes,
    // the same bound keeps a forged stream of 64-KiB datagrams from taking 6 GiB.
    static constexpr qint64 MaximumQueuedDatagramBytes = qint64(144) * 1024 * 1024;

    explicit CQmdStreamReceiver(DatagramQueue* datagramQueue);
    ~CQmdStreamReceiver() override;

    // Used before run only.
    void setLocalIpAddress(const QHostAddress& address);
    void setLocalIpPort(quint16 port);
    void setQmdDataIpAddress(const QHostAddress& address);
    void setQmdDataIpPort(quint16 port);
    // The handler of this stream, to which the datagrams go straight on the
    // receiver's thread while it runs; the queue takes them otherwise. Used
    // before run only.
    void setStreamHandler(const CQmdStreamHandler* handler);

    qint64 getMaxBytesAvailable() const { return m_MaxBytesAvailable.load(); }
    bool isRunning() const;
    void setRunning(bool running);
    // How long one pass waits for a datagram before it reads the running flag again.
    void setWaitInterval(int milliseconds) { m_WaitIntervalMs = milliseconds; }
    // How long datagrams are let gather after the first one wakes the receiver
    // (0 to 999,999 microseconds); used before run only.
    void setGatherInterval(int microseconds) { m_GatherIntervalUs = qBound(0, microseconds, 999999); }

signals:
    void udpSocketConnected();
    void udpSocketDisconnected();
    void udpSocketError(QAbstractSocket::SocketError socketError, QString errorString);
    void udpSocketHostFound();
    void udpSocketProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void udpSocketStateChanged(QAbstractSocket::SocketState socketState);

public slots:
    void run();
    void stop();
    void on_udpSocketError(QAbstractSocket::SocketError socketError);

private:
    bool connectSocket();
    void disconnectSocket();
    void receive();
    void warnAboutSender(const sockaddr_storage& sender, quint16 senderPort);
    void endThread();

    std::unique_ptr<QThread> m_Thread;
    mutable QReadWriteLock m_RunningLock{QReadWriteLock::Recursive};
    bool m_Running = false;
    // Set by stop: a run that starts only afterwards ends at once.
    bool m_Stopped = false;
    QHostAddress m_LocalIpAddress{QHostAddress::AnyIPv4};
    quint16 m_LocalIpPort = 5006;
    QHostAddress m_QmdDataIpAddress{QStringLiteral("10.0.0.5")};
    quint16 m_QmdDataIpPort = 5004;
    QUdpSocket* m_Socket;
    DatagramQueue* m_DatagramQueue;
    std::shared_ptr<CQmdStreamHandler::CDatagramGate> m_HandlerGate;
    bool m_MismatchWarned = false;
    bool m_OverflowWarned = false;
    std::atomic<qint64> m_MaxBytesAvailable{0};
    int m_WaitIntervalMs = 50;
    // Half a millisecond: at 100 noise images a second about 30 datagrams,
    // 80 KiB of socket buffer, a fifth of even the kernel's default.
    int m_GatherIntervalUs = 500;
};
