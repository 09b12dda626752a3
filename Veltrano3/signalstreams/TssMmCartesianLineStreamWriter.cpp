/*
 * Fixes the shared float writer to 2 values per sample, with a heading text that names X, Y and Z.
 */
#include "Veltrano3/signalstreams/TssMmCartesianLineStreamWriter.h"

CTssMmCartesianLineStreamWriter::CTssMmCartesianLineStreamWriter(HController controllerHandle, QString channelName,
                                                                 QString coordinateSystem, qint64 maxFileSize)
    : CTssFloatSampleStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize,
                                  2, "%1 X%1 Y%1 Z%1\n")
{
}
