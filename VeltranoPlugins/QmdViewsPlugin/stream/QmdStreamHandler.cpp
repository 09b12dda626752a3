/*
 * Rebuilds compressed images and position packets from RTP fragments and queues them for later
 * stages. Datagrams arrive through the gate on the caller's thread, or from the queue that run
 * drains on the handler's own thread; both paths hold the gate's mutex, which is what guards the
 * reassembly state. processDatagram keeps the last announced image size and passes each payload on
 * by its kind; a marker then completes the image or packet. Settings made on other threads have
 * their own locks or atomics and are copied into a frame when it is completed. The gate accepts
 * datagrams only while run is looping.
 */
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"

#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/BigEndianWords.h"

#include <QDateTime>
#include <QThread>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const StreamHandlerCaller = "QmdViewsPlugin::CQmdStreamHandler::run";
const quint16 OneByteElementProfile = 0xBEDE;

// Bytes read as 8-bit characters up to the first zero byte, viewed in place:
// a datagram's names are compared, not kept, and an allocation per datagram
// cost more than the comparison.
QLatin1String text(const unsigned char* bytes, int size)
{
    // The size bounds the scan, so a name that fills its field, such as "QMD " in four bytes,
    // needs no terminator. The view is valid only as long as the datagram.
    int length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    return QLatin1String(reinterpret_cast<const char*>(bytes), length);
}

// Two columns at least, because the format starts with two raw pixels. The upper limits keep rows
// x columns at 33554432 or less, which fits the int sizes used for buffers.
bool supportedSize(quint32 rows, quint32 columns)
{
    return columns >= 2 && columns <= CQmdStreamHandler::MaximumColumns && rows >= 1
        && rows <= CQmdStreamHandler::MaximumRows;
}

} // namespace

CQmdStreamHandler::CQmdStreamHandler(DatagramQueue* datagramQueue, FrameQueue* frameQueue,
                                     PositionQueue* positionQueue)
    : m_Thread(new QThread), m_DatagramQueue(datagramQueue), m_FrameQueue(frameQueue), m_PositionQueue(positionQueue)
{
    m_Thread->setObjectName(QStringLiteral("QmdStreamHandlerThread"));
    // Linux threads run under SCHED_OTHER, where Qt's priorities change nothing.
    m_Thread->start(QThread::HighPriority);
    moveToThread(m_Thread.get());
    // Needs no lock, since nobody can hold the gate before the constructor ends. Until run sets
    // the running flag, the gate still turns datagrams away.
    m_Gate->m_Handler = this;
}

CQmdStreamHandler::~CQmdStreamHandler()
{
    {
        // Waits for a batch the receiver is handing over.
        std::lock_guard<std::mutex> locker(m_Gate->m_Mutex);
        m_Gate->m_Handler = nullptr;
    }
    // The gate is closed first, so from here on no receiver can enter the handler while its thread
    // is being ended.
    setRunning(false);
    endThread();
    // The listener captures this, so it must be gone before the members are; the datagram queue
    // therefore has to outlive the handler.
    m_DatagramQueue->setEnqueuedListener({});
}

// Computed in 64 bits and rounded up to whole bytes. A 2 x 2 image has two coded pixels: 74 bits
// take 10 bytes, plus the 2 raw ones, 12 in all. Fewer than two pixels still give 2.
qint64 CQmdStreamHandler::maximumCompressedSize(quint32 rows, quint32 columns)
{
    const qint64 pixels = qint64(rows) * qint64(columns);
    return 2 + (qMax<qint64>(pixels - 2, 0) * 37 + 7) / 8;
}

// For 512 x 2048 pixels compressed to 1000000 bytes this is 1000000 + 4194304 = 5194304.
qint64 CQmdStreamHandler::frameWeight(quint32 rows, quint32 columns, qint64 compressedBytes)
{
    return compressedBytes + 4 * qint64(rows) * qint64(columns);
}

