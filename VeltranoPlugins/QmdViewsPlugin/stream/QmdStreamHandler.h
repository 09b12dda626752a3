#pragma once

#include "TLV_Common/helpers/ThreadSafeQueue.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class CQmdImageData;
class QThread;

// Second stage of the device stream: it reads the RTP datagrams, on the
// receiver's thread those the receiver hands over through the gate and on a
// thread of its own those it queued, reassembles the fragments of each image
// into one compressed frame for the decoders and those of each position
// packet into a pair of buffers, and counts what it had to drop.
//
// The datagrams come from the network: every offset is checked against the
// datagram before it is read, image sizes outside what the codec can carry
// are dropped, and frames and position buffers have size caps.
class CQmdStreamHandler : public QObject
{
    Q_OBJECT
public:
    using DatagramQueue = TLV_Common::CThreadSafeQueue<QByteArray*>;
    using FrameQueue = TLV_Common::CThreadSafeQueue<CQmdImageData*>;
    using PositionQueue = TLV_Common::CThreadSafeQueue<QList<QByteArray>*>;

    // The decoders keep up with far fewer; the oldest frame goes first, so that
    // a stream faster than the views cannot grow the program without bound.
    static constexpr int MaximumQueuedFrames = 32;
    // Datagrams taken from the receiver's queue at a time.
    static constexpr int DatagramBatch = 256;
    // The same by bytes, over the frames queued and those the decoders are
    // still working on, each weighed by frameWeight. A device image of 512 x
    // 2048 pixels compresses to at most about one byte a pixel (noise, the
    // worst case, to 0.8), so it weighs at most 5 MiB, and the 32 queued
    // frames with one in each of up to four decoders at most 180 MiB: the
    // count cap always acts first, whatever the frame rate. A forged size
    // (up to 8192 x 4096, 148 MiB compressed) otherwise lets 32 frames take
    // gigabytes. A frame larger than the cap alone still passes when nothing
    // else is held.
    static constexpr qint64 MaximumFrameBytes = qint64(192) * 1024 * 1024;
    // Larger than any image a device sends; a forged size beyond them would have
    // the handler reserve gigabytes before a single byte arrived.
    static constexpr quint32 MaximumColumns = 4096;
    static constexpr quint32 MaximumRows = 8192;
    // Per position buffer; a packet that grows beyond it is dropped.
    static constexpr int MaximumPositionBytes = 16 * 1024 * 1024;

    // A received datagram, viewed in the receiver's buffer.
    struct DatagramView
    {
        const char* data;
        int size;
    };

    // The way a receiver hands its datagrams straight to the handler, to be
    // reassembled on the receiver's own thread: no copy, no queue and no wake
    // of the handler's thread per batch. Held by both; the handler closes it
    // when it goes.
    class CDatagramGate
    {
    public:
        // False, with nothing taken, while the handler does not run or is
        // gone: the receiver queues them instead. Queued datagrams are
        // reassembled first, so that the order holds.
        bool process(const DatagramView* datagrams, int count);

    private:
        friend class CQmdStreamHandler;
        // Also held by the handler's thread while it reassembles.
        std::mutex m_Mutex;
        CQmdStreamHandler* m_Handler = nullptr;
    };

    CQmdStreamHandler(DatagramQueue* datagramQueue, FrameQueue* frameQueue, PositionQueue* positionQueue);
    ~CQmdStreamHandler() override;

    std::shared_ptr<CDatagramGate> datagramGate() const { return m_Gate; }

    void setSaveImages(bool save);
    void setImageHorizontalFlip(bool flip);
    void setImageVerticalFlip(bool flip);
    void setImageRotation(int rotation);
    void setSaveSnapshot(bool save);

    quint32 getDroppedImageCount() const { return m_DroppedImages.load(); }
    quint32 getDroppedPositionPacketCount() const { return m_DroppedPositionFragments.load(); }
    double getFrameRate() const;
    void resetStatistics();

    bool isRunning() const;
    void setRunning(bool running);

