#include "TLV_Kovlink/base/TELVORObject.h"

#include "TLV_Kovlink/base/ObjectCounter.h"

namespace TLV_Kovlink {

CTELVORObject::CTELVORObject()
    : m_objectId(takeObjectId())
    , m_liveMarker(LIVE_MARKER)
{
}

CTELVORObject::CTELVORObject(const CTELVORObject&)
    : CTELVORObject()
{
}

CTELVORObject::~CTELVORObject()
{
    m_liveMarker.store(0, std::memory_order_release);
}

} // namespace TLV_Kovlink
