/*
 * Drives the bitmap requests from end to end: a simulated controller sends BitmapInfo, BitmapOpen,
 * BitmapGet, BitmapClose and UploadRG, and the answers are compared with what ImageMagick's own
 * command line tools say about the same files. The fixture creates pictures in a temporary folder
 * and puts that folder in the controller's bitmap path. ask() sends one request, waits for its
 * frame and flattens it into short texts, so a test compares plain lists. Uploaded pictures are
 * read back from the simulator's data, and refusal messages reach the test through a callback that
 * fills a list guarded by a mutex.
 */
#include "requests/RequestFixture.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SysMessageCallback.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace TLV_Kovlink;
using namespace RequestTesting;

namespace {

// The command goes through the shell, so callers put paths in single quotes. The result is true
// only if the shell ran and the command ended with status 0.
bool runTool(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Returns the raw standard output. The tool's exit status is not looked at, so a failure shows up
// as empty or short output, which callers catch by checking a size or a width.
std::string toolOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    // An int, not a char: the output can be binary, and a byte 0xFF must stay distinct from EOF.
    int c;
    while ((c = std::fgetc(pipe)) != EOF)
        output.push_back(char(c));
    ::pclose(pipe);
    return output;
}

// What ImageMagick itself makes of the picture: its 16-bit grey levels, of
// which the controller gets the high bytes, row by row.
std::vector<uint8_t> referenceGrey(const std::string& path)
{
    // With MSB order the high byte of each 16-bit level comes first, so the high bytes stand at
    // the even offsets.
    const std::string words =
        toolOutput("/usr/bin/convert '" + path + "' -type Grayscale -depth 16 -endian MSB gray:-");
    std::vector<uint8_t> bytes;
    // A level 0x7F80 arrives as the bytes 7F 80, of which 7F is kept and 80 skipped.
    for (size_t i = 0; i < words.size(); i += 2)
        bytes.push_back(uint8_t(words[i]));
    return bytes;
}

// Rows of `width` bytes, each odd row followed by a pad byte 0.
std::vector<uint8_t> padRows(const std::vector<uint8_t>& levels, int width)
{
    // Needs a width above 0 and a whole number of rows, since each step copies a full row. Six
    // levels at width 3 become eight bytes: three levels and a 0, twice.
    std::vector<uint8_t> padded;
    for (size_t start = 0; start < levels.size(); start += size_t(width)) {
        padded.insert(padded.end(), levels.begin() + long(start), levels.begin() + long(start) + width);
        if (width % 2)
            padded.push_back(0);
    }
    return padded;
}

bool fileExists(const std::string& path)
{
    // lstat does not follow links, so a symbolic link counts as existing even when its target does
    // not.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// One argument of a request the test sends: a NAME or an INT32.
struct CArgument {
    // The constructors are implicit so that a request can be written as {path, 0, 0}. A literal 0
    // matches int32_t exactly and so becomes a number, while a quoted "4" becomes a NAME; the
    // tests for wrong types depend on that difference.
    CArgument(const std::string& text) : text(text), isName(true) {}
    CArgument(const char* text) : text(text), isName(true) {}
    CArgument(int32_t number) : number(number) {}
    std::string text;
    int32_t number = 0;
    bool isName = false;
};

// The answer's items as "TYPE value" texts; a BIN's bytes are in `bytes`.
struct CAnswerItems {
    std::vector<std::string> items;
    std::vector<uint8_t> bytes;
};

// Walks the top-level items in sibling order, so the position in `items` is the position in the
// answer. With more than one BIN, `bytes` would hold the last one.
CAnswerItems describeAnswer(const QorSim::CRecordedFrame& frame)
{
    CAnswerItems answer;
    for (const TAGOBJECT* child = frame.child(0); child; child = child->nextSibling()) {
        if (const auto* o = tagCast<TOBJ_INT32>(child))
            answer.items.push_back("INT32 " + std::to_string(o->value));
        else if (const auto* o = tagCast<TOBJ_REAL32>(child))
            answer.items.push_back("REAL32 " + std::to_string(o->value));
        else if (const auto* o = tagCast<TOBJ_BIN>(child)) {
            // The number counts 16-bit words, not bytes: eight bytes of picture read "BIN 4".
            answer.items.push_back("BIN " + std::to_string(o->wordCount()) + (o->isOdd() ? " odd" : ""));
            answer.bytes = o->bytes();
        } else if (child->type() == TAG_NAK)
            answer.items.push_back("NAK");
        else if (child->type() == TAG_ACK)
            answer.items.push_back("ACK");
        else
            answer.items.push_back("TYPE " + std::to_string(child->type()));
    }
    return answer;
}

// A refusal is exactly one NAK item. Comparing the whole list also fails if anything else comes
// with it.
const std::vector<std::string> NAK{"NAK"};

// Guards g_refusals, which recordRefusal() fills while requests are handled and the test reads
// between them.
std::mutex g_refusalsMutex;
std::vector<std::string> g_refusals;

// Message callback: looks up the raw text of the message id and keeps it only if it is a path
// refusal. Other messages are dropped, so the test can expect an exact count.
void recordRefusal(int32_t id, void*)
{
    std::string text;
    if (CMessageManager::instance().rawText(uint32_t(id), text) &&
        text.find("CL_REQUEST_PATH_REFUSED") != std::string::npos) {
        const std::lock_guard<std::mutex> lock(g_refusalsMutex);
        g_refusals.push_back(text);
    }
}

class BitmapRequestsTest : public RequestTest
{
protected:
    // Children are added in argument order, which is the order the handlers see. The caller owns
    // the tree and may still set its request id before sending it.
    static std::unique_ptr<TOBJ_REQUEST> request(const std::string& command, std::vector<CArgument> arguments)
    {
        auto tree = QorSim::CSimulator::makeRequest(command);
        for (const CArgument& argument : arguments) {
            if (argument.isName)
                tree->addChild<TOBJ_NAME>(argument.text);
            else
                tree->addChild<TOBJ_INT32>(argument.number);
        }
        return tree;
    }

    // Sends a request of the controller and waits for the library's answer.
    CAnswerItems ask(const std::string& command, std::vector<CArgument> arguments)
    {
        const uint32_t id = sendControllerRequest(request(command, arguments));
        const auto frame = simulator.frames().waitForResponse(id, 20s);
        // A timeout becomes an item text of its own, so the comparison in the test fails with a
        // readable message instead of a crash on an empty frame.
        if (!frame)
            return CAnswerItems{{"(no answer)"}, {}};
        return describeAnswer(*frame);
    }

    // Sends a request that must stay unanswered; true when it did.
    bool tellWithoutAnswer(const std::string& command, std::vector<CArgument> arguments)
    {
        const uint32_t id = sendControllerRequest(request(command, arguments));
        // Requests are handled in order: once the next one is answered, this one is done.
        const uint32_t marker = sendControllerRequest(QorSim::CSimulator::makeRequest("GetVeltranoBasePath"));
        // The order of the two waits matters: first the marker's answer, which proves that the
        // earlier request has been handled, then a look without waiting for an answer to that
        // request. Looking first would find nothing even if an answer were still to come.
        return simulator.frames().waitForResponse(marker, 20s) && !simulator.frames().waitForResponse(id, 0ms);
    }

    // The image id of a "BitmapOpen" of the file at its own size, or -1.
    int32_t open(const std::string& path)
    {
        const CAnswerItems answer = ask("BitmapOpen", {path, 0, 0});
        // rfind with position 0 only tests whether the text starts with "INT32 ". A NAK or a
        // missing answer has one item and gives -1.
        if (answer.items.size() != 3 || answer.items[0].rfind("INT32 ", 0) != 0)
            return -1;
        // Skips the six characters of "INT32 ", so "INT32 12" gives 12.
        return std::stoi(answer.items[0].substr(6));
    }

    // ImageMagick picks the output format from the extension in `name`. The name may contain a
    // subfolder, which must exist already. A failure is an EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    std::string make(const std::string& name, const std::string& arguments)
    {
        const std::string path = folder.file(name);
        EXPECT_TRUE(runTool("/usr/bin/convert " + arguments + " '" + path + "'")) << arguments;
        return path;
    }

    void SetUp() override
    {
        // Made first, so that a second controller's connection gets an id of its own.
        CControllerCollection::instance();
        // The path can only be set afterwards, because the controller comes from the base fixture.
        // The list holds two folders separated by a semicolon; pictures must be found through the
        // second although the first does not exist.
        RequestTest::SetUp();
        controller->pathHandler().setPath("bitmap", "/nonexistent;" + folder.path());
    }

    // Every test gets its own fixture and so its own empty folder, which is there before SetUp()
    // reads its path.
    TestSupport::TemporaryFolder folder;
};

} // namespace

// Each picture is measured with BitmapInfo, opened at its own size and read whole with BitmapGet.
// Sizes are checked against identify and pixels against convert, so no expected value is written
// by hand.
TEST_F(BitmapRequestsTest, PicturesOfEveryFormatAreMeasuredAndReadAsImageMagickSeesThem)
{
    // 16-bit twins are made from 8-bit pictures, so both must give the same levels.
    const std::string grey8 = make("grey8.png", "-size 5x3 gradient:black-white -depth 8 -type Grayscale");
    const std::string rgbTiff = make("rgb.tif", "-size 4x3 gradient:red-blue -depth 8");
    const struct {
        std::string path;
        // Empty means that the picture is its own reference.
        std::string levelsOf; // the 8-bit picture whose levels it must give
    } cases[] = {
        {grey8, grey8},
        {make("grey16.png", "'" + grey8 + "' -depth 16"), grey8},
        {make("grey16.tif", "'" + grey8 + "' -depth 16"), grey8},
        {make("rgb.png", "-size 7x2 gradient:yellow-navy -depth 8"), ""},
        {rgbTiff, rgbTiff},
        {make("rgb16.tif", "'" + rgbTiff + "' -depth 16"), rgbTiff},
        {make("rgb.bmp", "-size 3x4 gradient:green-white"), ""},
        {make("grey.jpg", "-size 6x5 gradient:white-black -type Grayscale -quality 100"), ""},
        {make("rgb.jpg", "-size 9x2 plasma:fractal -seed 4 -quality 90"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // If identify fails, the extraction leaves no positive width and the assertion below stops
        // the test before any request is sent.
        std::istringstream identified(toolOutput("/usr/bin/identify -format '%w %h %z' '" + c.path + "'"));
        int width = 0, height = 0, depth = 0;
        identified >> width >> height >> depth;
        ASSERT_GT(width, 0);

        // BitmapInfo answers with five items: width, height, depth and two REAL32 values, which
        // are 0 for all these pictures. std::to_string prints a float with six decimals, hence the
        // long zeros.
        EXPECT_EQ(ask("BitmapInfo", {c.path}).items,
                  (std::vector<std::string>{"INT32 " + std::to_string(width), "INT32 " + std::to_string(height),
                                            "INT32 " + std::to_string(depth), "REAL32 0.000000",
                                            "REAL32 0.000000"}));

        const CAnswerItems opened = ask("BitmapOpen", {c.path, 0, 0});
        ASSERT_EQ(opened.items.size(), 3u);
        EXPECT_EQ(opened.items[1], "INT32 " + std::to_string(width));
        EXPECT_EQ(opened.items[2], "INT32 " + std::to_string(height));
        const int32_t id = std::stoi(opened.items[0].substr(6));

        const CAnswerItems whole = ask("BitmapGet", {id, 0, 0, width, height});
        // Rounds an odd width up to whole words. The 5x3 picture has 3 words a row, so the answer
        // is "BIN 9": 18 bytes, made of 15 levels and 3 pad bytes.
        const int rowWords = (width + 1) / 2;
        EXPECT_EQ(whole.items, (std::vector<std::string>{"BIN " + std::to_string(rowWords * height)}));
        EXPECT_EQ(whole.bytes, padRows(referenceGrey(c.levelsOf.empty() ? c.path : c.levelsOf), width));
    }
}

TEST_F(BitmapRequestsTest, RectangleOfOddWidthEndsEachRowWithAPadByte)
{
    // The expression numbers the pixels from 0/14 to 14/14, row by row. Every pixel has a level of
    // its own, so a rectangle shifted by one column or row cannot pass.
    const std::string png = make("grey.png", "-size 5x3 xc:black -fx '(i+5*j)/14' -depth 8 -type Grayscale");
    const std::vector<uint8_t> levels = referenceGrey(png);
    ASSERT_EQ(levels.size(), 15u);
    const int32_t id = open(png);
    ASSERT_GT(id, 0);
    // Column 1, row 1, 3 wide and 2 high. In rows of five the first pixel is 1 * 5 + 1 = 6, giving
    // levels 6 to 8 and then 11 to 13. With one pad byte each, the two rows make 8 bytes or 4
    // words.
    const CAnswerItems answer = ask("BitmapGet", {id, 1, 1, 3, 2});
    EXPECT_EQ(answer.items, (std::vector<std::string>{"BIN 4"}));
    EXPECT_EQ(answer.bytes, (std::vector<uint8_t>{levels[6], levels[7], levels[8], 0, levels[11], levels[12],
                                                  levels[13], 0}));
}

TEST_F(BitmapRequestsTest, OpeningTwiceGivesTwoPicturesAndClosingOneLeavesTheOther)
{
    const std::string png = make("grey.png", "-size 4x2 gradient:white-black -depth 8");
    const int32_t first = open(png);
    const int32_t second = open(png);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);

    // A well-formed close has no answer, so silence is the expected result. The NAK to the
    // following BitmapGet shows that the picture is really gone.
    EXPECT_TRUE(tellWithoutAnswer("BitmapClose", {first}));
    EXPECT_EQ(ask("BitmapGet", {first, 0, 0, 2, 2}).items, NAK);
    EXPECT_EQ(ask("BitmapGet", {second, 0, 0, 2, 2}).items, (std::vector<std::string>{"BIN 2"}));
    // Closing again, or an id never opened, is not answered either.
    EXPECT_TRUE(tellWithoutAnswer("BitmapClose", {first}));
    EXPECT_TRUE(tellWithoutAnswer("BitmapClose", {999999}));
    // A malformed close, unlike one with an unknown id, is answered. Here the id is missing, and
    // below it is sent as a NAME.
    EXPECT_EQ(ask("BitmapClose", {}).items, NAK);
    EXPECT_EQ(ask("BitmapClose", {"1"}).items, NAK);
}

TEST_F(BitmapRequestsTest, OpenKeepsItsOwnSizeUnlessAnotherSizeIsGiven)
{
    const std::string png = make("wide.png", "-size 8x4 gradient:white-black -depth 8");
    // -sample keeps the proportions and fits the picture into the box: 8x4 into 4x4 gives 4x2. The
    // size is read back from the file rather than assumed.
    const std::string sampled = make("sampled.png", "'" + png + "' -sample 4x4");
    std::istringstream identified(toolOutput("/usr/bin/identify -format '%w %h' '" + sampled + "'"));
    int width = 0, height = 0;
    identified >> width >> height;
    ASSERT_EQ(width, 4);

    // Two zeros for the size, or no size at all, mean the picture's own size. The last case must
    // shrink just as ImageMagick's -sample does.
    const struct {
        std::vector<CArgument> arguments;
        int width;
        int height;
    } cases[] = {
        {{png, 0, 0}, 8, 4},
        {{png, 0, 0, 0, 0}, 8, 4},
        {{png, 0, 0, 8, 4}, 8, 4},
        {{png, 0, 0, 4, 4}, width, height},
    };
    for (const auto& c : cases) {
        const CAnswerItems answer = ask("BitmapOpen", c.arguments);
        ASSERT_EQ(answer.items.size(), 3u);
        EXPECT_EQ(answer.items[1], "INT32 " + std::to_string(c.width));
        EXPECT_EQ(answer.items[2], "INT32 " + std::to_string(c.height));
    }
    // The size alone does not show which pixels were kept, so the shrunk picture is also read and
    // compared byte for byte.
    const int32_t id = std::stoi(ask("BitmapOpen", {png, 0, 0, 4, 4}).items[0].substr(6));
    EXPECT_EQ(ask("BitmapGet", {id, 0, 0, width, height}).bytes, padRows(referenceGrey(sampled), width));
}

TEST_F(BitmapRequestsTest, MalformedRequestsAndRectanglesOutsideThePictureAreAnsweredWithNak)
{
    const std::string png = make("grey.png", "-size 5x3 xc:gray50 -depth 8");
    const int32_t id = open(png);
    ASSERT_GT(id, 0);
    // The cases mix missing arguments, arguments of the wrong type and numbers out of range. In
    // the 5x3 picture, 5 columns from column 1 would end at 6, and 3 rows from row 1 would end at
    // 4. The column 2147483647 would overflow an int32_t if the width were simply added to it.
    const struct {
        const char* command;
        std::vector<CArgument> arguments;
    } cases[] = {
        {"BitmapOpen", {png, 0}},
        {"BitmapOpen", {0, 0, 0}},
        {"BitmapOpen", {png, 0, 0, 4}},
        {"BitmapOpen", {png, 0, 0, -4, 4}},
        {"BitmapOpen", {png, 0, 0, 4, 0}},
        {"BitmapOpen", {png, 0, 0, 100000, 100000}},
        {"BitmapOpen", {png, 0, 0, "4", "4"}},
        {"BitmapInfo", {}},
        {"BitmapInfo", {5}},
        {"BitmapInfo", {folder.file("missing.png")}},
        {"BitmapOpen", {folder.file("missing.png"), 0, 0}},
        {"BitmapGet", {id, 0, 0, 5}},
        {"BitmapGet", {id, 0, 0, 5, "3"}},
        {"BitmapGet", {id, 1, 0, 5, 3}},
        {"BitmapGet", {id, 0, 1, 5, 3}},
        {"BitmapGet", {id, -1, 0, 2, 2}},
        {"BitmapGet", {id, 0, 0, 0, 3}},
        {"BitmapGet", {id, 0, 0, 5, -1}},
        {"BitmapGet", {id, 2147483647, 0, 2, 2}},
        {"BitmapGet", {id + 1000, 0, 0, 1, 1}},
        {"UploadRG", {png}},
        {"UploadRG", {png, 7}},
        {"UploadRG", {folder.file("missing.png"), "x"}},
    };
    for (const auto& c : cases) {
        // The pointer difference is the index of the case, so a failure in this long table can be
        // found.
        SCOPED_TRACE(c.command + std::string(" case ") + std::to_string(&c - cases));
        EXPECT_EQ(ask(c.command, c.arguments).items, NAK);
    }
    // No UploadRG among the cases got as far as handing a picture to the controller.
    EXPECT_TRUE(commands.data->bitmaps().empty());
    // The picture itself is untouched by all of that.
    EXPECT_EQ(ask("BitmapGet", {id, 4, 2, 1, 1}).items, (std::vector<std::string>{"BIN 1"}));
}

// Each name is tried with all three requests that take a path. The NAK alone is not enough: the
// files checked at the end show whether ImageMagick acted on a name before the refusal.
TEST_F(BitmapRequestsTest, NamesThatImageMagickWouldInterpretAreRefusedAndDoNothing)
{
    const std::string png = make("grey.png", "-size 3x2 xc:gray50 -depth 8");
    const std::string marker = folder.file("ran");
    const std::string written = folder.file("written.png");
    const std::string script = folder.file("script.msl");
    ASSERT_TRUE(TestSupport::writeFile(script, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<image><read filename=\"" +
                                                   png + "\"/><write filename=\"" + written + "\"/></image>\n"));
    const std::string svg = folder.file("picture.svg");
    ASSERT_TRUE(TestSupport::writeFile(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\"/>"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A handler that waited on it would leave the request unanswered.
    const std::string fifo = folder.file("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const std::string names[] = {
        "|touch '" + marker + "'", // would run a command
        "msl:" + script,           // would run the script, which writes a file
        "ephemeral:" + png,        // would delete the file after reading it
        "png:" + png,              // a coder prefix, not a file name
        script,                    // a regular file, but no raster picture
        svg,
        fifo,
        folder.path(),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ask("BitmapInfo", {name}).items, NAK);
        EXPECT_EQ(ask("BitmapOpen", {name, 0, 0}).items, NAK);
        EXPECT_EQ(ask("UploadRG", {name, "unused"}).items, NAK);
    }
    // The three files stand for the three side effects: `marker` would come from the command,
    // `written` from the script, and `png` would be missing after "ephemeral:".
    EXPECT_FALSE(fileExists(marker));
    EXPECT_FALSE(fileExists(written));
    EXPECT_TRUE(fileExists(png));
    EXPECT_TRUE(commands.data->bitmaps().empty());
}

TEST_F(BitmapRequestsTest, UploadRGSendsTheGreyPictureAndAcknowledgesWhatTheControllerTook)
{
    const std::string png = make("colour.png", "-size 3x2 gradient:red-blue -depth 8");
    const std::vector<uint8_t> reference = referenceGrey(png);
    ASSERT_EQ(reference.size(), 6u);

    EXPECT_EQ(ask("UploadRG", {png, "unused"}).items, (std::vector<std::string>{"ACK"}));
    const auto bitmaps = commands.data->bitmaps();
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].path, png);
    EXPECT_EQ(bitmaps[0].width, 3);
    EXPECT_EQ(bitmaps[0].height, 2);
    // The 3x2 picture is sent in the same layout that BitmapGet uses: three levels and a pad byte
    // per row, 8 bytes in all.
    EXPECT_EQ(bitmaps[0].bytes, padRows(reference, 3));

    // From here on the simulated controller refuses the picture. The upload must pass that on as a
    // NAK, although the file itself was read without trouble.
    simulator.setCommandHandler("SetBitmap",
                                [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::nak(c.requestId()); });
    EXPECT_EQ(ask("UploadRG", {png, "unused"}).items, NAK);
}

TEST_F(BitmapRequestsTest, PicturesBelongToTheControllerThatOpenedThem)
{
    const std::string png = make("grey.png", "-size 4x2 gradient:white-black -depth 8");
    const int32_t id = open(png);
    ASSERT_GT(id, 0);
    // Kept before the second controller connects, because currentClient() is expected to change
    // then. It is the only way back to the first session further down.
    const auto firstSession = simulator.currentClient();

    // The simulator's requests now go to the second controller.
    const auto second = connectController();
    ASSERT_TRUE(second);
    // The bitmap path is set per controller; the second one needs its own before it can open the
    // picture.
    second->pathHandler().setPath("bitmap", folder.path());
    // The simulator may still be entering the second session.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polls for at most 5 seconds. If the second session never comes, the assertion below ends the
    // test instead of sending its requests to the first controller.
    while (simulator.clientCount() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_NE(simulator.currentClient(), firstSession);
    EXPECT_EQ(ask("BitmapGet", {id, 0, 0, 4, 2}).items, NAK);
    EXPECT_TRUE(tellWithoutAnswer("BitmapClose", {id}));
    const int32_t secondId = open(png);
    // The second controller's id goes on from the first one's, so the same number never means two
    // different pictures.
    EXPECT_GT(secondId, id);

    // The first controller still reads its picture.
    auto get = request("BitmapGet", {id, 0, 0, 4, 2});
    // This frame is sent straight to the first session and not through the helper that returns an
    // id, so the test picks the number by which it finds the answer.
    get->requestId = 77001;
    ASSERT_TRUE(firstSession->sendFrame(*get));
    const auto frame = simulator.frames().waitForResponse(77001, 20s);
    ASSERT_TRUE(frame);
    EXPECT_EQ(describeAnswer(*frame).items, (std::vector<std::string>{"BIN 4"}));
}

// A controller once read any file of the machine: pictures are read only
// inside the bitmap folders, and a refusal names the request and the path.
TEST_F(BitmapRequestsTest, PicturesOutsideTheBitmapFoldersAreRefusedWithAMessage)
{
    TestSupport::TemporaryFolder elsewhere;
    const std::string outside = elsewhere.file("private.png");
    ASSERT_TRUE(runTool("/usr/bin/convert -size 3x2 xc:gray50 -depth 8 '" + outside + "'"));
    ASSERT_EQ(::mkdir(folder.file("sub").c_str(), 0700), 0);
    const std::string inside = make("sub/inside.png", "-size 3x2 xc:gray50 -depth 8");
    // Both links lie inside the bitmap folder but lead out of it, one to the file and one to its
    // folder. Comparing only the text of the path would let them through.
    ASSERT_EQ(::symlink(outside.c_str(), folder.file("link.png").c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.path().c_str(), folder.file("away").c_str()), 0);

    // No lock is needed yet, as the callback is registered only afterwards.
    g_refusals.clear();
    CMessageManager::instance().addCallback(
        std::make_unique<CSysMessageCallback>(static_cast<SystemMessageFunction>(&recordRefusal), nullptr));
    // Five ways out: the full path, the two links, and ".." both through a subfolder and from the
    // start of a relative name. For a folder /tmp/abc the last one is "../abc/private.png"; the
    // two forms with ".." reach the file when both temporary folders have the same parent.
    const std::string names[] = {outside, folder.file("link.png"), folder.file("away/private.png"),
                                 folder.file("sub/../../") + elsewhere.path().substr(elsewhere.path().rfind('/') + 1) +
                                     "/private.png",
                                 "../" + elsewhere.path().substr(elsewhere.path().rfind('/') + 1) + "/private.png"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ask("BitmapInfo", {name}).items, NAK);
        EXPECT_EQ(ask("BitmapOpen", {name, 0, 0}).items, NAK);
        EXPECT_EQ(ask("UploadRG", {name, "unused"}).items, NAK);
        const std::lock_guard<std::mutex> lock(g_refusalsMutex);
        // One message for each of the three requests, in the order they were sent. ASSERT protects
        // the indexing below.
        ASSERT_EQ(g_refusals.size(), 3u);
        const char* const requests[] = {"BitmapInfo", "BitmapOpen", "UploadRG"};
        for (size_t i = 0; i < 3; ++i) {
            // Including the line end makes the whole value match, not just its beginning. The path
            // must appear as the controller wrote it, not in resolved form.
            EXPECT_NE(g_refusals[i].find(std::string("REQUEST=") + requests[i] + "\n"), std::string::npos)
                << g_refusals[i];
            EXPECT_NE(g_refusals[i].find("PATH=" + name + "\n"), std::string::npos) << g_refusals[i];
        }
        // Still under the lock taken above, so the next name starts counting from zero.
        g_refusals.clear();
    }
    // Stops recordRefusal() before the last part of the test and before other tests run in the
    // same process.
    CMessageManager::instance().removeAllCallbacks();
    EXPECT_TRUE(commands.data->bitmaps().empty());

    // Inside, by its full path or relative to the folder.
    for (const std::string& name : {inside, std::string("sub/inside.png")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ask("BitmapInfo", {name}).items.size(), 5u);
        EXPECT_GT(open(name), 0);
        EXPECT_EQ(ask("UploadRG", {name, "unused"}).items, (std::vector<std::string>{"ACK"}));
    }
    // One upload for each of the two spellings of the same file.
    EXPECT_EQ(commands.data->bitmaps().size(), 2u);

    // Without a bitmap folder nothing is read.
    controller->pathHandler().setPath("bitmap", "");
    // Even the full path of a picture that was readable a moment ago is refused now, so an empty
    // path does not mean "everywhere".
    EXPECT_EQ(ask("BitmapInfo", {inside}).items, NAK);
}
