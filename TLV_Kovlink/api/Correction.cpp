// Scan heads and their scan-field correction: load, save and improvement.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/correction/ScanHeads.h"
#include "TLV_Kovlink/model/Controller.h"

using TLV_Kovlink::CController;
using TLV_Kovlink::CHead;
using TLV_Kovlink::CHeadCollection;
using TLV_Kovlink::CScanfieldCorrection;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;

namespace {

// The body with the controller and its heads; `unknown` for an unknown controller.
template <class Body>
int32_t onHeads(HController ctrl, int32_t unknown, Body&& body) noexcept
{
    return guarded(int32_t(unknown), [&]() -> int32_t {
        auto controller = findController(ctrl);
        if (!controller)
            return unknown;
        auto heads = TLV_Kovlink::headCollectionOf(controller);
        if (!heads)
            return unknown;
        return body(*heads, *controller);
    });
}

} // namespace

extern "C" {

int GetHeadCount(HController ctrl)
{
    return onHeads(ctrl, -15, [](CHeadCollection& heads, CController&) { return int32_t(heads.count()); });
}

int GetHead(HController ctrl, int index)
{
    // Other positions than 0 and 1 have no head: 0, as for an unknown controller.
    return onHeads(ctrl, 0, [&](CHeadCollection& heads, CController&) -> int32_t {
        CHead* head = heads.headAt(index);
        return head ? head->headId() : 0;
    });
}

int LoadDistortion(HController ctrl, int headId, const char* file)
{
    return onHeads(ctrl, -15, [&](CHeadCollection& heads, CController& controller) -> int32_t {
        CHead* head = heads.headById(headId);
        if (!head)
            return -15;
        if (!file)
            return -15;
        return head->loadDistortion(controller, file);
    });
}

int SaveDistortion(HController ctrl, int headId, const char* file)
{
    return onHeads(ctrl, -15, [&](CHeadCollection& heads, CController& controller) -> int32_t {
        CHead* head = heads.headById(headId);
        if (!head || !file)
            return -15;
        return head->saveDistortion(controller, file);
    });
}

int GetActiveScanfieldCorrection(HController ctrl, int headId)
{
    // A head id neither head has: 0, as for an unknown controller.
    return onHeads(ctrl, 0, [&](CHeadCollection& heads, CController&) -> int32_t {
        CHead* head = heads.headById(headId);
        return head ? head->correction().correctionId() : 0;
    });
}

int ImproveScanfieldCorrection(HController ctrl, int correctionId, const char* file)
{
    return onHeads(ctrl, -15, [&](CHeadCollection& heads, CController& controller) -> int32_t {
        CScanfieldCorrection* correction = heads.correctionById(correctionId);
        if (!correction || !file)
            return -15;
        return correction->improve(controller, file) ? 0 : -15;
    });
}

} // extern "C"
