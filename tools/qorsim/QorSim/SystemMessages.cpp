#include "QorSim/SystemMessages.h"

#include "TLV_Kovlink/codec/TagTypes.h"

using namespace TLV_Kovlink;

namespace QorSim {

namespace {

std::unique_ptr<TOBJ_REQUEST> systemMessageRequest(const std::vector<CSimMessageBlock>& blocks,
                                                const std::string* context, int16_t contextLevel)
{
    auto request = CSimulator::makeRequest("SysMsg");
    if (context) {
        // The context block's parameter count and name are not read by the client.
        request->addChild<TOBJ_NAME>("FW_CONTEXT");
        request->addChild<TOBJ_INT16>(contextLevel);
        request->addChild<TOBJ_INT16>(0);
        request->addChild<TOBJ_NAME>("unused");
        request->addChild<TOBJ_STRING>(*context);
    }
    for (const CSimMessageBlock& block : blocks) {
        request->addChild<TOBJ_NAME>(block.name);
        request->addChild<TOBJ_INT16>(block.level);
        request->addChild<TOBJ_INT16>(int16_t(block.parameters.size()));
        for (const auto& parameter : block.parameters) {
            request->addChild<TOBJ_NAME>(parameter.first);
            if (const auto* number = std::get_if<int32_t>(&parameter.second))
                request->addChild<TOBJ_INT32>(*number);
            else if (const auto* real = std::get_if<double>(&parameter.second))
                request->addChild<TOBJ_REAL64>(*real);
            else
                request->addChild<TOBJ_STRING>(std::get<std::string>(parameter.second));
        }
    }
    return request;
}

} // namespace

uint32_t sendSystemMessage(CSimulator& simulator, const std::vector<CSimMessageBlock>& blocks)
{
    return simulator.sendRequest(*systemMessageRequest(blocks, nullptr, 0));
}

uint32_t sendSystemMessageInContext(CSimulator& simulator, const std::string& context, int16_t contextLevel,
                                    const std::vector<CSimMessageBlock>& blocks)
{
    return simulator.sendRequest(*systemMessageRequest(blocks, &context, contextLevel));
}

bool sendSystemMessagesBelowLevelZero(CSimulator& simulator)
{
    const uint32_t error =
        sendSystemMessage(simulator, {{"QSM_Error", 1, {{"Text", std::string("Laser interlock open")}}}});
    const uint32_t inContext = sendSystemMessageInContext(
        simulator, "Job 1", 2, {{"FW_TEMPERATURE", 3, {{"Temperature", 71.5}}}});
    return error != 0 && inContext != 0;
}

} // namespace QorSim
