/*
 * Receives the device's datagrams in batches on a dedicated thread and passes each batch either to
 * the handler's gate in place or, when the gate does not take it, to the shared queue as heap
 * copies. The setters come first; run then binds the socket and stays in the receive loop until
 * the running flag is cleared. That flag and the sticky stop flag share one lock, because other
 * threads change them while the loop reads them. Stopping clears the flag, lets the loop close the
 * socket and then joins the thread.
 */
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamReceiver.h"

#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"

#include <QDebug>
#include <QThread>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <vector>

namespace {

const char* const StreamReceiverCaller = "QmdViewsPlugin::CQmdStreamReceiver::";

QString caller(const char* method) { return QLatin1String(StreamReceiverCaller) + QLatin1String(method); }

// Qt can queue a signal to another thread only when its argument types are registered as
// meta-types. The socket's error and state signals start on the receiver's thread, so listeners
// elsewhere depend on this.
void registerSocketTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
        qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

CQmdStreamReceiver::CQmdStreamReceiver(DatagramQueue* datagramQueue)
    : m_Thread(new QThread), m_Socket(new QUdpSocket(this)), m_DatagramQueue(datagramQueue)
{
    registerSocketTypes();
    // The queue holds pointers, so its weight has to be taken from the byte array behind each one.
    // This makes weight() a byte total that receive can compare with MaximumQueuedDatagramBytes.
    m_DatagramQueue->setWeigher([](QByteArray* const& datagram) { return qint64(datagram->size()); });
    m_Thread->setObjectName(QStringLiteral("QmdStreamReceiverThread"));
    // Linux threads run under SCHED_OTHER, where Qt's priorities change nothing.
    m_Thread->start(QThread::HighestPriority);
    // The socket is a child of the receiver and moves along with it, so both belong to the thread
    // that run blocks.
    moveToThread(m_Thread.get());

    connect(m_Socket, &QUdpSocket::connected, this, &CQmdStreamReceiver::udpSocketConnected);
    connect(m_Socket, &QUdpSocket::disconnected, this, &CQmdStreamReceiver::udpSocketDisconnected);
    connect(m_Socket, &QUdpSocket::errorOccurred, this, &CQmdStreamReceiver::on_udpSocketError);
    connect(m_Socket, &QUdpSocket::hostFound, this, &CQmdStreamReceiver::udpSocketHostFound);
    connect(m_Socket, &QUdpSocket::proxyAuthenticationRequired, this,
            &CQmdStreamReceiver::udpSocketProxyAuthenticationRequired);
    connect(m_Socket, &QUdpSocket::stateChanged, this, &CQmdStreamReceiver::udpSocketStateChanged);
}

// The running flag is cleared before the thread is joined; a loop still inside receive would
// otherwise keep the wait from ever returning. After an earlier stop the join does nothing.
CQmdStreamReceiver::~CQmdStreamReceiver()
{
    disconnect(m_Socket, nullptr, this, nullptr);
    setRunning(false);
    endThread();
}

void CQmdStreamReceiver::setLocalIpAddress(const QHostAddress& address)
{
    if (m_LocalIpAddress != address)
        m_LocalIpAddress = address;
}

void CQmdStreamReceiver::setLocalIpPort(quint16 port)
{
    if (m_LocalIpPort != port)
        m_LocalIpPort = port;
}

void CQmdStreamReceiver::setQmdDataIpAddress(const QHostAddress& address)
{
    if (m_QmdDataIpAddress != address)
        m_QmdDataIpAddress = address;
}

void CQmdStreamReceiver::setQmdDataIpPort(quint16 port)
{
    if (m_QmdDataIpPort != port)
        m_QmdDataIpPort = port;
}

// A null handler clears the gate, and receive then queues every accepted datagram. The shared
// pointer keeps the gate object alive for as long as the receiver may call it.
void CQmdStreamReceiver::setStreamHandler(const CQmdStreamHandler* handler)
{
    m_HandlerGate = handler ? handler->datagramGate() : nullptr;
}

bool CQmdStreamReceiver::isRunning() const
{
    QReadLocker locker(&m_RunningLock);
    return m_Running;
}

// A stop outranks any later start: once m_Stopped is set, passing true still stores false.
void CQmdStreamReceiver::setRunning(bool running)
{
    QWriteLocker locker(&m_RunningLock);
    m_Running = running && !m_Stopped;
}

// Blocks the calling thread until the running flag is cleared, so it has to be invoked through a
// queued call that lands on the receiver's own thread.
void CQmdStreamReceiver::run()
{
    try {
        if (!connectSocket())
            return;
        // The system may grant less (on Linux at most net.core.rmem_max).
        m_Socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 268435455);
        m_MaxBytesAvailable = 0;
        m_OverflowWarned = false;
        // If stop came first, the flag stays false here and the first pass of receive closes the
        // socket again.
        setRunning(true);
        receive();
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(caller("run"));
        m_Socket->abort();
    }
}