void CQmdStreamHandler::setSaveImages(bool save)
{
    QWriteLocker locker(&m_SaveImagesLock);
    // Setting the same value again must not restart the frame numbers.
    if (m_SaveImages == save)
        return;
    m_SaveImages = save;
    if (save) {
        // The next frame gets number 1. Both counters go back together, because measureFrameRate
        // subtracts them unsigned and a smaller frame counter would wrap to a huge rate.
        m_FrameCounter = 0;
        m_CounterAtLastMeasurement = 0;
    }
}

// The two flips and the rotation travel with each frame: a change reaches images completed after
// it, while frames already queued keep their old orientation.
void CQmdStreamHandler::setImageHorizontalFlip(bool flip)
{
    QWriteLocker locker(&m_OrientationLock);
    m_HorizontalFlip = flip;
}

void CQmdStreamHandler::setImageVerticalFlip(bool flip)
{
    QWriteLocker locker(&m_OrientationLock);
    m_VerticalFlip = flip;
}

// The decoder takes 1, 2 and 3 as quarter turns counter-clockwise and any other value as no turn.
void CQmdStreamHandler::setImageRotation(int rotation)
{
    QWriteLocker locker(&m_OrientationLock);
    m_Rotation = rotation;
}

// A request for one image: endImage clears it when it hands a frame on, so several requests before
// that yield one snapshot.
void CQmdStreamHandler::setSaveSnapshot(bool save) { m_SaveSnapshot = save; }

double CQmdStreamHandler::getFrameRate() const
{
    QReadLocker locker(&m_FrameRateLock);
    return m_FrameRate;
}

void CQmdStreamHandler::resetStatistics()
{
    m_DroppedImages = 0;
    m_DroppedPositionFragments = 0;
    {
        QWriteLocker locker(&m_SaveImagesLock);
        m_FrameCounter = 0;
        m_CounterAtLastMeasurement = 0;
    }
    {
        QWriteLocker locker(&m_FrameRateLock);
        m_FrameRate = 0.0;
    }
    // The history and the timer have no lock of their own; run calls this under the gate's mutex.
    // The timer must be started here before measureFrameRate can read it.
    m_RateHistory.clear();
    m_FrameRateTimer.start();
}

bool CQmdStreamHandler::isRunning() const
{
    QReadLocker locker(&m_RunningLock);
    return m_Running;
}

void CQmdStreamHandler::setRunning(bool running)
{
    QWriteLocker locker(&m_RunningLock);
    m_Running = running && !m_Stopped;
}

void CQmdStreamHandler::stop()
{
    {
        QWriteLocker locker(&m_RunningLock);
        m_Stopped = true;
        m_Running = false;
    }
    {
        // Setting the flag under the mutex makes the wait's condition true, so an idle run wakes
        // at once instead of after its timeout. The running flag is cleared first, or run would go
        // back to waiting.
        std::lock_guard<std::mutex> locker(m_WakeMutex);
        m_DatagramsQueued = true;
    }
    m_Wake.notify_all();
    endThread();
}

void CQmdStreamHandler::endThread()
{
    if (!m_Thread)
        return;
    // As run occupies the event loop, the quit is acted on only after run has returned.
    m_Thread->quit();
    m_Thread->wait();
    m_Thread.reset();
}

void CQmdStreamHandler::waitForDatagrams()
{
    std::unique_lock<std::mutex> locker(m_WakeMutex);
    // A wait rather than yielding in a loop, so that an idle stream costs no
    // processor time; bounded, so that the running flag is read again soon.
    m_Wake.wait_for(locker, std::chrono::milliseconds(50), [this] { return m_DatagramsQueued; });
    // Cleared after the wait, not before: a datagram queued between the last empty take and the
    // wait has already set it, and that wake would be lost. A flag left over from datagrams
    // already taken costs one empty pass.
    m_DatagramsQueued = false;
}

