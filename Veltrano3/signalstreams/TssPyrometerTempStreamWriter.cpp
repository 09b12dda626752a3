/*
 * Fixes the shared float writer to 1 value per sample, which the heading text labels as a voltage
 * in volts.
 */
#include "Veltrano3/signalstreams/TssPyrometerTempStreamWriter.h"

CTssPyrometerTempStreamWriter::CTssPyrometerTempStreamWriter(HController controllerHandle, QString channelName,
                                                             QString coordinateSystem, qint64 maxFileSize)
    : CTssFloatSampleStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize,
                                  1, "%1 Voltage (V)%1\n")
{
}
