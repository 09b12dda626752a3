#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QObject>
#include <QString>

namespace TLV_CAL {

// One feature a controller announces: name, version and flags.
class TLV_CAL_EXPORT CFeatureData : public QObject
{
    Q_OBJECT

public:
    CFeatureData(const QString& name, int version, int flags);

    QString getName() const { return m_name; }
    int getVersion() const { return m_version; }
    int getFlags() const { return m_flags; }

private:
    const QString m_name;
    const int m_version;
    const int m_flags;
};

} // namespace TLV_CAL
