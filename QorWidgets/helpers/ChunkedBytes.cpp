#include "QorWidgets/helpers/ChunkedBytes.h"

CChunkedBytes::CChunkedBytes(const QByteArray& value) : m_size(value.size()), m_null(value.isNull())
{
    m_chunks.reserve((value.size() + kChunkSize - 1) / kChunkSize);
    for (int offset = 0; offset < value.size(); offset += kChunkSize)
        m_chunks.append(value.mid(offset, kChunkSize));
}

QByteArray CChunkedBytes::toByteArray() const
{
    if (m_null)
        return QByteArray();
    if (m_chunks.size() == 1)
        return m_chunks.front();
    QByteArray value(""); // an empty value stays non-null
    value.reserve(m_size);
    for (const QByteArray& chunk : m_chunks)
        value.append(chunk);
    return value;
}

void CChunkedBytes::shareWith(const CChunkedBytes& base)
{
    const int common = qMin(m_chunks.size(), base.m_chunks.size());
    for (int i = 0; i < common; ++i) {
        const QByteArray& other = base.m_chunks[i];
        if (m_chunks[i].constData() != other.constData() && m_chunks[i] == other)
            m_chunks[i] = other;
    }
}

qint64 CChunkedBytes::heldBytes(QSet<const char*>& seen) const
{
    qint64 bytes = 0;
    for (const QByteArray& chunk : m_chunks) {
        if (seen.contains(chunk.constData()))
            continue;
        seen.insert(chunk.constData());
        bytes += chunk.size();
    }
    return bytes;
}