void CQmdStreamHandler::run()
{
    // Called on whichever thread queues a datagram. Datagrams queued earlier need no wake, since
    // the loop looks at the queue before it first waits.
    m_DatagramQueue->setEnqueuedListener([this] {
        {
            std::lock_guard<std::mutex> locker(m_WakeMutex);
            m_DatagramsQueued = true;
        }
        m_Wake.notify_one();
    });
    try {
        {
            std::lock_guard<std::mutex> reassembling(m_Gate->m_Mutex);
            resetStatistics();
        }
        // Only now does the gate accept datagrams, so the statistics and the timer are set up
        // before the first one is handled.
        setRunning(true);
        while (isRunning()) {
            bool processed;
            {
                // Taken anew for each pass and not held while waiting, so that a receiver can get
                // in through the gate in between.
                std::lock_guard<std::mutex> reassembling(m_Gate->m_Mutex);
                processed = processQueuedDatagrams();
            }
            if (!processed) {
                waitForDatagrams();
                // A stream that stopped showing images shows its rate falling.
                std::lock_guard<std::mutex> reassembling(m_Gate->m_Mutex);
                measureFrameRate();
            }
        }
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(QLatin1String(StreamHandlerCaller));
    }
    m_DatagramQueue->setEnqueuedListener({});
}

bool CQmdStreamHandler::processQueuedDatagrams()
{
    // A datagram the handler cannot read loses the image it belongs to, not
    // the stream: the next good image is shown again.
    // Datagrams are taken in batches, one lock each; a batch is small
    // beside the queue's cap, which still bounds what the stream holds.
    const QList<QByteArray*> taken = m_DatagramQueue->take(DatagramBatch);
    if (taken.isEmpty())
        return false;
    // Ownership of the whole batch is taken at once, so an exception or a stop halfway still frees
    // the rest. After a stop the remaining datagrams are discarded unread.
    std::vector<std::unique_ptr<QByteArray>> batch(taken.begin(), taken.end());
    for (const std::unique_ptr<QByteArray>& datagram : batch) {
        if (isRunning() && !processDatagram(datagram->constData(), datagram->size()))
            dropImageInProgress();
    }
    return true;
}

bool CQmdStreamHandler::CDatagramGate::process(const DatagramView* datagrams, int count)
{
    // Held from the check to the last datagram, so the handler cannot be destroyed in the middle
    // of a batch.
    std::lock_guard<std::mutex> reassembling(m_Mutex);
    CQmdStreamHandler* handler = m_Handler;
    if (!handler || !handler->isRunning())
        return false;
    try {
        while (handler->processQueuedDatagrams()) {
        }
        for (int i = 0; i < count; ++i)
            if (!handler->processDatagram(datagrams[i].data, datagrams[i].size))
                handler->dropImageInProgress();
    } catch (...) {
        // Nothing may be thrown into the receiver's thread. The batch still counts as taken: if
        // the receiver queued it again, the datagrams already handled would be reassembled twice.
        CPluginMessageHandler::instance()->appendException(QLatin1String(StreamHandlerCaller));
        handler->resetImage();
    }
    return true;
}

