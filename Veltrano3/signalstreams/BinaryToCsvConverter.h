#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

// Turns a binary recording (the header with the channel type, then
// little-endian records) into CSV lines. Cartesian, pyrometer, sync-payload
// and qmd-payload records are formatted in parallel on Qt's global thread
// pool, a chunk of records at a time, so that a large recording is never held
// in memory as a whole; text and digital 16-bit records go line by line.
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
    explicit CBinaryToCsvConverter(int threadCount = 0, int chunkRecords = 1 << 20);

    // Reads the whole recording from `input` (positioned at its start) and
    // writes the CSV text to `output`. `type` receives the type text when
    // the header could be read.
    Outcome convert(QIODevice& input, QIODevice& output, QString* type = nullptr) const;

    static SLines formatCartesianLines(const SMmCartesianData* records, int first, int last);
    static SLines formatPyrometerLines(const SPyrometerData* records, int first, int last);
    static SLines formatSmPayloadLines(const SSmData* records, int first, int last);
    static SLines formatQmdPayloadLines(const SQmdData* records, int first, int last);
    // The n bytes as UTF-8 text, up to the first zero byte.
    static QString readUtf8Text(const char* bytes, int n);

private:
    bool convertCartesianFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertPyrometerFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertSmPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertQmdPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertDigital16bitFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertDigital32bitFile(qint64 remaining, QIODevice& input, QIODevice& output) const;
    bool convertDigitalFile(qint64 remaining, int valueBytes, QIODevice& input, QIODevice& output) const;
    bool convertTextFile(qint64 remaining, QIODevice& input, QIODevice& output) const;

    template <typename Record, typename Decode, typename Format>
    bool convertParallel(qint64 remaining, int recordSize, QIODevice& input, QIODevice& output, Decode decode,
                         Format format) const;

    int m_threadCount;
    int m_chunkRecords;
};