void CQmdStreamReceiver::receive()
{
    // Read straight from the bound socket, a batch of datagrams per system
    // call, and hand each batch to the handler in place, or queue it with one
    // wake of the handler's thread: on a virtual machine a wake costs more
    // than a datagram's copy, and a receiver that paid one per datagram let a
    // fast stream overrun the socket's buffer. Qt keeps the binding, the
    // options and the errors.
    constexpr int Batch = 32;
    // Larger than the biggest UDP payload, so no datagram is cut off. The 32 slots together take 2
    // MiB, allocated once per run.
    constexpr int DatagramCapacity = 65536;
    const int handle = int(m_Socket->socketDescriptor());
    std::vector<char> buffers(std::size_t(Batch) * DatagramCapacity);
    std::array<iovec, Batch> pieces{};
    std::array<sockaddr_storage, Batch> senders{};
    std::array<mmsghdr, Batch> messages{};
    for (int i = 0; i < Batch; ++i)
        pieces[i] = {buffers.data() + std::size_t(i) * DatagramCapacity, DatagramCapacity};
    const bool deviceIsIPv4 = m_QmdDataIpAddress.protocol() == QAbstractSocket::IPv4Protocol;
    const quint32 deviceIPv4 = m_QmdDataIpAddress.toIPv4Address();
    std::array<CQmdStreamHandler::DatagramView, Batch> deviceDatagrams{};
    QList<QByteArray*> accepted;
    accepted.reserve(Batch);
    bool drained = true;
    for (;;) {
        if (!isRunning()) {
            disconnectSocket();
            return;
        }
        // The backlog is largest just when a wait ends.
        if (drained) {
            const qint64 available = m_Socket->bytesAvailable();
            if (available > m_MaxBytesAvailable.load())
                m_MaxBytesAvailable = available;
        }
        // The kernel overwrites the name length, flags and message length, so each call needs
        // fresh headers. A length left at 16 by an IPv4 sender would cut a longer IPv6 address in
        // the same slot.
        for (int i = 0; i < Batch; ++i) {
            messages[i].msg_hdr = {};
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_storage);
            messages[i].msg_hdr.msg_iov = &pieces[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_len = 0;
        }
        const int count = ::recvmmsg(handle, messages.data(), Batch, MSG_DONTWAIT, nullptr);
        // A full batch means more may be waiting, so the next pass reads on without measuring the
        // backlog. A partial batch or a failed call (-1) counts as drained.
        drained = count < Batch;
        if (count < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A short wait instead of polling: an idle stream costs no CPU,
                // and the running flag is read again soon.
                pollfd readable{handle, POLLIN, 0};
                // The first datagram wakes the thread; the rest of a flowing
                // stream's burst is let gather before it is read, so that one
                // wake here and one of the handler serve dozens of datagrams
                // instead of one or two. The socket's buffer holds many times
                // what arrives meanwhile.
                if (::poll(&readable, 1, m_WaitIntervalMs) > 0 && m_GatherIntervalUs > 0) {
                    // The setter caps the interval at 999,999 microseconds, which gives
                    // 999,999,000 ns and stays below the full second that nanosleep rejects.
                    const timespec pause{0, long(m_GatherIntervalUs) * 1000};
                    ::nanosleep(&pause, nullptr);
                }
            }
            continue;
        }
        int deviceCount = 0;
        for (int i = 0; i < count; ++i) {
            const int size = int(messages[i].msg_len);
            // UDP allows empty datagrams. They are dropped before the sender check and so cannot
            // use up the one mismatch warning.
            if (size == 0)
                continue;
            const sockaddr_storage& sender = senders[i];
            bool fromDevice;
            quint16 senderPort;
            // IPv4 senders are compared as plain integers, which avoids building a QHostAddress
            // per datagram. Other families take the slower path, where isEqual also matches an
            // IPv4-mapped IPv6 address with its IPv4 form.
            if (sender.ss_family == AF_INET) {
                const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(sender);
                senderPort = ntohs(ipv4.sin_port);
                fromDevice =
                    deviceIsIPv4 && ntohl(ipv4.sin_addr.s_addr) == deviceIPv4 && senderPort == m_QmdDataIpPort;
            } else {
                const QHostAddress address(reinterpret_cast<const sockaddr*>(&sender));
                senderPort = sender.ss_family == AF_INET6
                               ? ntohs(reinterpret_cast<const sockaddr_in6&>(sender).sin6_port)
                               : quint16(0);
                fromDevice = address.isEqual(m_QmdDataIpAddress) && senderPort == m_QmdDataIpPort;
            }
            if (!fromDevice) {
                warnAboutSender(sender, senderPort);
                continue;
            }
            // Accepted datagrams are packed together: if the second of three is foreign, views 0
            // and 1 point at buffers 0 and 2. The views hold only until the next recvmmsg call,
            // which is why the queue gets copies.
            deviceDatagrams[deviceCount++] = {static_cast<const char*>(pieces[i].iov_base), size};
        }
        if (deviceCount == 0 || (m_HandlerGate && m_HandlerGate->process(deviceDatagrams.data(), deviceCount)))
            continue;
        // Read once per batch and then counted locally. Datagrams taken out meanwhile only make
        // these figures too high, so the limits still hold.
        int queuedCount = m_DatagramQueue->count();
        qint64 queuedBytes = m_DatagramQueue->weight();
        for (int i = 0; i < deviceCount; ++i) {
            const int size = deviceDatagrams[i].size;
            // Each datagram is tested by itself. With 150,994,000 of the 150,994,944 bytes used,
            // one of 1,000 bytes is dropped while a following one of 900 bytes still fits.
            if (queuedCount >= MaximumQueuedDatagrams || queuedBytes + size > MaximumQueuedDatagramBytes) {
                if (!m_OverflowWarned) {
                    m_OverflowWarned = true;
                    CPluginMessageHandler::instance()->appendWarning(
                        caller("run"), tr("Datagram queue overflow"),
                        tr("The received data could not be processed in time; newer datagrams were dropped."),
                        tr("Lower the frame rate of the QMD device or the load of this computer."));
                }
                continue;
            }
            ++queuedCount;
            queuedBytes += size;
            accepted.append(new QByteArray(deviceDatagrams[i].data, size));
        }
        // Ownership of the byte arrays passes on with the queue entries; clearing the list
        // afterwards forgets the pointers without deleting anything.
        m_DatagramQueue->enqueue(accepted);
        accepted.clear();
    }
}

