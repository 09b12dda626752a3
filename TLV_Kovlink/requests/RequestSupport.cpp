#include "TLV_Kovlink/requests/RequestSupport.h"

#include "TLV_Kovlink/model/Controller.h"

#include <cstring>

namespace TLV_Kovlink {

bool hasFeatureExactly(const CController* controller, const std::string& name, int32_t version, int32_t flags)
{
    if (!controller)
        return false;
    const auto feature = controller->findFeature(name);
    return feature && feature->version == version && feature->flags == flags;
}

int32_t featureVersion(const CController* controller, const std::string& name)
{
    if (!controller)
        return -1;
    const auto feature = controller->findFeature(name);
    return feature ? feature->version : -1;
}

void appendHostOrderBytes(const TOBJ_BIN& bin, std::vector<uint8_t>& bytes)
{
    size_t count = size_t(bin.wordCount()) * 2;
    if (bin.isOdd() && count > 0)
        --count;
    const size_t start = bytes.size();
    bytes.resize(start + count);
    if (count > 0)
        std::memcpy(bytes.data() + start, bin.data(), count);
}

} // namespace TLV_Kovlink
