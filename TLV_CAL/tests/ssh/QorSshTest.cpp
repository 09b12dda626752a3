#include "TLV_CAL/ssh/QorSsh.h"

#include "support/SilentPeers.h"
#include "support/SshTestServer.h"

#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/WaitBounds.h"

#include <QCryptographicHash>

#include <libssh2.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include <sys/stat.h>

using TLV_CAL::CQorSsh;
using TLV_CAL_Tests::CSshTestServer;
using testing::HasSubstr;
using testing::Not;

namespace {

using Clock = std::chrono::steady_clock;

const std::string PREFIX = "PATH=/bin:/sbin:/usr/bin:/usr/sbin && ";

std::string sha256(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string randomBytes(size_t size)
{
    std::mt19937 generator(20261214);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xff);
    return bytes;
}

unsigned fileMode(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class QorSshTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string reason = CSshTestServer::skipReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        ASSERT_TRUE(m_server.start()) << m_server.error();
    }

    // The server's side of a failure (a refused login, a session that ended)
    // is in its own log only.
    void TearDown() override
    {
        if (HasFailure())
            std::cout << "sshd log:\n" << m_server.serverLog() << std::endl;
    }

    std::unique_ptr<CQorSsh> makeClient(const std::string& password)
    {
        auto client = std::make_unique<CQorSsh>(m_server.user(), password, m_server.host(), m_server.port());
        client->setKnownHostsFile(knownHosts());
        return client;
    }

    std::unique_ptr<CQorSsh> loggedInClient()
    {
        auto client = makeClient(m_server.password());
        EXPECT_TRUE(client->connectAsync()) << client->getLastErrorString();
        EXPECT_EQ(0, client->handshake()) << client->getLastErrorString();
        EXPECT_EQ(0, client->login()) << client->getLastErrorString();
        return client;
    }

    std::string knownHosts() const { return m_local.file("known_hosts"); }

    std::string lastCommand() const
    {
        const std::vector<std::string> commands = m_server.commands();
        return commands.empty() ? std::string() : commands.back();
    }

    TestSupport::TemporaryFolder m_local;
    CSshTestServer m_server;
};

} // namespace

TEST_F(QorSshTest, LogsInWithThePasswordAndRefusesAWrongOne)
{
    auto client = loggedInClient();

    const std::string wrong = "not-the-" + m_server.password();
    auto refused = makeClient(wrong);
    ASSERT_TRUE(refused->connectAsync());
    ASSERT_EQ(0, refused->handshake());
    const int result = refused->login();
    EXPECT_EQ(LIBSSH2_ERROR_AUTHENTICATION_FAILED, result);
    EXPECT_EQ("LIBSSH2_ERROR_AUTHENTICATION_FAILED", CQorSsh::getErrorString(result));
    EXPECT_THAT(refused->getLastErrorString(), Not(HasSubstr(wrong)));
}

TEST_F(QorSshTest, DoConnectLogsInAndAsksForTheBoardType)
{
    auto client = makeClient(m_server.password());
    EXPECT_EQ(0, client->doConnect()) << client->getLastErrorString();
    EXPECT_EQ(PREFIX + "cat /proc/cpuinfo\n", lastCommand());
}

