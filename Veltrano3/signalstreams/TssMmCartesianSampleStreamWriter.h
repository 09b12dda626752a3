#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records cartesian positions X, Y and Z in millimetres ("mmCartesianSample"):
// 3 big-endian floats per sample, timed by the packet's start and rate.
class CTssMmCartesianSampleStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssMmCartesianSampleStreamWriter(HController controllerHandle, QString channelName,
                                                  QString coordinateSystem, qint64 maxFileSize);

    void finish() override;

    QByteArray convertChunkBinary(const char* data, int size, int part) const;
    QByteArray convertChunkCsv(const char* data, int size, int part) const;

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
};
