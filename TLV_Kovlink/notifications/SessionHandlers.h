#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

namespace TLV_Kovlink {

class CRequestHandlerManager;

// "FeatureList": the controller's features are appended to its list, then the
// library's own feature list is sent back. No answer.
class CFeatureListHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "DebugLog": a STRING appended to the controller debug log. No answer.
class CDebugLogHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

void registerSessionHandlers(CRequestHandlerManager& manager, CController* controller);

} // namespace TLV_Kovlink
