#include "Veltrano3/signalstreams/TssMmCartesianLineStreamWriter.h"

#include "Veltrano3/signalstreams/TssFloatSampleConversion.h"

namespace {
constexpr int FieldCount = 2;
}

CTssMmCartesianLineStreamWriter::CTssMmCartesianLineStreamWriter(HController controllerHandle, QString channelName,
                                                                 QString coordinateSystem, qint64 maxFileSize)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
{
}

void CTssMmCartesianLineStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = FieldCount * 4;
    if (m_fileFormat == 0)
        writeInFourParts([&](int part) { return convertChunkBinary(data, size, part); });
    else if (m_fileFormat == 1)
        writeInFourParts([&](int part) { return convertChunkCsv(data, size, part); });
}

QByteArray CTssMmCartesianLineStreamWriter::convertChunkBinary(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::binaryPart(data, size, part, FieldCount);
}

QByteArray CTssMmCartesianLineStreamWriter::convertChunkCsv(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::csvPart(data, size, part, FieldCount, m_packetStartTimeStamp, samplePeriod());
}

void CTssMmCartesianLineStreamWriter::writeCsvHeader()
{
    QString header =
        QStringLiteral("Timestamp (days:hours:minutes:seconds:milliseconds)"
                       "%1 X%1 Y%1 Z%1\n");
    writeText(header.replace(QLatin1String("%1"), QString(m_separator)));
}

void CTssMmCartesianLineStreamWriter::finish()
{
    repairStartTimeStamp();
    CTssGenericStreamWriter::finish();
}
