#include "Veltrano3/signalstreams/TssDigital16BitStreamWriter.h"

#include <QFile>
#include <QtEndian>

namespace {
constexpr int BytesPerSample = 10;
}

CTssDigital16BitStreamWriter::CTssDigital16BitStreamWriter(HController controllerHandle, QString channelName,
                                                           QString coordinateSystem, qint64 maxFileSize)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
{
}

void CTssDigital16BitStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = BytesPerSample;
    if (m_fileFormat == 1) {
        writeCsvRows(size, data);
        return;
    }
    if (m_fileFormat != 0)
        return;
    const int count = size / BytesPerSample;
    if (count == 0)
        return;
    QByteArray records(count * BytesPerSample, Qt::Uninitialized);
    char* out = records.data();
    for (int index = 0; index < count; ++index, data += BytesPerSample, out += BytesPerSample) {
        qToLittleEndian(qFromBigEndian<quint64>(data), out);
        qToLittleEndian(qFromBigEndian<quint16>(data + 8), out + 8);
    }
    writeData(records.constData(), records.size());
}

void CTssDigital16BitStreamWriter::writeCsvRows(int size, const char* data)
{
    const int count = size / BytesPerSample;
    for (int index = 0; index < count; ++index, data += BytesPerSample) {
        const quint64 timeStamp = qFromBigEndian<quint64>(data);
        const quint16 value = qFromBigEndian<quint16>(data + 8);
        writeText(QStringLiteral("%1%2 %3\n").arg(timeStampToString(timeStamp)).arg(m_separator).arg(value));
    }
}

void CTssDigital16BitStreamWriter::writeCsvHeader()
{
    const QString header = QStringLiteral("Timestamp (days:hours:minutes:seconds:milliseconds)%1 Value\n")
                               .replace(QLatin1String("%1"), QString(m_separator));
    if (m_file)
        m_file->write(header.toLocal8Bit());
}
