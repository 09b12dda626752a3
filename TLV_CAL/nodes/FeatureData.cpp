#include "TLV_CAL/nodes/FeatureData.h"

namespace TLV_CAL {

CFeatureData::CFeatureData(const QString& name, int version, int flags)
    : QObject(nullptr)
    , m_name(name)
    , m_version(version)
    , m_flags(flags)
{
}

} // namespace TLV_CAL
