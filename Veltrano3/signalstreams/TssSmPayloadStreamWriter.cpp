#include "Veltrano3/signalstreams/TssSmPayloadStreamWriter.h"

#include <QFile>
#include <QtEndian>

CTssSmPayloadStreamWriter::CTssSmPayloadStreamWriter(HController controllerHandle, QString channelName,
                                                     QString coordinateSystem, qint64 maxFileSize)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
{
}

void CTssSmPayloadStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = recordSize();
    if (m_fileFormat == 1) {
        writeCsvRows(size, data);
        return;
    }
    if (m_fileFormat != 0)
        return;
    // Whole records only: a partial last record is left out.
    const int count = size / recordSize();
    if (count == 0)
        return;
    QByteArray records(count * recordSize(), Qt::Uninitialized);
    char* out = records.data();
    for (int index = 0; index < count; ++index, data += recordSize()) {
        qToLittleEndian(qFromBigEndian<quint64>(data), out);
        out += 8;
        for (int value = 0; value < m_valuesPerRecord; ++value, out += 4)
            qToLittleEndian(qFromBigEndian<quint32>(data + 8 + 4 * value), out);
    }
    writeData(records.constData(), records.size());
}

void CTssSmPayloadStreamWriter::writeCsvRows(int size, const char* data)
{
    const QString separator(m_separator);
    for (int offset = 0; offset + recordSize() <= size; offset += recordSize()) {
        const char* record = data + offset;
        QString line = QString::number(qFromBigEndian<quint64>(record));
        for (int value = 0; value < m_valuesPerRecord; ++value)
            line += separator + QLatin1Char(' ') + QString::number(qFromBigEndian<quint32>(record + 8 + 4 * value));
        line += QLatin1Char('\n');
        writeText(line);
    }
}

void CTssSmPayloadStreamWriter::writeCsvHeader()
{
    const QString header = QStringLiteral("Timestamp%1 Value\n").replace(QLatin1String("%1"), QString(m_separator));
    if (m_file)
        m_file->write(header.toLocal8Bit());
}
