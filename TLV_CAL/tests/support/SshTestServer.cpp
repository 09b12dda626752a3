/*
 * Runs a private sshd for tests and exchanges data with its forced command through files in one
 * temporary folder. start() obtains the test user and the folder once, then picks a port, writes
 * the configuration and launches sshd, with a new port after a clash. Canned replies and jail
 * files are written into the folder, while the received commands and the resulting state are read
 * back from it. Methods that fail while setting up leave their reason in m_error. stop() ends only
 * the process, so a later start() finds the same user, folder and host key.
 */
#include "support/SshTestServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <random>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TLV_CAL_SSH_TEST_SOURCES
#error "TLV_CAL_SSH_TEST_SOURCES must name the folder of the fake controller shell"
#endif

namespace TLV_CAL_Tests {

namespace {

const char* const TEST_USER = "veltrano-sshtest";
// Shared by every test process: the lock that serialises creating the user,
// and the user's password, readable by root only.
const char* const STATE_FOLDER = "/var/lib/veltrano-sshtest";
const char* const SSHD = "/usr/sbin/sshd";
const char* const PYTHON = "/usr/bin/python3";

// Gives back the tool's exit code, or -1 when it did not start, ran longer than 60 seconds or
// crashed. Standard error is merged into output, so callers can quote it in their messages; output
// stays untouched when the tool did not start or timed out.
int runTool(const QString& program, const QStringList& arguments, std::string* output = nullptr,
            const QByteArray& input = QByteArray())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    if (!input.isEmpty())
        process.write(input);
    // A tool that reads its input to the end, as chpasswd does, finishes only after this close.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    if (output)
        *output = process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeText(const std::string& path, const std::string& text, mode_t mode)
{
    {
        // The inner block closes the stream, so the buffered text has reached the file before the
        // mode is set and before a caller starts a process that reads it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return false;
    }
    // chmod gives the exact mode whatever the umask is, and also when the file existed before.
    return ::chmod(path.c_str(), mode) == 0;
}

std::string randomPassword()
{
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    // Both bounds are inclusive and sizeof counts the terminating zero: 57 characters make sizeof
    // 58, so the last valid index is 56.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string password;
    for (int i = 0; i < 24; ++i)
        password += alphabet[pick(device)];
    return password;
}

// Creates the shared test user when it is missing and gives back its password.
bool ensureTestUser(std::string& password, uid_t& uid, gid_t& gid, std::string& error)
{
    ::mkdir(STATE_FOLDER, 0700);
    ::chmod(STATE_FOLDER, 0700);
    const std::string lockPath = std::string(STATE_FOLDER) + "/lock";
    // Closed on exec, so the tools run below do not inherit the descriptor; an inherited copy
    // would hold the flock after this function has closed its own.
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        error = "cannot lock " + lockPath + ": " + std::strerror(errno);
        if (lock >= 0)
            ::close(lock);
        return false;
    }
    // Closing the descriptor releases the lock on every return below, including the failures.
    struct Unlock
    {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};

