#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "Veltrano3/signalstreams/RecordCipher.h"

class QIODevice;

// Turns a binary recording (the header with the channel type, then
// little-endian records) into CSV lines. Records of a fixed size are
// formatted in parallel on Qt's global thread pool, a chunk of records at a
// time, so that a large recording is never held in memory as a whole; text
// and digital records go line by line. The back channel's encrypted
// recordings are decrypted with the pass phrase: a binary one is formatted
// like the others, an encrypted CSV one gives its lines as the writer made
// them.
class CBinaryToCsvConverter
{
public:
    enum class Outcome
    {
        Converted,
        UnsupportedType, // the header names a type without a converter
        Failed,          // unreadable header, bad values, or a failed write
    };

    struct SMmCartesianData
    {
        quint64 timeStamp;
        float x, y, z;
    };
    struct SMmCartesianLineData
    {
        quint64 timeStamp;
        float x, y;
    };
    struct SActuatorData
    {
        quint64 timeStamp;
        float pem0, pem1, pem2, pem3, z;
    };
    struct SBackchannelData
    {
        quint64 timeStamp;
        double values[8];
    };
    struct SPyrometerData
    {
        quint64 timeStamp;
        float voltage;
    };
    struct SSmData
    {
        quint64 timeStamp;
        quint32 value1, value2, value3, value4;
    };
    struct SQmdData
    {
        quint64 timeStamp;
        float x, y, z;
        quint16 wedgePosition;
        quint32 rawValue;
    };

    // The lines of the records first to last (inclusive), and how many.
    struct SLines
    {
        QByteArray text;
        int count = 0;
    };

    // Tasks per chunk: the processor threads; fewer than 1 counts as 1.
    explicit CBinaryToCsvConverter(int threadCount = 0, int chunkRecords = 1 << 20,
                                   QString passPhrase = CRecordCipher::defaultPassPhrase());

    // Reads the whole recording from `input` (positioned at its start) and
    // writes the CSV text to `output`. `type` receives the type text when
    // the header could be read.
    Outcome convert(QIODevice& input, QIODevice& output, QString* type = nullptr) const;
    // After convert: why it failed, and how many bytes at the end of a
    // recording that converted were left out, a last record cut short.
    QString failureReason() const { return m_failure; }
    qint64 droppedBytes() const { return m_droppedBytes; }

    static SLines formatCartesianLines(const SMmCartesianData* records, int first, int last);
    static SLines formatCartesianLineLines(const SMmCartesianLineData* records, int first, int last);
    static SLines formatActuatorLines(const SActuatorData* records, int first, int last);
    static SLines formatBackchannelLines(const SBackchannelData* records, int first, int last);
    static SLines formatPyrometerLines(const SPyrometerData* records, int first, int last);
    static SLines formatSmPayloadLines(const SSmData* records, int first, int last);
    static SLines formatQmdPayloadLines(const SQmdData* records, int first, int last);
    // The n bytes as UTF-8 text, up to the first zero byte.
    static QString readUtf8Text(const char* bytes, int n);

private:
    struct SHeaderTexts
    {
        QString type;
        quint64 start = 0;
        qint32 sampleRate = 0;
    };
    bool convertCartesianFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertCartesianLineFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertActuatorFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertPyrometerFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertSmPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertQmdPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertDigital16bitFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertDigital32bitFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertDigitalFile(qint64 remaining, int valueBytes, QIODevice& input, QIODevice& output) const;
    bool convertTextFile(qint64 remaining, QIODevice& input, QIODevice& output) const;

    // An encrypted recording from its start: the outcome, or false when the
    // file is no encrypted recording under the pass phrase.
    bool convertEncrypted(qint64 start, QIODevice& input, QIODevice& output, QString* type, Outcome& outcome) const;
    bool convertEncryptedBackchannel(const SHeaderTexts& header, QIODevice& input, QIODevice& output) const;
    bool convertEncryptedCsv(QIODevice& input, QIODevice& output) const;

    template <typename Record, typename Decode, typename Format>
    bool convertParallel(qint64 remaining, int recordSize, QIODevice& input, QIODevice& output, Decode decode,
                         Format format) const;

    int chunkRecords(int recordSize) const;

    int m_threadCount;
    int m_chunkRecords;
    QString m_passPhrase;
    mutable QString m_failure;
    mutable qint64 m_droppedBytes = 0;
};
