// "BitmapGet" on a large grey picture: the rectangle copy that the handler
// does per request, and whole requests from the simulator over loopback
// (receive, dispatch, copy, answer, parse on the simulator's side).

#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/bitmaps/GreyImage.h"
#include "TLV_Kovlink/bitmaps/OpenBitmapTable.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

using namespace TLV_Kovlink;

namespace {

// Times rectangle reads from a SIDE x SIDE grey picture, first by calling copyRectangle on an
// image held in memory, then by BitmapGet requests that a simulator sends to a connected
// controller. Both loops move the tile origin from left to right and then down, and start again at
// the top when the next row of tiles would not fit. The loopback benchmark depends on its order:
// make the picture file, start the simulator, connect, open the bitmap, then use the id from that
// answer in the BitmapGet requests.
constexpr int32_t SIDE = 8000;

std::shared_ptr<CGreyImage> largePicture()
{
    auto image = std::make_shared<CGreyImage>();
    image->width = SIDE;
    image->height = SIDE;
    // One byte per pixel, row after row: 64,000,000 entries for a SIDE of 8000.
    image->levels.resize(size_t(SIDE) * SIDE);
    // Neighbouring pixels and rows differ: the level is the low byte of the sum, so row 0 starts
    // at 0 and row 1 (i = 8000) at 56001 mod 256 = 193.
    for (size_t i = 0; i < image->levels.size(); ++i)
        image->levels[i] = uint8_t(i * 7 + i / SIDE);
    return image;
}

// Tiles of range(0) x range(1) pixels, walked over the picture.
void BM_BitmapGetRectangleCopy(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    const int32_t height = int32_t(state.range(1));
    COpenBitmapTable table;
    const int32_t id = COpenBitmapTable::takeImageId();
    table.add(id, largePicture());
    int32_t x = 0, y = 0;
    for (auto _ : state) {
        // The table lookup and the new buffer stand inside the timed loop, so their cost counts
        // with the copy.
        const auto image = table.find(id);
        std::unique_ptr<TOBJ_BIN> bin;
        if (copyRectangle(*image, x, y, width, height, bin) != RECTANGLE_OK) {
            state.SkipWithError("rectangle refused");
            return;
        }
        benchmark::DoNotOptimize(bin->data());
        x += width;
        // Moves on only while a whole tile still fits. With a width of 1023 the last start is
        // 6138, because 7161 + 1023 exceeds 8000; with 4096 x 4096 the origin stays at 0, 0.
        if (x + width > SIDE) {
            x = 0;
            // Tests the end of the next row of tiles, not of this one: with a height of 1024, y =
            // 6144 goes back to 0 because 6144 + 2048 exceeds 8000.
            y = y + height + height > SIDE ? 0 : y + height;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
    // Bytes count each row rounded up to an even length, so a width of 1023 counts as 1024; items
    // count the pixels alone.
    state.SetBytesProcessed(state.iterations() * int64_t(width + (width & 1)) * height);
}
BENCHMARK(BM_BitmapGetRectangleCopy)->Args({256, 256})->Args({1023, 1023})->Args({4096, 4096})->Args({8000, 1024});

// Whole requests of range(0) x range(0) tiles from an opened 8000 x 8000 PGM
// (ImageMagick's resource policy here leaves too little memory to make or
// read a PNG of that size).
void BM_BitmapGetOverLoopback(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    // mkdtemp() writes the final name over the X characters, so this must be a writable array.
    char folder[] = "/tmp/bench-bitmapget-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string picture = std::string(folder) + "/large.pgm";
    const std::string make = "/usr/bin/convert -size " + std::to_string(SIDE) + "x" + std::to_string(SIDE) +
                             " gradient:white-black -depth 8 -type Grayscale '" + picture + "'";
    // Only remembered here and tested together with the connection, so that a failure still
    // reaches the removal of the folder below.
    const bool made = std::system(make.c_str()) == 0;
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        QorSim::CSimulator simulator(options);
        // The connect sequence needs its answers.
        const QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
        CControllerCollection::instance();
        // A simulator that did not start gives -1, which the next check treats like a failed
        // discovery.
        const int32_t connectionId =
            simulator.start() ? discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1) : -1;
        auto controller = std::make_shared<CController>(connectionId, simulator.address());
        if (!made || connectionId <= 0 || controller->connect() != 0 ||
            !simulator.waitForClient(std::chrono::seconds(5))) {
            state.SkipWithError("no picture or no connection to the simulator");
        } else {
            auto open = QorSim::CSimulator::makeRequest("BitmapOpen");
            open->addChild<TOBJ_NAME>(picture);
            open->addChild<TOBJ_INT32>(0);
            open->addChild<TOBJ_INT32>(0);
            const auto opened = simulator.frames().waitForResponse(simulator.sendRequest(*open), std::chrono::minutes(2));
            // Null when the wait ran out or the first child has another type. The pointer leads
            // into the answer, which therefore has to live through the loop.
            const auto* id = opened ? tagCast<TOBJ_INT32>(opened->child(0)) : nullptr;
            if (!id) {
                state.SkipWithError("BitmapOpen refused");
            } else {
                int32_t x = 0, y = 0;
                for (auto _ : state) {
                    auto get = QorSim::CSimulator::makeRequest("BitmapGet");
                    for (int32_t value : {id->value, x, y, side, side})
                        get->addChild<TOBJ_INT32>(value);
                    const auto answer =
                        simulator.frames().waitForResponse(simulator.sendRequest(*get), std::chrono::seconds(30));
                    if (!answer || !tagCast<TOBJ_BIN>(answer->child(0))) {
                        state.SkipWithError("BitmapGet refused");
                        break;
                    }
                    simulator.frames().clear();
                    x += side;
                    // The same walk as in the copy benchmark: tiles of 256 start at 0 to 7680 in
                    // both directions, 31 x 31 per pass.
                    if (x + side > SIDE) {
                        x = 0;
                        y = y + side + side > SIDE ? 0 : y + side;
                    }
                }
                state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
            }
        }
        // Given up before the collection is destroyed and while the simulator, which lives to the
        // end of this block, still exists.
        controller.reset();
        CControllerCollection::destroyInstance();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// Real time, because this thread mostly waits while other threads do the work.
BENCHMARK(BM_BitmapGetOverLoopback)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
