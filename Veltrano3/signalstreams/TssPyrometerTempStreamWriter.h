#pragma once

#include "Veltrano3/signalstreams/TssFloatSampleStreamWriter.h"

// Records pyrometer voltages in volts ("pyrometerVoltage"):
// 1 big-endian float per sample, timed by the packet's start and rate.
class CTssPyrometerTempStreamWriter : public CTssFloatSampleStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssPyrometerTempStreamWriter(HController controllerHandle, QString channelName,
                                              QString coordinateSystem, qint64 maxFileSize);
};
