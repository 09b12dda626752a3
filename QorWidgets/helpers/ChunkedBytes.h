#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QByteArray>
#include <QSet>
#include <QVector>

// A byte array held as pieces of shared buffers (Qt's implicit sharing), so
// that values which differ in one place share the storage of what they have
// in common, even when the change made the rest of the value move. Undo
// entries of a large binary node value then keep what an edit changed, not
// two full copies each.
class QORWIDGETS_EXPORT CChunkedBytes
{
public:
    CChunkedBytes() = default;
    explicit CChunkedBytes(const QByteArray& value);

    QByteArray toByteArray() const;
    int size() const { return m_size; }
    bool isNull() const { return m_null; }

    // Takes over the storage of the longest beginning and end that the value
    // has in common with `base`; the content stays the same.
    void shareWith(const CChunkedBytes& base);
    // The bytes of the buffers not yet in `seen`, which then holds them too.
    qint64 heldBytes(QSet<const char*>& seen) const;

private:
    struct SPiece
    {
        QByteArray buffer;
        int offset;
        int length;
        const char* data() const { return buffer.constData() + offset; }
    };

    // Appends the bytes [from, from + length) of `source` as pieces.
    static void appendRange(QVector<SPiece>& pieces, const QVector<SPiece>& source, int from, int length,
                            bool compact);
    static int commonPrefix(const CChunkedBytes& a, const CChunkedBytes& b, int limit);
    static int commonSuffix(const CChunkedBytes& a, const CChunkedBytes& b, int limit);

    QVector<SPiece> m_pieces;
    int m_size = 0;
    bool m_null = true;
};
