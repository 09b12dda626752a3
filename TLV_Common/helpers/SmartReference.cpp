#include "TLV_Common/helpers/SmartReference.h"

namespace TLV_Common {

CSmartReference::CSmartReference(QObject** reference)
    : m_reference(reference)
{
}

CSmartReference::~CSmartReference()
{
    if (m_reference)
        *m_reference = nullptr;
}

} // namespace TLV_Common
