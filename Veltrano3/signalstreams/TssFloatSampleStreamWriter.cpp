#include "Veltrano3/signalstreams/TssFloatSampleStreamWriter.h"

#include "Veltrano3/signalstreams/TssFloatSampleConversion.h"

CTssFloatSampleStreamWriter::CTssFloatSampleStreamWriter(HController controllerHandle, QString channelName,
                                                         QString coordinateSystem, qint64 maxFileSize, int fieldCount,
                                                         const char* headerColumns)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
    , m_fieldCount(fieldCount)
    , m_headerColumns(headerColumns)
{
}

void CTssFloatSampleStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = m_fieldCount * 4;
    if (m_fileFormat == 0)
        writeInFourParts([&](int part) { return convertChunkBinary(data, size, part); });
    else if (m_fileFormat == 1)
        writeInFourParts([&](int part) { return convertChunkCsv(data, size, part); });
}

QByteArray CTssFloatSampleStreamWriter::convertChunkBinary(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::binaryPart(data, size, part, m_fieldCount);
}

QByteArray CTssFloatSampleStreamWriter::convertChunkCsv(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::csvPart(data, size, part, m_fieldCount, m_packetStartTimeStamp, samplePeriod());
}

void CTssFloatSampleStreamWriter::writeCsvHeader()
{
    QString header = QStringLiteral("Timestamp (days:hours:minutes:seconds:milliseconds)")
                     + QLatin1String(m_headerColumns);
    writeText(header.replace(QLatin1String("%1"), QString(m_separator)));
}

void CTssFloatSampleStreamWriter::finish()
{
    repairStartTimeStamp();
    CTssGenericStreamWriter::finish();
}
