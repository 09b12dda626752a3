#pragma once
// A controller that reboots: watches the fake shell's command log and, when
// "/sbin/reboot" arrives, stops the SSH rig's server and starts it again on
// the same port. While it is down, connections are taken and closed at once
// (each one a failed attempt) until the set number has failed, or for good.
// The rescue system shows a host key of its own unless one key serves both.
// Lives in the GUI thread; its work runs from the event loop.
#include "support/SshTestServer.h"

#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>

namespace TLV_CAL_Tests {

class CRebootingController : public QObject
{
public:
    explicit CRebootingController(CSshTestServer& server)
        : m_server(server)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    }

    // Makes the rescue system's key and starts watching; false when the key
    // could not be made.
    bool start()
    {
        const std::string folder = m_server.folder();
        if (!copyKey(folder + "/host_key", folder + "/normal_key") || !m_server.renewHostKey()
            || !copyKey(folder + "/host_key", folder + "/rescue_key")
            || !copyKey(folder + "/normal_key", folder + "/host_key"))
            return false;
        m_handled = rebootCount();
        QFile::remove(QString::fromStdString(folder + "/state/reboot_ready"));
        m_timer.start(10);
        // The fake's reboot command waits until this helper has seen it.
        return touch(folder + "/state/reboots_watched");
    }

    // Connections refused after each reboot before the controller answers
    // again; negative: it never does.
    void setFailedAttempts(int attempts) { m_failedAttempts = attempts; }
    void setOneKey(bool one) { m_oneKey = one; }

    // Ends a wait that would last for good: the controller answers again.
    void comeBackNow()
    {
        if (!m_down)
            return;
        if (m_listener) {
            m_listener->close();
            m_listener.reset();
        }
        comeBack();
    }

    // Connections that reached the controller while it was down.
    int refusedConnections() const { return m_refused; }
    int reboots() const { return m_handled; }
    std::string rescueKeyFile() const { return m_server.folder() + "/rescue_key.pub"; }
    std::string normalKeyFile() const { return m_server.folder() + "/normal_key.pub"; }

private:
    static bool copyKey(const std::string& from, const std::string& to)
    {
        for (const char* suffix : {"", ".pub"}) {
            const QString target = QString::fromStdString(to + suffix);
            QFile::remove(target);
            if (!QFile::copy(QString::fromStdString(from + suffix), target))
                return false;
        }
        return QFile::setPermissions(QString::fromStdString(to), QFile::ReadOwner | QFile::WriteOwner);
    }

    static bool touch(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::WriteOnly);
    }

    int rebootCount() const
    {
        int count = 0;
        for (std::string command : m_server.commands()) {
            while (!command.empty() && (command.back() == '\n' || command.back() == ' '))
                command.pop_back();
            const std::string::size_type at = command.rfind("/sbin/reboot");
            if (at != std::string::npos && at + 12 == command.size())
                ++count;
        }
        return count;
    }

    void poll()
    {
        if (m_down || rebootCount() <= m_handled)
            return;
        // The fake's reboot says when it has written the system that comes up.
        const QString ready = QString::fromStdString(m_server.folder() + "/state/reboot_ready");
        if (!QFile::remove(ready))
            return;
        ++m_handled;
        m_server.stop();
        m_down = true;
        m_refusedHere = 0;
        if (m_failedAttempts == 0)
            comeBack();
        else
            listenWhileDown(m_server.port());
        // The reboot command returns now: a controller that answers again at
        // once is back by then, so the client's countdown after the command
        // never races the server's restart on a loaded machine.
        touch(m_server.folder() + "/state/reboot_seen");
    }

    void listenWhileDown(unsigned short port)
    {
        m_listener = std::make_unique<QTcpServer>();
        connect(m_listener.get(), &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
                socket->abort();
                socket->deleteLater();
                ++m_refused;
                ++m_refusedHere;
            }
            if (m_failedAttempts > 0 && m_refusedHere >= m_failedAttempts) {
                m_listener->close();
                m_listener.release()->deleteLater();
                comeBack();
            }
        });
        m_listener->listen(QHostAddress::LocalHost, port);
    }

    void comeBack()
    {
        const std::string folder = m_server.folder();
        QFile system(QString::fromStdString(folder + "/state/system"));
        const bool rescue = system.open(QIODevice::ReadOnly) && system.readAll() == "rescue";
        copyKey(folder + (rescue && !m_oneKey ? "/rescue_key" : "/normal_key"), folder + "/host_key");
        m_server.start();
        m_down = false;
    }

    CSshTestServer& m_server;
    QTimer m_timer;
    std::unique_ptr<QTcpServer> m_listener;
    int m_failedAttempts = 0;
    bool m_oneKey = false;
    bool m_down = false;
    int m_handled = 0;
    int m_refused = 0;
    int m_refusedHere = 0;
};

} // namespace TLV_CAL_Tests
