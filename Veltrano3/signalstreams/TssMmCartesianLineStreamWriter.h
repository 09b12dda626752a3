#pragma once

#include "Veltrano3/signalstreams/TssFloatSampleStreamWriter.h"

// Records cartesian positions X and Y in millimetres ("mmCartesianLine"):
// 2 big-endian floats per sample, timed by the packet's start and rate. The
// CSV header names a Z column as well, which the rows leave empty.
class CTssMmCartesianLineStreamWriter : public CTssFloatSampleStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssMmCartesianLineStreamWriter(HController controllerHandle, QString channelName,
                                                QString coordinateSystem, qint64 maxFileSize);
};
