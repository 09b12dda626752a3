#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QPointer>

class QObject;

namespace TLV_Common {

// Clears a pointer variable when the scope ends, whichever way it is left.
class TLV_COMMON_EXPORT CSmartReference
{
public:
    explicit CSmartReference(QObject** reference);
    explicit CSmartReference(QPointer<QObject>* reference);
    ~CSmartReference();

    CSmartReference(const CSmartReference&) = delete;
    CSmartReference& operator=(const CSmartReference&) = delete;

private:
    QObject** m_reference = nullptr;
    QPointer<QObject>* m_guardedReference = nullptr;
};

} // namespace TLV_Common
