#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records the controller's text messages ("text"): per record a time stamp,
// a length L and L bytes of UTF-8 text.
class CTssTextStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssTextStreamWriter(HController controllerHandle, QString channelName, QString coordinateSystem,
                                     qint64 maxFileSize);

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;
    // One line per record through writeText, so a file may end between lines.
    void writeCsvRows(int size, const char* data);

private:
    struct Record
    {
        quint64 timeStamp = 0;
        quint32 length = 0;
        const char* text = nullptr;
    };
    // Calls `take` for every whole record of the packet; stops at a record
    // that runs past the packet's end and reports that once.
    template <typename Take>
    void forEachRecord(const char* data, int size, Take take);

    bool m_reportedCutRecord = false;
};
