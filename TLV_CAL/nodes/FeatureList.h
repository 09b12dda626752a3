#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/FeatureData.h"

#include <QList>
#include <QObject>
#include <QString>

namespace TLV_CAL {

// The features of a connected controller, in the order announced. Owns its
// records; names need not be unique, lookups find the first.
class TLV_CAL_EXPORT CFeatureList : public QObject
{
    Q_OBJECT

public:
    CFeatureList();
    ~CFeatureList() override;

    void append(CFeatureData* feature);
    void clear();
    int count() const { return m_features.size(); }
    CFeatureData* getFeature(const QString& name) const;
    CFeatureData* getFeature(int index) const;
    bool hasFeature(const QString& name) const { return getFeature(name) != nullptr; }
    int featureVersion(const QString& name) const;
    int featureFlags(const QString& name) const;

private:
    QList<CFeatureData*> m_features;
};

} // namespace TLV_CAL
