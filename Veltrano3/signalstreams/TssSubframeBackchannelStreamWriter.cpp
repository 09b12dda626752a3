#include "Veltrano3/signalstreams/TssSubframeBackchannelStreamWriter.h"

#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/RecordCipher.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "TLV_Common/options/StringOption.h"

#include <QDebug>
#include <QFuture>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <charconv>
#include <cstring>

namespace {

constexpr int FieldCount = 8;
constexpr int SampleSize = 8 * FieldCount;

struct SampleRange
{
    int first = 0;
    int end = 0;
};

SampleRange backchannelSampleRange(int size, int part)
{
    const int count = size / SampleSize;
    const int quarter = count / 4;
    return {part * quarter, part < 3 ? (part + 1) * quarter : count};
}

double fieldAt(const char* sample, int field)
{
    const quint64 bits = qFromBigEndian<quint64>(sample + 8 * field);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The line "time; SF0; ...; SF7;\n" as printf's "%s; %.16g; ...;\n" prints it
// in the C locale (to_chars promises the same text); its length.
int formatLine(char* line, quint64 timeStamp, const char* sample)
{
    formatTimeStamp(timeStamp, line);
    char* out = line + std::strlen(line);
    for (int field = 0; field < FieldCount; ++field) {
        *out++ = ';';
        *out++ = ' ';
        out = std::to_chars(out, out + 32, fieldAt(sample, field), std::chars_format::general, 16).ptr;
    }
    *out++ = ';';
    *out++ = '\n';
    return int(out - line);
}

QString configuredPassPhrase()
{
    const CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    return options ? options->getTssRecorderCipherPassPhrase()->getValue() : CRecordCipher::defaultPassPhrase();
}

// The program's own reader, which the status bar follows too: one reading a
// second serves both. A writer made on another thread keeps its own.
TLV_Common::CMemoryInfo* programMemoryInfo()
{
    CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
    TLV_Common::CMemoryInfo* info = manager ? manager->getMemoryInfo() : nullptr;
    return info && info->thread() == QThread::currentThread() ? info : nullptr;
}

} // namespace

CTssSubframeBackchannelStreamWriter::CTssSubframeBackchannelStreamWriter(HController controllerHandle,
                                                                         QString channelName,
                                                                         QString coordinateSystem,
                                                                         qint64 maxFileSize)
    : CTssSubframeBackchannelStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem),
                                          maxFileSize, DefaultMemoryThresholdMb)
{
}

CTssSubframeBackchannelStreamWriter::CTssSubframeBackchannelStreamWriter(HController controllerHandle,
                                                                         QString channelName,
                                                                         QString coordinateSystem,
                                                                         qint64 maxFileSize, int memoryThresholdMb)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize),
      m_memoryWatcher(nullptr, memoryThresholdMb, programMemoryInfo())
{
    m_encrypted = true;
    // Read here, on the creating thread, so that no conversion task touches
    // the options.
    m_passPhrase = configuredPassPhrase();
    connect(&m_memoryWatcher, &CMemoryWatcher::memoryWarning, this,
            &CTssSubframeBackchannelStreamWriter::process_memoryWarning, Qt::QueuedConnection);
    // The controller list belongs to the GUI thread: the cancelling is queued
    // there, to the watcher, which lives there and dies with this writer.
    CMemoryWatcher* watcher = &m_memoryWatcher;
    connect(this, &CTssSubframeBackchannelStreamWriter::tooMuchMemory, this,
            [watcher]() {
                QMetaObject::invokeMethod(
                    watcher,
                    []() {
                        if (TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList())
                            list->cancelAllTssStreams();
                    },
                    Qt::QueuedConnection);
            },
            Qt::DirectConnection);
}

CTssSubframeBackchannelStreamWriter::~CTssSubframeBackchannelStreamWriter() = default;

void CTssSubframeBackchannelStreamWriter::process_memoryWarning(qulonglong threshold_mb, qulonglong usedMemory)
{
    qDebug().noquote() << QStringLiteral("Memory use of %1 MB passed the threshold of %2 MB: the display streams of "
                                         "all controllers are cancelled.")
                              .arg(usedMemory)
                              .arg(threshold_mb);
    disconnect(&m_memoryWatcher, &CMemoryWatcher::memoryWarning, this,
               &CTssSubframeBackchannelStreamWriter::process_memoryWarning);
    // A warning already queued before the disconnection.
    if (m_memoryReactionDone)
        return;
    m_memoryReactionDone = true;
    emit tooMuchMemory();
}

