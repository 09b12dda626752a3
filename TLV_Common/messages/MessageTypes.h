#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace TLV_Common {

// A tick time or span with the layout of timeval: whole seconds and the
// microseconds below them.
struct TMessageTime
{
    qint32 tv_sec = 0;
    qint32 tv_usec = 0;
};

inline bool operator==(const TMessageTime& left, const TMessageTime& right)
{
    return left.tv_sec == right.tv_sec && left.tv_usec == right.tv_usec;
}

inline bool operator!=(const TMessageTime& left, const TMessageTime& right)
{
    return !(left == right);
}

// Named parameters of a message, ordered by name ("FILE", "NAME", ...).
typedef QMap<QString, QVariant> TMessageParameters;

enum SEVERITY_ID_TYPE
{
    SEVERITY_ID_UNKNOWN = -1,
    SEVERITY_ID_SUCCESS = 0,
    SEVERITY_ID_INFORMATIONAL = 1,
    SEVERITY_ID_WARNING = 2,
    SEVERITY_ID_ERROR = 3
};

// Used inside the message classes for a severity that was not looked up yet.
constexpr int SEVERITY_ID_NOT_DETERMINED = -2;

// Registers TMessageTime and TMessageParameters under their qualified names so
// that queued connections can carry them. Safe to call any number of times.
TLV_COMMON_EXPORT void registerMessageMetaTypes();

} // namespace TLV_Common

Q_DECLARE_METATYPE(TLV_Common::TMessageTime)
