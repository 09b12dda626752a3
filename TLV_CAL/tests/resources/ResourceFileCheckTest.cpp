// A controller's resource file is checked whole before Qt is given it: files
// made by rcc pass, and each kind of damage inside one is named.
#include "support/BridgeFixture.h"

#include "TLV_CAL/resources/ResourceFileCheck.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using TLV_CAL::CResourceFileCheck;

namespace {

// Runs rcc on the folder's gui.qrc with the given extra options. The result is empty on any
// failure, so callers check it before use.
QByteArray compiled(const QTemporaryDir& folder, const QStringList& options)
{
    const QString output = folder.filePath(QStringLiteral("out.rcc"));
    // Without this a failed run could hand back the output of the one before.
    QFile::remove(output);
    QProcess rcc;
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
              QStringList{QStringLiteral("-binary")} + options
                  + QStringList{folder.filePath(QStringLiteral("gui.qrc")), QStringLiteral("-o"), output});
    if (!rcc.waitForFinished(60000) || rcc.exitCode() != 0)
        return QByteArray();
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder "/b/dialogs" with one form: nodes 0 (root), 1 ("b"), 2 ("dialogs"), 3 (the form).
class ResourceFileCheckTest : public ::testing::Test
{
protected:
    // Builds one sound file; the damage cases work on copies of it.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The line is repeated 40 times so that rcc finds the form worth compressing; the case
        // with damaged compressed data depends on that.
        QByteArray form = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"F\"/></ui>\n";
        ASSERT_TRUE(TLV_CAL_Tests::writeText(folder.filePath(QStringLiteral("x.ui")), form.repeated(40)));
        ASSERT_TRUE(TLV_CAL_Tests::writeText(
            folder.filePath(QStringLiteral("gui.qrc")),
            "<RCC><qresource prefix=\"/b\"><file alias=\"dialogs/x.ui\">x.ui</file></qresource></RCC>\n"));
        sound = compiled(folder, {});
        ASSERT_GT(sound.size(), 100);
        // The header holds big-endian words: the start of the tree at byte 8, of the data at 12
        // and of the names at 16.
        tree = qFromBigEndian<quint32>(sound.constData() + 8);
    }

    // Overwrites four bytes in place in the file's byte order. The data does not grow, so at + 4
    // must lie within it.
    void setWord(QByteArray& data, qint64 at, quint32 value)
    {
        qToBigEndian(value, reinterpret_cast<uchar*>(data.data() + at));
    }
    // An entry takes 22 bytes, so node(3) lies 66 bytes behind the start of the tree. Its name
    // offset is at + 0, and at + 10 stands the first child of a folder or the data offset of a
    // file.
    qint64 node(int index) const { return tree + 22 * index; }

    QTemporaryDir folder;
    QByteArray sound;
    qint64 tree = 0;
};

} // namespace

TEST_F(ResourceFileCheckTest, FilesMadeByRccPassWithEachCompression)
{
    EXPECT_EQ(CResourceFileCheck::problemOf(sound), QString());
    for (const char* algorithm : {"zlib", "zstd", "none"}) {
        SCOPED_TRACE(algorithm);
        // A threshold of 1 lets rcc keep the compressed form even for a small gain.
        const QByteArray file =
            compiled(folder, {QStringLiteral("--compress-algo"), QLatin1String(algorithm), QStringLiteral("--threshold"),
                              QStringLiteral("1")});
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(CResourceFileCheck::problemOf(file), QString());
    }
}

