/*
 * Each constructor sets one of the two pointers, and the destructor resets the variable behind it.
 * That variable must outlive this object; what it pointed to is not deleted.
 */
#include "TLV_Common/helpers/SmartReference.h"

namespace TLV_Common {

CSmartReference::CSmartReference(QObject** reference)
    : m_reference(reference)
{
}

CSmartReference::CSmartReference(QPointer<QObject>* reference)
    : m_guardedReference(reference)
{
}

CSmartReference::~CSmartReference()
{
    if (m_reference)
        *m_reference = nullptr;
    if (m_guardedReference)
        m_guardedReference->clear();
}

} // namespace TLV_Common