// A datagram that is too short, not from this device or of unknown kind is passed over with true
// and leaves the image in progress alone. False is kept for an unsupported extension format and
// costs that image.
bool CQmdStreamHandler::processDatagram(const char* data, int size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (size < 12)
        return true;
    const bool extension = bytes[0] & 0x10;
    const int csrcCount = bytes[0] & 0x0F;
    const bool marker = bytes[1] & 0x80;
    // The fragment index is the low 12 bits of the sequence number, 0 to 4095; the upper four bits
    // are ignored.
    const quint32 index = read16(bytes + 2) & 0x0FFF;
    const quint32 timestamp = read32(bytes + 4);
    if (text(bytes + 8, 4) != QLatin1String("QMD "))
        return true;
    int offset = 12 + 4 * csrcCount;
    if (offset > size)
        return true;
    // The kind is spelled in the CSRC list, four characters per entry: two entries hold "STREAMON"
    // and put the payload or extension at byte 20. Without entries it is empty and matches no
    // kind.
    const QLatin1String kind = text(bytes + 12, 4 * csrcCount);

    if (extension) {
        if (offset + 4 > size)
            return true;
        const quint32 header = read32(bytes + offset);
        offset += 4;
        if ((header >> 16) != OneByteElementProfile) {
            if (!m_ExtensionWarned) {
                m_ExtensionWarned = true;
                CPluginMessageHandler::instance()->appendError(
                    QLatin1String(StreamHandlerCaller), tr("Unsupported RTP extension header format"),
                    tr("The QmdViews plugin has detected an unsupported extension header format \"x%1\".")
                        .arg(header, 4, 16, QLatin1Char('0')),
                    tr("The currently used QMD firmware version is not suited for this version of the QMD views "
                       "plugin. "));
            }
            return false;
        }
        // The low half counts words of four bytes, so 2 means 8 bytes of elements.
        int remaining = int(header & 0xFFFF) * 4;
        if (remaining > size - offset)
            return true;
        // The extension's length is what ends it: a last element that would
        // reach beyond it (a single zero byte of padding, say) ends the walk
        // and takes none of the payload with it.
        const int extensionEnd = offset + remaining;
        // Starting from the current size lets an extension that names just one dimension keep the
        // other.
        quint32 columns = m_Columns;
        quint32 rows = m_Rows;
        bool sizeFound = false;
        while (remaining >= 1) {
            // The low half of the byte is the id, the high half the length less one: 0x11 0x08
            // 0x00 is id 1 with two bytes, 2048 columns. The next step starts three bytes on.
            const int id = bytes[offset] & 0x0F;
            const int length = (bytes[offset] >> 4) + 1;
            if (1 + length > remaining)
                break;
            if ((id == 1 || id == 2) && length == 2) {
                (id == 1 ? columns : rows) = read16(bytes + offset + 1);
                sizeFound = true;
            }
            offset += 1 + length;
            remaining -= 1 + length;
        }
        offset = extensionEnd;
        if (sizeFound) {
            // The size stays in force for later datagrams that carry no extension.
            m_Columns = columns;
            m_Rows = rows;
            // Reserved once per size, so that the fragments do not reallocate.
            if (supportedSize(rows, columns)) {
                const qint64 bytesNeeded = qint64(rows) * qint64(columns);
                if (m_FrameBuffer.capacity() < bytesNeeded)
                    m_FrameBuffer.reserve(int(bytesNeeded));
            }
        }
    }

    const char* payload = data + offset;
    const int payloadSize = size - offset;
    if (kind == QLatin1String("STREAMON"))
        imageFragment(index, timestamp, marker, payload, payloadSize);
    else if (kind == QLatin1String("LOCALMAX"))
        positionFragment(false, index, marker, payload, payloadSize);
    else if (kind == QLatin1String("WEDGEPOS"))
        positionFragment(true, index, marker, payload, payloadSize);
    return true;
}

void CQmdStreamHandler::imageFragment(quint32 index, quint32 timestamp, bool marker, const char* payload, int size)
{
    if (m_TimestampsMarkImages && m_HaveCutTimestamp && timestamp == m_CutTimestamp)
        return;
    if (m_ExpectedImageFragment > 0 && beginsAnotherImage(index, timestamp)) {
        // The marker of the image in progress was lost: that image is lost,
        // and this fragment belongs to the next one.
        ++m_DroppedImages;
        m_HaveCutTimestamp = true;
        m_CutTimestamp = m_ImageTimestamp;
        resetImage();
    }
    if (m_ExpectedImageFragment == 0) {
        m_ImageTimestamp = timestamp;
        m_ImageTimestampsAgree = true;
    } else if (timestamp != m_ImageTimestamp) {
        m_ImageTimestampsAgree = false;
    }
    // Fragments must come without gap or reordering: after 0 and 1, a 3 where 2 is expected
    // damages the image. Nothing more is stored for it, but its fragments are still counted, so
    // the image remains in progress until its end is seen.
    if (index != m_ExpectedImageFragment)
        m_ImageDamaged = true;
    if (!m_ImageDamaged && size > 0)
        m_ImageHasPayload = true;
    if (!m_ImageDamaged && supportedSize(m_Rows, m_Columns)) {
        if (m_FrameBuffer.size() + qint64(size) > maximumCompressedSize(m_Rows, m_Columns))
            m_ImageDamaged = true;
        else
            m_FrameBuffer.append(payload, size);
    }
    ++m_ExpectedImageFragment;
    if (marker)
        endImage();
}

