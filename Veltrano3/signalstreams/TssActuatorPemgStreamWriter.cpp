/*
 * Pairs the count of 5 floats per sample with a heading of five column names, PEM0 to Z. Both must
 * change together; recording is left to the base class.
 */
#include "Veltrano3/signalstreams/TssActuatorPemgStreamWriter.h"

CTssActuatorPemgStreamWriter::CTssActuatorPemgStreamWriter(HController controllerHandle, QString channelName,
                                                           QString coordinateSystem, qint64 maxFileSize)
    : CTssFloatSampleStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize,
                                  5, "%1 PEM0%1 PEM1%1 PEM2%1 PEM3%1 Z%1\n")
{
}
