#pragma once

#include "Veltrano3/signalstreams/TssDigitalStreamWriter.h"

// Records a digital 32-bit signal ("digital32bit"): each sample carries its own
// time stamp (8 bytes) and an unsigned 32-bit value.
class CTssDigital32BitStreamWriter : public CTssDigitalStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssDigital32BitStreamWriter(HController controllerHandle, QString channelName,
                                             QString coordinateSystem, qint64 maxFileSize);
};
