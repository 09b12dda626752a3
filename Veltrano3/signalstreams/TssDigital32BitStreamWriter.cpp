#include "Veltrano3/signalstreams/TssDigital32BitStreamWriter.h"

CTssDigital32BitStreamWriter::CTssDigital32BitStreamWriter(HController controllerHandle, QString channelName,
                                                           QString coordinateSystem, qint64 maxFileSize)
    : CTssDigitalStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize,
                              4)
{
}
