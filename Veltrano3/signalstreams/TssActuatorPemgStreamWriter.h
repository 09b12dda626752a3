#pragma once

#include "Veltrano3/signalstreams/TssFloatSampleStreamWriter.h"

// Records actuator samples PEM0 to PEM3 and Z ("degMmActuatorSample"):
// 5 big-endian floats per sample, timed by the packet's start and rate.
class CTssActuatorPemgStreamWriter : public CTssFloatSampleStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssActuatorPemgStreamWriter(HController controllerHandle, QString channelName,
                                             QString coordinateSystem, qint64 maxFileSize);
};
