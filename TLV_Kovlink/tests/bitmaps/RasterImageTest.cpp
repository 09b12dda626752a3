// Pictures are decoded from memory by ImageMagick, which holds a picture
// whole at eight bytes a pixel: a picture is measured by its header before
// any of its pixels are decoded, so that one above the limits costs nothing.
#include "TLV_Kovlink/bitmaps/RasterImage.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace TLV_Kovlink;

namespace {

std::vector<uint8_t> pictureMadeByImageMagick(const TestSupport::TemporaryFolder& folder, const std::string& arguments,
                                              const std::string& name)
{
    const std::string path = folder.file(name);
    const std::string command = "/usr/bin/convert " + arguments + " '" + path + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> data;
    EXPECT_TRUE(readRegularFile(path, data));
    return data;
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(RasterImageTest, APictureAboveThePixelLimitIsRefusedByItsHeaderWithoutDecodingIt)
{
    TestSupport::TemporaryFolder folder;
    // Small on disk, 16 million pixels (128 MB in ImageMagick's cache) decoded.
    const std::vector<uint8_t> large = pictureMadeByImageMagick(folder, "-size 4000x4000 xc:gray50 -depth 8", "large.png");
    const std::vector<uint8_t> small = pictureMadeByImageMagick(folder, "-size 8x4 xc:gray50 -depth 8", "small.png");
    ASSERT_LT(large.size(), 1024u * 1024u);

    CGreyDecoding decoding;
    decoding.maximumPixels = size_t(1) << 20;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> levels;
    // ImageMagick's own start first, so that it is not counted.
    ASSERT_EQ(decodeGreyLevels(small.data(), small.size(), decoding, width, height, levels), 0);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);

    const long before = peakResidentKb();
    EXPECT_NE(decodeGreyLevels(large.data(), large.size(), decoding, width, height, levels), 0);
    // Sampled down to fit, it is refused all the same: the limit is the picture's.
    decoding.fitWidth = 100;
    decoding.fitHeight = 100;
    EXPECT_NE(decodeGreyLevels(large.data(), large.size(), decoding, width, height, levels), 0);
    EXPECT_LT(peakResidentKb() - before, 32 * 1024) << "kB of peak memory for a refused picture";

    CRasterInfo info;
    ASSERT_EQ(readRasterInfo(large.data(), large.size(), info), 0);
    EXPECT_EQ(info.width, 4000);
    EXPECT_EQ(info.height, 4000);
}
