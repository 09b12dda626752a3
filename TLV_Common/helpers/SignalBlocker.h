#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

class QObject;

// Blocks an object's signals while it lives. Only the guard that actually
// blocked them unblocks them, so nested guards and signals blocked by someone
// else stay blocked.
class TLV_COMMON_EXPORT CSignalBlocker
{
public:
    explicit CSignalBlocker(QObject* object);
    ~CSignalBlocker();

    CSignalBlocker(const CSignalBlocker&) = delete;
    CSignalBlocker& operator=(const CSignalBlocker&) = delete;

private:
    QObject* m_object = nullptr;
    bool m_wasBlocked = false;
};