bool CQmdStreamHandler::beginsAnotherImage(quint32 index, quint32 timestamp) const
{
    // Once learnt, the time stamp alone decides, so a new image is noticed even if its fragment 0
    // was lost.
    if (m_TimestampsMarkImages)
        return timestamp != m_ImageTimestamp;
    // The index is 0 only on an image's first fragment. Right after that
    // first fragment a 0 is as likely the same fragment again or its
    // successor overtaken, so it damages the image instead.
    return index == 0 && m_ExpectedImageFragment >= 2;
}

void CQmdStreamHandler::learnTimestamps()
{
    // Only whole images of several fragments say how the device stamps them.
    if (m_ImageDamaged || m_ExpectedImageFragment < 2 || m_TimestampsDiffer)
        return;
    // One whole image with mixed time stamps rules the method out for good.
    if (!m_ImageTimestampsAgree) {
        m_TimestampsDiffer = true;
        m_TimestampsMarkImages = false;
        return;
    }
    // It takes two whole images, each with a single stamp, say 100 and then 200. Equal stamps
    // prove nothing and leave the index rule in force.
    if (m_HaveLastImageTimestamp && m_ImageTimestamp != m_LastImageTimestamp)
        m_TimestampsMarkImages = true;
    m_HaveLastImageTimestamp = true;
    m_LastImageTimestamp = m_ImageTimestamp;
}

void CQmdStreamHandler::dropImageInProgress()
{
    // With no fragment received yet there is no image to count as lost.
    if (m_ExpectedImageFragment > 0)
        ++m_DroppedImages;
    resetImage();
    measureFrameRate();
}

void CQmdStreamHandler::resetImage()
{
    // Also gives up the share in bytes already handed to a frame, so that the next image cannot
    // alter them. The announced size and what was learnt about time stamps stay.
    m_FrameBuffer.clear();
    m_ExpectedImageFragment = 0;
    m_ImageDamaged = false;
    m_ImageHasPayload = false;
}

bool CQmdStreamHandler::makeRoomForFrame(qint64 weight)
{
    // The decoders take frames at the same time: a queue found full may be
    // empty by the time the oldest frame is taken.
    while (m_FrameQueue->count() >= MaximumQueuedFrames
           || (m_HeldFrameBytes->load() + weight > MaximumFrameBytes && !m_FrameQueue->isEmpty())) {
        // Destroying the oldest record returns its weight, which is what lets the loop end. With
        // 190 MiB held, a 5 MiB frame would make 195, over the 192 allowed, so queued frames go
        // until it fits.
        std::unique_ptr<CQmdImageData> oldest(m_FrameQueue->dequeue());
        if (!oldest)
            break;
        ++m_DroppedImages;
    }
    // What is left over the cap is in the decoders' hands.
    const qint64 held = m_HeldFrameBytes->load();
    return held == 0 || held + weight <= MaximumFrameBytes;
}

