/*
 * Sends pictures with CLibraryRequestSetBitmap and compares the bytes that reach the simulator
 * with ImageMagick's own grey conversion. The pictures are made in a temporary folder by
 * /usr/bin/convert, which the tests therefore need. Names and files that are no plain raster
 * picture must end in -15 before a frame goes out.
 */
#include "requests/RequestFixture.h"

#include "TLV_Kovlink/requests/SetBitmapRequest.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

using namespace TLV_Kovlink;
using namespace RequestTesting;

namespace {

bool runTool(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// What ImageMagick itself makes of the picture: 8-bit grey, row by row.
std::vector<uint8_t> referenceGrey(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* pipe = ::popen(("/usr/bin/convert '" + path + "' -type Grayscale -depth 8 gray:-").c_str(), "r");
    if (!pipe)
        return bytes;
    // An int, because EOF has to stay distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(pipe)) != EOF)
        bytes.push_back(uint8_t(c));
    ::pclose(pipe);
    return bytes;
}

class SetBitmapTest : public RequestTest
{
protected:
    int32_t setBitmap(const std::string& path)
    {
        CLibraryRequestSetBitmap request(path);
        return run(request);
    }

    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_F(SetBitmapTest, GreyPictureIsSentRowByRowWithAPadAfterOddRows)
{
    const std::string png = folder.file("grey.png");
    // The six pixels step from 0/5 to 5/5, so their values differ and a swapped row or column
    // would show.
    ASSERT_TRUE(runTool("/usr/bin/convert -size 3x2 xc:black -fx '(i+3*j)/5' -depth 8 -type Grayscale '" + png + "'"));
    const std::vector<uint8_t> reference = referenceGrey(png);
    ASSERT_EQ(reference.size(), 6u);

    EXPECT_EQ(setBitmap(png), 0);
    // A row is 3 bytes plus 1 pad; two rows make 8 bytes, which is 4 words without the odd flag.
    EXPECT_EQ(sentArguments("SetBitmap"), (std::vector<std::string>{"NAME " + png, "INT16 8", "INT16 3", "INT16 2", "BIN 4"}));
    const auto bitmaps = commands.data->bitmaps();
    ASSERT_EQ(bitmaps.size(), 1u);
    const std::vector<uint8_t> expected{reference[0], reference[1], reference[2], 0,
                                        reference[3], reference[4], reference[5], 0};
    EXPECT_EQ(bitmaps[0].bytes, expected);

    simulator.setCommandHandler("SetBitmap",
                                [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::nak(c.requestId()); });
    EXPECT_EQ(setBitmap(png), -15);
}

TEST_F(SetBitmapTest, ColourJpegOfEvenWidthBecomesGreyWithoutPads)
{
    const std::string jpeg = folder.file("colour.jpg");
    ASSERT_TRUE(runTool("/usr/bin/convert -size 4x3 gradient:red-blue -quality 100 '" + jpeg + "'"));
    EXPECT_EQ(setBitmap(jpeg), 0);
    const auto bitmaps = commands.data->bitmaps();
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].width, 4);
    EXPECT_EQ(bitmaps[0].height, 3);
    // Both sides decode the same JPEG, so its compression losses don't matter. Width 4 is even, so
    // the 4 x 3 = 12 bytes match without pads.
    EXPECT_EQ(bitmaps[0].bytes, referenceGrey(jpeg));
}

TEST_F(SetBitmapTest, NamesAndFilesThatAreNoRasterPictureAreRefusedAndNothingIsSent)
{
    const std::string png = folder.file("grey.png");
    ASSERT_TRUE(runTool("/usr/bin/convert -size 3x2 xc:gray50 '" + png + "'"));
    const std::string truncated = folder.file("truncated.png");
    // 40 bytes still hold the PNG signature and header chunk (8 + 25 = 33), so the picture's size
    // is readable while its data is missing.
    ASSERT_TRUE(TestSupport::writeFile(truncated, TestSupport::readFile(png).substr(0, 40)));
    const std::string svg = folder.file("picture.svg");
    ASSERT_TRUE(TestSupport::writeFile(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\"/>"));
    const std::string fifo = folder.file("pipe.png");
    // Opening a pipe for reading normally blocks until a writer opens it, so a request that tried
    // would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string marker = folder.file("ran");

    const std::string refused[] = {
        "|touch '" + marker + "'", // ImageMagick would run this as a command
        "png:" + png,              // a coder prefix, not a file name
        truncated,
        svg,
        fifo,
        folder.path(),
        folder.file("missing.png"),
    };
    for (const std::string& path : refused)
        EXPECT_EQ(setBitmap(path), -15) << path;
    EXPECT_FALSE(wasSent("SetBitmap"));
    struct stat status {};
    // The marker file would exist if the first name had been run as a command.
    EXPECT_NE(::stat(marker.c_str(), &status), 0);
}
