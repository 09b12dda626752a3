#pragma once

#include <QProcess>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace TLV_CAL_Tests {

// A private OpenSSH server on 127.0.0.1 and a free port, never the system's
// service: its own folder, configuration and host key, password login for one
// test user, and a ForceCommand that runs our fake controller shell, which
// answers from canned replies and passes only scp's own server invocations on
// to /usr/bin/scp inside the jail folder.
//
// The test user "veltrano-sshtest" is a system user with a random password,
// shared by all test processes: it is created once under a lock and left in
// place, since another test process may be using it.
class CSshTestServer
{
public:
    // Why the server cannot be started here (not root, no sshd), or empty.
    static std::string skipReason();

    CSshTestServer();
    ~CSshTestServer();
    CSshTestServer(const CSshTestServer&) = delete;
    CSshTestServer& operator=(const CSshTestServer&) = delete;

    // Starts sshd and waits until it accepts connections; false with error()
    // when it could not be started.
    bool start();
    // Stops sshd; the folder stays until destruction.
    void stop();
    // Makes the server stop answering without closing anything: sshd and
    // every process it started (the sessions of logged-in clients, their
    // shells) are stopped with SIGSTOP. The kernel still accepts connections
    // and takes data until its buffers are full. thaw() (and stop()) lets
    // them go on.
    bool freeze();
    void thaw();
    const std::string& error() const { return m_error; }

    std::string host() const { return "127.0.0.1"; }
    unsigned short port() const { return m_port; }
    std::string user() const;
    const std::string& password() const { return m_password; }
    const std::string& folder() const { return m_folder; }
    // The server's public host key (OpenSSH format).
    std::string hostPublicKeyFile() const { return m_folder + "/host_key.pub"; }
    // Replaces the server's host key by a new one (takes effect at start()).
    bool renewHostKey();
    // The sessions (commands) one connection may open at once; 0 lets a
    // client log in while no command of it can start (takes effect at start()).
    void setMaxSessions(int sessions) { m_maxSessions = sessions; }

    // Where a path of the controller's file system lies in the jail.
    std::string jailPath(const std::string& remotePath) const;
    // Puts a file into the jail as the controller would have it.
    bool putFile(const std::string& remotePath, const std::string& bytes, unsigned mode = 0644);

    // Extra or replaced canned replies, as the JSON object the fake shell reads:
    // {"replies": {command: {"stdout", "stderr", "exit", "stream", "delay", "flood"}},
    //  "prefix_replies": {start of a command: reply},
    //  "short_downloads": {path: {"announce", "send"}},
    //  "failing_uploads": {path: {"accept"}},
    //  "routes": "default_first" | "other_first" | "empty",
    //  "interfaces_without_inet": [name], "hostname": text, "awk_fails": true,
    //  "swupdate": {"lines": [[stream, text]], "interval", "exit"},
    //  "damaged_uploads": [path],
    //  "var_sizes": [size], "temperatures": {sensor file: text}, "temperature_delay": seconds}
    bool setReplies(const std::string& json);

    // What the shell's file commands left: the boot loader's variables set
    // with fw_setenv, whether "/" is mounted read-only (as at the start), and
    // a file's content in the jail (empty when it is missing).
    std::map<std::string, std::string> bootEnvironment() const;
    bool rootReadOnly() const;
    std::string fileText(const std::string& remotePath) const;
    // The most temperature reads that were under way at the same time.
    int mostTemperatureReadsAtOnce() const;

    // Every command line the fake shell received, oldest first, byte for byte.
    std::vector<std::string> commands() const;
    // What sshd logged so far (log-in attempts among it).
    std::string serverLog() const;

private:
    bool prepareFolder();
    bool writeConfig();
    bool launch();

    std::string m_folder;
    std::string m_error;
    std::string m_password;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    unsigned short m_port = 0;
    int m_maxSessions = -1;
    std::unique_ptr<QProcess> m_sshd;
    std::vector<pid_t> m_frozen;
};

// The SHA256 fingerprint of a public key file as ssh-keygen shows it.
std::string keyFingerprint(const std::string& publicKeyFile);

} // namespace TLV_CAL_Tests
