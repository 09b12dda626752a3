/*
 * Tests the grey image and the table of open pictures directly, without a connection or
 * ImageMagick. Small images with numbered pixels show which levels copyRectangle() packs into a
 * BIN and which rectangles it refuses. The table tests follow the shared ownership of a picture: a
 * reader keeps it alive after its removal, and the table itself lives as long as the request
 * handlers that share it.
 */
#include "TLV_Kovlink/bitmaps/BitmapHandlers.h"
#include "TLV_Kovlink/bitmaps/GreyImage.h"
#include "TLV_Kovlink/bitmaps/OpenBitmapTable.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/receive/RequestHandlerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace TLV_Kovlink;

namespace {

// The pixel at column x and row y gets the level y * width + x, modulo 256. In a 5x3 picture the
// levels run from 0 to 14, so expected bytes can be worked out by hand.
std::shared_ptr<CGreyImage> numberedImage(int32_t width, int32_t height)
{
    auto image = std::make_shared<CGreyImage>();
    image->width = width;
    image->height = height;
    image->levels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < image->levels.size(); ++i)
        image->levels[i] = uint8_t(i);
    return image;
}

} // namespace

TEST(GreyImageTest, RectanglesArePackedHighByteFirstWithAPadAfterOddRows)
{
    const auto image = numberedImage(5, 3);
    // The third case takes the last column, pixels 4, 9 and 14: at width 1 every row is one level
    // and one pad byte.
    const struct {
        int32_t x, y, width, height;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {1, 1, 3, 2, {6, 7, 8, 0, 11, 12, 13, 0}},
        {0, 2, 4, 1, {10, 11, 12, 13}},
        {4, 0, 1, 3, {4, 0, 9, 0, 14, 0}},
        {0, 0, 5, 1, {0, 1, 2, 3, 4, 0}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TOBJ_BIN> bin;
        ASSERT_EQ(copyRectangle(*image, c.x, c.y, c.width, c.height, bin), RECTANGLE_OK);
        ASSERT_TRUE(bin);
        // The padding fills up whole words, so the BIN is never marked odd, even for odd widths.
        EXPECT_FALSE(bin->isOdd());
        EXPECT_EQ(bin->wordCount(), c.bytes.size() / 2);
        EXPECT_EQ(bin->bytes(), c.bytes);
    }
}

TEST(GreyImageTest, RectanglesOutsideThePictureOrAboveTheCapAreRefused)
{
    const auto image = numberedImage(5, 3);
    // {4, 2, 2, 1} starts on the last pixel and reaches one column too far. The column 2147483647
    // would wrap around if the width were added in 32 bits.
    const struct {
        int32_t x, y, width, height;
    } outside[] = {
        {0, 0, 6, 1}, {0, 0, 1, 4}, {-1, 0, 1, 1}, {0, -1, 1, 1}, {0, 0, 0, 1},
        {0, 0, 1, 0}, {4, 2, 2, 1}, {2147483647, 0, 1, 1}, {0, 0, -5, -3},
    };
    for (const auto& c : outside) {
        std::unique_ptr<TOBJ_BIN> bin;
        EXPECT_EQ(copyRectangle(*image, c.x, c.y, c.width, c.height, bin), RECTANGLE_OUTSIDE)
            << c.x << " " << c.y << " " << c.width << " " << c.height;
        // A refusal leaves the output pointer empty.
        EXPECT_FALSE(bin);
    }
    // Just above the cap with the pad bytes counted, and just at it.
    const auto large = numberedImage(4097, 4096);
    std::unique_ptr<TOBJ_BIN> bin;
    // Each row of 4097 levels is padded to 4098 bytes, which makes 16785408 in all; 4096 x 4096
    // gives 16777216 and is still accepted.
    EXPECT_EQ(copyRectangle(*large, 0, 0, 4097, 4096, bin), RECTANGLE_TOO_LARGE);
    EXPECT_EQ(copyRectangle(*large, 0, 0, 4096, 4096, bin), RECTANGLE_OK);
    EXPECT_EQ(bin->wordCount(), 4096u * 4096u / 2);
}

TEST(OpenBitmapTableTest, IdsAreNeverReusedAndAClosedPictureLivesOnWhileItIsRead)
{
    COpenBitmapTable table;
    // Ids come from a static function, not from one table, so they are unique across tables.
    // Taking an id does not add a picture.
    const int32_t first = COpenBitmapTable::takeImageId();
    const int32_t second = COpenBitmapTable::takeImageId();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    table.add(first, numberedImage(4, 2));

    // This shared pointer is the reader's own share of the picture, which the removal in the other
    // thread must not take away.
    const std::shared_ptr<const CGreyImage> reading = table.find(first);
    ASSERT_TRUE(reading);
    std::thread closer([&]() { EXPECT_TRUE(table.remove(first)); });
    closer.join();
    EXPECT_FALSE(table.find(first));
    EXPECT_FALSE(table.remove(first));
    // The reader's picture is still whole (the sanitizer build checks the memory).
    std::unique_ptr<TOBJ_BIN> bin;
    EXPECT_EQ(copyRectangle(*reading, 0, 0, 4, 2, bin), RECTANGLE_OK);
    EXPECT_EQ(bin->bytes(), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(OpenBitmapTableTest, PicturesGoWithTheHandlersOfTheirController)
{
    auto table = std::make_shared<COpenBitmapTable>();
    // Weak pointers watch the picture and the table without keeping them alive.
    std::weak_ptr<const CGreyImage> picture;
    {
        auto image = numberedImage(2, 2);
        picture = image;
        table->add(COpenBitmapTable::takeImageId(), std::move(image));
    }
    const std::weak_ptr<COpenBitmapTable> watched = table;
    {
        // The controller object owns its handler manager, which owns the handlers.
        CRequestHandlerManager manager;
        // The first argument may be null here because the handlers are only owned, never run.
        manager.registerHandler("BitmapGet", std::make_unique<CRequestBitmapGetHandler>(nullptr, table));
        manager.registerHandler("BitmapClose", std::make_unique<CRequestBitmapCloseHandler>(nullptr, table));
        // Gives up the test's own share; from now on only the two handlers hold the table, and it
        // must go when the manager does.
        table.reset();
        EXPECT_FALSE(picture.expired());
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(picture.expired());
}
