#pragma once

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// The writers whose samples are a fixed number of big-endian floats without a
// time stamp of their own, timed by the packet's start and rate. The concrete
// types differ only in the field count and the CSV header's columns.
class CTssFloatSampleStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    void finish() override;

    QByteArray convertChunkBinary(const char* data, int size, int part) const;
    QByteArray convertChunkCsv(const char* data, int size, int part) const;

protected:
    // headerColumns follows the time stamp's title; "%1" stands for the separator.
    CTssFloatSampleStreamWriter(HController controllerHandle, QString channelName, QString coordinateSystem,
                                qint64 maxFileSize, int fieldCount, const char* headerColumns);

    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;

private:
    const int m_fieldCount;
    const char* const m_headerColumns;
};
