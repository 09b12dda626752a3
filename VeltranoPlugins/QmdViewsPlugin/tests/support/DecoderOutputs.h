#pragma once

// The decoders' outputs as the views and the saver meet them: every record
// pushed on a stack is taken the moment it arrives, so that none is lost to
// the stack's keep-the-newest rule.
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageDecoder.h"

#include "QmdSim/ImageEncoder.h"
#include "TestSupport/WaitBounds.h"

#include <QMutex>
#include <QTest>

#include <memory>
#include <vector>

class DecoderOutputs
{
public:
    using Records = std::vector<std::unique_ptr<CQmdImageData>>;

    // Without collecting, the stacks keep their newest record as for a view.
    explicit DecoderOutputs(bool collecting = true)
    {
        if (!collecting)
            return;
        collect(bScanStack, m_BScans);
        collect(aScanStack, m_AScans);
    }

    ~DecoderOutputs()
    {
        stopDecoders();
        frames.clear();
        saves.clear();
        delete bScanStack.pop();
        delete aScanStack.pop();
    }

    void startDecoders(int count)
    {
        for (int i = 0; i < count; ++i) {
            decoders.push_back(std::make_unique<CQmdImageDecoder>(&frames, &saves, &bScanStack, &aScanStack));
            QMetaObject::invokeMethod(decoders.back().get(), "run", Qt::QueuedConnection);
        }
    }

    void stopDecoders()
    {
        for (auto& decoder : decoders)
            decoder->stop();
        decoders.clear();
    }

    // Waits until that many B-scan records arrived; false on a hang.
    bool waitForBScans(std::size_t count)
    {
        return QTest::qWaitFor([&] { return bScanCount() >= count; }, TestSupport::WaitBoundMs);
    }

    std::size_t bScanCount()
    {
        QMutexLocker locker(&m_Mutex);
        return m_BScans.size();
    }

    Records takeBScans() { return take(m_BScans); }
    Records takeAScans() { return take(m_AScans); }

    // A frame as the stream handler queues it, compressed by the simulator's encoder.
    static CQmdImageData* frame(const QmdSim::Image& image, quint64 number, int rotation = 0, bool horizontal = false,
                                bool vertical = false)
    {
        const std::vector<std::uint8_t> compressed = QmdSim::encodeImage(image);
        auto* record = new CQmdImageData;
        record->m_rows = image.rows;
        record->m_columns = image.columns;
        record->m_data = new QByteArray(reinterpret_cast<const char*>(compressed.data()), int(compressed.size()));
        record->m_frameNumber = number;
        record->m_rotation = rotation;
        record->m_horizontalFlip = horizontal;
        record->m_verticalFlip = vertical;
        return record;
    }

    static QByteArray pixels(const QmdSim::Image& image)
    {
        return QByteArray(reinterpret_cast<const char*>(image.pixels.data()), int(image.pixels.size()));
    }

    CQmdImageDecoder::FrameQueue frames;
    CQmdImageDecoder::FrameQueue saves;
    CQmdImageDecoder::ImageStack bScanStack;
    CQmdImageDecoder::ImageStack aScanStack;
    std::vector<std::unique_ptr<CQmdImageDecoder>> decoders;

private:
    void collect(CQmdImageDecoder::ImageStack& stack, Records& records)
    {
        // Direct: runs on the decoder's thread inside push, under the stack's
        // recursive mutex, so the pop takes exactly the record just pushed.
        QObject::connect(
            &stack, &CThreadSafeDataStackParent::dataChanged, &stack,
            [this, &stack, &records] {
                std::unique_ptr<CQmdImageData> record(stack.pop());
                QMutexLocker locker(&m_Mutex);
                if (record)
                    records.push_back(std::move(record));
            },
            Qt::DirectConnection);
    }

    Records take(Records& records)
    {
        QMutexLocker locker(&m_Mutex);
        Records taken;
        taken.swap(records);
        return taken;
    }

    QMutex m_Mutex;
    Records m_BScans;
    Records m_AScans;
};
