#pragma once

#include "Veltrano3/shell/MemoryWatcher.h"
#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

// Records the back channel of the subframe controller
// ("subframeBackchannelSample"): eight big-endian doubles per sample, timed
// by the packet's start and rate. Every record is encrypted on its own: a
// binary sample into an 88-byte record, a CSV line into a 216-byte record.
// The first time the program's memory use passes the threshold, the display
// streams of all controllers are cancelled; this recording goes on.
class CTssSubframeBackchannelStreamWriter : public CTssGenericStreamWriter
{
    Q_OBJECT
public:
    static constexpr int DefaultMemoryThresholdMb = 200;

    Q_INVOKABLE CTssSubframeBackchannelStreamWriter(HController controllerHandle, QString channelName,
                                                    QString coordinateSystem, qint64 maxFileSize);
    CTssSubframeBackchannelStreamWriter(HController controllerHandle, QString channelName, QString coordinateSystem,
                                        qint64 maxFileSize, int memoryThresholdMb);
    ~CTssSubframeBackchannelStreamWriter() override;

    QByteArray convertChunkBinary(const char* data, int size, int part) const;
    QByteArray convertChunkCsv(const char* data, int size, int part) const;

signals:
    void tooMuchMemory();

public slots:
    void process_memoryWarning(qulonglong threshold_mb, qulonglong usedMemory);

protected:
    void convertPackage(const char* data, int size, bool lastPackage) override;
    void writeCsvHeader() override;

    // The encrypted records of one part of a packet, up to the first record
    // that could not be encrypted.
    struct Part
    {
        QByteArray records;
        bool cipherFailed = false;
        int longestCutLine = 0;
    };
    Part encryptPart(const char* data, int size, int part, bool csv) const;

    // Lives on the creating (GUI) thread.
    CMemoryWatcher m_memoryWatcher;

private:
    bool m_memoryReactionDone = false;
    bool m_reportedLongLine = false;
};