void CQmdStreamReceiver::warnAboutSender(const sockaddr_storage& sender, quint16 senderPort)
{
    // Reported once in the receiver's lifetime, unlike the overflow warning, which run arms again.
    if (m_MismatchWarned)
        return;
    m_MismatchWarned = true;
    const QHostAddress address(reinterpret_cast<const sockaddr*>(&sender));
    CPluginMessageHandler::instance()->appendWarning(
        caller("run"), tr("QUdpSocket address mismatch"),
        tr("The UDP socket received data from an address and/or port which does not match the current "
           "configuration."),
        tr("If you receive images then ignore this message. Otherwise check your QmdData address/port "
           "configuration. The UDP socket is configured to receive data from %1:%2 at the moment, but has "
           "received data from %3:%4.")
            .arg(m_QmdDataIpAddress.toString())
            .arg(m_QmdDataIpPort)
            .arg(address.toString())
            .arg(senderPort));
}

// The lock is released before the join. The loop needs it to read the flag, so holding it while
// waiting would block both threads for good.
void CQmdStreamReceiver::stop()
{
    {
        QWriteLocker locker(&m_RunningLock);
        m_Stopped = true;
        m_Running = false;
    }
    endThread();
}

void CQmdStreamReceiver::endThread()
{
    if (!m_Thread)
        return;
    m_Thread->quit();
    m_Thread->wait();
    m_Thread.reset();
}

void CQmdStreamReceiver::on_udpSocketError(QAbstractSocket::SocketError socketError)
{
    try {
        if (!m_Socket)
            return;
        const QString text = m_Socket->errorString();
        qDebug() << "### QUdpSocket error" << socketError << text;
        emit udpSocketError(socketError, text);
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(caller("on_udpSocketError"));
    }
}

// A failure is reported here, so run can simply return on false without ever having set the
// running flag.
bool CQmdStreamReceiver::connectSocket()
{
    try {
        if (m_Socket->bind(m_LocalIpAddress, m_LocalIpPort, QAbstractSocket::ShareAddress))
            return true;
        CPluginMessageHandler::instance()->appendError(caller("connectSocket"), tr("QUdpSocket::bind() failed"),
                                                       tr("The UDP socket could not be bound."),
                                                       tr("Check the connection parameters and try again."));
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(caller("connectSocket"));
    }
    return false;
}

void CQmdStreamReceiver::disconnectSocket()
{
    try {
        m_Socket->abort();
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(caller("disconnectSocket"));
    }
}
