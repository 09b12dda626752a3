#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records a digital 16-bit signal ("digital16bit"): each sample carries its own
// time stamp (8 bytes) and an unsigned 16-bit value.
class CTssDigital16BitStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssDigital16BitStreamWriter(HController controllerHandle, QString channelName,
                                             QString coordinateSystem, qint64 maxFileSize);

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
    // One row per sample through writeText, so a file may end between rows.
    void writeCsvRows(int size, const char* data);
};
