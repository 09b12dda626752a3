/*
 * Exercises the free helper functions on time stamps, whole files and semicolon lists. The file
 * tests work in temporary folders on real files, so sizes, modes, links and errno come from the
 * system itself. The largest one runs writeWholeFile through a table of starting situations and
 * compares the folder before and after each write.
 */
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace TLV_Kovlink;

TEST(LibraryUtilitiesTest, TimeStampPadsEveryFieldButTheYear)
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    local.tm_sec = 3;
    local.tm_isdst = -1;
    // The 45 ms must come out as three digits, "045", just as month 3 comes out as "03".
    const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(45);
    EXPECT_EQ(localTimeStamp(moment), "2024-03-05 09:07:03:045");
}

TEST(LibraryUtilitiesTest, FileSizeAndContentsOfRealMissingAndEmptyFiles)
{
    TestSupport::TemporaryFolder folder;
    const std::string full = folder.file("full.bin");
    const std::string empty = folder.file("empty.bin");
    {
        // The explicit length 5 takes in the null byte, which would otherwise end the text after
        // "a"; the expected string below needs it for the same reason.
        std::ofstream(full, std::ios::binary).write("a\0b\nc", 5);
        // The temporary stream creates the file and closes it at the end of the statement.
        std::ofstream(empty, std::ios::binary);
    }
    EXPECT_EQ(getFileSize(full.c_str()), 5);
    EXPECT_EQ(readWholeFile(full.c_str()), std::string("a\0b\nc", 5));
    EXPECT_EQ(getFileSize(empty.c_str()), 0);
    EXPECT_EQ(readWholeFile(empty.c_str()), "");
    const std::string missing = folder.file("missing.bin");
    // Missing and empty files give the same size and contents, so a caller cannot tell them apart
    // by these results.
    EXPECT_EQ(getFileSize(missing.c_str()), 0);
    EXPECT_EQ(readWholeFile(missing.c_str()), "");
    EXPECT_EQ(getFileSize(nullptr), 0);
}

TEST(LibraryUtilitiesTest, SplitAtSemicolonsDropsEmptyPieces)
{
    // Leading, doubled and trailing semicolons add no piece: ";a;;b;" gives just "a" and "b", and
    // ";" gives an empty list.
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {";a;;b;", {"a", "b"}},
        {"alone", {"alone"}},
        {";", {}},
        {"", {}},
        {"/usr/pens;/opt/pens", {"/usr/pens", "/opt/pens"}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(splitAtSemicolons(entry.text), entry.pieces) << entry.text;
}

// What a whole-file write leaves at the path and beside it: an earlier file
// keeps its mode, a new one gets the umask's, a link is replaced by the file
// (the file it named stays as it was), and a write that cannot happen leaves
// everything as it was, temporaries included.
TEST(LibraryUtilitiesTest, WholeFileWriteReplacesThePathOnlyWithACompleteFile)
{
    // The umask makes the mode of a new file predictable: 0666 without the bits of 027 is 0640. It
    // belongs to the whole process, so it is put back at the end.
    const mode_t earlierUmask = ::umask(027);
    struct Case
    {
        const char* name;
        std::function<void(const TestSupport::TemporaryFolder&, const std::string&)> prepare;
        bool written;
        // The errno expected after a refused write; 0 where the write succeeds.
        int cause;
        mode_t mode;
    };
    const Case cases[] = {
        {"earlier file", [](const auto&, const std::string& path) {
             ASSERT_TRUE(TestSupport::writeFile(path, "an earlier, longer file\n"));
             // A new file could not get 0604 under this umask, so finding it afterwards proves
             // that the earlier mode was carried over.
             ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
         }, true, 0, 0604},
        {"new file", [](const auto&, const std::string&) {}, true, 0, 0640},
        {"link", [](const auto& folder, const std::string& path) {
             ASSERT_TRUE(TestSupport::writeFile(folder.file("named"), "the linked file\n"));
             ASSERT_EQ(::chmod(folder.file("named").c_str(), 0600), 0);
             // The link's target is relative to the folder. The named file has 0600 while 0640 is
             // expected at the path, so the mode is not taken from behind the link.
             ASSERT_EQ(::symlink("named", path.c_str()), 0);
         }, true, 0, 0640},
        {"folder in the way", [](const auto&, const std::string& path) {
             ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
         }, false, EISDIR, 0},
        {"missing folder", [](const auto&, const std::string&) {}, false, ENOENT, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        TestSupport::TemporaryFolder folder;
        // The ENOENT case is the one whose path runs through a folder that was not created.
        const std::string path =
            entry.cause == ENOENT ? folder.file("missing/target.txt") : folder.file("target.txt");
        entry.prepare(folder, path);
        const std::vector<std::string> before = TestSupport::folderEntries(folder.path());
        const std::string linked = TestSupport::readFile(folder.file("named"));
        errno = 0;
        EXPECT_EQ(writeWholeFile(path.c_str(), "new contents\n"), entry.written);
        // Saved at once, since the file calls that follow may change errno.
        const int cause = errno;
        std::vector<std::string> expected = before;
        // Only a path that did not exist adds an entry, inserted at its sorted place; any leftover
        // temporary would make the lists differ.
        if (entry.written && std::find(before.begin(), before.end(), "target.txt") == before.end())
            expected.insert(std::upper_bound(expected.begin(), expected.end(), "target.txt"), "target.txt");
        EXPECT_EQ(TestSupport::folderEntries(folder.path()), expected);
        EXPECT_EQ(TestSupport::readFile(folder.file("named")), linked);
        struct stat info {};
        if (entry.written) {
            // lstat looks at the path itself, so a link still standing there would fail the
            // regular file check; stat would follow it.
            ASSERT_EQ(::lstat(path.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, entry.mode);
            EXPECT_EQ(TestSupport::readFile(path), "new contents\n");
        } else {
            EXPECT_EQ(cause, entry.cause);
        }
    }
    ::umask(earlierUmask);
}
