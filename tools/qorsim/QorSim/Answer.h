#pragma once

#include "TLV_Kovlink/codec/TagCodec.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace QorSim {

// What the simulator sends back for one request: the RESPONSE frames (pieces) in
// order; no pieces means no answer.
class CAnswer
{
public:
    CAnswer() = default;
    CAnswer(CAnswer&&) = default;
    CAnswer& operator=(CAnswer&&) = default;

    static CAnswer none() { return CAnswer(); }
    // A RESPONSE to the request with a single ACK (or NAK) child.
    static CAnswer ack(uint32_t requestId);
    static CAnswer nak(uint32_t requestId);

    // Appends a piece answering requestId (part words 1/1 until told otherwise)
    // and returns it for the handler to fill.
    TLV_Kovlink::TOBJ_RESPONSE& addPiece(uint32_t requestId);

    bool isEmpty() const { return pieces.empty(); }
    std::vector<std::unique_ptr<TLV_Kovlink::TOBJ_RESPONSE>> pieces;
};

// A fault the simulator applies to its answers to one command.
struct CAnswerFault
{
    enum class Kind
    {
        None,
        Delay,           // answer after `delay`
        NoAnswer,        // never answer
        UnknownId,       // answer with an id no request has
        MultiPart,       // send the answer as `parts` pieces, part words parts/1 ... parts/parts
        CloseConnection, // close the client's connection instead of answering
        CutMidway,       // send the first half of the answer's bytes, then close the connection
    };

    Kind kind = Kind::None;
    std::chrono::milliseconds delay{0};
    uint16_t parts = 1;

    static CAnswerFault delayed(std::chrono::milliseconds by) { return {Kind::Delay, by, 1}; }
    static CAnswerFault noAnswer() { return {Kind::NoAnswer, {}, 1}; }
    static CAnswerFault unknownId() { return {Kind::UnknownId, {}, 1}; }
    static CAnswerFault multiPart(uint16_t parts) { return {Kind::MultiPart, {}, parts}; }
    static CAnswerFault closeConnection() { return {Kind::CloseConnection, {}, 1}; }
    static CAnswerFault cutMidway() { return {Kind::CutMidway, {}, 1}; }
};

// How one frame goes out on the connection.
struct CWritePlan
{
    std::vector<uint8_t> garbageBefore;     // bytes written just before the frame
    int pieces = 1;                         // the frame split over this many writes
    std::chrono::milliseconds pause{0};     // between the pieces
};

} // namespace QorSim
