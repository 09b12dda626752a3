// Decoding node descriptions as a subtree answer carries them: parse the
// frame, then build one cached node per description and decode it. Also
// reports what one cached node costs in memory.
#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/NodeObject.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

constexpr int DESCRIPTIONS = 1000;

// Name, type text, flags, value, unit, range, select text, id and index.
constexpr uint32_t MASK = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x80 | 0x100 | 0x200 | 0x2000 | 0x8000;

std::vector<uint8_t> subtreeAnswer()
{
    TOBJ_RESPONSE response;
    response.requestId = 1;
    for (int i = 0; i < DESCRIPTIONS; ++i) {
        const std::string name = "usr.machine.axis" + std::to_string(i % 8) + ".param" + std::to_string(i);
        response.addChild<TOBJ_UINT32>(MASK);
        response.addChild<TOBJ_NAME>(name);
        switch (i % 4) {
        case 0:
            response.addChild<TOBJ_STRING>("VAR:INT32");
            response.addChild<TOBJ_UINT32>(0x22u);
            response.addChild<TOBJ_INT32>(i);
            break;
        case 1:
            response.addChild<TOBJ_STRING>("VAR:REAL32");
            response.addChild<TOBJ_UINT32>(0x2u);
            response.addChild<TOBJ_REAL32>(float(i) * 0.5f);
            break;
        case 2:
            response.addChild<TOBJ_STRING>("VAR:SELECT");
            response.addChild<TOBJ_UINT32>(0x2u);
            response.addChild<TOBJ_STRING>("medium");
            break;
        default:
            response.addChild<TOBJ_STRING>("VAR:BOOLEAN");
            response.addChild<TOBJ_UINT32>(0x0u);
            response.addChild<TOBJ_BOOLEAN>(true);
            break;
        }
        response.addChild<TOBJ_NAME>("mm/s");
        response.addChild<TOBJ_REAL32>(0.0f);
        response.addChild<TOBJ_REAL32>(10000.0f);
        response.addChild<TOBJ_STRING>(i % 4 == 2 ? "slow\rmedium\rfast" : "");
        response.addChild<TOBJ_INT64>(int64_t(100000 + i));
        response.addChild<TOBJ_UINT16>(uint16_t(i % 64));
    }
    return serializeFrameBigEndian(response);
}

// Builds and decodes one node per description of the answer.
void decodeAll(CController* controller, const TAGOBJECT& answer, std::vector<std::unique_ptr<CNodeObject>>& nodes)
{
    for (const TAGOBJECT* item = answer.firstChild(); item; item = item->nextSibling()) {
        const auto* name = tagCast<TOBJ_NAME>(item->nextSibling());
        if (!tagCast<TOBJ_UINT32>(item) || !name)
            break;
        nodes.push_back(std::make_unique<CNodeObject>(controller, name->text()));
        item = nodes.back()->updateFromTagObject(item);
    }
}

void BM_DecodeNodeDescriptions(benchmark::State& state)
{
    auto controller = std::make_unique<CController>(0, "127.0.0.1");
    const std::vector<uint8_t> bytes = subtreeAnswer();
    std::vector<std::unique_ptr<CNodeObject>> nodes;
    nodes.reserve(DESCRIPTIONS);
    for (auto _ : state) {
        std::unique_ptr<TAGOBJECT> answer;
        if (parseFrameBigEndian(bytes.data(), bytes.size(), answer) != 0) {
            state.SkipWithError("frame does not parse");
            break;
        }
        decodeAll(controller.get(), *answer, nodes);
        if (nodes.size() != size_t(DESCRIPTIONS) || nodes.back()->getState() != NODE_STATE_VALUE_VALID) {
            state.SkipWithError("not every description decoded");
            break;
        }
        nodes.clear();
    }
    state.SetItemsProcessed(state.iterations() * DESCRIPTIONS);

    // Memory of one cached node: the heap it keeps once built and described
    // (the object itself, names, unit, select text, value slots), as malloc counts it.
    std::unique_ptr<TAGOBJECT> answer;
    parseFrameBigEndian(bytes.data(), bytes.size(), answer);
    const size_t before = mallinfo2().uordblks;
    decodeAll(controller.get(), *answer, nodes); // the vector's room was reserved before
    const size_t retained = mallinfo2().uordblks - before;
    state.counters["bytes_per_node"] = double(retained) / double(nodes.size());
    state.counters["object_bytes"] = double(sizeof(CNodeObject));
    nodes.clear();
    controller.reset();
    CControllerCollection::destroyInstance();
}

} // namespace

BENCHMARK(BM_DecodeNodeDescriptions)->Unit(benchmark::kMillisecond);
