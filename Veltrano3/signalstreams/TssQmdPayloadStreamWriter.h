#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records the Qmd measuring device's payload ("qmdPayload"): per 26-byte
// record a time stamp, the position X and Y, the normalised local maximum,
// the wedge position and the local-maximum word (SNR and raw maximum).
class CTssQmdPayloadStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssQmdPayloadStreamWriter(HController controllerHandle, QString channelName,
                                           QString coordinateSystem, qint64 maxFileSize);

    QByteArray convertChunkBinary(const char* data, int size, int part) const;
    QByteArray convertChunkCsv(const char* data, int size, int part) const;

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
};
