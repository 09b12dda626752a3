#pragma once

#include "Veltrano3/signalstreams/TssFloatSampleStreamWriter.h"

// Records actuator positions X and Y in degrees and Z in millimetres
// ("degActuatorSample"): 3 big-endian floats per sample, timed by the packet's start and rate.
class CTssActuatorPositionStreamWriter : public CTssFloatSampleStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssActuatorPositionStreamWriter(HController controllerHandle, QString channelName,
                                                 QString coordinateSystem, qint64 maxFileSize);
};
