#pragma once

#include "QorSim/Simulator.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace QorSim {

// One block of a "SysMsg" request: the message name, its level and named
// parameters (INT32, REAL64 or STRING).
struct CSimMessageBlock
{
    using Value = std::variant<int32_t, double, std::string>;
    std::string name;
    int16_t level = 0;
    std::vector<std::pair<std::string, Value>> parameters;
};

// Sends one "SysMsg" request to the current client: the first block is the
// message, every further block one of its sub-messages (a sub-message has
// its parent's level + 1). Returns the request id.
uint32_t sendSystemMessage(CSimulator& simulator, const std::vector<CSimMessageBlock>& blocks);

// The same inside a context: a "FW_CONTEXT" block named `context` at
// `contextLevel` comes first (its messages then carry a level one higher).
uint32_t sendSystemMessageInContext(CSimulator& simulator, const std::string& context, int16_t contextLevel,
                                    const std::vector<CSimMessageBlock>& blocks);

// What a controller sends whose messages do not start at level 0: a
// "QSM_Error" at level 1, then the context "Job 1" at level 2 with an
// "FW_TEMPERATURE" below it. True when both went out.
bool sendSystemMessagesBelowLevelZero(CSimulator& simulator);

} // namespace QorSim
