#include "TLV_CAL/nodes/FeatureList.h"

namespace TLV_CAL {

CFeatureList::CFeatureList()
    : QObject(nullptr)
{
}

CFeatureList::~CFeatureList()
{
    clear();
}

void CFeatureList::append(CFeatureData* feature)
{
    if (feature)
        m_features.append(feature);
}

void CFeatureList::clear()
{
    const QList<CFeatureData*> features = m_features;
    m_features.clear();
    for (CFeatureData* feature : features)
        delete feature;
}

CFeatureData* CFeatureList::getFeature(const QString& name) const
{
    for (CFeatureData* feature : m_features)
        if (feature->getName() == name)
            return feature;
    return nullptr;
}

CFeatureData* CFeatureList::getFeature(int index) const
{
    return index >= 0 && index < m_features.size() ? m_features.at(index) : nullptr;
}

int CFeatureList::featureVersion(const QString& name) const
{
    CFeatureData* feature = getFeature(name);
    return feature ? feature->getVersion() : 0;
}

int CFeatureList::featureFlags(const QString& name) const
{
    CFeatureData* feature = getFeature(name);
    return feature ? feature->getFlags() : 0;
}

} // namespace TLV_CAL