CTssSubframeBackchannelStreamWriter::Part CTssSubframeBackchannelStreamWriter::encryptPart(const char* data, int size,
                                                                                          int part, bool csv) const
{
    const SampleRange range = backchannelSampleRange(size, part);
    Part result;
    CRecordCipher cipher(m_passPhrase);
    const int recordSize = csv ? CRecordCipher::BlockRecordSize : CRecordCipher::TextRecordSize;
    result.records.reserve((range.end - range.first) * recordSize);
    const quint64 period = samplePeriod();
    for (int index = range.first; index < range.end; ++index) {
        const char* sample = data + index * SampleSize;
        QByteArray record;
        if (csv) {
            char line[1024] = {};
            const int length = formatLine(line, m_packetStartTimeStamp + quint64(index) * period, sample);
            if (length >= CRecordCipher::BlockSize)
                result.longestCutLine = std::max(result.longestCutLine, length);
            record = cipher.encryptBlock(line);
        } else {
            QByteArray values(SampleSize, Qt::Uninitialized);
            for (int field = 0; field < FieldCount; ++field)
                qToLittleEndian(qFromBigEndian<quint64>(sample + 8 * field), values.data() + 8 * field);
            record = cipher.encryptText(values);
        }
        if (record.isEmpty()) {
            result.cipherFailed = true;
            break;
        }
        result.records += record;
    }
    return result;
}

QByteArray CTssSubframeBackchannelStreamWriter::convertChunkBinary(const char* data, int size, int part) const
{
    return encryptPart(data, size, part, false).records;
}

QByteArray CTssSubframeBackchannelStreamWriter::convertChunkCsv(const char* data, int size, int part) const
{
    return encryptPart(data, size, part, true).records;
}

void CTssSubframeBackchannelStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = SampleSize;
    if ((m_fileFormat != 0 && m_fileFormat != 1) || writingStopped())
        return;
    const bool csv = m_fileFormat == 1;
    QFuture<Part> parts[4];
    for (int part = 0; part < 4; ++part)
        parts[part] = QtConcurrent::run([this, data, size, part, csv]() { return encryptPart(data, size, part, csv); });
    QByteArray block;
    bool cipherFailed = false;
    int longestCutLine = 0;
    for (QFuture<Part>& future : parts) {
        const Part part = future.result();
        if (cipherFailed)
            continue;
        block += part.records;
        cipherFailed = part.cipherFailed;
        longestCutLine = std::max(longestCutLine, part.longestCutLine);
    }
    if (longestCutLine > 0 && !m_reportedLongLine) {
        m_reportedLongLine = true;
        qDebug().noquote() << QStringLiteral("Error - a CSV line of channel %1 is %2 bytes long; its record holds "
                                             "the first %3 bytes only!")
                                  .arg(m_channelName)
                                  .arg(longestCutLine)
                                  .arg(CRecordCipher::BlockSize);
    }
    // The records before a failed one still go out whole.
    if (!block.isEmpty())
        writeEncrypted(block);
    if (cipherFailed)
        stopWritingAfterCipherFailure();
}

void CTssSubframeBackchannelStreamWriter::writeCsvHeader()
{
    const QString header = QStringLiteral("Timestamp (days:hours:minutes:seconds:milliseconds)%1 SF0%1 SF1%1 SF2%1 "
                                          "SF3%1 SF4%1 SF5%1 SF6%1 SF7\n")
                               .replace(QLatin1String("%1"), QString(m_separator));
    const QByteArray text = header.toUtf8();
    // The text and its zero at the start of a zeroed block.
    QByteArray block(CRecordCipher::BlockSize, '\0');
    std::memcpy(block.data(), text.constData(), size_t(std::min<int>(text.size(), CRecordCipher::BlockSize)));
    CRecordCipher cipher(m_passPhrase);
    const QByteArray record = cipher.encryptBlock(block.constData());
    if (record.isEmpty())
        stopWritingAfterCipherFailure();
    else
        writeEncrypted(record);
}