    const std::string passwordPath = std::string(STATE_FOLDER) + "/password";
    password = readText(passwordPath);
    bool exists = ::getpwnam(TEST_USER) != nullptr;
    if (!exists) {
        std::string output;
        if (runTool("useradd", {"--system", "--no-create-home", "--home-dir", "/", "--shell", "/bin/sh",
                                "--comment", "Veltrano SSH tests", TEST_USER},
                    &output)
            != 0) {
            error = "useradd failed: " + output;
            return false;
        }
    }
    // An empty password file beside an existing user means an earlier run stopped between useradd
    // and writing the file. The account then gets a new password here instead of staying unusable.
    if (!exists || password.empty()) {
        password = randomPassword();
        std::string output;
        if (runTool("chpasswd", {}, &output, QByteArray::fromStdString(std::string(TEST_USER) + ":" + password + "\n"))
            != 0) {
            error = "chpasswd failed: " + output;
            return false;
        }
        if (!writeText(passwordPath, password, 0600)) {
            error = "cannot write " + passwordPath;
            return false;
        }
    }
    // Looked up again because the first lookup found nothing if the user was created just now.
    const passwd* entry = ::getpwnam(TEST_USER);
    if (!entry) {
        error = std::string("the user ") + TEST_USER + " is missing";
        return false;
    }
    uid = entry->pw_uid;
    gid = entry->pw_gid;
    return true;
}

// Gives a port that was free a moment ago, or 0 on failure. The socket is closed before returning,
// so the port is not reserved, and start() has to cope with losing it.
unsigned short freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    unsigned short port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// True when an SSH server answers with its banner on 127.0.0.1:port.
bool answersWithBanner(unsigned short port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        pollfd entry{fd, POLLIN, 0};
        char banner[8] = {};
        // Seven bytes are exactly "SSH-2.0", and the eighth byte of the buffer stays zero to end
        // the string. The poll keeps a listener that sends nothing from blocking recv forever.
        if (::poll(&entry, 1, 2000) == 1 && ::recv(fd, banner, 7, 0) == 7)
            answered = std::string(banner) == "SSH-2.0";
    }
    ::close(fd);
    return answered;
}

bool makeFolders(const std::string& path, uid_t uid, gid_t gid)
{
    std::error_code ignored;
    std::filesystem::path current;
    for (const auto& part : std::filesystem::path(path)) {
        current /= part;
        // A folder that already exists makes mkdir fail and keeps its owner; only new ones are
        // handed to the user. For "<jail>/etc/init.d" in a fresh jail, "etc" and "init.d" are
        // created and chowned, while "/tmp" and the jail stay as they are. Other mkdir failures
        // show up in the final directory check.
        if (::mkdir(current.c_str(), 0755) == 0 && ::chown(current.c_str(), uid, gid) != 0)
            return false;
    }
    return std::filesystem::is_directory(path, ignored);
}

// The processes below 'root', children before grandchildren.
std::vector<pid_t> descendants(pid_t root)
{
    // One pass over /proc records each process under its parent's id, so the walk below works on a
    // snapshot. Processes started later are missing from it, which is why freeze() asks
    // repeatedly.
    std::multimap<pid_t, pid_t> children;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (comm) state ppid ...": the command may hold spaces and parentheses.
        const std::string stat = readText(entry.path().string() + "/stat");
        // The last parenthesis ends the command name: "42 (a) b) S 7 ..." gives state S and parent
        // 7, where the first one would cut inside the name. A process that ended meanwhile gives
        // empty text and is skipped.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long parent = 0;
        if (rest >> state >> parent)
            children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(std::stol(name)));
    }
    std::vector<pid_t> found;
    std::vector<pid_t> queue{root};
    while (!queue.empty()) {
        // Taken from the back, so the walk goes depth first, yet a process still enters 'found'
        // before its own children because it is listed when it is queued.
        const pid_t parent = queue.back();
        queue.pop_back();
        const auto range = children.equal_range(parent);
        for (auto it = range.first; it != range.second; ++it) {
            found.push_back(it->second);
            queue.push_back(it->second);
        }
    }
    return found;
}

} // namespace

std::string CSshTestServer::skipReason()
{
    if (::geteuid() != 0)
        return "the private sshd needs root (it runs as its own test user with a password login)";
    return std::string();
}

CSshTestServer::CSshTestServer() = default;

