#pragma once

#include "TLV_Kovlink/sysmsg/SysMessageCallback.h"

#include <cstdint>
#include <string>

namespace TLV_Kovlink {

// The process-wide list of system-message callbacks, all three forms mixed,
// called in registration order for every message of every controller.
void registerOnSysMsg(SysMsgFunction function);
void registerOnSysMsgExt(SysMsgExtFunction function, void* userData);
void registerOnSystemMessage(SystemMessageFunction function, void* userData);
// Empties the whole list, whichever form registered the entries.
void unregisterAllSystemMessageCallbacks();
// Remove the first entry of that form with the function; 0, or -12 when none.
int32_t unregisterOnSysMsgSingle(SysMsgFunction function);
int32_t unregisterOnSysMsgSingleExt(SysMsgExtFunction function);
int32_t unregisterOnSystemMessageSingle(SystemMessageFunction function);

// The texts of a message that is stored while its callbacks run: the length
// without the terminator, or -15 for an unknown id.
int32_t systemMessageXmlLength(int32_t messageId);
int32_t systemMessageRawTextLength(int32_t messageId);
// Copies text and NUL: 0, -15 for an unknown id, -3 when the buffer length is
// not above the text length.
int32_t systemMessageXml(int32_t messageId, char* buffer, int32_t length);
int32_t systemMessageRawText(int32_t messageId, char* buffer, int32_t length);

} // namespace TLV_Kovlink
