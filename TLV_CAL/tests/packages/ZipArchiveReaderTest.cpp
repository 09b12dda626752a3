/*
 * Builds zip archives with outside tools and compares what CZipArchiveReader says about them with
 * what unzip and zipinfo say. The reader is used in steps: listEntries fills in names and sizes,
 * readEntries then adds the contents, and extractEntry streams a single entry by its index into a
 * callback. Further tests give it files that are no archive, a name too long to keep, and archives
 * with one damaged entry. The archives lie in a temporary folder that each test gets anew, so no
 * test sees another's files.
 */
#include "TLV_CAL/packages/ZipArchiveReader.h"

#include "TestSupport/ZipFixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using TLV_CAL::CZipArchiveReader;
using TestSupport::ZipDamage;
using TestSupport::ZipEntry;
using testing::ElementsAreArray;

namespace {

// The same seed yields the same bytes on each run, because the standard fixes the output of
// mt19937. Such data hardly shrinks when compressed, so a deflated entry stays about as large as
// its content.
QByteArray noise(int size, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xff);
    return bytes;
}

// Names and sizes as "unzip -l" lists them.
std::vector<std::pair<std::string, std::uint64_t>> unzipListing(const QString& archive)
{
    // The sizes in this listing are those of the unpacked content, which is what Entry::size is
    // compared with.
    const QString text =
        QString::fromUtf8(TestSupport::runTool(QStringLiteral("unzip"), {QStringLiteral("-l"), archive}).output);
    // Matches a size, two more columns, exactly three blanks and the name. The heading and the
    // dashes do not begin with digits, and the closing line with the total has no name after three
    // blanks, so all of them drop out.
    static const QRegularExpression row(QStringLiteral(R"(^\s*(\d+)\s+\S+\s+\S+\s{3}(.+)$)"));
    std::vector<std::pair<std::string, std::uint64_t>> listing;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            listing.emplace_back(match.captured(2).toStdString(), match.captured(1).toULongLong());
    }
    return listing;
}

// With "-1" zipinfo prints bare names, one to a line. The text ends in a line break, so the split
// leaves an empty last piece, which is skipped.
std::vector<std::string> zipinfoNames(const QString& archive)
{
    std::vector<std::string> names;
    const QByteArray text = TestSupport::runTool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive}).output;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty())
            names.push_back(line.toStdString());
    return names;
}

// Collects the pieces the reader hands to its callback. After a failure the returned bytes are
// whatever had arrived by then, so they count only when intact, which must not be null, was set to
// true.
QByteArray extracted(const CZipArchiveReader& reader, std::size_t index, bool* intact)
{
    QByteArray bytes;
    *intact = reader.extractEntry(index, [&bytes](const char* data, std::size_t size) {
        bytes.append(data, static_cast<int>(size));
        // True asks for the next piece; false would end the extraction as a failure.
        return true;
    });
    return bytes;
}

class ZipArchiveReaderTest : public testing::Test
{
protected:
    QString file(const char* name) const { return m_Folder.filePath(QLatin1String(name)); }
    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(ZipArchiveReaderTest, ListsAndReadsWhatTheZipToolsShow)
{
    // One entry larger than a read chunk, one empty, one with a folder part.
    const QByteArray big = noise(700 * 1024, 1);
    // 19 bytes repeated 5000 times make 95,000 bytes that compress very well, the opposite of the
    // noise.
    const QByteArray text = QByteArray("QOR update package\n").repeated(5000);
    QTemporaryDir infoZipFiles;
    const std::vector<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("QOR4_rootfs_1.swu"), big},
        {QStringLiteral("notes/readme.txt"), text},
        {QStringLiteral("empty.swu"), QByteArray()},
    };
    // "-0" stores the entries as they are and "-9" deflates them, so the same three files pass
    // through both ways of reading.
    ASSERT_TRUE(TestSupport::writeInfoZip(file("stored.zip"), infoZipFiles.path(), files, {QStringLiteral("-0")}));
    ASSERT_TRUE(TestSupport::writeInfoZip(file("deflated.zip"), infoZipFiles.path(), files, {QStringLiteral("-9")}));
    ASSERT_TRUE(TestSupport::writePythonZip(file("two.zip"), {{"fw_1.swu", big, true}, {"QOR_FPGA_1.swu", text, false}}));
    ASSERT_TRUE(TestSupport::writePythonZip(file("four.zip"), {{"a.swu", text, true},
                                                                {"b/c.swu", big, false},
                                                                {"d.swu", QByteArray(), true},
                                                                {"e.swu", noise(1000, 2), true}}));

    for (const char* name : {"stored.zip", "deflated.zip", "two.zip", "four.zip"}) {
        SCOPED_TRACE(name);
        const QString archive = file(name);
        CZipArchiveReader reader(archive.toStdString());
        const std::vector<std::pair<std::string, std::uint64_t>> expected = unzipListing(archive);
        // An empty listing would mean that unzip failed or its output was not understood, and then
        // there would be nothing to compare with.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(reader.countEntries(), static_cast<int>(expected.size()));
        reader.listEntries();
        std::vector<std::pair<std::string, std::uint64_t>> listed;
        std::vector<std::string> names;
        for (const CZipArchiveReader::Entry& entry : reader.entries()) {
            listed.emplace_back(entry.name, entry.size);
            names.push_back(entry.name);
            // Listing alone must not load any content; data stays empty until readEntries.
            EXPECT_FALSE(entry.data.has_value());
        }
        EXPECT_THAT(listed, ElementsAreArray(expected));
        EXPECT_THAT(names, ElementsAreArray(zipinfoNames(archive)));

        reader.readEntries();
        for (std::size_t i = 0; i < reader.entries().size(); ++i) {
            const CZipArchiveReader::Entry& entry = reader.entries()[i];
            SCOPED_TRACE(entry.name);
            const QByteArray expectedContent = TestSupport::unzipContent(archive, QString::fromStdString(entry.name));
            ASSERT_TRUE(entry.data.has_value());
            // Compared inside EXPECT_TRUE, so a mismatch does not print hundreds of kilobytes.
            EXPECT_TRUE(QByteArray(entry.data->data(), static_cast<int>(entry.data->size())) == expectedContent);
            bool intact = false;
            EXPECT_TRUE(extracted(reader, i, &intact) == expectedContent);
            EXPECT_TRUE(intact);
        }
    }
}

