#include "Veltrano3/signalstreams/TssPyrometerTempStreamWriter.h"

#include "Veltrano3/signalstreams/TssFloatSampleConversion.h"

namespace {
constexpr int FieldCount = 1;
}

CTssPyrometerTempStreamWriter::CTssPyrometerTempStreamWriter(HController controllerHandle, QString channelName,
                                                             QString coordinateSystem, qint64 maxFileSize)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
{
}

void CTssPyrometerTempStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = FieldCount * 4;
    if (m_fileFormat == 0)
        writeInFourParts([&](int part) { return convertChunkBinary(data, size, part); });
    else if (m_fileFormat == 1)
        writeInFourParts([&](int part) { return convertChunkCsv(data, size, part); });
}

QByteArray CTssPyrometerTempStreamWriter::convertChunkBinary(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::binaryPart(data, size, part, FieldCount);
}

QByteArray CTssPyrometerTempStreamWriter::convertChunkCsv(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::csvPart(data, size, part, FieldCount, m_packetStartTimeStamp, samplePeriod());
}

void CTssPyrometerTempStreamWriter::writeCsvHeader()
{
    QString header =
        QStringLiteral("Timestamp (days:hours:minutes:seconds:milliseconds)"
                       "%1 Voltage (V)%1\n");
    writeText(header.replace(QLatin1String("%1"), QString(m_separator)));
}

void CTssPyrometerTempStreamWriter::finish()
{
    repairStartTimeStamp();
    CTssGenericStreamWriter::finish();
}
