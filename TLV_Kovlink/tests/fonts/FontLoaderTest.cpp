/*
 * Checks how the font loader turns a font name and an ordered list of folders into FDT bytes.
 * findFdtFile() looks for a ready file named after the font, while convertOutlineFont() looks for
 * an outline font by the name it carries and compiles it. Both answer with empty bytes when
 * nothing suitable is found. The tests use the shared loader instance but build their own
 * temporary folders, so the results depend on the files placed there.
 */
#include "TLV_Kovlink/fonts/FontLoader.h"

#include "fonts/FdtReading.h"

#include "TestSupport/TemporaryFolder.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

// Gives the bytes without a closing zero. The texts compared through it have an even length, so
// the loader's padding for odd sizes does not show up.
std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(FontLoaderTest, FindFdtFileTakesTheFirstNonEmptyFileInFolderOrder)
{
    TestSupport::TemporaryFolder first, second, third;
    ASSERT_TRUE(TestSupport::writeFile(first.file("Plain.fdt"), ""));
    ASSERT_TRUE(TestSupport::writeFile(second.file("Plain.fdt"), "second"));
    ASSERT_TRUE(TestSupport::writeFile(third.file("Plain.fdt"), "third!"));
    // A folder with a matching name must not be taken for a font file.
    std::filesystem::create_directory(first.file("Folder.fdt"));

    const auto& loader = CFontLoader::instance();
    const std::vector<std::string> folders = {first.file("missing"), first.path(), second.path(), third.path()};
    EXPECT_EQ(loader.findFdtFile("Plain", folders), bytesOf("second"));
    // With the order reversed the other file wins, so the position in the list decides and not the
    // folder's name or age.
    EXPECT_EQ(loader.findFdtFile("Plain", {third.path(), second.path()}), bytesOf("third!"));
    EXPECT_TRUE(loader.findFdtFile("Other", folders).empty());
    EXPECT_TRUE(loader.findFdtFile("Folder", folders).empty());
}

// A font file beyond the bound is passed over unread, as an empty one is.
TEST(FontLoaderTest, AFontFileBeyondTheBoundIsPassedOver)
{
    TestSupport::TemporaryFolder huge, small;
    ASSERT_TRUE(TestSupport::writeFile(huge.file("Plain.fdt"), "huge"));
    // Sets the size to one byte past the bound without writing that much data, which keeps the
    // test quick.
    ASSERT_EQ(::truncate(huge.file("Plain.fdt").c_str(), off_t(TLV_Kovlink::MaxFontFileBytes + 1)), 0);
    ASSERT_TRUE(TestSupport::writeFile(small.file("Plain.fdt"), "small!"));
    const auto& loader = CFontLoader::instance();
    EXPECT_EQ(loader.findFdtFile("Plain", {huge.path(), small.path()}), bytesOf("small!"));
    EXPECT_TRUE(loader.findFdtFile("Plain", {huge.path()}).empty());
}

TEST(FontLoaderTest, OddSizedFileGetsOneZeroByte)
{
    TestSupport::TemporaryFolder folder;
    const std::string content(1001, 'x');
    ASSERT_TRUE(TestSupport::writeFile(folder.file("Odd.fdt"), content));
    const auto bytes = CFontLoader::instance().findFdtFile("Odd", {folder.path()});
    ASSERT_EQ(bytes.size(), 1002u);
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), content);
}

TEST(FontLoaderTest, FontNamesThatWouldLeaveTheFoldersFindNothing)
{
    TestSupport::TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("fonts"));
    std::filesystem::create_directory(folder.file("fonts/sub"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("secret.fdt"), "secret"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("fonts/sub/Deep.fdt"), "deep"));
    // This file has no extension on purpose. The name with a zero inside would reach it if the
    // path were cut at the zero, before ".fdt".
    ASSERT_TRUE(TestSupport::writeFile(folder.file("fonts/secret"), "secret"));
    const std::vector<std::string> folders = {folder.file("fonts")};

    const auto& loader = CFontLoader::instance();
    // The explicit length 7 keeps the zero in the string; built from the literal alone it would
    // end before it.
    for (const std::string& name : std::vector<std::string>{"../secret", "sub/Deep", std::string("secret\0", 7), ""})
        EXPECT_TRUE(loader.findFdtFile(name, folders).empty()) << name;
}

TEST(FontLoaderTest, ConvertOutlineFontCompilesTheNamedFont)
{
    TestSupport::TemporaryFolder folder;
    // Needs the DejaVu font at this path; copy_file throws if it is missing, and the test then
    // fails.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder.file("DejaVuSans.ttf"));

    const auto& loader = CFontLoader::instance();
    const auto bytes = loader.convertOutlineFont("DejaVu Sans", {folder.path()});
    ASSERT_FALSE(bytes.empty());
    const auto view = FdtReading::readFdt(bytes);
    EXPECT_EQ(view.name, "DejaVu Sans");
    EXPECT_EQ(view.fontType, 2);
    EXPECT_TRUE(view.proportional());
    EXPECT_EQ(view.highest, 255);
    // The space is a glyph without points: only its advance.
    const auto space = view.glyphWords(' ');
    ASSERT_EQ(space.size(), 1u);
    EXPECT_EQ(space[0] & 7, 7);
    // The upper 13 bits hold the advance, so shifting out the three flag bits gives the width of
    // the space.
    EXPECT_GT(space[0] >> 3, 250);
    // One advance word and two words per point make more than 6 words at least three points.
    EXPECT_GT(view.glyphWords('A').size(), 6u);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("KERN"), std::string::npos);

    EXPECT_TRUE(loader.convertOutlineFont("DejaVu Serif", {folder.path()}).empty());
    // A ready FDT file is a different search: the font file is no FDT file.
    EXPECT_TRUE(loader.findFdtFile("DejaVu Sans", {folder.path()}).empty());
}
