#include "TLV_CAL/ssh/QorSsh.h"

#include "support/SshTestServer.h"

#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/WaitBounds.h"

#include <libssh2.h>

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

// Every SSH step against a server that stops answering half-way (sshd and its
// sessions stopped with SIGSTOP): each ends within the client's time-out with
// a text that names the step, and a command session that timed out is over.

using TLV_CAL::CQorSsh;
using TLV_CAL_Tests::CSshTestServer;
using testing::HasSubstr;

namespace {

using Clock = std::chrono::steady_clock;

const std::chrono::milliseconds RESPONSE_TIMEOUT{2000};
// What a loaded machine may add to a time-out before the step has returned.
const long long SLACK_MS = 4000;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits for a condition that a running step brings about, bounded.
bool waitUntil(const std::function<bool()>& condition)
{
    const Clock::time_point start = Clock::now();
    while (!condition()) {
        if (millisecondsSince(start) > TestSupport::WaitBoundMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

long long fileSize(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

class QorSshSilentServer : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string reason = CSshTestServer::skipReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        ASSERT_TRUE(m_server.start()) << m_server.error();
    }

    void TearDown() override
    {
        m_server.thaw();
        if (HasFailure())
            std::cout << "sshd log:\n" << m_server.serverLog() << std::endl;
    }

    std::unique_ptr<CQorSsh> makeClient()
    {
        auto client = std::make_unique<CQorSsh>(m_server.user(), m_server.password(), m_server.host(), m_server.port());
        client->setKnownHostsFile(m_local.file("known_hosts"));
        client->setHandshakeTimeout(RESPONSE_TIMEOUT);
        client->setResponseTimeout(RESPONSE_TIMEOUT);
        return client;
    }

    std::unique_ptr<CQorSsh> loggedInClient()
    {
        auto client = makeClient();
        EXPECT_TRUE(client->connectAsync()) << client->getLastErrorString();
        EXPECT_EQ(0, client->handshake()) << client->getLastErrorString();
        EXPECT_EQ(0, client->login()) << client->getLastErrorString();
        return client;
    }

    // The server goes silent once 'started' holds, while 'step' runs in a
    // thread of its own; the time from the freeze to the step's end.
    long long silenceWhile(const std::function<void()>& step, const std::function<bool()>& started)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            step();
            done = true;
        });
        const bool running = waitUntil([&] { return started() || done; });
        const Clock::time_point frozen = Clock::now();
        const bool stopped = m_server.freeze();
        waitUntil([&] { return done.load(); });
        const long long elapsed = millisecondsSince(frozen);
        if (!done)
            m_server.thaw();
        worker.join();
        EXPECT_TRUE(running && stopped) << "the step ended before the server could go silent";
        return elapsed;
    }

    TestSupport::TemporaryFolder m_local;
    CSshTestServer m_server;
};

} // namespace

TEST_F(QorSshSilentServer, HandshakeAndLoginEndWithinTheirTimeouts)
{
    // The handshake: the listener accepts (the kernel does) and never answers.
    {
        auto client = makeClient();
        ASSERT_TRUE(m_server.freeze());
        ASSERT_TRUE(client->connectAsync()) << client->getLastErrorString();
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(LIBSSH2_ERROR_TIMEOUT, client->handshake());
        EXPECT_LT(millisecondsSince(start), RESPONSE_TIMEOUT.count() + SLACK_MS);
        EXPECT_THAT(client->getLastErrorString(), HasSubstr("handshake"));
        m_server.thaw();
    }
    // The login: the server answered the handshake, then went silent.
    auto client = makeClient();
    ASSERT_TRUE(client->connectAsync());
    ASSERT_EQ(0, client->handshake()) << client->getLastErrorString();
    ASSERT_TRUE(m_server.freeze());
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(LIBSSH2_ERROR_TIMEOUT, client->login());
    EXPECT_LT(millisecondsSince(start), RESPONSE_TIMEOUT.count() + SLACK_MS);
    EXPECT_THAT(client->getLastErrorString(), HasSubstr("The login got no answer"));
    EXPECT_TRUE(client->sessionEnded());
}

TEST_F(QorSshSilentServer, OpeningAChannelEndsTheSessionWithinTheTimeout)
{
    auto client = loggedInClient();
    ASSERT_TRUE(m_server.freeze());
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(std::make_pair(false, std::string()), client->execute("cat /etc/hostname", CQorSsh::SYSTEM_PATH));
    EXPECT_LT(millisecondsSince(start), RESPONSE_TIMEOUT.count() + SLACK_MS);
    EXPECT_THAT(client->getLastErrorString(), HasSubstr("Opening a channel got no answer"));
    EXPECT_TRUE(client->sessionEnded());

    // Every later command of the ended session fails at once, and the error
    // still names the step that ended it.
    const Clock::time_point later = Clock::now();
    EXPECT_FALSE(client->execute("cat /etc/hostname", CQorSsh::SYSTEM_PATH).first);
    EXPECT_FALSE(client->executePoll("cat /etc/hostname", CQorSsh::SYSTEM_PATH).first);
    EXPECT_NE(0, client->login());
    EXPECT_LT(millisecondsSince(later), 500);
    EXPECT_THAT(client->getLastErrorString(), HasSubstr("Opening a channel got no answer"));
}