CSshTestServer::~CSshTestServer()
{
    // sshd has to end first, since its log, pid file and configuration lie in the folder removed
    // next.
    stop();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

std::string CSshTestServer::user() const
{
    return TEST_USER;
}

bool CSshTestServer::prepareFolder()
{
    // Below /tmp, whatever TMPDIR says: the test user must reach the folder.
    char pattern[] = "/tmp/veltrano-sshd-XXXXXX";
    // mkdtemp fills in the X characters in place, hence the writable array. It creates the folder
    // with mode 0700, so the chmod below is needed to let the test user in.
    if (!::mkdtemp(pattern)) {
        m_error = std::string("mkdtemp failed: ") + std::strerror(errno);
        return false;
    }
    // Stored before the remaining steps, so the destructor removes the folder even if one of them
    // fails.
    m_folder = pattern;
    ::chmod(m_folder.c_str(), 0755);

    const std::string jail = m_folder + "/jail";
    const std::string state = m_folder + "/state";
    const std::string log = m_folder + "/commands.log";
    // The forced command runs as the logged-in test user, so that user must own what it writes:
    // the jail, the state folder and the command log. The folder itself stays with root.
    if (::mkdir(jail.c_str(), 0755) != 0 || ::chown(jail.c_str(), m_uid, m_gid) != 0
        || ::mkdir(state.c_str(), 0755) != 0 || ::chown(state.c_str(), m_uid, m_gid) != 0
        || !writeText(log, std::string(), 0644) || ::chown(log.c_str(), m_uid, m_gid) != 0) {
        m_error = "cannot prepare the jail in " + m_folder;
        return false;
    }

    const std::string shell = readText(std::string(TLV_CAL_SSH_TEST_SOURCES) + "/fake_controller_shell.py");
    if (shell.empty() || !writeText(m_folder + "/fake_controller_shell.py", shell, 0755)) {
        m_error = "cannot copy the fake controller shell";
        return false;
    }
    return renewHostKey();
}

bool CSshTestServer::renewHostKey()
{
    // ssh-keygen asks before it overwrites a key, and runTool() gives it no answer, so the old
    // pair is removed first. A running sshd keeps the key it has loaded.
    const std::string key = m_folder + "/host_key";
    std::remove(key.c_str());
    std::remove((key + ".pub").c_str());
    std::string output;
    if (runTool("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "veltrano-sshtest-host", "-f",
                               QString::fromStdString(key)},
                &output)
        != 0) {
        m_error = "ssh-keygen failed: " + output;
        return false;
    }
    return true;
}

bool CSshTestServer::writeConfig()
{
    // Written anew for each launch attempt, because the port may have changed. The forced command
    // receives the folder as its argument, and -I keeps Python from taking settings or modules
    // from the environment. A negative m_maxSessions leaves out the MaxSessions line and so keeps
    // sshd's default, whereas 0 is written as a real limit.
    const std::string config =
        "Port " + std::to_string(m_port) + "\n"
        "ListenAddress 127.0.0.1\n"
        "HostKey " + m_folder + "/host_key\n"
        "PidFile " + m_folder + "/sshd.pid\n"
        "AllowUsers " + TEST_USER + "\n"
        "PasswordAuthentication yes\n"
        "PermitEmptyPasswords no\n"
        "KbdInteractiveAuthentication no\n"
        "PubkeyAuthentication no\n"
        "AuthorizedKeysFile none\n"
        "PermitRootLogin no\n"
        "UsePAM no\n"
        "DisableForwarding yes\n"
        "PermitTTY no\n"
        "PermitUserRC no\n"
        "PrintMotd no\n"
        "PrintLastLog no\n"
        "LogLevel VERBOSE\n"
        "ForceCommand " + std::string(PYTHON) + " -I " + m_folder + "/fake_controller_shell.py " + m_folder + "\n"
        + (m_maxSessions >= 0 ? "MaxSessions " + std::to_string(m_maxSessions) + "\n" : std::string());
    return writeText(m_folder + "/sshd_config", config, 0644);
}

