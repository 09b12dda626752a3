#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records sync payloads ("smPayload"): a time stamp and four unsigned 32-bit
// values per record.
class CTssSmPayloadStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssSmPayloadStreamWriter(HController controllerHandle, QString channelName,
                                          QString coordinateSystem, qint64 maxFileSize);

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
    // One line per record through writeText, so a file may end between lines.
    void writeCsvRows(int size, const char* data);

private:
    int recordSize() const { return 8 + 4 * m_valuesPerRecord; }

    const int m_valuesPerRecord = 4;
};
