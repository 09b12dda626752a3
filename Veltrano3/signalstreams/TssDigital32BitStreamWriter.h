#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records a digital 32-bit signal ("digital32bit"): each sample carries its own
// time stamp (8 bytes) and an unsigned 32-bit value.
class CTssDigital32BitStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssDigital32BitStreamWriter(HController controllerHandle, QString channelName,
                                             QString coordinateSystem, qint64 maxFileSize);

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
    // One row per sample through writeText, so a file may end between rows.
    void writeCsvRows(int size, const char* data);
};