    // The most bytes a compressed image of that size can take: every pixel
    // after the first two costs at most 37 bits.
    static qint64 maximumCompressedSize(quint32 rows, quint32 columns);
    // What a frame holds at most from the queue to the end of its decoding:
    // its compressed bytes, and four images' worth for the decoder's pixels,
    // the turned copy, the view's record and the saver's copy.
    static qint64 frameWeight(quint32 rows, quint32 columns, qint64 compressedBytes);
    // The weight of the frames queued and being decoded now.
    qint64 heldFrameBytes() const { return m_HeldFrameBytes->load(); }

public slots:
    void run();
    void stop();

private:
    // False when the stream cannot be read any further.
    bool processDatagram(const char* data, int size);
    // Under the gate's lock: a batch of the queue; false when it was empty.
    bool processQueuedDatagrams();
    void imageFragment(quint32 index, quint32 timestamp, bool marker, const char* payload, int size);
    bool beginsAnotherImage(quint32 index, quint32 timestamp) const;
    void learnTimestamps();
    void resetImage();
    // A datagram that cannot be read: the image in progress is lost.
    void dropImageInProgress();
    // False when the byte cap leaves no room for a frame of that weight.
    bool makeRoomForFrame(qint64 weight);
    void positionFragment(bool wedges, quint32 index, bool marker, const char* payload, int size);
    void endImage();
    void measureFrameRate();
    void waitForDatagrams();
    void endThread();

    std::unique_ptr<QThread> m_Thread;
    mutable QReadWriteLock m_RunningLock{QReadWriteLock::Recursive};
    bool m_Running = false;
    // Set by stop: a run that starts only afterwards ends at once.
    bool m_Stopped = false;
    DatagramQueue* m_DatagramQueue;
    FrameQueue* m_FrameQueue;
    PositionQueue* m_PositionQueue;

    // Reassembly, worker thread only.
    quint32 m_Columns = 2048;
    quint32 m_Rows = 512;
    QByteArray m_FrameBuffer;
    QByteArray m_WedgeBuffer;
    QByteArray m_LocalMaxBuffer;
    quint32 m_ExpectedImageFragment = 0;
    bool m_ImageDamaged = false;
    // Kept apart from the buffer, which stays empty for sizes the codec cannot carry.
    bool m_ImageHasPayload = false;
    // The RTP time stamp of the current image's first fragment, and whether
    // every fragment since carried it.
    quint32 m_ImageTimestamp = 0;
    bool m_ImageTimestampsAgree = true;
    // A device that stamps each image with a time of its own (one for all its
    // fragments, another for the next) shows a new image by its time stamp,
    // even when the marker and the first fragments went missing. Learnt from
    // whole images; a device whose fragments of one image differ never gets
    // there.
    bool m_TimestampsMarkImages = false;
    bool m_TimestampsDiffer = false;
    bool m_HaveLastImageTimestamp = false;
    quint32 m_LastImageTimestamp = 0;
    // The time stamp of the last image cut short without its marker: its late
    // fragments belong to an image already counted as dropped.
    bool m_HaveCutTimestamp = false;
    quint32 m_CutTimestamp = 0;
    quint32 m_WedgeFragments = 0;
    quint32 m_LocalMaxFragments = 0;
    bool m_PositionDamaged = false;
    bool m_ExtensionWarned = false;
    bool m_SizeWarned = false;

    std::atomic<quint32> m_DroppedImages{0};
    std::atomic<quint32> m_DroppedPositionFragments{0};
    // Shared with the records, which give their weight back when they go.
    std::shared_ptr<std::atomic<qint64>> m_HeldFrameBytes{std::make_shared<std::atomic<qint64>>(0)};

    QElapsedTimer m_FrameRateTimer;
    mutable QReadWriteLock m_FrameRateLock{QReadWriteLock::Recursive};
    double m_FrameRate = 0.0;
    QList<double> m_RateHistory;
    quint32 m_MeasurementIntervalMs = 250;

    // setSaveImages resets the counters from the GUI thread.
    mutable QReadWriteLock m_SaveImagesLock{QReadWriteLock::Recursive};
    quint64 m_FrameCounter = 0;
    quint64 m_CounterAtLastMeasurement = 0;
    bool m_SaveImages = false;

    std::atomic<bool> m_SaveSnapshot{false};
    mutable QReadWriteLock m_OrientationLock{QReadWriteLock::Recursive};
    bool m_HorizontalFlip = false;
    bool m_VerticalFlip = false;
    int m_Rotation = 0;

    std::shared_ptr<CDatagramGate> m_Gate{std::make_shared<CDatagramGate>()};

    // Woken by the datagram queue, so that an empty queue costs no CPU.
    std::mutex m_WakeMutex;
    std::condition_variable m_Wake;
    bool m_DatagramsQueued = false;
};
