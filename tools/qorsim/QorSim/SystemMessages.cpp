#include "QorSim/SystemMessages.h"

#include "TLV_Kovlink/codec/TagTypes.h"

using namespace TLV_Kovlink;

namespace QorSim {

uint32_t sendSystemMessage(CSimulator& simulator, const std::vector<CSimMessageBlock>& blocks)
{
    auto request = CSimulator::makeRequest("SysMsg");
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
    return simulator.sendRequest(*request);
}

} // namespace QorSim
