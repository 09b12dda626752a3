#pragma once

#include "Veltrano3/signalstreams/TssDigitalStreamWriter.h"

// Records a digital 16-bit signal ("digital16bit"): each sample carries its own
// time stamp (8 bytes) and an unsigned 16-bit value.
class CTssDigital16BitStreamWriter : public CTssDigitalStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssDigital16BitStreamWriter(HController controllerHandle, QString channelName,
                                             QString coordinateSystem, qint64 maxFileSize);
};
