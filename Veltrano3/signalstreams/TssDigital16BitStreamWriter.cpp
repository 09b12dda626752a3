#include "Veltrano3/signalstreams/TssDigital16BitStreamWriter.h"

CTssDigital16BitStreamWriter::CTssDigital16BitStreamWriter(HController controllerHandle, QString channelName,
                                                           QString coordinateSystem, qint64 maxFileSize)
    : CTssDigitalStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize,
                              2)
{
}
