#include "Veltrano3/signalstreams/TssDigitalStreamWriter.h"

#include <QFile>
#include <QtEndian>

namespace {

template <typename Value>
QByteArray littleEndianRecords(const char* data, int count)
{
    constexpr int bytesPerSample = 8 + sizeof(Value);
    QByteArray records(count * bytesPerSample, Qt::Uninitialized);
    char* out = records.data();
    for (int index = 0; index < count; ++index, data += bytesPerSample, out += bytesPerSample) {
        qToLittleEndian(qFromBigEndian<quint64>(data), out);
        qToLittleEndian(qFromBigEndian<Value>(data + 8), out + 8);
    }
    return records;
}

} // namespace

CTssDigitalStreamWriter::CTssDigitalStreamWriter(HController controllerHandle, QString channelName,
                                                 QString coordinateSystem, qint64 maxFileSize, int valueBytes)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
    , m_valueBytes(valueBytes)
{
}

void CTssDigitalStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = 8 + m_valueBytes;
    if (m_fileFormat == 1) {
        writeCsvRows(size, data);
        return;
    }
    if (m_fileFormat != 0)
        return;
    const int count = size / m_bytesPerSample;
    if (count == 0)
        return;
    const QByteArray records = m_valueBytes == 2 ? littleEndianRecords<quint16>(data, count)
                                                 : littleEndianRecords<quint32>(data, count);
    writeData(records.constData(), records.size());
}

void CTssDigitalStreamWriter::writeCsvRows(int size, const char* data)
{
    const int bytesPerSample = 8 + m_valueBytes;
    const int count = size / bytesPerSample;
    for (int index = 0; index < count; ++index, data += bytesPerSample) {
        const quint64 timeStamp = qFromBigEndian<quint64>(data);
        const quint32 value = m_valueBytes == 2 ? qFromBigEndian<quint16>(data + 8) : qFromBigEndian<quint32>(data + 8);
        writeText(QStringLiteral("%1%2 %3\n").arg(timeStampToString(timeStamp)).arg(m_separator).arg(value));
    }
}

void CTssDigitalStreamWriter::writeCsvHeader()
{
    const QString header = QStringLiteral("Timestamp (days:hours:minutes:seconds:milliseconds)%1 Value\n")
                               .replace(QLatin1String("%1"), QString(m_separator));
    if (m_file)
        m_file->write(header.toLocal8Bit());
}
