#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QByteArray>
#include <QSet>
#include <QVector>

// A byte array held as pieces of a fixed size, so that values which differ in
// a few places can share the storage of their equal pieces (Qt's implicit
// sharing). Undo entries of large binary node values keep one copy of what
// they have in common instead of two full copies each.
class QORWIDGETS_EXPORT CChunkedBytes
{
public:
    static constexpr int kChunkSize = 64 * 1024;

    CChunkedBytes() = default;
    explicit CChunkedBytes(const QByteArray& value);

    QByteArray toByteArray() const;
    int size() const { return m_size; }
    bool isNull() const { return m_null; }

    // Takes over the storage of every piece that equals the one of `base` at
    // the same place; the content stays the same.
    void shareWith(const CChunkedBytes& base);
    // The bytes of the pieces not yet in `seen`, which then holds them too.
    qint64 heldBytes(QSet<const char*>& seen) const;

private:
    QVector<QByteArray> m_chunks;
    int m_size = 0;
    bool m_null = true;
};
