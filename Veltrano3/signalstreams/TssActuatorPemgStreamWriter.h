#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records actuator samples PEM0 to PEM3 and Z ("degMmActuatorSample"):
// 5 big-endian floats per sample, timed by the packet's start and rate.
class CTssActuatorPemgStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssActuatorPemgStreamWriter(HController controllerHandle, QString channelName,
                                             QString coordinateSystem, qint64 maxFileSize);

    void finish() override;

    QByteArray convertChunkBinary(const char* data, int size, int part) const;
    QByteArray convertChunkCsv(const char* data, int size, int part) const;

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
};