TEST(QorSshErrorStrings, NameLibssh2CodesAndCallTheRestUnknown)
{
    const struct
    {
        int code;
        const char* name;
    } cases[] = {
        {0, "LIBSS2: Unknown Error"},
        {1, "LIBSS2: Unknown Error"},
        {-1, "LIBSSH2_ERROR_BANNER_NONE"},
        {-2, "LIBSSH2_ERROR_BANNER_RECV"},
        {-18, "LIBSSH2_ERROR_AUTHENTICATION_FAILED"},
        {-19, "LIBSSH2_ERROR_PUBLICKEY_UNVERIFIED"},
        {-24, "LIBSSH2_ERROR_CHANNEL_WINDOW_EXCEEDED"},
        {-25, "LIBSS2: Unknown Error"},
        {-26, "LIBSSH2_ERROR_CHANNEL_CLOSED"},
        {-37, "LIBSSH2_ERROR_EAGAIN"},
        {-48, "LIBSSH2_ERROR_KEYFILE_AUTH_FAILED"},
        {-49, "LIBSS2: Unknown Error"},
        {CQorSsh::ERROR_HOST_KEY_CHANGED, "QORSSH_ERROR_HOST_KEY_CHANGED"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, CQorSsh::getErrorString(c.code)) << c.code;
}

TEST_F(QorSshTest, ExecuteSendsThePathPrefixAndCollectsOutputErrorAndExitCode)
{
    auto client = loggedInClient();
    const auto result = client->execute("echo hi; echo err >&2; exit 3", CQorSsh::SYSTEM_PATH);

    EXPECT_EQ(PREFIX + "echo hi; echo err >&2; exit 3\n", lastCommand());
    EXPECT_TRUE(result.first);
    EXPECT_EQ("hi\n", result.second);
    EXPECT_EQ("err\n", client->retrieveStdErr());
    EXPECT_EQ(3, client->getLastExitCode());
    EXPECT_EQ("hi\n", client->getOutput());
    EXPECT_EQ("hi\n", client->retrieveStdOut());
    EXPECT_EQ("", client->retrieveStdOut());
}

TEST_F(QorSshTest, CommandLineCarriesThePrefixOnlyForTheSystemPath)
{
    auto client = loggedInClient();
    const struct
    {
        std::string command;
        CQorSsh::EXECUTION_PATH path;
        std::string sent;
    } cases[] = {
        {"/bin/date --iso-8601=seconds", CQorSsh::SYSTEM_PATH, PREFIX + "/bin/date --iso-8601=seconds\n"},
        {"/bin/date --iso-8601=seconds", CQorSsh::INHERITED_PATH, "/bin/date --iso-8601=seconds\n"},
        {"", CQorSsh::SYSTEM_PATH, PREFIX + "\n"},
    };
    for (const auto& c : cases) {
        const auto result = client->execute(c.command, c.path);
        EXPECT_TRUE(result.first);
        EXPECT_EQ(c.sent, lastCommand());
    }
    // The fake shell has no reply for an empty command and says so with 127.
    EXPECT_EQ(127, client->getLastExitCode());
}

TEST_F(QorSshTest, ExecutePollHandsOutPartialOutputWhileTheCommandRuns)
{
    auto client = loggedInClient();
    std::pair<bool, std::string> result;
    std::thread worker([&] { result = client->executePoll("stream 50 lines", CQorSsh::SYSTEM_PATH); });

    // Output taken as soon as there is some, while the rest still comes.
    const Clock::time_point start = Clock::now();
    const auto nextOutput = [&] {
        std::string taken;
        while (taken.empty() && millisecondsSince(start) < TestSupport::WaitBoundMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            taken = client->retrieveStdOut();
        }
        return taken;
    };
    const std::string first = nextOutput();
    const std::string second = nextOutput();
    worker.join();

    std::string all;
    for (int i = 1; i <= 50; ++i)
        all += "line " + std::to_string(i) + "\n";
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_LT(first.size() + second.size(), all.size()) << "the output was not partial";
    EXPECT_EQ(all.substr(0, first.size() + second.size()), first + second);
    EXPECT_TRUE(result.first);
    EXPECT_EQ(all, result.second);
    EXPECT_EQ(0, client->getLastExitCode());

    // The session stays non-blocking; a plain execute still completes.
    const auto later = client->execute("echo hi; echo err >&2; exit 3", CQorSsh::SYSTEM_PATH);
    EXPECT_EQ(std::make_pair(true, std::string("hi\n")), later);
    EXPECT_EQ("err\n", client->retrieveStdErr());
    EXPECT_EQ(3, client->getLastExitCode());
}

TEST_F(QorSshTest, OutputBeyondTheBoundIsDroppedWithANoteAndTheSessionGoesOn)
{
    // Forty mebibytes on either stream, and a stream that never ends.
    ASSERT_TRUE(m_server.setReplies(R"({"replies": {
        "flood out": {"flood": {"stream": "stdout", "bytes": 41943040}},
        "flood err": {"flood": {"stream": "stderr", "bytes": 41943040}},
        "flood for ever": {"flood": {"stream": "stdout", "bytes": -1}}}})"));
    auto client = loggedInClient();
    const std::string note = CQorSsh::DROPPED_OUTPUT_NOTE;
    const auto checkBounded = [&](const std::string& text, const char* what) {
        EXPECT_EQ(CQorSsh::OUTPUT_LIMIT + note.size(), text.size()) << what;
        EXPECT_EQ(note, text.substr(text.size() - note.size())) << what;
        EXPECT_EQ(std::string::npos, text.substr(0, CQorSsh::OUTPUT_LIMIT).find_first_not_of("x\n")) << what;
    };
    const struct
    {
        const char* command;
        bool poll;
        bool onStdErr;
    } cases[] = {
        {"flood out", false, false},
        {"flood err", false, true},
        {"flood for ever", false, false},
        {"flood for ever", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.poll ? " (poll)" : ""));
        const Clock::time_point start = Clock::now();
        const auto result = c.poll ? client->executePoll(c.command, CQorSsh::SYSTEM_PATH)
                                   : client->execute(c.command, CQorSsh::SYSTEM_PATH);
        EXPECT_LT(millisecondsSince(start), TestSupport::WaitBoundMs);
        EXPECT_TRUE(result.first);
        if (c.onStdErr) {
            EXPECT_EQ("", result.second);
            checkBounded(client->retrieveStdErr(), "error output");
        } else {
            checkBounded(result.second, "result");
            checkBounded(client->retrieveStdOut(), "kept output");
        }
        const auto later = client->execute("echo hi; echo err >&2; exit 3", CQorSsh::SYSTEM_PATH);
        EXPECT_EQ(std::make_pair(true, std::string("hi\n")), later);
        EXPECT_EQ(3, client->getLastExitCode());
    }
}

