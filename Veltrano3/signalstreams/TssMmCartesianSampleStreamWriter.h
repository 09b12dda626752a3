#pragma once

#include "Veltrano3/signalstreams/TssFloatSampleStreamWriter.h"

// Records cartesian positions X, Y and Z in millimetres ("mmCartesianSample"):
// 3 big-endian floats per sample, timed by the packet's start and rate.
class CTssMmCartesianSampleStreamWriter : public CTssFloatSampleStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssMmCartesianSampleStreamWriter(HController controllerHandle, QString channelName,
                                                  QString coordinateSystem, qint64 maxFileSize);
};
