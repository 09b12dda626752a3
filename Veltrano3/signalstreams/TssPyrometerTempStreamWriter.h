#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records pyrometer voltages in volts ("pyrometerVoltage"):
// 1 big-endian float per sample, timed by the packet's start and rate.
class CTssPyrometerTempStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssPyrometerTempStreamWriter(HController controllerHandle, QString channelName,
                                              QString coordinateSystem, qint64 maxFileSize);

    void finish() override;

    QByteArray convertChunkBinary(const char* data, int size, int part) const;
    QByteArray convertChunkCsv(const char* data, int size, int part) const;

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
};