TEST_F(QorSshTest, AConnectionTheControllerDropsInTheMiddleOfAnAnswerEndsTheSessionNamingTheStep)
{
    ASSERT_TRUE(m_server.setReplies(R"({"replies": {
        "dropped": {"stdout": "1.2", "drop_connection": true},
        "dropped poll": {"stdout": "line 1\n", "drop_connection": true}}})"));
    for (const bool poll : {false, true}) {
        SCOPED_TRACE(poll ? "poll" : "execute");
        auto client = loggedInClient();
        const Clock::time_point start = Clock::now();
        const auto result = poll ? client->executePoll("dropped poll", CQorSsh::SYSTEM_PATH)
                                 : client->execute("dropped", CQorSsh::SYSTEM_PATH);
        EXPECT_LT(millisecondsSince(start), TestSupport::WaitBoundMs);
        EXPECT_FALSE(result.first);
        EXPECT_TRUE(client->sessionEnded());
        const std::string reason = client->getLastErrorString();
        EXPECT_THAT(reason, HasSubstr("The command lost the connection to " + m_server.host() + ":"));
        EXPECT_THAT(reason, HasSubstr("The SSH session was ended."));
        // Later commands fail at once, and the reason stays the step that lost it.
        EXPECT_FALSE(client->execute("echo hi", CQorSsh::SYSTEM_PATH).first);
        EXPECT_EQ(client->getLastErrorString(), reason);
    }
}

