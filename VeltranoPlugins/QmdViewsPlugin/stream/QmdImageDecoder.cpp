/*
 * Decompresses each queued frame and hands on up to three records made from it: one pixel row for
 * the A-scan stack, the turned and flipped image for the B-scan stack and, if a save flag is set,
 * another for the save queue. The object lives on a thread it starts itself, so run has to be
 * invoked through that thread's event loop; it then polls the frame queue and gives each frame to
 * decodeFrame, which owns it from there. Stopping is final, as m_Stopped is never cleared.
 */
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageDecoder.h"

#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageSaver.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageCodec.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"

#include <QThread>

#include <opencv2/core.hpp>

#include <cstring>

namespace {

const char* const Caller = "QmdViewsPlugin::CQmdImageDecoder::run";

// Carries over the frame's time stamp, number and save flags, so that all records of one frame
// still match. The new array shares the bytes of 'pixels' until one side writes. The budget is
// left out: the weight is counted once, on the compressed frame.
std::unique_ptr<CQmdImageData> imageRecord(const CQmdImageData& frame, quint32 rows, quint32 columns,
                                           const QByteArray& pixels)
{
    auto record = std::make_unique<CQmdImageData>();
    record->m_rows = rows;
    record->m_columns = columns;
    record->m_type = 0;
    record->m_data = new QByteArray(pixels);
    record->m_timeStamp = frame.m_timeStamp;
    record->m_frameNumber = frame.m_frameNumber;
    record->m_saveSnapshot = frame.m_saveSnapshot;
    record->m_saveImages = frame.m_saveImages;
    return record;
}

} // namespace

CQmdImageDecoder::CQmdImageDecoder(FrameQueue* frameQueue, FrameQueue* saveQueue, ImageStack* bScanStack,
                                   ImageStack* aScanStack)
    : m_Thread(new QThread),
      m_FrameQueue(frameQueue),
      m_SaveQueue(saveQueue),
      m_BScanStack(bScanStack),
      m_AScanStack(aScanStack)
{
    m_Thread->setObjectName(QStringLiteral("QmdImageDecoderThread"));
    m_Thread->start(QThread::NormalPriority);
    // Qt moves only objects without a parent, and only from the thread they live in, hence here.
    // Queued calls to run then execute on the new thread.
    moveToThread(m_Thread.get());
}

CQmdImageDecoder::~CQmdImageDecoder()
{
    stop();
}

bool CQmdImageDecoder::isRunning() const
{
    QReadLocker locker(&m_RunningLock);
    return m_Running;
}

void CQmdImageDecoder::setRunning(bool running)
{
    QWriteLocker locker(&m_RunningLock);
    m_Running = running && !m_Stopped;
}

void CQmdImageDecoder::stop()
{
    {
        // The lock ends before the join: run needs it in isRunning to see the cleared flag, so
        // holding it during the wait would deadlock.
        QWriteLocker locker(&m_RunningLock);
        m_Stopped = true;
        m_Running = false;
    }
    endThread();
}

void CQmdImageDecoder::endThread()
{
    if (!m_Thread)
        return;
    // The quit takes effect only once run has returned to the event loop, so the running flag must
    // already be false.
    m_Thread->quit();
    m_Thread->wait();
    m_Thread.reset();
}

void CQmdImageDecoder::run()
{
    try {
        setRunning(true);
        while (isRunning()) {
            CQmdImageData* frame = m_FrameQueue->dequeue();
            if (!frame) {
                QThread::msleep(10);
                QThread::yieldCurrentThread();
                continue;
            }
            decodeFrame(frame);
        }
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(QLatin1String(Caller));
    }
}

