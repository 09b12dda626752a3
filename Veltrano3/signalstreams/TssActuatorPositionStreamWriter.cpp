/*
 * Pairs the count of 3 floats per sample with a heading that names three columns and their units.
 * Both must change together; the base class records.
 */
#include "Veltrano3/signalstreams/TssActuatorPositionStreamWriter.h"

CTssActuatorPositionStreamWriter::CTssActuatorPositionStreamWriter(HController controllerHandle, QString channelName,
                                                                   QString coordinateSystem, qint64 maxFileSize)
    : CTssFloatSampleStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize,
                                  3, "%1 X (Degree)%1 Y (Degree)%1 Z (mm)%1\n")
{
}
