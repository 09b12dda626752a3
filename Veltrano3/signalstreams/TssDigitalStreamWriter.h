#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// The digital writers: each sample carries its own time stamp (8 bytes) and an
// unsigned big-endian value of 2 or 4 bytes.
class CTssDigitalStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
protected:
    CTssDigitalStreamWriter(HController controllerHandle, QString channelName, QString coordinateSystem,
                            qint64 maxFileSize, int valueBytes);

    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
    // One row per sample through writeText, so a file may end between rows.
    void writeCsvRows(int size, const char* data);

private:
    const int m_valueBytes;
};
