#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

#include "Veltrano3/signalstreams/RecordCipher.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <charconv>

namespace {

constexpr quint64 TicksPerSecond = 32000000000ULL;
constexpr quint64 TicksPerMillisecond = 32000000ULL;

void logWriterMessage(const QString& text)
{
    qDebug().noquote() << text;
}

void reportShortWrite(qint64 written, qint64 length)
{
    if (written < length)
        logWriterMessage(QStringLiteral("Error - %1 of %2 bytes written only!").arg(std::max<qint64>(written, 0)).arg(length));
}

QByteArray littleEndian64(quint64 value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

void formatTimeStamp(quint64 ticks, char buffer[20])
{
    // The text of "%01d:%02d:%02d:%02d:%03d", in 64 bits throughout (the
    // milliseconds pass 2^31 after 24 days). Composed by hand: the program's
    // printf takes a slow path once a linked library registers printf
    // extensions, and the writers print this text for every sample.
    const quint64 milliseconds = ticks / TicksPerMillisecond;
    const quint64 seconds = milliseconds / 1000;
    const quint64 minutes = seconds / 60;
    const quint64 hours = minutes / 60;
    char* end = std::to_chars(buffer, buffer + 7, hours / 24).ptr; // at most 6,672 days
    const auto put = [&end](quint64 value, int digits) {
        *end++ = ':';
        for (int digit = digits - 1; digit >= 0; --digit, value /= 10)
            end[digit] = char('0' + value % 10);
        end += digits;
    };
    put(hours % 24, 2);
    put(minutes % 60, 2);
    put(seconds % 60, 2);
    put(milliseconds % 1000, 3);
    *end = '\0';
}

QString timeStampToString(quint64 ticks)
{
    char buffer[20];
    formatTimeStamp(ticks, buffer);
    return QString::fromLatin1(buffer);
}

CTssGenericStreamWriter::CTssGenericStreamWriter(HController controllerHandle, QString channelName,
                                                 QString coordinateSystem, qint64 maxFileSize)
    : m_controllerHandle(controllerHandle),
      m_channelName(std::move(channelName)),
      m_coordinateSystem(coordinateSystem.toLatin1()),
      m_maxFileSize(maxFileSize)
{
    m_workerThread = new QThread(this);
    m_workerThread->setObjectName(m_channelName + QStringLiteral("StreamWriterWorkerThread"));
    m_workerThread->start(QThread::HighPriority);
    moveToThread(m_workerThread);
}

CTssGenericStreamWriter::~CTssGenericStreamWriter()
{
    if (m_controllerHandle != -1 && m_connectionId != NoConnection) {
        CTssGenericStreamWriter::finish();
        CancelTssDataConnection(m_controllerHandle, m_connectionId);
        m_connectionId = NoConnection;
    }
    m_workerThread->quit();
    m_workerThread->wait();
    delete m_workerThread;
    CTssGenericStreamWriter::finish();
}

void CTssGenericStreamWriter::setDataPath(QString path)
{
    if (m_connectionId != NoConnection) {
        logWriterMessage(QStringLiteral("Error - setDataPath() must be called before requestData()!"));
        return;
    }
    if (path == m_dataPath)
        return;
    m_dataPath = QDir::toNativeSeparators(path);
    if (!m_dataPath.endsWith(QDir::separator()))
        m_dataPath += QDir::separator();
}

bool CTssGenericStreamWriter::channelNameIsSafe() const
{
    if (m_channelName.isEmpty() || m_channelName.contains(QLatin1String("..")))
        return false;
    return std::none_of(m_channelName.begin(), m_channelName.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}

void CTssGenericStreamWriter::requestData()
{
    if (m_controllerHandle == -1)
        return;
    if (m_dataPath.isEmpty()) {
        logWriterMessage(QStringLiteral("Error - m_dataPath is not set!"));
        return;
    }
    if (m_connectionId != NoConnection)
        return;
    if (!channelNameIsSafe()) {
        logWriterMessage(QStringLiteral("Error - the channel name \"%1\" cannot name a file!").arg(m_channelName));
        m_failed = true;
        return;
    }
    int connectionId = -1;
    if (RequestTssDataConnection(m_controllerHandle, m_channelName.toUtf8().constData(), "", &connectionId) == 0)
        m_connectionId = connectionId;
}

void CTssGenericStreamWriter::processPackage(const TLV_CAL::CTssPacketInfo& info, const QByteArray& data)
{
    if (m_controllerHandle == -1)
        return;
    m_packetStartTimeStamp = info.startTimeStampInt;
    m_packetEndTimeStamp = info.endTimeStampInt;
    m_samplesPerSecond = info.samplesPerSec;
    if (info.blockNumber == 1) {
        if (info.hasIntegerTimeStamps == 0)
            logWriterMessage(QStringLiteral("The TSS channel %1 uses a deprecated time stamp format!").arg(m_channelName));
        m_streamStartTimeStamp = m_packetStartTimeStamp;
    }
    // Back to the controller's big-endian byte stream; a lone last byte of an
    // odd-length payload belongs to no word and is left out.
    const int size = data.size() & ~1;
    QByteArray converted(size, Qt::Uninitialized);
    if (size > 0)
        qToBigEndian<quint16>(data.constData(), size / 2, converted.data());
    convertPackage(converted.constData(), size, info.totalBlockCount > 0);
    // Kept before the signal, so that a receiver that ends the recording in it
    // closes the file with this packet's end.
    m_endTimeStamp = m_packetEndTimeStamp;
    emit packageArrived(info.blockNumber, info.totalBlockCount > 0);
}

void CTssGenericStreamWriter::convertPackage(const char*, int, bool)
{
}

void CTssGenericStreamWriter::writeCsvHeader()
{
    const QString header = QStringLiteral("; Coordinatesystem: %1, Start timestamp: %2, End timestamp: %3, "
                                          "Samples per second: %4\n")
                               .arg(QString::fromLatin1(m_coordinateSystem))
                               .arg(m_fileStartTimeStamp)
                               .arg(m_endTimeStamp)
                               .arg(m_samplesPerSecond);
    if (m_file)
        m_file->write(header.toLocal8Bit());
}

void CTssGenericStreamWriter::finish()
{
    if (!m_file)
        return;
    if (m_fileFormat == 0 && !m_encrypted) {
        const qint64 endOffset = offsetToEndTimeStamp();
        if (!m_file->seek(endOffset) || m_file->pos() != endOffset)
            logWriterMessage(QStringLiteral("Fatal error - seek to offsetToEndTimeStamp on file %1 failed!").arg(m_fileName));
        const qint64 written = m_file->write(littleEndian64(m_endTimeStamp));
        reportShortWrite(written, 8);
        m_file->flush();
        const qint64 startOffset = offsetToStartTimeStamp();
        if (!m_file->seek(startOffset) || m_file->pos() != startOffset)
            logWriterMessage(QStringLiteral("Fatal error - seek to offsetToStartTimeStamp on file %1 failed!").arg(m_fileName));
    }
    m_file->close();
    m_file.reset();
    ++m_fileCounter;
    if (m_fileCounter >= maxFileCounter)
        logWriterMessage(QStringLiteral("Error - maxFileCounter reached!"));
}

bool CTssGenericStreamWriter::prepareWrite(qint64 length)
{
    // Files are only ever appended to until they are finished, so the write
    // position is the file's size (and asking it does not flush).
    if (m_file && !m_writingHeader && m_file->pos() + length > m_maxFileSize)
        finish();
    if (!m_file)
        openNextFile();
    return m_file != nullptr;
}

void CTssGenericStreamWriter::writeText(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    const qint64 length = qstrnlen(bytes.constData(), uint(bytes.size()));
    if (!prepareWrite(length))
        return;
    const qint64 written = m_file->write(bytes.constData(), length);
    reportShortWrite(written, length);
}

void CTssGenericStreamWriter::writeData(const char* data, qint64 length)
{
    if (!prepareWrite(length))
        return;
    const qint64 written = m_file->write(data, length);
    reportShortWrite(written, length);
    m_file->flush();
}

bool CTssGenericStreamWriter::createNextFile()
{
    m_fileName = nextFileName();
    if (!channelNameIsSafe()) {
        if (!m_failed)
            logWriterMessage(QStringLiteral("Error - the channel name \"%1\" cannot name a file!").arg(m_channelName));
        m_failed = true;
        return false;
    }
    // Truncated: a recording over an older, longer file leaves none of its tail.
    auto file = std::make_unique<QFile>(m_fileName);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        if (!m_failed)
            logWriterMessage(QStringLiteral("Error - file %1 could not be opened: %2").arg(m_fileName, file->errorString()));
        m_failed = true;
        return false;
    }
    m_file = std::move(file);
    m_fileStartTimeStamp = m_packetStartTimeStamp;
    return true;
}

void CTssGenericStreamWriter::openNextFile()
{
    if (!createNextFile())
        return;
    if (m_fileFormat == 0) {
        QByteArray header(4, Qt::Uninitialized);
        qToLittleEndian<qint32>(m_coordinateSystem.size(), header.data());
        header += m_coordinateSystem;
        header += littleEndian64(m_fileStartTimeStamp);
        header += littleEndian64(m_endTimeStamp);
        QByteArray rate(4, Qt::Uninitialized);
        qToLittleEndian<qint32>(m_samplesPerSecond, rate.data());
        header += rate;
        m_file->write(header);
        m_headerSize = m_coordinateSystem.size() + 24;
    } else {
        // A header goes whole into its fresh file, whatever the size limit.
        m_writingHeader = true;
        writeCsvHeader();
        m_writingHeader = false;
    }
}

QString CTssGenericStreamWriter::nextFileName() const
{
    QString kind;
    if (m_encrypted)
        kind = m_fileFormat == 1 ? QStringLiteral("encryptedCSV_") : QStringLiteral("encryptedBinary_");
    return m_dataPath + m_channelName + QLatin1Char('_') + kind
           + QStringLiteral("%1").arg(m_fileCounter, m_fileCounterDigits, 10, QLatin1Char('0')) + QLatin1Char('.')
           + fileExtension();
}

QString CTssGenericStreamWriter::fileExtension() const
{
    return m_fileFormat == 1 && !m_encrypted ? QStringLiteral("csv") : QStringLiteral("bin");
}

void CTssGenericStreamWriter::stopWritingAfterCipherFailure()
{
    m_cipherFailed = true;
}

void CTssGenericStreamWriter::writeEncrypted(const QByteArray& data)
{
    if (m_cipherFailed)
        return;
    if (m_file && !m_writingHeader && m_file->pos() + data.size() > m_maxFileSize)
        closeEncryptedFile();
    if (!m_file && !m_cipherFailed)
        openNextEncryptedFile();
    if (!m_file || m_cipherFailed)
        return;
    const qint64 written = m_file->write(data);
    reportShortWrite(written, data.size());
    m_file->flush();
}

void CTssGenericStreamWriter::closeEncryptedFile()
{
    if (m_fileFormat == 0) {
        const qint64 endOffset = 3 * CRecordCipher::TextRecordSize;
        if (!m_file->seek(endOffset) || m_file->pos() != endOffset)
            logWriterMessage(QStringLiteral("Fatal error - seek to offsetToEndTimeStamp on file %1 failed!").arg(m_fileName));
        CRecordCipher cipher(m_passPhrase);
        const QByteArray record = cipher.encryptText(QByteArray::number(m_endTimeStamp));
        if (record.isEmpty())
            stopWritingAfterCipherFailure();
        else
            m_file->write(record);
        m_file->flush();
    }
    m_file->close();
    m_file.reset();
    ++m_fileCounter;
    if (m_fileCounter >= maxFileCounter)
        logWriterMessage(QStringLiteral("Error - maxFileCounter reached!"));
}

void CTssGenericStreamWriter::openNextEncryptedFile()
{
    if (!createNextFile())
        return;
    if (m_fileFormat == 0) {
        // The five header records share one cipher.
        CRecordCipher cipher(m_passPhrase);
        QByteArray header;
        const QByteArray texts[] = {QByteArray::number(m_coordinateSystem.size()), m_coordinateSystem,
                                    QByteArray::number(m_fileStartTimeStamp), QByteArray::number(m_packetEndTimeStamp),
                                    QByteArray::number(m_samplesPerSecond)};
        for (const QByteArray& text : texts) {
            const QByteArray record = cipher.encryptText(text);
            if (record.isEmpty()) {
                stopWritingAfterCipherFailure();
                return;
            }
            header += record;
        }
        m_file->write(header);
    } else {
        m_writingHeader = true;
        writeCsvHeader();
        m_writingHeader = false;
    }
}

quint64 CTssGenericStreamWriter::samplePeriod() const
{
    return m_samplesPerSecond > 0 ? TicksPerSecond / quint64(m_samplesPerSecond) : 0;
}

namespace {

// One part of a packet's conversion, owned by the converting call.
class CPartTask : public QRunnable
{
public:
    CPartTask(const std::function<QByteArray(int)>& convert, int part, QSemaphore& done)
        : m_convert(convert), m_part(part), m_done(done)
    {
        setAutoDelete(false);
    }
    void run() override
    {
        result = m_convert(m_part);
        m_done.release();
    }
    QByteArray result;

private:
    const std::function<QByteArray(int)>& m_convert;
    const int m_part;
    QSemaphore& m_done;
};

} // namespace

void CTssGenericStreamWriter::writeInFourParts(const std::function<QByteArray(int part)>& convertPart)
{
    QSemaphore done;
    CPartTask tasks[] = {
        {convertPart, 0, done}, {convertPart, 1, done}, {convertPart, 2, done}, {convertPart, 3, done}};
    QThreadPool* pool = QThreadPool::globalInstance();
    for (CPartTask& task : tasks)
        pool->start(&task);
    // Parts that no pool thread has begun yet run here: handing them over to
    // a thread that is still waking up only adds to the wait.
    for (int part = 3; part >= 0; --part)
        if (pool->tryTake(&tasks[part]))
            tasks[part].run();
    done.acquire(4);
    QByteArray block;
    for (const CPartTask& task : tasks)
        block += task.result;
    if (!block.isEmpty())
        writeData(block.constData(), block.size());
}

void CTssGenericStreamWriter::repairStartTimeStamp()
{
    if (!m_file || m_streamStartTimeStamp != 0 || m_bytesPerSample <= 0 || m_fileFormat != 0 || m_encrypted
        || m_samplesPerSecond <= 0)
        return;
    const qint64 sampleCount = (m_file->size() - m_headerSize) / m_bytesPerSample;
    if (sampleCount <= 0)
        return;
    const quint64 period = quint64(double(TicksPerSecond) / m_samplesPerSecond);
    const quint64 start = m_endTimeStamp - quint64(sampleCount) * period;
    const qint64 startOffset = offsetToStartTimeStamp();
    if (!m_file->seek(startOffset) || m_file->pos() != startOffset)
        logWriterMessage(QStringLiteral("Fatal error - seek to offsetToStartTimeStamp on file %1 failed!").arg(m_fileName));
    m_file->write(littleEndian64(start));
}