TEST_F(ResourceFileCheckTest, EachDamageIsNamed)
{
    // The 70 bytes that crashed the program: a "qres" header, a root whose
    // child lies far beyond the tree.
    QByteArray crasher(70, '\0');
    crasher.replace(0, 4, "qres");
    // The words set here put the tree at 20, the names at 50 and the data at 60, all within the 70
    // bytes, so the header itself gives no cause for refusal.
    setWord(crasher, 4, 2);
    setWord(crasher, 8, 20);
    setWord(crasher, 12, 60);
    setWord(crasher, 16, 50);
    // Marks the root as a folder. It gets one child, number 1000000, which would lie 22,000,000
    // bytes behind the start of the tree.
    crasher[20 + 5] = 0x02;
    setWord(crasher, 20 + 6, 1);
    setWord(crasher, 20 + 10, 1000000);

    struct Case
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
        const char* problem;
    };
    // Each row changes one thing and gives a part of the message it must cause. In the row where a
    // folder names its parent, entry 2 gets entry 1 as its child, so a walk would go from 1 to 2
    // and back to 1 for ever unless it noticed the repeat.
    const Case cases[] = {
        {"short header", [](QByteArray& d) { d.truncate(12); }, "shorter than"},
        {"no marker", [](QByteArray& d) { d[0] = 'x'; }, "does not begin"},
        {"cut in the tree", [](QByteArray& d) { d.truncate(d.size() - 30); }, "beyond the end"},
        {"tree beyond the end", [&](QByteArray& d) { setWord(d, 8, quint32(d.size()) + 4); }, "header"},
        {"root's children beyond the tree", [&](QByteArray& d) { setWord(d, node(0) + 10, 0x7FFFFF00); },
         "beyond the end of the tree"},
        {"a folder naming its parent", [&](QByteArray& d) { setWord(d, node(2) + 10, 1); }, "appears twice"},
        {"a name beyond the end", [&](QByteArray& d) { setWord(d, node(1), 0x7FFFFF00); }, "name of entry 1"},
        {"data beyond the end", [&](QByteArray& d) { setWord(d, node(3) + 10, 0x7FFFFF00); }, "data of entry 3"},
        {"damaged compressed data",
         [&](QByteArray& d) {
             // Start of the data section plus the offset entry 3 holds gives the place of the
             // form's data.
             const qint64 data = qFromBigEndian<quint32>(d.constData() + 12)
                 + qFromBigEndian<quint32>(d.constData() + node(3) + 10);
             // The + 4 steps over the length word before the content. XOR with a value other than
             // 0 always changes the byte, whatever stood there.
             d[int(data + 4 + 8)] = char(d[int(data + 4 + 8)] ^ 0x5A);
             d[int(data + 4 + 9)] = char(d[int(data + 4 + 9)] ^ 0x5A);
         },
         "compressed data of entry 3"},
        {"the 70 bytes", [&](QByteArray& d) { d = crasher; }, "beyond the end of the tree"},
        {"an empty name",
         [&](QByteArray& d) {
             // Found like the data above, but from the start of the names and the name offset of
             // entry 2, "dialogs".
             const qint64 name =
                 qFromBigEndian<quint32>(d.constData() + 16) + qFromBigEndian<quint32>(d.constData() + node(2));
             // A name begins with its length in two bytes; clearing both makes it 0 characters
             // long.
             d[int(name)] = 0;
             d[int(name + 1)] = 0;
         },
         "entry 2 has an empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row, so the damage does not add up.
        QByteArray damaged = sound;
        c.damage(damaged);
        const QString problem = CResourceFileCheck::problemOf(damaged);
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
    }
}

TEST_F(ResourceFileCheckTest, AnEntryThatUnpacksBeyondTheBoundIsRefused)
{
    // Replaces the form SetUp wrote; sound was compiled before that and keeps the old one.
    QFile zeros(folder.filePath(QStringLiteral("x.ui")));
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
    // One byte above the bound, the smallest size that must be refused.
    ASSERT_TRUE(zeros.resize(CResourceFileCheck::MaxEntryBytes + 1));
    zeros.close();
    for (const char* algorithm : {"zlib", "zstd"}) {
        SCOPED_TRACE(algorithm);
        const QByteArray bomb = compiled(folder, {QStringLiteral("--compress-algo"), QLatin1String(algorithm)});
        ASSERT_FALSE(bomb.isEmpty());
        // The packed file stays below 1 MiB, so its own size gives nothing away; the refusal has
        // to come from what the entry unpacks to.
        ASSERT_LT(bomb.size(), 1024 * 1024);
        EXPECT_TRUE(CResourceFileCheck::problemOf(bomb).contains(QLatin1String("unpacks to more than")));
    }
}

// Qt serves a name from the first registered file that holds it: a
// controller's file holds its own build's folder and nothing beside it.
TEST_F(ResourceFileCheckTest, EntriesLieInTheControllersOwnFolderOnly)
{
    EXPECT_EQ(CResourceFileCheck::problemOf(sound, QStringLiteral("b")), QString());
    // The root must be one plain folder name. "c" and "B" are such names but do not match "/b",
    // where upper and lower case count as different; a path, ".." and an empty text are refused as
    // names.
    const struct
    {
        const char* root;
        const char* problem;
    } cases[] = {
        {"c", "outside the controller's own folder \"/c\""},
        {"B", "outside"},
        {"b/dialogs", "names no folder"},
        {"..", "names no folder"},
        {"", "names no folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_TRUE(CResourceFileCheck::problemOf(sound, QLatin1String(c.root)).contains(QLatin1String(c.problem)))
            << CResourceFileCheck::problemOf(sound, QLatin1String(c.root)).toStdString();
    }
    // Its own folder and another's, or the program's own resources beside it.
    for (const char* beside : {"/c", "/Resources/Icons"}) {
        SCOPED_TRACE(beside);
        // The second prefix holds the same form as y.ui, so the file is well formed and differs
        // only in where its entries lie.
        ASSERT_TRUE(TLV_CAL_Tests::writeText(
            folder.filePath(QStringLiteral("gui.qrc")),
            QStringLiteral("<RCC><qresource prefix=\"/b\"><file alias=\"dialogs/x.ui\">x.ui</file></qresource>"
                           "<qresource prefix=\"%1\"><file alias=\"y.ui\">x.ui</file></qresource></RCC>\n")
                .arg(QLatin1String(beside))
                .toUtf8()));
        const QByteArray two = compiled(folder, {});
        ASSERT_FALSE(two.isEmpty());
        // Without a root the place of the entries is not judged; only the call that names "b"
        // refuses the file.
        EXPECT_EQ(CResourceFileCheck::problemOf(two), QString());
        EXPECT_TRUE(CResourceFileCheck::problemOf(two, QStringLiteral("b")).contains(QLatin1String("outside")));
    }
}
