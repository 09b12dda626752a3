#include "TLV_Common/graphics3d/RingBufferGeometry.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

// A writer thread appends numbered samples in blocks under the geometry's
// write lock while the GUI thread's timer uploads. Every uploaded range must be
// a state the writer left: each sample whole, and the
// numbers consecutive inside a range (slot 0 repeats the last slot, whose
// number precedes slot 1's), except at the oldest sample of a full ring, where
// the newest ones end. A torn block would break the run elsewhere.
TEST(RingBufferThreadTest, UploadsNeverSeeAHalfWrittenBlock)
{
    CRingBufferGeometry geometry;
    geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
    geometry.setStartSampleCount(1000);
    geometry.setMaxSampleCount(20000);
    geometry.setGeometryUploadInterval(20);
    geometry.setGeometryUploadMode(TLV_Common::INTERVAL);

    int ranges = 0;
    QString failure;
    geometry.setUploadObserver([&](qint64 offset, qint64 length, bool whole) {
        ++ranges;
        const QByteArray bytes = geometry.attributes().first()->buffer()->data().mid(int(offset), int(length));
        const float* values = reinterpret_cast<const float*>(bytes.constData());
        const int samples = bytes.size() / 16;
        const bool full = geometry.sampleCount() >= int(geometry.maxSampleCount());
        // A sample is (high, low, high, low) of its number: high x 4096 + low.
        auto number = [&](int i) { return qint64(values[4 * i]) * 4096 + qint64(values[4 * i + 1]); };
        for (int i = 0; i < samples && failure.isEmpty(); ++i) {
            const float* sample = values + 4 * i;
            const bool seam = full && offset / 16 + i == geometry.firstSample();
            if (sample[2] != sample[0] || sample[3] != sample[1])
                failure = QStringLiteral("torn sample at byte %1").arg(offset + 16 * i);
            else if (!whole && !seam && i > 0 && number(i) != number(i - 1) + 1)
                failure = QStringLiteral("gap at byte %1: %2 after %3").arg(offset + 16 * i).arg(number(i)).arg(number(i - 1));
        }
    });

    std::atomic<bool> stop{false};
    QThread* writer = QThread::create([&] {
        qint64 counter = 1;
        while (!stop) {
            QVector<QVector4D> block(997);
            for (QVector4D& sample : block) {
                const float high = float(counter / 4096);
                const float low = float(counter % 4096);
                sample = QVector4D(high, low, high, low);
                ++counter;
            }
            geometry.getGeometryLock()->lockForWrite();
            geometry.appendCustomVertices(block);
            geometry.getGeometryLock()->unlock();
            QThread::yieldCurrentThread();
        }
    });
    writer->start();
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    stop = true;
    ASSERT_TRUE(writer->wait(30000));
    delete writer;

    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_GT(ranges, 10) << "the timer must have uploaded while the writer ran";
}

} // namespace
