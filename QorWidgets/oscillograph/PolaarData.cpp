#include "QorWidgets/oscillograph/PolaarData.h"

#include <QtEndian>

#include <cstring>

namespace {

float bigEndianFloat(const char* bytes)
{
    const quint32 pattern = qFromBigEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

} // namespace

CPolaarData::CPolaarData(const QByteArray& record) { parse(record); }

CPolaarData::~CPolaarData() = default;

void CPolaarData::parse(const QByteArray& record)
{
    if (record.size() < headerSize || record.size() % 4 != 0)
        return;
    QByteArray bytes(record.constData(), record.size());
    static const char mark[4] = {'\x00', '\x00', '\xFE', '\xFF'};
    if (std::memcmp(bytes.constData(), mark, 4) != 0) {
        char* data = bytes.data();
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(data[i], data[i + 1]);
    }
    const char* data = bytes.constData();
    // The count comes from the peer: a record that does not hold all the
    // samples it announces is refused rather than read past its end.
    const quint32 count = qFromBigEndian<quint32>(data + 268);
    if (quint64(count) > quint64(bytes.size() - headerSize) / 4)
        return;

    m_headerInteger = qFromBigEndian<qint32>(data + 4);
    m_headerFloat = bigEndianFloat(data + 264);
    m_sampleCount = count;
    // Up to the first NUL, never beyond the field.
    const char* nameField = data + 8;
    const void* nul = std::memchr(nameField, '\0', 256);
    m_name = QString::fromUtf8(nameField, nul ? int(static_cast<const char*>(nul) - nameField) : 256);
    m_samples.resize(count);
    for (quint32 i = 0; i < count; ++i)
        m_samples[i] = bigEndianFloat(data + headerSize + 4 * i);
}
