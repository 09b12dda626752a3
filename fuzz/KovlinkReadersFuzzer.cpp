// Kovlink's readers of what a controller streams and of files a user hands
// over. The first byte picks the reader, the rest is its input:
//   0, 1  a "TimedSignalStreamData" request frame (big-endian words), 0 with
//         real, 1 with integer time stamps; the next byte picks the channel
//         type (low bits) and CSV or binary files (bit 7), and the block goes
//         through the stream writer into files, as a recording does
//   2     a font file, listed and converted to SFH text, compiled to FDT
//   3     SFH text, parsed and compiled to FDT
//   4     an extrapolation-data (correction) file
//   5     a picture a controller names for a bitmap: a byte each for the
//         width and height to fit it in (0: as it is), a byte whose bit 0
//         pads odd rows, four bytes of a rectangle (x, y, width, height),
//         then the picture file, decoded to grey levels and cut as a
//         controller's read of a rectangle does
#include "FuzzCheck.h"

#include "TLV_Kovlink/bitmaps/GreyImage.h"
#include "TLV_Kovlink/bitmaps/RasterImage.h"
#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/correction/ExtrapolationData.h"
#include "TLV_Kovlink/fonts/FdtCompiler.h"
#include "TLV_Kovlink/fonts/TTF2SFHConverter.h"
#include "TLV_Kovlink/streams/GenericStreamWriter.h"
#include "TLV_Kovlink/streams/TssDataHandler.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

namespace fs = std::filesystem;

// A folder of the process's own, emptied before each input.
const fs::path& workFolder()
{
    static const fs::path folder = [] {
        char pattern[] = "/tmp/KovlinkReadersFuzzer.XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void emptyWorkFolder()
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(workFolder(), ignored))
        fs::remove_all(entry.path(), ignored);
}

std::string writeFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = (workFolder() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

void streamBlock(bool integerTimeStamps, const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    static const char* const types[] = {"mmCartesianSample", "digital16bit", "digital32bit", "smPayload",
                                        "text",              "qmdPayload",   "unknownType",  ""};
    const char* type = types[data[0] & 7];
    const bool binary = data[0] & 0x80;
    std::unique_ptr<TAGOBJECT> request;
    if (parseFrameBigEndian(data + 1, size - 1, request) != CODEC_OK || !request)
        return;
    const TAGOBJECT* command = request->firstChild();
    TLV_TSS_DATA record;
    if (!decodeTssData(command ? command->nextSibling() : nullptr, integerTimeStamps, record))
        return;
    FUZZ_CHECK(record.dataSize >= 0);
    record.channelName = "channel";
    record.channelSpecifier = "";
    CGenericStreamWriter writer(workFolder().string(), "channel", type, binary);
    writer.pushRecord(&record);
    // A second block of the same stream after the first, as the controller sends them.
    record.blockNumber += 1;
    writer.pushRecord(&record);
    FUZZ_CHECK(writer.waitUntilIdle(std::chrono::seconds(10)));
}

void fontFile(const uint8_t* data, size_t size)
{
    writeFile("font.ttf", data, size);
    CTTF2SFHConverter::forgetFontNames();
    CTTF2SFHConverter converter;
    const std::vector<std::string> folders{workFolder().string()};
    for (const std::string& name : converter.fontNames(folders)) {
        if (!converter.convert(name, folders))
            continue;
        std::vector<uint8_t> fdt;
        const std::string& text = converter.sfhText();
        FUZZ_CHECK(compileFdt(1.0f, 1.0f, 0.0f, text.data(), text.size(), fdt) == FDT_OK);
        break;
    }
}

void sfhText(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    CFdtFont font(1.0f, 1.0f, 0.0f);
    parseSfh(font, text, size);
    FUZZ_CHECK(font.byteGlyphs.size() == 256);
    std::vector<uint8_t> fdt;
    compileFdt(1.5f, 0.5f, 2.0f, text, size, fdt);
}

void correctionFile(const uint8_t* data, size_t size)
{
    const std::string path = writeFile("extrapolation.xml", data, size);
    CExtrapolationData extrapolation(1.0f, 1.0f);
    if (!extrapolation.readFile(path))
        return;
    FUZZ_CHECK(extrapolation.dimension() >= 2);
    CDistortion tables;
    extrapolation.computeTables(tables);
    double x = 0.0;
    double y = 0.0;
    extrapolation.lookup(0.25, -0.5, 1.0, x, y);
}

void picture(const uint8_t* data, size_t size)
{
    if (size < 7)
        return;
    CGreyDecoding decoding;
    decoding.fitWidth = data[0];
    decoding.fitHeight = data[1];
    decoding.padOddRows = data[2] & 1;
    // Within the fuzz program's memory limit, far above any real bitmap.
    decoding.maximumPixels = size_t(1) << 24;
    const uint8_t* file = data + 7;
    const size_t fileSize = size - 7;
    CRasterInfo info;
    if (readRasterInfo(file, fileSize, info) == 0)
        FUZZ_CHECK(info.width > 0 && info.height > 0 && info.depth > 0);
    CGreyImage image;
    if (decodeGreyLevels(file, fileSize, decoding, image.width, image.height, image.levels) != 0)
        return;
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(size_t(image.width) <= decoding.maximumSide && size_t(image.height) <= decoding.maximumSide);
    const size_t row = size_t(image.width) + (decoding.padOddRows ? size_t(image.width) % 2 : 0);
    FUZZ_CHECK(image.levels.size() == row * size_t(image.height));
    if (decoding.padOddRows)
        return; // a controller's picture is kept without pads
    std::unique_ptr<TOBJ_BIN> bin;
    const ERectangleResult result = copyRectangle(image, data[3], data[4], data[5], data[6], bin);
    FUZZ_CHECK(result >= RECTANGLE_OK && result <= RECTANGLE_NO_MEMORY);
    FUZZ_CHECK((result == RECTANGLE_OK) == bool(bin));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    emptyWorkFolder();
    switch (data[0]) {
    case 0:
    case 1: streamBlock(data[0] == 1, data + 1, size - 1); break;
    case 2: fontFile(data + 1, size - 1); break;
    case 3: sfhText(data + 1, size - 1); break;
    case 4: correctionFile(data + 1, size - 1); break;
    case 5: picture(data + 1, size - 1); break;
    default: break;
    }
    return 0;
}
