#include "TLV_Kovlink/util/LibraryUtilities.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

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
    const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(45);
    EXPECT_EQ(localTimeStamp(moment), "2024-03-05 09:07:03:045");
}

TEST(LibraryUtilitiesTest, FileSizeAndContentsOfRealMissingAndEmptyFiles)
{
    TestSupport::TemporaryFolder folder;
    const std::string full = folder.file("full.bin");
    const std::string empty = folder.file("empty.bin");
    {
        std::ofstream(full, std::ios::binary).write("a\0b\nc", 5);
        std::ofstream(empty, std::ios::binary);
    }
    EXPECT_EQ(getFileSize(full.c_str()), 5);
    EXPECT_EQ(readWholeFile(full.c_str()), std::string("a\0b\nc", 5));
    EXPECT_EQ(getFileSize(empty.c_str()), 0);
    EXPECT_EQ(readWholeFile(empty.c_str()), "");
    const std::string missing = folder.file("missing.bin");
    EXPECT_EQ(getFileSize(missing.c_str()), 0);
    EXPECT_EQ(readWholeFile(missing.c_str()), "");
    EXPECT_EQ(getFileSize(nullptr), 0);
}

TEST(LibraryUtilitiesTest, SplitAtSemicolonsDropsEmptyPieces)
{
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
