#include "QorSim/Answer.h"

namespace QorSim {

using namespace TLV_Kovlink;

CAnswer CAnswer::ack(uint32_t requestId)
{
    CAnswer answer;
    answer.addPiece(requestId).addChild<TOBJ_ACK>();
    return answer;
}

CAnswer CAnswer::nak(uint32_t requestId)
{
    CAnswer answer;
    answer.addPiece(requestId).addChild<TOBJ_NAK>();
    return answer;
}

TOBJ_RESPONSE& CAnswer::addPiece(uint32_t requestId)
{
    auto piece = std::make_unique<TOBJ_RESPONSE>();
    piece->requestId = requestId;
    pieces.push_back(std::move(piece));
    return *pieces.back();
}

} // namespace QorSim
