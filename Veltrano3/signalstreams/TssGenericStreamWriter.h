#pragma once

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QChar>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QThread;

// Writes the time stamp (ticks of 1/32 ns) as days:hours:minutes:seconds:milliseconds.
void formatTimeStamp(quint64 ticks, char buffer[20]);
QString timeStampToString(quint64 ticks);

// Records one timed signal stream of a controller into a series of binary or
// CSV files. The writer types convert the samples; this base opens the data
// connection, restores the controller's byte order, names, opens, heads and
// rolls over the files and patches each binary file's end time stamp on close.
// The writer lives in an idle worker thread of its own, but every method runs
// on the caller's (the GUI) thread.
class CTssGenericStreamWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr int NoConnection = 2147483647;
    static constexpr int maxFileCounter = 999999;

    Q_INVOKABLE CTssGenericStreamWriter(HController controllerHandle, QString channelName, QString coordinateSystem,
                                        qint64 maxFileSize);
    // Closes the current file and cancels the data connection.
    ~CTssGenericStreamWriter() override;

    // Refused once a connection is open.
    void setDataPath(QString path);
    QString dataPath() const { return m_dataPath; }
    // Asks the controller for the stream.
    void requestData();
    int connectionId() const { return m_connectionId; }
    // True once the writer could not record: its channel name names no file,
    // a file could not be opened or a record could not be encrypted.
    bool hasFailed() const { return m_failed || m_cipherFailed; }

    virtual void processPackage(const TLV_CAL::CTssPacketInfo& info, const QByteArray& data);

    // 0 binary, 1 CSV; set before requestData.
    int m_fileFormat = 0;

signals:
    void packageArrived(int packagenr, bool lastpackage);

protected:
    // Converts the packet's data (big-endian fields) and writes them.
    virtual void convertPackage(const char* data, int size, bool lastPackage);
    virtual void writeCsvHeader();

public:
    // Closes the current file; writer types may extend it and then call the base.
    virtual void finish();

protected:
    void writeText(const QString& text);
    void writeData(const char* data, qint64 length);
    // Writes encrypted records (made with CRecordCipher under m_passPhrase)
    // into encrypted files, which it names, opens, heads and rolls over itself.
    void writeEncrypted(const QByteArray& data);
    // Ends all writing once a record could not be encrypted, so that no file
    // loses its fixed record framing.
    void stopWritingAfterCipherFailure();
    bool writingStopped() const { return m_cipherFailed; }
    void openNextFile();
    QString nextFileName() const;
    QString fileExtension() const;

    // Ticks between two samples at the packet's rate; 0 for a rate of 0 or
    // less, so that every sample takes the packet's start time.
    quint64 samplePeriod() const;
    // Runs the conversion of the four parts of a packet on the global thread
    // pool and writes their output in part order as one block.
    void writeInFourParts(const std::function<QByteArray(int part)>& convertPart);
    // Replaces the start time stamp of a rolled-over binary file of a stream
    // whose first block was not seen by the time its first sample was taken.
    void repairStartTimeStamp();

    qint64 offsetToStartTimeStamp() const { return 4 + m_coordinateSystem.size(); }
    qint64 offsetToEndTimeStamp() const { return 12 + m_coordinateSystem.size(); }

    QThread* m_workerThread = nullptr;
    HController m_controllerHandle;
    QString m_channelName;
    QByteArray m_coordinateSystem;
    int m_connectionId = NoConnection;
    quint64 m_streamStartTimeStamp = 0;
    quint64 m_packetStartTimeStamp = 0;
    quint64 m_packetEndTimeStamp = 0;
    quint64 m_fileStartTimeStamp = 0;
    quint64 m_endTimeStamp = 0;
    int m_samplesPerSecond = 1000;
    QString m_fileName;
    QString m_dataPath;
    QChar m_separator = QLatin1Char(';');
    int m_fileCounter = 0;
    int m_fileCounterDigits = 6;
    qint64 m_maxFileSize;
    qint64 m_headerSize = 0;
    qint64 m_bytesPerSample = 0;
    // Encrypted recordings keep their header as written at closing.
    bool m_encrypted = false;
    QString m_passPhrase;
    std::unique_ptr<QFile> m_file;

private:
    bool channelNameIsSafe() const;
    bool prepareWrite(qint64 length);
    bool createNextFile();
    void openNextEncryptedFile();
    void closeEncryptedFile();

    bool m_failed = false;
    bool m_writingHeader = false;
    bool m_cipherFailed = false;
};
