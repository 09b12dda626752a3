#include "TLV_CAL/ssh/KnownHostsFile.h"

#include "TestSupport/TemporaryFolder.h"

#include <QByteArray>
#include <QProcess>

#include <libssh2.h>

#include <gtest/gtest.h>

#include <string>

using namespace TLV_CAL;

namespace {

// The raw blob of a host key made by ssh-keygen.
std::string generatedEd25519Blob(const TestSupport::TemporaryFolder& folder)
{
    const std::string key = folder.file("host_key");
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                                QStringLiteral("-N"), QString(), QStringLiteral("-f"),
                                                QString::fromStdString(key)});
    if (!keygen.waitForFinished(30000) || keygen.exitCode() != 0)
        return std::string();
    const QByteArray line = QByteArray::fromStdString(TestSupport::readFile(key + ".pub"));
    return QByteArray::fromBase64(line.split(' ').value(1)).toStdString();
}

class KnownHostsFileTest : public ::testing::Test
{
protected:
    KnownHostsFileTest()
    {
        libssh2_init(0);
        session = libssh2_session_init();
    }
    ~KnownHostsFileTest() override { libssh2_session_free(session); }

    LIBSSH2_SESSION* session = nullptr;
    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_F(KnownHostsFileTest, AMalformedOfferedKeyIsNotStoredWhereItWouldSpoilTheFileForEveryController)
{
    const std::string file = folder.file("known_hosts");
    const std::string good = generatedEd25519Blob(folder);
    ASSERT_FALSE(good.empty());
    ASSERT_EQ(CKnownHostsFile::check(session, file, "10.0.0.1", 22, good, LIBSSH2_HOSTKEY_TYPE_ED25519).verdict,
              CKnownHostsFile::Verdict::Recorded);
    const std::string stored = TestSupport::readFile(file);

    // Keys that libssh2 writes as lines it refuses to read again.
    const struct
    {
        const char* name;
        std::string blob;
        int type;
    } offers[] = {
        {"three bytes as RSA", std::string("\x01\x00\x00", 3), LIBSSH2_HOSTKEY_TYPE_RSA},
        {"three bytes as DSS", std::string("\x01\x00\x00", 3), LIBSSH2_HOSTKEY_TYPE_DSS},
        {"three bytes as Ed25519", std::string("\x01\x00\x00", 3), LIBSSH2_HOSTKEY_TYPE_ED25519},
    };
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.name);
        const CKnownHostsFile::Result result =
            CKnownHostsFile::check(session, file, "10.0.0.2", 22, offer.blob, offer.type);
        EXPECT_EQ(result.verdict, CKnownHostsFile::Verdict::Failed);
        EXPECT_NE(result.error.find("reads back"), std::string::npos) << result.error;
        EXPECT_EQ(TestSupport::readFile(file), stored);
        // The controller already known is still known.
        EXPECT_EQ(CKnownHostsFile::check(session, file, "10.0.0.1", 22, good, LIBSSH2_HOSTKEY_TYPE_ED25519).verdict,
                  CKnownHostsFile::Verdict::Known);
    }
}

TEST_F(KnownHostsFileTest, AHashedNameWithoutAWholeSaltOrHashMakesTheFileUnreadableAndLeavesItAsItIs)
{
    const std::string file = folder.file("known_hosts");
    const std::string key = generatedEd25519Blob(folder);
    ASSERT_FALSE(key.empty());
    ASSERT_EQ(CKnownHostsFile::check(session, file, "10.0.0.1", 22, key, LIBSSH2_HOSTKEY_TYPE_ED25519).verdict,
              CKnownHostsFile::Verdict::Recorded);
    // Hashed as OpenSSH hashes its own: "|1|salt|hash key-type key".
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-H"), QStringLiteral("-f"),
                                                QString::fromStdString(file)});
    ASSERT_TRUE(keygen.waitForFinished(30000) && keygen.exitCode() == 0);
    const QByteArray hashed = QByteArray::fromStdString(TestSupport::readFile(file));
    ASSERT_TRUE(hashed.startsWith("|1|")) << hashed.constData();
    EXPECT_EQ(CKnownHostsFile::check(session, file, "10.0.0.1", 22, key, LIBSSH2_HOSTKEY_TYPE_ED25519).verdict,
              CKnownHostsFile::Verdict::Known);

    const int saltEnd = hashed.indexOf('|', 3);
    const int hashEnd = hashed.indexOf(' ');
    const struct
    {
        const char* name;
        QByteArray text;
    } spoilt[] = {
        {"empty salt", "|1|" + hashed.mid(saltEnd)},
        {"empty hash", hashed.left(saltEnd + 1) + hashed.mid(hashEnd)},
        {"empty salt behind a marker", "@revoked |1|" + hashed.mid(saltEnd)},
        // A hand edit or a damaged copy: libssh2 decodes what it can and
        // writes the line back with what lies behind the short salt.
        {"salt not base64", "|1|!!!!" + hashed.mid(saltEnd)},
        {"hash not base64", hashed.left(saltEnd + 1) + "fM" + hashed.mid(hashEnd)},
        {"salt of four bytes", "|1|AAAAAA==" + hashed.mid(saltEnd)},
        {"hash one byte longer", hashed.left(saltEnd + 1) + QByteArray(21, 'x').toBase64() + hashed.mid(hashEnd)},
    };
    for (const auto& text : spoilt) {
        SCOPED_TRACE(text.name);
        ASSERT_TRUE(TestSupport::writeFile(file, text.text.toStdString()));
        const CKnownHostsFile::Result result =
            CKnownHostsFile::check(session, file, "10.0.0.2", 22, key, LIBSSH2_HOSTKEY_TYPE_ED25519);
        EXPECT_EQ(result.verdict, CKnownHostsFile::Verdict::Failed);
        EXPECT_EQ(result.error, "The known-hosts file " + file + " could not be read.");
        EXPECT_EQ(TestSupport::readFile(file), text.text.toStdString());
    }
}