TEST_F(QorSshSilentServer, ACommandWhoseServerStopsAnsweringEndsWithinTheTimeout)
{
    ASSERT_TRUE(m_server.setReplies(R"({"replies": {"sleep 5": {"stdout": "woke\n", "delay": 5}}})"));
    for (const bool poll : {false, true}) {
        SCOPED_TRACE(poll ? "executePoll" : "execute");
        auto client = loggedInClient();
        const size_t before = m_server.commands().size();
        std::pair<bool, std::string> result{true, "unset"};
        const long long elapsed = silenceWhile(
            [&] {
                result = poll ? client->executePoll("sleep 5", CQorSsh::SYSTEM_PATH)
                              : client->execute("sleep 5", CQorSsh::SYSTEM_PATH);
            },
            [&] { return m_server.commands().size() > before; });
        EXPECT_LT(elapsed, RESPONSE_TIMEOUT.count() + SLACK_MS);
        EXPECT_FALSE(result.first);
        EXPECT_THAT(client->getLastErrorString(), HasSubstr("The command got no answer"));
        EXPECT_TRUE(client->sessionEnded());
        m_server.thaw();
    }
}

TEST_F(QorSshSilentServer, AQuietCommandOfALiveServerMayRunLongerThanTheTimeout)
{
    // Nothing printed for well over the time-out: the server's answers to the
    // keep-alive requests show that it is still there. (libssh2 sends them
    // 2 s apart at the most often, so the time-out is longer here.)
    ASSERT_TRUE(m_server.setReplies(R"({"replies": {"sleep 7": {"stdout": "woke\n", "delay": 7}}})"));
    auto client = loggedInClient();
    client->setResponseTimeout(std::chrono::milliseconds(4000));
    EXPECT_EQ(std::make_pair(true, std::string("woke\n")), client->execute("sleep 7", CQorSsh::SYSTEM_PATH))
        << client->getLastErrorString();
    EXPECT_EQ(std::make_pair(true, std::string("woke\n")), client->executePoll("sleep 7", CQorSsh::SYSTEM_PATH))
        << client->getLastErrorString();
    EXPECT_FALSE(client->sessionEnded());
}

TEST_F(QorSshSilentServer, TransfersWhoseServerStopsAnsweringEndWithinTheTimeout)
{
    auto client = loggedInClient();
    // Large enough that the transfer is still running when the server stops.
    const std::string bytes(64 * 1024 * 1024, 'x');

    const std::string local = m_local.file("big.bin");
    ASSERT_TRUE(TestSupport::writeFile(local, bytes));
    uint64_t uploaded = 1;
    long long elapsed = silenceWhile([&] { uploaded = client->uploadFile(local, "/var/tmp/big.bin"); },
                                     [&] { return client->getUploadedByte() > 0; });
    EXPECT_LT(elapsed, RESPONSE_TIMEOUT.count() + SLACK_MS);
    EXPECT_EQ(0u, uploaded);
    EXPECT_THAT(client->getLastErrorString(), HasSubstr("The upload to /var/tmp/big.bin got no answer"));
    m_server.thaw();

    ASSERT_TRUE(m_server.putFile("/var/tmp/remote.bin", bytes));
    const std::string back = m_local.file("back.bin");
    uint64_t downloaded = 1;
    // The download arrives in a temporary file beside the target until it is
    // whole; on Linux one without a name, seen among this process's files.
    const auto partialDownload = [&] {
        const std::string folder = m_local.path() + "/";
        for (const std::string& descriptor : TestSupport::folderEntries("/proc/self/fd")) {
            const std::string link = "/proc/self/fd/" + descriptor;
            char target[4096];
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
            if (length <= 0)
                continue;
            const std::string named(target, size_t(length));
            if (named.rfind(folder, 0) == 0 && named != back && named != folder + "known_hosts" &&
                fileSize(link) > 0)
                return true;
        }
        return false;
    };
    elapsed = silenceWhile([&] { downloaded = client->downloadFile("/var/tmp/remote.bin", back); }, partialDownload);
    EXPECT_LT(elapsed, RESPONSE_TIMEOUT.count() + SLACK_MS);
    EXPECT_EQ(0u, downloaded);
    EXPECT_THAT(client->getLastErrorString(), HasSubstr("The download of /var/tmp/remote.bin got no answer"));
    m_server.thaw();

    // A transfer's own login against a silent server.
    ASSERT_TRUE(m_server.freeze());
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(0u, client->uploadFile("abc", 3, "/var/tmp/abc"));
    EXPECT_LT(millisecondsSince(start), RESPONSE_TIMEOUT.count() + SLACK_MS);
    EXPECT_THAT(client->getLastErrorString(), HasSubstr("handshake"));
}
