#pragma once

#include <QtGlobal>

// One line strip of a geometry node: where its indices start in the index
// list and how many there are. A plain value: a job holds one per line, so a
// record costs eight bytes and no allocation of its own.
class CSegmentData
{
public:
    CSegmentData() = default;
    CSegmentData(uint start, uint count) : m_start(start), m_count(count) { }

    uint start() const { return m_start; }
    uint count() const { return m_count; }
    void increaseCount(uint n) { m_count += n; }

private:
    uint m_start = 0;
    uint m_count = 0;
};
Q_DECLARE_TYPEINFO(CSegmentData, Q_PRIMITIVE_TYPE);
