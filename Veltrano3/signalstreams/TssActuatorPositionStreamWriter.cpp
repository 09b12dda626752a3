#include "Veltrano3/signalstreams/TssActuatorPositionStreamWriter.h"

#include "Veltrano3/signalstreams/TssFloatSampleConversion.h"

namespace {
constexpr int FieldCount = 3;
}

CTssActuatorPositionStreamWriter::CTssActuatorPositionStreamWriter(HController controllerHandle, QString channelName,
                                                                   QString coordinateSystem, qint64 maxFileSize)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
{
}

void CTssActuatorPositionStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = FieldCount * 4;
    if (m_fileFormat == 0)
        writeInFourParts([&](int part) { return convertChunkBinary(data, size, part); });
    else if (m_fileFormat == 1)
        writeInFourParts([&](int part) { return convertChunkCsv(data, size, part); });
}

QByteArray CTssActuatorPositionStreamWriter::convertChunkBinary(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::binaryPart(data, size, part, FieldCount);
}

QByteArray CTssActuatorPositionStreamWriter::convertChunkCsv(const char* data, int size, int part) const
{
    return TssFloatSampleConversion::csvPart(data, size, part, FieldCount, m_packetStartTimeStamp, samplePeriod());
}

void CTssActuatorPositionStreamWriter::writeCsvHeader()
{
    QString header =
        QStringLiteral("Timestamp (days:hours:minutes:seconds:milliseconds)"
                       "%1 X (Degree)%1 Y (Degree)%1 Z (mm)%1\n");
    writeText(header.replace(QLatin1String("%1"), QString(m_separator)));
}

void CTssActuatorPositionStreamWriter::finish()
{
    repairStartTimeStamp();
    CTssGenericStreamWriter::finish();
}