void CQmdStreamHandler::endImage()
{
    // Must come before resetImage, which clears the damage flag and the fragment count it relies
    // on.
    learnTimestamps();
    if (m_ImageDamaged) {
        ++m_DroppedImages;
        // The rate is that of images shown: one that is dropped counts none.
        measureFrameRate();
    } else if (!m_ImageHasPayload) {
        // Nothing to show.
    } else if (!supportedSize(m_Rows, m_Columns)) {
        ++m_DroppedImages;
        if (!m_SizeWarned) {
            m_SizeWarned = true;
            CPluginMessageHandler::instance()->appendWarning(
                QLatin1String(StreamHandlerCaller), tr("Unsupported image size %1 x %2").arg(m_Rows).arg(m_Columns),
                tr("The QMD device sent an image of %1 rows and %2 columns; images of 1 to %3 rows and 2 to %4 "
                   "columns are shown.")
                    .arg(m_Rows)
                    .arg(m_Columns)
                    .arg(MaximumRows)
                    .arg(MaximumColumns),
                tr("Check the image size configured in the QMD device."));
        }
    } else {
        const qint64 weight = frameWeight(m_Rows, m_Columns, m_FrameBuffer.size());
        if (!makeRoomForFrame(weight)) {
            ++m_DroppedImages;
            resetImage();
            return;
        }
        auto record = std::make_unique<CQmdImageData>();
        {
            QWriteLocker locker(&m_SaveImagesLock);
            record->m_frameNumber = ++m_FrameCounter;
            record->m_saveImages = m_SaveImages;
        }
        // Taken only for a frame that is really passed on, so a snapshot request survives damaged
        // or dropped images.
        record->m_saveSnapshot = m_SaveSnapshot.exchange(false);
        record->m_rows = m_Rows;
        record->m_columns = m_Columns;
        record->m_type = 0;
        // Shared with the buffer, which lets go of it just below: no copy.
        record->m_data = new QByteArray(m_FrameBuffer);
        record->m_timeStamp = QDateTime::currentDateTime();
        {
            QReadLocker locker(&m_OrientationLock);
            record->m_horizontalFlip = m_HorizontalFlip;
            record->m_verticalFlip = m_VerticalFlip;
            record->m_rotation = m_Rotation;
        }
        record->m_budget = m_HeldFrameBytes;
        record->m_budgetBytes = weight;
        // Added before the frame is queued: a decoder may finish and free it at once, and its
        // weight would otherwise be given back before it was counted.
        m_HeldFrameBytes->fetch_add(weight);
        m_FrameQueue->enqueue(record.release());
        measureFrameRate();
    }
    resetImage();
}

void CQmdStreamHandler::positionFragment(bool wedges, quint32 index, bool marker, const char* payload, int size)
{
    quint32& fragments = wedges ? m_WedgeFragments : m_LocalMaxFragments;
    QByteArray& buffer = wedges ? m_WedgeBuffer : m_LocalMaxBuffer;
    // Both kinds count their own fragments from 0 but share the damage flag: one fault in either
    // spoils the whole pair until the next wedge marker.
    if (index != fragments) {
        m_PositionDamaged = true;
        ++m_DroppedPositionFragments;
    } else if (!m_PositionDamaged && buffer.size() + qint64(size) > MaximumPositionBytes) {
        m_PositionDamaged = true;
        ++m_DroppedPositionFragments;
    }
    if (!m_PositionDamaged)
        buffer.append(payload, size);
    ++fragments;
    // A packet ends only with the marker of a wedge fragment; a marker on local maxima is ignored,
    // so those must arrive before it.
    if (!wedges || !marker)
        return;
    if (!m_PositionDamaged)
        m_PositionQueue->enqueue(new QList<QByteArray>{m_WedgeBuffer, m_LocalMaxBuffer});
    m_WedgeBuffer.clear();
    m_LocalMaxBuffer.clear();
    m_WedgeFragments = 0;
    m_LocalMaxFragments = 0;
    m_PositionDamaged = false;
}

void CQmdStreamHandler::measureFrameRate()
{
    const qint64 elapsed = m_FrameRateTimer.elapsed();
    // Passing this test also means the division below has a divisor above zero.
    if (elapsed <= qint64(m_MeasurementIntervalMs))
        return;
    quint64 frames;
    {
        QWriteLocker locker(&m_SaveImagesLock);
        frames = m_FrameCounter - m_CounterAtLastMeasurement;
        m_CounterAtLastMeasurement = m_FrameCounter;
    }
    // 15 frames in 300 ms give 50 per second. The published rate is the mean of the last eight
    // spans, about two seconds at the shortest, so it falls to zero step by step once no frames
    // come.
    m_RateHistory.append(double(frames) * 1000.0 / double(elapsed));
    if (m_RateHistory.size() > 8)
        m_RateHistory.removeFirst();
    double sum = 0;
    for (double rate : m_RateHistory)
        sum += rate;
    {
        QWriteLocker locker(&m_FrameRateLock);
        m_FrameRate = sum / m_RateHistory.size();
    }
    m_FrameRateTimer.restart();
}
