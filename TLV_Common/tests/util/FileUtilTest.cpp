// Files a user opens are read whole only within their kind's bound: checked
// before they are read, and never read past it.
#include "TLV_Common/util/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using TLV_Common::CFileUtil;

TEST(FileUtilTest, AFileIsReadWholeWithinItsBoundOrNotAtAll)
{
    QTemporaryDir folder;
    const auto write = [&](const QString& name, const QByteArray& bytes, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    };
    // More than one block of reading, and sparse files far beyond the bound.
    const QByteArray block(100000, 'x');
    const struct
    {
        const char* what;
        QString path;
        qint64 limit;
        CFileUtil::ReadResult result;
        QByteArray bytes;
        qint64 size;
    } cases[] = {
        {"within", write("within", block, block.size()), block.size(), CFileUtil::ReadResult::Read, block, 0},
        {"empty", write("empty", QByteArray(), 0), 10, CFileUtil::ReadResult::Read, QByteArray(), 0},
        {"one byte beyond", write("beyond", block, block.size()), block.size() - 1, CFileUtil::ReadResult::TooLarge,
         QByteArray(), block.size()},
        {"sparse beyond 4 GiB", write("huge", "x", (4LL << 30) + 1), CFileUtil::MaxJobFileBytes,
         CFileUtil::ReadResult::TooLarge, QByteArray(), (4LL << 30) + 1},
        {"missing", folder.filePath("missing"), 10, CFileUtil::ReadResult::Failed, QByteArray(), 0},
        {"folder", folder.path(), 10, CFileUtil::ReadResult::Failed, QByteArray(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes("left over");
        qint64 size = 0;
        QString error;
        EXPECT_EQ(CFileUtil::readWholeFileWithin(c.path, c.limit, bytes, &size, &error), c.result);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(error.isEmpty(), c.result != CFileUtil::ReadResult::Failed);
    }
}

// A pipe chosen in place of a file would block the open: it is refused unopened.
TEST(FileUtilTest, APipeIsRefusedWithoutWaitingForAWriter)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QByteArray bytes;
    QString error;
    EXPECT_EQ(CFileUtil::readWholeFileWithin(pipe, 10, bytes, nullptr, &error), CFileUtil::ReadResult::Failed);
    EXPECT_FALSE(error.isEmpty());
}