void CQmdImageDecoder::decodeFrame(CQmdImageData* taken)
{
    // Owned until the end of the function, so every way out frees the frame.
    std::unique_ptr<CQmdImageData> frame(taken);
    const quint32 rows = frame->m_rows;
    const quint32 columns = frame->m_columns;
    if (rows == 0 || rows > CQmdStreamHandler::MaximumRows || columns < CQmdImageCodec::MinimumWidth
        || columns > CQmdImageCodec::MaximumWidth) {
        if (!m_SizeWarned) {
            m_SizeWarned = true;
            CPluginMessageHandler::instance()->appendWarning(
                QLatin1String(Caller), tr("Unsupported image size %1 x %2").arg(rows).arg(columns),
                tr("The QMD device sent an image of %1 rows and %2 columns; images of 1 to %3 rows and 2 to %4 "
                   "columns are shown.")
                    .arg(rows)
                    .arg(columns)
                    .arg(CQmdStreamHandler::MaximumRows)
                    .arg(CQmdImageCodec::MaximumWidth),
                tr("Check the image size configured in the QMD device."));
        }
        return;
    }
    // At most 8192 x 4096 = 33554432 after the check above, so neither the product nor the int
    // overflows.
    const int pixelCount = int(rows * columns);

    // A short frame is padded with zeros; the codec then reads zero bits.
    // Taken over rather than copied, so that a large frame is not held twice.
    QByteArray compressed;
    if (frame->m_data)
        compressed.swap(*frame->m_data);
    delete frame->m_data;
    frame->m_data = nullptr;
    const int received = compressed.size();
    if (received < pixelCount) {
        compressed.resize(pixelCount);
        std::memset(compressed.data() + received, 0, std::size_t(pixelCount - received));
    }

    // Can stay uninitialised: decode leaves it unwritten only for a width the format cannot carry,
    // and those were turned away above.
    QByteArray pixels(pixelCount, Qt::Uninitialized);
    CQmdImageCodec codec(reinterpret_cast<const unsigned char*>(compressed.constData()),
                         std::size_t(compressed.size()), columns, rows);
    codec.decode(reinterpret_cast<unsigned char*>(pixels.data()));
    compressed = QByteArray();

    // The middle row before any turn or flip: 512 rows give row 255, one or two rows give row 0.
    const quint32 aScanRow = rows > 1 ? rows / 2 - 1 : 0;
    m_AScanStack->push(
        imageRecord(*frame, 1, columns, QByteArray(pixels.constData() + aScanRow * columns, int(columns))).release());

    bool horizontal = frame->m_horizontalFlip;
    bool vertical = frame->m_verticalFlip;
    bool transpose = false;
    // Counter-clockwise quarter turns, built from a transpose followed by flips. The user's flips
    // apply to the turned image and cancel against those of the turn: a half turn with a
    // horizontal flip leaves just a vertical flip.
    switch (frame->m_rotation) {
    case 1:
        transpose = true;
        vertical = !vertical;
        break;
    case 2:
        horizontal = !horizontal;
        vertical = !vertical;
        break;
    case 3:
        transpose = true;
        horizontal = !horizontal;
        break;
    default:
        break;
    }

    // Wraps the bytes of 'pixels' without a copy, so 'pixels' must outlive both matrices. A
    // transpose of a non-square image moves 'oriented' to memory of its own; a square one is
    // turned in place.
    cv::Mat image(int(rows), int(columns), CV_8UC1, pixels.data());
    cv::Mat oriented = image;
    if (transpose)
        cv::transpose(image, oriented);
    if (horizontal && vertical)
        cv::flip(oriented, oriented, -1);
    else if (horizontal)
        cv::flip(oriented, oriented, 1);
    else if (vertical)
        cv::flip(oriented, oriented, 0);
    const auto orientedRows = quint32(oriented.rows);
    const auto orientedColumns = quint32(oriented.cols);
    const char* orientedPixels = reinterpret_cast<const char*>(oriented.isContinuous() ? oriented.data : nullptr);
    cv::Mat continuous;
    if (!orientedPixels) {
        continuous = oriented.clone();
        orientedPixels = reinterpret_cast<const char*>(continuous.data);
    }

    // Oriented in place (not turned), the records share the decoded pixels
    // instead of a copy each, a megabyte's writes; a change copies on write.
    const QByteArray orientedBytes = orientedPixels == pixels.constData()
                                         ? pixels
                                         : QByteArray(orientedPixels, int(orientedRows * orientedColumns));
    m_BScanStack->push(imageRecord(*frame, orientedRows, orientedColumns, orientedBytes).release());

    if (frame->m_saveSnapshot || frame->m_saveImages) {
        auto copy = imageRecord(*frame, orientedRows, orientedColumns, orientedBytes);
        bool dropped = false;
        // With 256 waiting, the oldest goes and the new one makes 256 again. A null means the
        // saver emptied the queue meanwhile. The overflow is noted once per frame, however many
        // were dropped.
        while (m_SaveQueue->count() >= MaximumQueuedSaves) {
            std::unique_ptr<CQmdImageData> oldest(m_SaveQueue->dequeue());
            if (!oldest)
                break;
            dropped = true;
        }
        if (dropped)
            CQmdImageSaver::noteSaveQueueOverflow();
        m_SaveQueue->enqueue(copy.release());
    }
}
