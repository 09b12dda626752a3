#include "Veltrano3/signalstreams/TssTextStreamWriter.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

namespace {
constexpr int HeadSize = 12;
}

CTssTextStreamWriter::CTssTextStreamWriter(HController controllerHandle, QString channelName,
                                           QString coordinateSystem, qint64 maxFileSize)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
{
}

template <typename Take>
void CTssTextStreamWriter::forEachRecord(const char* data, int size, Take take)
{
    qint64 offset = 0;
    // A single trailing byte belongs to no record.
    while (offset < size - 1) {
        Record record;
        bool whole = offset + HeadSize <= size;
        if (whole) {
            record.timeStamp = qFromBigEndian<quint64>(data + offset);
            record.length = qFromBigEndian<quint32>(data + offset + 8);
            whole = offset + HeadSize + qint64(record.length) <= size;
        }
        if (!whole) {
            if (!m_reportedCutRecord)
                qDebug().noquote() << QStringLiteral("Error - a text record of channel %1 runs past the end of its "
                                                     "packet; the rest of the packet is skipped!")
                                          .arg(m_channelName);
            m_reportedCutRecord = true;
            return;
        }
        record.text = data + offset + HeadSize;
        take(record);
        offset += HeadSize + qint64(record.length);
    }
}

void CTssTextStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    if (m_fileFormat == 1) {
        writeCsvRows(size, data);
        return;
    }
    if (m_fileFormat != 0)
        return;
    QByteArray records;
    records.reserve(size);
    forEachRecord(data, size, [&records](const Record& record) {
        char head[HeadSize];
        qToLittleEndian(record.timeStamp, head);
        qToLittleEndian(record.length, head + 8);
        records.append(head, HeadSize);
        records.append(record.text, int(record.length));
    });
    if (!records.isEmpty())
        writeData(records.constData(), records.size());
}

void CTssTextStreamWriter::writeCsvRows(int size, const char* data)
{
    forEachRecord(data, size, [this](const Record& record) {
        const int length = int(qstrnlen(record.text, record.length));
        // The text goes in last, so that a '%' in it stays as it is.
        writeText(timeStampToString(record.timeStamp) + m_separator + QLatin1Char(' ')
                  + QString::fromUtf8(record.text, length) + QLatin1Char('\n'));
    });
}

void CTssTextStreamWriter::writeCsvHeader()
{
    const QString header = QStringLiteral("Timestamp%1 Text\n").replace(QLatin1String("%1"), QString(m_separator));
    if (m_file)
        m_file->write(header.toLocal8Bit());
}