TEST_F(ZipArchiveReaderTest, AFileThatIsNoArchiveSaysSoOnStandardOutput)
{
    // The text starts with "PK", the first two bytes of a real zip signature, so a look at those
    // two alone would be fooled.
    QFile notZip(file("package.zip"));
    ASSERT_TRUE(notZip.open(QIODevice::WriteOnly));
    notZip.write(QByteArray("PK but not an archive\n").repeated(100));
    notZip.close();
    // A file with the wrong content, a path that does not exist and a folder must all end the same
    // way.
    for (const QString& path : {file("package.zip"), file("missing.zip"), m_Folder.path()}) {
        SCOPED_TRACE(path.toStdString());
        CZipArchiveReader reader(path.toStdString());
        testing::internal::CaptureStdout();
        const int count = reader.countEntries();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error! Zipfile could not be opened!\n");
        EXPECT_EQ(count, -1);
        EXPECT_EQ(reader.countEntriesQuietly(), -1);
        // A new capture: the message countEntries printed above does not use up the one expected
        // here, which listEntries and readEntries share.
        testing::internal::CaptureStdout();
        reader.listEntries();
        reader.readEntries();
        // Said once, not once for each look at the file.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error! Zipfile could not be opened!\n");
        EXPECT_TRUE(reader.entries().empty());
        // No entry 0 exists, so the call must return false although the callback would accept
        // anything.
        EXPECT_FALSE(reader.extractEntry(0, [](const char*, std::size_t) { return true; }));
    }
}

TEST_F(ZipArchiveReaderTest, ANameLongerThan255BytesIsCut)
{
    // 3 + 293 + 4 makes 300 bytes. The cut at 255 drops the last 45, among them the ending ".swu".
    const QByteArray longName = QByteArray("fw_") + QByteArray(293, 'x') + ".swu";
    ASSERT_EQ(longName.size(), 300);
    ASSERT_TRUE(TestSupport::writePythonZip(file("long.zip"), {{longName, "firmware", true}, {"short.swu", "s", true}}));
    CZipArchiveReader reader(file("long.zip").toStdString());
    reader.listEntries();
    ASSERT_EQ(reader.entries().size(), 2u);
    EXPECT_EQ(reader.entries()[0].name, longName.left(255).toStdString());
    EXPECT_EQ(reader.entries()[1].name, "short.swu");
    bool intact = false;
    // The content is still found under the cut name, because extraction goes by index and not by
    // name.
    EXPECT_EQ(extracted(reader, 0, &intact), QByteArray("firmware"));
    EXPECT_TRUE(intact);
}

TEST_F(ZipArchiveReaderTest, ADamagedEntryIsNeverTakenAsRead)
{
    const struct
    {
        const char* name;
        ZipDamage damage;
    } cases[] = {
        {"flipped byte", ZipDamage::FlippedByte},
        {"cut short", ZipDamage::CutShort},
    };
    const QByteArray good = noise(5000, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = file("damaged.zip");
        // Both cases write to the same path, so the archive of the first is removed before the
        // second is built.
        QFile::remove(archive);
        ASSERT_TRUE(TestSupport::writePythonZip(archive, {{"fw_1.swu", noise(400 * 1024, 4), false}, {"QOR_FPGA_1.swu", good, true}},
                                                c.damage, "fw_1.swu"));
        // Makes sure that the damage is real: if unzip still accepted the archive, the checks
        // below would prove nothing.
        ASSERT_FALSE(TestSupport::unzipTestPasses(archive));

        CZipArchiveReader reader(archive.toStdString());
        reader.listEntries();
        // The damage leaves the listing whole, so only reading the content can reveal it.
        ASSERT_EQ(reader.entries().size(), 2u);
        // Starts as true, so the false expected below must have been set by the call.
        bool intact = true;
        extracted(reader, 0, &intact);
        EXPECT_FALSE(intact);
        // The entry behind the damaged one must still come out complete; one bad entry does not
        // spoil the archive.
        EXPECT_EQ(extracted(reader, 1, &intact), good);
        EXPECT_TRUE(intact);
        // A sink that gives up ends the extraction as a failure.
        EXPECT_FALSE(reader.extractEntry(1, [](const char*, std::size_t) { return false; }));

        reader.readEntries();
        // The bad entry stays without data instead of holding the part that could be read, and
        // reading goes on to the next.
        EXPECT_FALSE(reader.entries()[0].data.has_value());
        ASSERT_TRUE(reader.entries()[1].data.has_value());
        EXPECT_EQ(QByteArray(reader.entries()[1].data->data(), static_cast<int>(reader.entries()[1].data->size())), good);
    }
}