TEST_F(QorSshTest, MaintenanceCommandsSendExactlyTheirCommandLines)
{
    auto client = loggedInClient();
    const std::string archive = m_local.file("support.tar.gz");
    const struct
    {
        const char* operation;
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {"startFirmware", [&] { client->startFirmware(); }, "/etc/init.d/telvorfw start"},
        {"stopFirmware", [&] { client->stopFirmware(); }, "/etc/init.d/telvorfw stop"},
        {"restartFirmware", [&] { client->restartFirmware(); }, "/etc/init.d/telvorfw restart"},
        {"remountReadOnly", [&] { client->remountReadOnly(); }, "mount / -o remount,ro"},
        {"remountReadWrite", [&] { client->remountReadWrite(); }, "mount / -o remount,rw"},
        {"swuUpdate", [&] { client->swuUpdate("/var/tmp/update.swu"); }, "swupdate -v -i /var/tmp/update.swu"},
        {"reboot", [&] { client->reboot(); }, "/sbin/reboot"},
        {"halt", [&] { client->halt(); }, "/sbin/halt"},
        {"setRescueBoot(true)", [&] { client->setRescueBoot(true); }, "/usr/sbin/fw_setenv rescueboot true"},
        {"setRescueBoot(false)", [&] { client->setRescueBoot(false); }, "/usr/sbin/fw_setenv rescueboot"},
        {"getDate", [&] { client->getDate(); }, "/bin/date --iso-8601=seconds"},
        {"getTemperature(0)", [&] { client->getTemperature(CQorSsh::HWMON0_TEMP1); },
         "cat /sys/class/hwmon/hwmon0/device/temp1_input"},
        {"getTemperature(1)", [&] { client->getTemperature(CQorSsh::HWMON0_TEMP2); },
         "cat /sys/class/hwmon/hwmon0/device/temp2_input"},
        {"generateSupportInfo", [&] { client->generateSupportInfo(archive); },
         "/usr/local/telvor/bin/generateSupportInfo.sh"},
        {"getQorType", [&] { client->getQorType(); }, "cat /proc/cpuinfo"},
    };
    for (const auto& c : cases) {
        const size_t before = m_server.commands().size();
        c.call();
        const std::vector<std::string> commands = m_server.commands();
        ASSERT_GT(commands.size(), before) << c.operation;
        EXPECT_EQ(PREFIX + c.line + "\n", commands[before]) << c.operation;
    }
    // The support archive came down over scp, on a session of its own.
    const std::vector<std::string> commands = m_server.commands();
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const std::string& command) {
        return command.rfind("scp -", 0) == 0 && command.find("/var/tmp/supportinfo.tar.gz") != std::string::npos;
    }));
}

TEST_F(QorSshTest, SwuUpdateQuotesThePackagePathForTheShell)
{
    auto client = loggedInClient();
    client->swuUpdate("/var/tmp/my update 'new'.swu; /sbin/reboot");
    EXPECT_EQ(PREFIX + "swupdate -v -i '/var/tmp/my update '\\''new'\\''.swu; /sbin/reboot'\n", lastCommand());
}

TEST_F(QorSshTest, TemperatureReadsMillidegreesAndGivesTheFailureValueForText)
{
    ASSERT_TRUE(m_server.setReplies(R"({"replies": {
        "cat /sys/class/hwmon/hwmon0/device/temp1_input": {"stdout": "512\n"},
        "cat /sys/class/hwmon/hwmon0/device/temp2_input": {"stdout": "n/a\n"}}})"));
    auto client = loggedInClient();
    EXPECT_FLOAT_EQ(0.512f, client->getTemperature(CQorSsh::HWMON0_TEMP1));
    EXPECT_FLOAT_EQ(0.0f, client->getTemperature(CQorSsh::HWMON0_TEMP2));
    const size_t before = m_server.commands().size();
    EXPECT_FLOAT_EQ(0.0f, client->getTemperature(static_cast<CQorSsh::TEMPERATURE_DEVICE>(7)));
    EXPECT_EQ(before, m_server.commands().size()) << "an unknown sensor must not be asked for";
}

TEST_F(QorSshTest, BoardTypeComesFromTheProcessorInformation)
{
    auto client = loggedInClient();
    std::string eightProcessors;
    for (int i = 0; i < 8; ++i)
        eightProcessors += "processor\\t: " + std::to_string(i) + "\\n";
    const struct
    {
        std::string cpuinfo;
        TLV_CAL::QOR_TYPE type;
        TLV_CAL::QOR_TYPE revision;
    } cases[] = {
        {"processor\\t: 0\\nHardware\\t: QGEN41 board\\n", TLV_CAL::QOR_TYPE_GEN4, TLV_CAL::QOR_TYPE_GEN4_REV1},
        {"processor\\t: 0\\nHardware\\t: QGEN4 board\\n", TLV_CAL::QOR_TYPE_GEN4, TLV_CAL::QOR_TYPE_UNKNOWN},
        {"processor\\t: 0\\nprocessor\\t: 1\\nHardware\\t: qorsolo\\n", TLV_CAL::QOR_TYPE_SINGLE_CORE,
         TLV_CAL::QOR_TYPE_UNKNOWN},
        {eightProcessors, TLV_CAL::QOR_TYPE_GEN4, TLV_CAL::QOR_TYPE_UNKNOWN},
        {"processor\\t: 0\\n", TLV_CAL::QOR_TYPE_SINGLE_CORE, TLV_CAL::QOR_TYPE_UNKNOWN},
        {"processor\\t: 0\\nprocessor\\t: 1\\n", TLV_CAL::QOR_TYPE_UNKNOWN, TLV_CAL::QOR_TYPE_UNKNOWN},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_server.setReplies(R"({"replies": {"cat /proc/cpuinfo": {"stdout": ")" + c.cpuinfo
                                        + R"("}}})"));
        EXPECT_EQ(std::make_pair(c.type, c.revision), client->getQorType()) << c.cpuinfo;
    }
}

