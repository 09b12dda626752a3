/*
 * Fixes the shared float writer to 3 values per sample, matching the X, Y and Z of its heading
 * text.
 */
#include "Veltrano3/signalstreams/TssMmCartesianSampleStreamWriter.h"

CTssMmCartesianSampleStreamWriter::CTssMmCartesianSampleStreamWriter(HController controllerHandle, QString channelName,
                                                                     QString coordinateSystem, qint64 maxFileSize)
    : CTssFloatSampleStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize,
                                  3, "%1 X%1 Y%1 Z%1\n")
{
}