bool CSshTestServer::launch()
{
    m_sshd = std::make_unique<QProcess>();
    m_sshd->setProcessChannelMode(QProcess::MergedChannels);
    m_sshd->setStandardOutputFile(QString::fromStdString(m_folder + "/sshd.log"), QIODevice::Append);
    // -D keeps sshd in the foreground, so the process id known to QProcess is the listener's own,
    // as the pid check below and freeze() need. -e sends its log to standard error, which the
    // merged channels append to sshd.log.
    m_sshd->start(SSHD, {"-D", "-e", "-f", QString::fromStdString(m_folder + "/sshd_config")});
    if (!m_sshd->waitForStarted(10000)) {
        m_error = "sshd did not start";
        return false;
    }
    const std::string pidFile = m_folder + "/sshd.pid";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        if (m_sshd->state() != QProcess::Running) {
            m_error = "sshd ended: " + readText(m_folder + "/sshd.log");
            return false;
        }
        // sshd writes its pid file once it listens on the port.
        const std::string pid = readText(pidFile);
        // Both checks are needed: the pid shows that the file belongs to this launch, and the
        // banner shows that the port really answers. A half-written pid, say "12" of "1234", does
        // not match and leads to another round.
        if (!pid.empty() && std::stoll(pid) == m_sshd->processId() && answersWithBanner(m_port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_error = "sshd did not answer in time: " + readText(m_folder + "/sshd.log");
    return false;
}

bool CSshTestServer::start()
{
    m_error.clear();
    if (!skipReason().empty()) {
        m_error = skipReason();
        return false;
    }
    // A uid of 0 stands for "not looked up yet", so the user is prepared only on the first start.
    if (m_uid == 0 && !ensureTestUser(m_password, m_uid, m_gid, m_error))
        return false;
    if (m_folder.empty() && !prepareFolder())
        return false;
    // sshd's privilege separation folder.
    ::mkdir("/run/sshd", 0755);

    // Another process may take the free port before sshd binds it: try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Also makes start() a restart when a server is already running, and it ends a process
        // left over from a failed attempt.
        stop();
        std::remove((m_folder + "/sshd.pid").c_str());
        // The first attempt reuses the port of an earlier start, so clients find a restarted
        // server at the same address; only a retry moves to another port.
        if (m_port == 0 || attempt > 0)
            m_port = freePort();
        if (m_port == 0 || !writeConfig()) {
            m_error = "cannot configure sshd";
            return false;
        }
        if (launch())
            return true;
        // launch() puts sshd's log into m_error, and the text about the address marks a lost port.
        // Other failures would not be cured by a new port, so they are returned at once.
        if (m_error.find("Address already in use") == std::string::npos)
            return false;
    }
    return false;
}

bool CSshTestServer::freeze()
{
    if (!m_sshd || m_sshd->state() != QProcess::Running)
        return false;
    const pid_t master = static_cast<pid_t>(m_sshd->processId());
    // The listener first, so that no new session starts meanwhile; a process
    // that forked just before its parent stopped is caught by the next round.
    if (::kill(master, SIGSTOP) != 0)
        return false;
    m_frozen.push_back(master);
    // Each round looks for descendants not yet stopped and the loop ends when a round adds none.
    // The limit of five keeps it finite even if new processes keep appearing.
    for (int round = 0; round < 5; ++round) {
        bool more = false;
        for (pid_t pid : descendants(master)) {
            if (std::find(m_frozen.begin(), m_frozen.end(), pid) != m_frozen.end())
                continue;
            if (::kill(pid, SIGSTOP) == 0) {
                m_frozen.push_back(pid);
                more = true;
            }
        }
        if (!more)
            break;
    }
    return true;
}

void CSshTestServer::thaw()
{
    for (pid_t pid : m_frozen)
        ::kill(pid, SIGCONT);
    m_frozen.clear();
}

void CSshTestServer::stop()
{
    // Stopped sessions would never see their clients go.
    thaw();
    if (!m_sshd)
        return;
    if (m_sshd->state() != QProcess::NotRunning) {
        // A stopped process leaves SIGTERM pending until it is continued, so without the thaw
        // above this wait would use up its 5 seconds and end in a kill.
        m_sshd->terminate();
        if (!m_sshd->waitForFinished(5000)) {
            m_sshd->kill();
            m_sshd->waitForFinished(5000);
        }
    }
    m_sshd.reset();
}

std::string CSshTestServer::jailPath(const std::string& remotePath) const
{
    // "etc/fw" and "/etc/fw" both become "<folder>/jail/etc/fw": a slash is added only when the
    // path does not bring one.
    return m_folder + "/jail" + (remotePath.empty() || remotePath[0] != '/' ? "/" : "") + remotePath;
}

bool CSshTestServer::putFile(const std::string& remotePath, const std::string& bytes, unsigned mode)
{
    const std::string path = jailPath(remotePath);
    const std::string parent = std::filesystem::path(path).parent_path().string();
    // The file is written as root and then handed to the test user, so that commands run over SSH
    // can change it. The first step that fails ends the chain.
    return makeFolders(parent, m_uid, m_gid) && writeText(path, bytes, mode)
           && ::chown(path.c_str(), m_uid, m_gid) == 0;
}

bool CSshTestServer::setReplies(const std::string& json)
{
    // Replaces the whole file, so replies from an earlier call are lost unless the new text
    // repeats them.
    return writeText(m_folder + "/replies.json", json, 0644);
}

std::vector<std::string> CSshTestServer::commands() const
{
    // Records are "<byte count>:<bytes>\n".
    const std::string log = readText(m_folder + "/commands.log");
    std::vector<std::string> result;
    size_t at = 0;
    while (at < log.size()) {
        const size_t colon = log.find(':', at);
        if (colon == std::string::npos)
            break;
        // The count, not the newline, ends a record, so commands may hold newlines and colons.
        // With "2:ls" and a newline at position 0, the colon is at 1, the command is the two bytes
        // from 2, and the next record starts at 1 + 1 + 2 + 1 = 5.
        const size_t length = std::stoul(log.substr(at, colon - at));
        result.push_back(log.substr(colon + 1, length));
        at = colon + 1 + length + 1;
    }
    return result;
}

std::map<std::string, std::string> CSshTestServer::bootEnvironment() const
{
    // Lines "name=value" in the order fw_setenv wrote them; the last one holds.
    std::map<std::string, std::string> variables;
    std::istringstream lines(readText(m_folder + "/state/fw_env"));
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first equals sign separates, so "args=root=/dev/x" gives the name "args" and
        // the value "root=/dev/x". Lines without one are skipped, and a missing file gives an
        // empty map.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            variables[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return variables;
}

bool CSshTestServer::rootReadOnly() const
{
    struct stat info;
    // The marker's existence is the whole answer and its content is not read; without the file,
    // "/" counts as read-only.
    return ::stat((m_folder + "/state/root_writable").c_str(), &info) != 0;
}

std::string CSshTestServer::fileText(const std::string& remotePath) const
{
    return readText(jailPath(remotePath));
}

int CSshTestServer::mostTemperatureReadsAtOnce() const
{
    std::istringstream words(readText(m_folder + "/state/temperature_reads"));
    int running = 0;
    int most = 0;
    // The file holds two numbers, and the second is the peak. If it is missing or empty, both
    // reads fail and the result is 0.
    words >> running >> most;
    return most;
}

std::string CSshTestServer::serverLog() const
{
    return readText(m_folder + "/sshd.log");
}

std::string keyFingerprint(const std::string& publicKeyFile)
{
    std::string output;
    if (runTool("ssh-keygen", {"-l", "-E", "sha256", "-f", QString::fromStdString(publicKeyFile)}, &output) != 0)
        return std::string();
    // "256 SHA256:... comment (ED25519)"
    const size_t begin = output.find("SHA256:");
    if (begin == std::string::npos)
        return std::string();
    // In "256 SHA256:abc host (ED25519)" the match begins at 4 and the next space is at 14, so the
    // 10 characters "SHA256:abc" are returned, prefix included.
    return output.substr(begin, output.find(' ', begin) - begin);
}

} // namespace TLV_CAL_Tests
