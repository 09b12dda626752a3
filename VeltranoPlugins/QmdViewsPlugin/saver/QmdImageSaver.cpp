/*
 * Takes frames from a queue and writes them as image files, as a snapshot, a numbered image or
 * both. run() owns each frame it takes out, saveFrame() forms the names, and saveImage() checks
 * folder, format and disk space, has the image encoded and writes the file. Each kind of problem
 * is reported once until resetErrorStates() is called; all savers share these flags, and
 * statesMutex() guards them. Snapshots are the exception, since each one gets its own message.
 * stop() is final for a saver.
 */
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageSaver.h"

#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QThread>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

namespace {

const char* const SaveImageCaller = "QmdViewsPlugin::CQmdImageSaver::saveImage";
const char* const SaveSnapshotCaller = "QmdViewsPlugin::CQmdImageSaver::saveFrame";
const char* const RunCaller = "QmdViewsPlugin::CQmdImageSaver::run";

struct Threshold
{
    // A warning is due when the free share of the disk, in percent, is below this value.
    double percent;
    bool reported;
};

// What has been reported since the last start of processing, for every saver.
struct ReportStates
{
    bool folderMissing = false;
    bool unsupportedFormat = false;
    bool tooLittleSpace = false;
    bool diskFull = false;
    bool openCvException = false;
    bool otherException = false;
    bool notWritten = false;
    bool queueOverflow = false;
    // Has to be in ascending order, because thresholdToReport() takes the first entry above the
    // free share.
    QList<Threshold> thresholds;
};

QMutex& statesMutex()
{
    static QMutex mutex;
    return mutex;
}

// To be called only with statesMutex() locked. The thresholds listed here are repeated in
// resetErrorStates(), and the two lists have to agree.
ReportStates& states()
{
    static ReportStates reportStates{false, false, false, false, false, false, false, false,
                                     {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {10, false}}};
    return reportStates;
}

// Kept outside ReportStates and atomic, so that an overflow can be noted without waiting for the
// mutex.
std::atomic<bool>& saveQueueOverflowed()
{
    static std::atomic<bool> overflowed{false};
    return overflowed;
}

// True the first time after a reset: the caller then reports.
bool firstReport(bool ReportStates::*flag)
{
    // Test and set happen under one lock, so of several savers that meet the same problem at once
    // only one reports it.
    QMutexLocker locker(&statesMutex());
    if (states().*flag)
        return false;
    states().*flag = true;
    return true;
}

// The smallest threshold above the free share, unless it was named before.
double thresholdToReport(double freePercent)
{
    QMutexLocker locker(&statesMutex());
    // With 2.5 percent free, the first entry above is 3: the first call returns 3 and later ones
    // -1. When the free share falls to 1.5, the entry 2 is due.
    for (Threshold& threshold : states().thresholds) {
        if (threshold.percent > freePercent) {
            if (threshold.reported)
                return -1;
            threshold.reported = true;
            return threshold.percent;
        }
    }
    // Reached when the free share is at or above the largest threshold.
    return -1;
}

// Exact for exponents up to 19, the limit set in the constructor: 10 to the power 19 is still
// below 2 to the power 64, about 1.8 times 10 to the power 19. Exponent 0 gives 1, so the
// remainder in saveFrame() never divides by zero.
quint64 powerOfTen(int exponent)
{
    quint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace

// imageFilePath has to end with a separator, since file names are appended to it directly. The
// queue has to stay valid as long as run() works. The extension is put into lower case because the
// list of supported formats is compared exactly, so PNG is accepted as png.
CQmdImageSaver::CQmdImageSaver(QObject* parent, FrameQueue* frameQueue, const QString& imageFilePath,
                               const QString& baseName, const QString& extension, qint32 digits)
    : QObject(parent),
      m_FrameQueue(frameQueue),
      m_ImageFilePath(imageFilePath),
      m_BaseName(baseName),
      m_Extension(extension.toLower()),
      // 10 to the power 19 is the greatest that fits the frame number's 64 bits.
      m_Digits(qBound(0, digits, 19)),
      m_StorageInfo(imageFilePath)
{
}

bool CQmdImageSaver::isRunning() const
{
    QReadLocker locker(&m_RunningLock);
    return m_Running;
}

void CQmdImageSaver::setRunning(bool running)
{
    QWriteLocker locker(&m_RunningLock);
    // An earlier stop() wins. Without m_Stopped, a stop() that came before the thread reached
    // run() would be undone by the setRunning(true) there.
    m_Running = running && !m_Stopped;
}

// The loop in run() ends after the frame in hand; frames still waiting in the queue are not saved.
// m_Stopped stays set, so a later run() returns without taking a frame.
void CQmdImageSaver::stop()
{
    QWriteLocker locker(&m_RunningLock);
    m_Stopped = true;
    m_Running = false;
}

// Replaces the measurement of the disk in storageSpace(). It is read there without a lock, so it
// has to be set before run() starts.
void CQmdImageSaver::setStorageProbe(StorageProbe probe) { m_StorageProbe = std::move(probe); }

QStringList CQmdImageSaver::supportedFileFormats()
{
    // Lower case and without a dot, the form in which m_Extension is kept. The comparison is
    // exact, so "jpeg" is refused while "jpg" is accepted.
    return {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("jpg"),
            QStringLiteral("jp2"), QStringLiteral("tiff"), QStringLiteral("tif")};
}

void CQmdImageSaver::resetErrorStates()
{
    try {
        QMutexLocker locker(&statesMutex());
        states() = ReportStates();
        // A fresh ReportStates has no thresholds, and without these entries no warning about low
        // disk space would appear. The lock is held throughout, so no saver sees the empty list.
        for (double percent : {1.0, 2.0, 3.0, 4.0, 5.0, 10.0})
            states().thresholds.append({percent, false});
        // Cleared together with the flags, or an overflow from before the reset would be reported
        // as a new one.
        saveQueueOverflowed() = false;
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(
            QStringLiteral("QmdViewsPlugin::CQmdImageSaver::resetErrorStates"));
    }
}

// Only sets the flag, so the caller is not held up by a message; run() reports it from its own
// loop.
void CQmdImageSaver::noteSaveQueueOverflow() { saveQueueOverflowed() = true; }

void CQmdImageSaver::run()
{
    try {
        setRunning(true);
        while (isRunning()) {
            // The flag stays set after the report, and firstReport() keeps the later passes quiet.
            if (saveQueueOverflowed())
                reportQueueOverflow();
            // The saver owns the frame from here on; it is deleted at the end of the pass, also
            // when saving throws.
            std::unique_ptr<CQmdImageData> frame(m_FrameQueue->dequeue());
            if (!frame) {
                // The queue is empty. The pause keeps the loop from using a whole processor core,
                // and it delays the reaction to a new frame or to stop() by about 10 milliseconds.
                QThread::msleep(10);
                QThread::yieldCurrentThread();
                continue;
            }
            saveFrame(*frame);
        }
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(QLatin1String(RunCaller));
    }
}

void CQmdImageSaver::reportQueueOverflow()
{
    if (!firstReport(&ReportStates::queueOverflow))
        return;
    CPluginMessageHandler::instance()->appendWarning(
        QLatin1String(RunCaller), tr("Image save queue overflow - images were not saved."),
        tr("The images to be saved arrived faster than they could be written to \"%1\"; the oldest waiting "
           "images were dropped.")
            .arg(m_ImageFilePath),
        tr("Save the images to a faster disk or in a format that is faster to write."));
}

void CQmdImageSaver::saveFrame(CQmdImageData& frame)
{
    // A frame without pixels, or one that asks for neither kind of saving, is dropped without a
    // message.
    if (!frame.m_data || frame.m_data->isEmpty() || !(frame.m_saveSnapshot || frame.m_saveImages))
        return;
    if (qint64(frame.m_rows) * qint64(frame.m_columns) > qint64(frame.m_data->size())
        || frame.m_rows > quint32(std::numeric_limits<int>::max())
        || frame.m_columns > quint32(std::numeric_limits<int>::max()))
        return;
    // The matrix refers to the frame's pixels and does not copy them, so the frame has to live
    // until saving is done; run() holds it that long.
    const cv::Mat image(int(frame.m_rows), int(frame.m_columns), frame.m_type, frame.m_data->data());
    if (frame.m_saveSnapshot) {
        // Date and time come from one reading of the clock, so they fit together even at midnight.
        const QDateTime now = QDateTime::currentDateTime();
        const QString stamped =
            m_BaseName + QStringLiteral("%1_%2").arg(now.toString(m_DateFormat), now.toString(m_TimeFormat));
        // Two snapshots within one millisecond would share the name: the later
        // one takes a number rather than replacing the earlier one.
        QString baseName = stamped;
        // The names tried are the stamped one, then the same with _2, _3 and so on until one is
        // free.
        for (int copy = 2; QFileInfo::exists(m_ImageFilePath + baseName + QLatin1Char('.') + m_Extension); ++copy)
            baseName = stamped + QStringLiteral("_%1").arg(copy);
        // The user asked for this one image: each snapshot says where it went, or why it did not.
        QString failure;
        if (saveImage(image, baseName, &failure))
            CPluginMessageHandler::instance()->appendInformation(
                QLatin1String(SaveSnapshotCaller), tr("Snapshot saved"),
                tr("The snapshot was saved to the file \"%1\".")
                    .arg(QDir::toNativeSeparators(m_ImageFilePath + baseName + QLatin1Char('.') + m_Extension)));
        else
            CPluginMessageHandler::instance()->appendWarning(QLatin1String(SaveSnapshotCaller),
                                                             tr("Snapshot not saved"),
                                                             tr("The snapshot was not saved: %1").arg(failure),
                                                             QString());
    }
    // Independent of the snapshot: a frame with both marks is written to two files.
    if (frame.m_saveImages) {
        // Keeps the last m_Digits digits: with 4 digits, frame 7 becomes 0007 and frame 12345
        // becomes 2345. After 10000 frames the names repeat, and newer images replace older ones.
        const quint64 number = frame.m_frameNumber % powerOfTen(m_Digits);
        saveImage(image, m_BaseName + QStringLiteral("%1").arg(number, m_Digits, 10, QLatin1Char('0')));
    }
}

CQmdImageSaver::StorageSpace CQmdImageSaver::storageSpace()
{
    if (m_StorageProbe)
        return m_StorageProbe();
    // QStorageInfo keeps the numbers of its last reading, so without the refresh the free space
    // would stay as it was when the saver was made.
    m_StorageInfo.refresh();
    if (!m_StorageInfo.isValid())
        return {};
    return {m_StorageInfo.bytesAvailable(), m_StorageInfo.bytesTotal()};
}

void CQmdImageSaver::reportNotWritten(const QString& fileName, const QString& reason)
{
    // One flag covers a missing encoder, a failed encoding and a failed write, so only the first
    // of these is reported until the reset.
    if (!firstReport(&ReportStates::notWritten))
        return;
    CPluginMessageHandler::instance()->appendError(
        QLatin1String(SaveImageCaller), tr("Image file not written"),
        tr("The image file \"%1\" could not be written: %2").arg(fileName, reason),
        tr("Check the access rights and the free space of the image folder. Until then images will not be "
           "saved."));
}

// Returns true only when the complete file is in place. The checks run before the encoding, so an
// image that cannot be stored costs little time. The optional failure text is meant for snapshots;
// numbered images go without it.
bool CQmdImageSaver::saveImage(const cv::Mat& image, const QString& fileBaseName, QString* failure)
{
    CPluginMessageHandler* messages = CPluginMessageHandler::instance();
    const QString fileName = m_ImageFilePath + fileBaseName + QLatin1Char('.') + m_Extension;
    // Why the file was not written, also when the problem was reported before.
    const auto failed = [failure](const QString& reason) {
        if (failure)
            *failure = reason;
        return false;
    };

    // An empty path would put the images into the working folder.
    if (m_ImageFilePath.isEmpty() || !QFileInfo(m_ImageFilePath).isDir()) {
        if (firstReport(&ReportStates::folderMissing))
            messages->appendError(
                QLatin1String(SaveImageCaller), tr("Path not found"),
                tr("The path \"%1\" could not be found.").arg(m_ImageFilePath),
                tr("Check the \"imageFilePath\" setting or create the path, if it does not exist. Until then images "
                   "will not be saved."));
        return failed(tr("The path \"%1\" could not be found.").arg(m_ImageFilePath));
    }

    if (!supportedFileFormats().contains(m_Extension)) {
        if (firstReport(&ReportStates::unsupportedFormat))
            messages->appendError(
                QLatin1String(SaveImageCaller), tr("Unsupported file format"),
                tr("The file format %1 is not supported.").arg(m_Extension),
                tr("Check the \"imageFileExtension\" setting and select one of the supported formats: \"%2\" Until "
                   "then images will not be saved.")
                    .arg(supportedFileFormats().join(QLatin1Char(','))));
        return failed(tr("The file format %1 is not supported.").arg(m_Extension));
    }

    // Without a valid count the disk checks are skipped.
    const StorageSpace space = storageSpace();
    // A negative count stands for unknown and 0 for a full disk, so the two must not be mixed up.
    const bool spaceKnown = space.available >= 0;
    if (spaceKnown && space.available == 0) {
        if (firstReport(&ReportStates::diskFull))
            messages->appendError(QLatin1String(SaveImageCaller), tr("Disk full"),
                                  tr("The data storage media, that is used for image storage (%1) is full. Until "
                                     "this is resolved images cannot be saved anymore.")
                                      .arg(m_ImageFilePath),
                                  QString());
        return failed(tr("The data storage media, that is used for image storage (%1) is full.").arg(m_ImageFilePath));
    }
    if (space.available > 0 && space.total > 0) {
        // With 5 of 200 gigabytes free this is 2.5 percent, and the warning names 3 percent.
        // Saving goes on after the warning.
        const double freePercent = double(space.available) / double(space.total) * 100.0;
        const double threshold = thresholdToReport(freePercent);
        if (threshold > 0)
            messages->appendWarning(QLatin1String(SaveImageCaller), tr("Disk space low"),
                                    tr("The space available on the disk, that is used for image storage (%1), is "
                                       "lower than %2 percent.")
                                        .arg(m_ImageFilePath)
                                        .arg(threshold),
                                    QString());
    }

    try {
        // The list consists of pairs of option and value. PNG uses a low compression level, which
        // is quick but gives larger files; JPEG quality goes up to 100. The other formats pass an
        // empty list and get the encoder's defaults.
        std::vector<int> parameters;
        if (m_Extension == QLatin1String("png"))
            parameters = {cv::IMWRITE_PNG_COMPRESSION, 1};
        else if (m_Extension == QLatin1String("jpg"))
            parameters = {cv::IMWRITE_JPEG_QUALITY, 95};
        // A module set for this saver comes first; otherwise the one shared by the process is
        // used, and opened if this is its first use.
        const CQmdImageEncoderModule& imageEncoder =
            m_EncoderModule ? *m_EncoderModule : CQmdImageEncoderModule::instance();
        if (!imageEncoder.encode) {
            const QString reason = tr("the image encoder could not be loaded: %1").arg(imageEncoder.loadError);
            reportNotWritten(fileName, reason);
            return failed(reason);
        }
        std::vector<uchar> encoded;
        std::string exceptionText;
        // The format is named with its dot, as in ".png". The image, the buffer and the text are
        // passed by address, so the module has to share this code's layout of the OpenCV and C++
        // library types. Exceptions inside the module come back as result codes, which are told
        // apart below.
        const int encodeResult = imageEncoder.encode(("." + m_Extension).toStdString().c_str(), &image,
                                                     parameters.data(), int(parameters.size()), &encoded,
                                                     &exceptionText);
        if (encodeResult == QmdImageOpenCvException) {
            if (firstReport(&ReportStates::openCvException))
                messages->appendException(QLatin1String(SaveImageCaller),
                                          tr("Exception converting image to %1 format: \n%2")
                                              .arg(m_Extension, QString::fromLocal8Bit(exceptionText.c_str())));
            return failed(tr("the image could not be converted to %1 format.").arg(m_Extension));
        }
        if (encodeResult == QmdImageOtherException) {
            if (firstReport(&ReportStates::otherException))
                messages->appendException(QLatin1String(SaveImageCaller),
                                          tr("Exception converting image to %1 format.").arg(m_Extension));
            return failed(tr("the image could not be converted to %1 format.").arg(m_Extension));
        }
        if (encodeResult != QmdImageEncoded) {
            const QString reason = tr("the image could not be encoded as %1.").arg(m_Extension);
            reportNotWritten(fileName, reason);
            return failed(reason);
        }
        // The size is known only after encoding. If 3000000 bytes are needed and 2000000 were free
        // at the check above, the image is given up; with unknown space the write itself has to
        // show whether it fits.
        const auto encodedSize = qint64(encoded.size());
        // A part of an image is of no use: the file is not written at all.
        if (spaceKnown && encodedSize > space.available) {
            if (firstReport(&ReportStates::tooLittleSpace))
                messages->appendError(QLatin1String(SaveImageCaller), tr("Unsufficient storage space"),
                                      tr("There were %1 bytes storage space required to save the image but there "
                                         "were only %2 bytes available. The image was not saved.")
                                          .arg(encodedSize)
                                          .arg(space.available),
                                      QString());
            return failed(tr("%1 bytes were needed but only %2 bytes were available.")
                              .arg(encodedSize)
                              .arg(space.available));
        }
        // The limit is 2147483647 bytes. It goes to the debug output only, though a snapshot still
        // passes the reason on to the user.
        if (encodedSize > std::numeric_limits<int>::max()) {
            qDebug().noquote() << "QmdViewsPlugin::CQmdImageSaver::saveImage error: file size exceeds max int.";
            return failed(tr("the image file would be too large."));
        }
        // An older file of that name is replaced only by a complete new one.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            reportNotWritten(fileName, file.errorString());
            return failed(file.errorString());
        }
        // A short write or a failed commit() counts as not written; QSaveFile then discards its
        // temporary file.
        if (file.write(reinterpret_cast<const char*>(encoded.data()), encodedSize) != encodedSize
            || !file.commit()) {
            reportNotWritten(fileName, file.errorString());
            return failed(file.errorString());
        }
        return true;
    } catch (const cv::Exception& exception) {
        // Shares its flag with the result code for OpenCV exceptions above, so the same kind of
        // problem is reported once whichever way it arrives.
        if (firstReport(&ReportStates::openCvException))
            messages->appendException(QLatin1String(SaveImageCaller),
                                      tr("Exception converting image to %1 format: \n%2")
                                          .arg(m_Extension, QString::fromLocal8Bit(exception.what())));
    } catch (...) {
        if (firstReport(&ReportStates::otherException))
            messages->appendException(QLatin1String(SaveImageCaller),
                                      tr("Exception converting image to %1 format.").arg(m_Extension));
    }
    // Reached only after one of the handlers above, since every path through the try block
    // returns.
    return failed(tr("the image could not be converted to %1 format.").arg(m_Extension));
}