TEST_F(QorSshTest, DateAndSupportInformationComeFromTheController)
{
    auto client = loggedInClient();
    EXPECT_EQ("2026-12-14T09:30:00+01:00\n", client->getDate());

    const std::string archive = m_local.file("support.tar.gz");
    const uint64_t size = client->generateSupportInfo(archive);
    const std::string remote = TestSupport::readFile(m_server.jailPath("/var/tmp/supportinfo.tar.gz"));
    ASSERT_FALSE(remote.empty());
    EXPECT_EQ(remote.size(), size);
    EXPECT_EQ(remote, TestSupport::readFile(archive));
}

TEST_F(QorSshTest, UploadsAndDownloadsThreeMebibytesByteIdentical)
{
    auto client = loggedInClient();
    const std::string bytes = randomBytes(3 * 1024 * 1024);
    const std::string local = m_local.file("random.bin");
    ASSERT_TRUE(TestSupport::writeFile(local, bytes));
    ASSERT_EQ(0, ::chmod(local.c_str(), 0640));

    std::atomic<bool> uploading{true};
    std::vector<uint64_t> progress;
    std::thread watcher([&] {
        while (uploading) {
            progress.push_back(client->getUploadedByte());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const uint64_t uploaded = client->uploadFile(local, "/var/tmp/random.bin");
    uploading = false;
    watcher.join();

    EXPECT_EQ(bytes.size(), uploaded) << client->getLastErrorString();
    EXPECT_EQ(bytes.size(), client->getUploadedByte());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const std::string remote = m_server.jailPath("/var/tmp/random.bin");
    EXPECT_EQ(sha256(bytes), sha256(TestSupport::readFile(remote)));
    EXPECT_EQ(0640u, fileMode(remote));

    const std::string back = m_local.file("back.bin");
    EXPECT_EQ(bytes.size(), client->downloadFile("/var/tmp/random.bin", back)) << client->getLastErrorString();
    EXPECT_EQ(sha256(bytes), sha256(TestSupport::readFile(back)));
}

TEST_F(QorSshTest, UploadsAMemoryBlockWithModeRwxForAll)
{
    auto client = loggedInClient();
    // Larger than one SSH packet, so that it takes several writes.
    const std::string bytes = randomBytes(100 * 1000);
    EXPECT_EQ(bytes.size(), client->uploadFile(bytes.data(), static_cast<int>(bytes.size()), "/var/tmp/block.bin"));
    const std::string remote = m_server.jailPath("/var/tmp/block.bin");
    EXPECT_EQ(bytes, TestSupport::readFile(remote));
    EXPECT_EQ(0777u, fileMode(remote));
}

TEST_F(QorSshTest, FlashXmlGoesUpAndComesDownFromDifferentFolders)
{
    auto client = loggedInClient();
    ASSERT_TRUE(m_server.putFile("/var/lib/telvor/etc/flash.xml", "<flash>controller</flash>\n"));
    const std::string local = m_local.file("flash.xml");
    EXPECT_EQ(26u, client->downloadFlashXml(local));
    EXPECT_EQ("<flash>controller</flash>\n", TestSupport::readFile(local));

    ASSERT_TRUE(TestSupport::writeFile(local, "<flash>edited</flash>\n"));
    EXPECT_EQ(22u, client->uploadFlashXml(local));
    EXPECT_EQ("<flash>edited</flash>\n", TestSupport::readFile(m_server.jailPath("/usr/local/telvor/etc/flash.xml")));
    EXPECT_EQ("<flash>controller</flash>\n",
              TestSupport::readFile(m_server.jailPath("/var/lib/telvor/etc/flash.xml")));
}

TEST_F(QorSshTest, TransferFailuresReturnZeroAndLeaveNoPartialFile)
{
    ASSERT_TRUE(m_server.setReplies(R"({
        "short_downloads": {"/var/tmp/short.bin": {"announce": 100000, "send": 5000},
                            "/var/tmp/negative.bin": {"announce": -5, "send": 5000}},
        "failing_uploads": {"/var/tmp/full.bin": {"accept": 20000}}})"));
    auto client = loggedInClient();

    const std::string missing = m_local.file("missing.bin");
    EXPECT_EQ(0u, client->downloadFile("/var/tmp/no-such-file", missing));
    EXPECT_FALSE(fileExists(missing));

    // Over an earlier file of that name, which stays as it was.
    const std::string shortFile = m_local.file("short.bin");
    const std::string earlier = "an earlier download\n";
    ASSERT_TRUE(TestSupport::writeFile(shortFile, earlier));
    const std::vector<std::string> before = TestSupport::folderEntries(m_local.path());
    EXPECT_EQ(0u, client->downloadFile("/var/tmp/short.bin", shortFile));
    EXPECT_EQ(TestSupport::readFile(shortFile), earlier) << "the partial download replaced the earlier file";
    EXPECT_EQ(TestSupport::folderEntries(m_local.path()), before) << "the partial download was left behind";
    EXPECT_EQ("The download of /var/tmp/short.bin ended after 5000 of 100000 bytes.", client->getLastErrorString());

    // No file has a negative size: nothing is waited for or written.
    const std::string negative = m_local.file("negative.bin");
    EXPECT_EQ(0u, client->downloadFile("/var/tmp/negative.bin", negative));
    EXPECT_FALSE(fileExists(negative));
    EXPECT_EQ("The download of /var/tmp/negative.bin was refused: the controller announced a size of -5 bytes.",
              client->getLastErrorString());

    const std::string local = m_local.file("big.bin");
    const std::string bytes = randomBytes(3 * 1024 * 1024);
    ASSERT_TRUE(TestSupport::writeFile(local, bytes));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(0u, client->uploadFile(local, "/var/tmp/full.bin"));
    EXPECT_LT(millisecondsSince(start), 20000);
    EXPECT_LT(client->getUploadedByte(), bytes.size());

    EXPECT_EQ(0u, client->uploadFile(m_local.file("no-such-local-file"), "/var/tmp/x.bin"));
    // The command session is unharmed by all this.
    EXPECT_EQ("2026-12-14T09:30:00+01:00\n", client->getDate());
}

TEST_F(QorSshTest, UploadThatFitsTheWindowButIsNotStoredCountsNothing)
{
    // The receiver takes the header and a little data, then gives up: the
    // whole file went into the channel's window before it did.
    ASSERT_TRUE(m_server.setReplies(R"({"failing_uploads": {"/var/tmp/small.bin": {"accept": 1000}}})"));
    auto client = loggedInClient();
    const std::string local = m_local.file("small.bin");
    ASSERT_TRUE(TestSupport::writeFile(local, randomBytes(40000)));
    EXPECT_EQ(0u, client->uploadFile(local, "/var/tmp/small.bin"));
    EXPECT_THAT(client->getLastErrorString(), HasSubstr("/var/tmp/small.bin"));
    EXPECT_EQ(0u, client->uploadFile("0123456789", 10, "/var/tmp/small.bin"));

    // A stored upload still counts every byte.
    EXPECT_EQ(40000u, client->uploadFile(local, "/var/tmp/stored.bin"));
    EXPECT_EQ(10u, client->uploadFile("0123456789", 10, "/var/tmp/stored.bin"));
}

TEST_F(QorSshTest, FirstContactRecordsTheHostKeyAndAChangedKeyRefusesTheLogin)
{
    auto first = loggedInClient();
    const std::string oldFingerprint = TLV_CAL_Tests::keyFingerprint(m_server.hostPublicKeyFile());
    EXPECT_THAT(TestSupport::readFile(knownHosts()),
                HasSubstr("[127.0.0.1]:" + std::to_string(m_server.port()) + " ssh-ed25519 "));
    EXPECT_EQ(oldFingerprint, first->getOfferedHostKeyFingerprint());
    first.reset();

    // The controller's system was reinstalled: same address, new key.
    m_server.stop();
    ASSERT_TRUE(m_server.renewHostKey());
    ASSERT_TRUE(m_server.start()) << m_server.error();
    const std::string newFingerprint = TLV_CAL_Tests::keyFingerprint(m_server.hostPublicKeyFile());
    ASSERT_NE(oldFingerprint, newFingerprint);

    auto client = makeClient(m_server.password());
    ASSERT_TRUE(client->connectAsync());
    ASSERT_EQ(0, client->handshake());
    EXPECT_EQ(CQorSsh::ERROR_HOST_KEY_CHANGED, client->login());
    const std::string text = client->getLastErrorString();
    EXPECT_THAT(text, HasSubstr(oldFingerprint));
    EXPECT_THAT(text, HasSubstr(newFingerprint));
    EXPECT_THAT(text, Not(HasSubstr(m_server.password())));
    // Transfers log in on their own and are refused the same way.
    EXPECT_EQ(0u, client->uploadFile("abc", 3, "/var/tmp/abc"));
    EXPECT_TRUE(m_server.commands().empty()) << "something ran on a server with a changed key";

    EXPECT_TRUE(client->acceptOfferedHostKey());
    EXPECT_EQ(0, client->login()) << client->getLastErrorString();
    EXPECT_EQ("2026-12-14T09:30:00+01:00\n", client->getDate());
    const std::string store = TestSupport::readFile(knownHosts());
    EXPECT_EQ(1, std::count(store.begin(), store.end(), '\n')) << store;
    EXPECT_EQ(3u, client->uploadFile("abc", 3, "/var/tmp/abc"));
}

TEST_F(QorSshTest, AnUnknownHostIsRefusedUntilAcceptedWhenUnknownKeysAreNotRecorded)
{
    auto client = makeClient(m_server.password());
    client->setRecordsUnknownHostKeys(false);
    ASSERT_TRUE(client->connectAsync());
    ASSERT_EQ(0, client->handshake());
    EXPECT_EQ(CQorSsh::ERROR_HOST_KEY_UNKNOWN, client->login());
    const std::string fingerprint = TLV_CAL_Tests::keyFingerprint(m_server.hostPublicKeyFile());
    EXPECT_EQ(fingerprint, client->getOfferedHostKeyFingerprint());
    EXPECT_THAT(client->getLastErrorString(), HasSubstr(fingerprint));
    EXPECT_EQ("QORSSH_ERROR_HOST_KEY_UNKNOWN", CQorSsh::getErrorString(CQorSsh::ERROR_HOST_KEY_UNKNOWN));
    // Transfers log in on their own and are refused the same way.
    EXPECT_EQ(0u, client->uploadFile("abc", 3, "/var/tmp/abc"));
    EXPECT_TRUE(TestSupport::readFile(knownHosts()).empty());
    EXPECT_THAT(m_server.serverLog(), Not(HasSubstr("password for")));
    EXPECT_TRUE(m_server.commands().empty());

    EXPECT_TRUE(client->acceptOfferedHostKey());
    EXPECT_EQ(0, client->login()) << client->getLastErrorString();
    EXPECT_EQ("2026-12-14T09:30:00+01:00\n", client->getDate());
}

TEST_F(QorSshTest, NoLoginWithoutAKnownHostsFile)
{
    CQorSsh client(m_server.user(), m_server.password(), m_server.host(), m_server.port());
    ASSERT_TRUE(client.connectAsync());
    ASSERT_EQ(0, client.handshake());
    EXPECT_EQ(LIBSSH2_ERROR_KNOWN_HOSTS, client.login());
    EXPECT_THAT(client.getLastErrorString(), HasSubstr("known-hosts"));
}

TEST_F(QorSshTest, OneClientsEndLeavesTheOthersWorking)
{
    auto client = loggedInClient();
    loggedInClient().reset();
    { CQorSsh unused(m_server.user(), m_server.password(), m_server.host(), m_server.port()); }
    EXPECT_EQ("2026-12-14T09:30:00+01:00\n", client->getDate());
    EXPECT_EQ(3u, client->uploadFile("abc", 3, "/var/tmp/abc"));
}

TEST_F(QorSshTest, AMovedClientKeepsTheSession)
{
    auto client = loggedInClient();
    CQorSsh moved(std::move(*client));
    client.reset();
    EXPECT_EQ("2026-12-14T09:30:00+01:00\n", moved.getDate());
    EXPECT_EQ(127, CQorSsh(std::move(moved)).getLastExitCode());
}

// Connection set-up against peers that do not behave.

TEST(QorSshConnect, CancelEndsAWaitingConnectQuickly)
{
    TLV_CAL_Tests::CBlackHole blackHole;
    CQorSsh client("user", "secret", "127.0.0.1", blackHole.port());
    bool connected = true;
    Clock::time_point end;
    std::thread worker([&] {
        connected = client.connectAsync();
        end = Clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Clock::time_point cancelled = Clock::now();
    CQorSsh::cancelConnect();
    worker.join();
    EXPECT_FALSE(connected);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(end - cancelled).count(), 200);
    EXPECT_THAT(client.getLastErrorString(), HasSubstr("cancelled"));

    // The flag was used up: the next connect is not cancelled by it.
    client.setConnectTimeout(std::chrono::milliseconds(300));
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.connectAsync());
    EXPECT_GE(millisecondsSince(start), 250);
}

TEST(QorSshConnect, AResetCancelRequestLetsTheNextConnectWait)
{
    TLV_CAL_Tests::CBlackHole blackHole;
    CQorSsh client("user", "secret", "127.0.0.1", blackHole.port());
    client.setConnectTimeout(std::chrono::milliseconds(300));
    CQorSsh::cancelConnect();
    CQorSsh::resetCancelConnect();
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.connectAsync());
    EXPECT_GE(millisecondsSince(start), 250);
    EXPECT_THAT(client.getLastErrorString(), HasSubstr("No answer"));
}

TEST(QorSshConnect, ConnectWithoutAnswerGivesUpAfterItsTimeout)
{
    TLV_CAL_Tests::CBlackHole blackHole;
    CQorSsh client("user", "secret", "127.0.0.1", blackHole.port());
    client.setConnectTimeout(std::chrono::milliseconds(1000));
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.connectAsync());
    EXPECT_NEAR(1000, millisecondsSince(start), 300);
    EXPECT_THAT(client.getLastErrorString(), HasSubstr("No answer"));
}

TEST(QorSshConnect, RefusedConnectFailsAtOnce)
{
    CQorSsh client("user", "secret", "127.0.0.1", TLV_CAL_Tests::closedPort());
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.connectAsync());
    EXPECT_LT(millisecondsSince(start), 1000);
    EXPECT_EQ(-1, client.doConnect());
}

TEST(QorSshConnect, HandshakeWithASilentPeerTimesOut)
{
    TLV_CAL_Tests::CSilentServer silent;
    CQorSsh client("user", "secret", "127.0.0.1", silent.port());
    client.setHandshakeTimeout(std::chrono::milliseconds(500));
    ASSERT_TRUE(client.connectAsync());
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(LIBSSH2_ERROR_TIMEOUT, client.handshake());
    EXPECT_NEAR(500, millisecondsSince(start), 300);
}

TEST(QorSshShellQuote, QuotesWordsThatTheShellWouldSplitOrInterpret)
{
    const struct
    {
        const char* word;
        const char* quoted;
    } cases[] = {
        {"/var/tmp/update-1.2_x86.swu", "/var/tmp/update-1.2_x86.swu"},
        {"", "''"},
        {"/tmp/a b", "'/tmp/a b'"},
        {"it's", "'it'\\''s'"},
        {"$(reboot)", "'$(reboot)'"},
        {"a;b|c&d", "'a;b|c&d'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.quoted, CQorSsh::shellQuote(c.word)) << c.word;
}
