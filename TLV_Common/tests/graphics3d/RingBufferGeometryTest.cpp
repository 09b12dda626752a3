/*
 * Exercises CRingBufferGeometry through a small wrapper that appends numbered samples and logs the
 * byte ranges the geometry reports for upload. The tests compare the slots read back from the
 * ring, the bytes held by the Qt 3D buffer and the logged ranges. A vertex is three floats, 12
 * bytes, so slot n of a vertex-only ring starts at byte 12 * n and the expected ranges follow from
 * that. In IMMEDIATE mode applyGeometry() sends the changes; in INTERVAL mode the timer slot does,
 * either called directly through tick() or run by the event loop.
 */
#include "TLV_Common/graphics3d/RingBufferGeometry.h"

#include "messages/MessageTestSupport.h"
#include "TestSupport/WaitBounds.h"

#include <QReadWriteLock>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using MessageTestSupport::ReportRecorder;
using TLV_Common::IMMEDIATE;
using TLV_Common::INTERVAL;

namespace {

// One call of the upload observer, in bytes. Equality lets gtest compare whole vectors of uploads,
// so order and number of the ranges are checked along with their values.
struct Upload
{
    qint64 offset;
    qint64 length;
    // True when the complete array is handed over after a resize, false when a range is updated
    // inside the existing storage. A range covering the full ring still has false here.
    bool whole;
    bool operator==(const Upload& other) const
    {
        return offset == other.offset && length == other.length && whole == other.whole;
    }
};

// Lives in the same namespace as Upload so that gtest finds it by argument-dependent lookup and
// prints readable ranges in failure messages.
std::ostream& operator<<(std::ostream& out, const Upload& upload)
{
    return out << "(" << upload.offset << ", " << upload.length << (upload.whole ? ", whole)" : ")");
}

// A vertex-only ring whose samples are numbered by their x.
class Ring
{
public:
    explicit Ring(unsigned int maximum, CRingBufferGeometry::AttributeTypes types = CRingBufferGeometry::Vertex)
    {
        geometry.setUsedAttributeTypes(types);
        geometry.setMaxSampleCount(maximum);
        // The lambda captures this, so a Ring has to stay at its address for as long as its
        // geometry can upload; the tests keep it as a local and do not copy it.
        geometry.setUploadObserver(
            [this](qint64 offset, qint64 length, bool whole) { uploads.push_back({offset, length, whole}); });
    }

    void append(std::initializer_list<float> values)
    {
        for (float value : values)
            geometry.appendVertex(QVector3D(value, value, value));
    }

    // Hands all values over in a single appendVertices() call, which lets a test compare the block
    // path with the element-by-element path of append().
    void appendBlock(std::initializer_list<float> values)
    {
        QVector<QVector3D> block;
        for (float value : values)
            block.append(QVector3D(value, value, value));
        geometry.appendVertices(block);
    }

    std::vector<float> contents() const
    {
        std::vector<float> xs;
        // Reserved slots are listed whether or not they were written, so a ring of 10 with 6
        // samples yields four trailing zeros. Before the first append nothing is reserved and the
        // result is empty.
        const unsigned int shown = qMin(geometry.elementReservedCount(), geometry.maxSampleCount());
        for (unsigned int slot = 0; slot < shown; ++slot)
            xs.push_back(geometry.vertexAt(slot).x());
        return xs;
    }

    // The buffer holds exactly what the ring holds.
    QByteArray ringBytes() const
    {
        // Rebuilds the expected buffer from the slots as tightly packed x, y, z floats. This
        // matches the buffer only for a ring whose sole attribute is Vertex; an interleaved layout
        // has other bytes in between.
        QByteArray bytes;
        for (unsigned int slot = 0; slot < geometry.elementReservedCount(); ++slot) {
            const QVector3D v = geometry.vertexAt(slot);
            const float f[3] = {v.x(), v.y(), v.z()};
            bytes.append(reinterpret_cast<const char*>(f), sizeof(f));
        }
        return bytes;
    }
    QByteArray bufferBytes() const
    {
        // The first attribute that has a buffer answers for the geometry; without one the result
        // is an empty array.
        for (auto* attribute : geometry.attributes()) {
            if (attribute->buffer())
                return attribute->buffer()->data();
        }
        return QByteArray();
    }

    // Swapping leaves the log empty, so each check sees just the uploads made since the previous
    // call.
    std::vector<Upload> takeUploads()
    {
        std::vector<Upload> taken;
        taken.swap(uploads);
        return taken;
    }

    // Runs the timer slot by name through the meta-object system. The direct connection executes
    // it before this call returns, so a test can check the uploads right afterwards without an
    // event loop.
    void tick() { QMetaObject::invokeMethod(&geometry, "onTimer", Qt::DirectConnection); }

    CRingBufferGeometry geometry;
    std::vector<Upload> uploads;
};

// Pins down where appends land. When a full ring wraps, slot 0 first receives a copy of the newest
// sample and the new one goes to slot 1, so a line drawn from slot 0 stays connected. With 5
// slots, 1 to 5 fill the ring and set the index to 0; 6 then writes 5 to slot 0 and 6 to slot 1,
// and 7 goes to slot 2, giving 5, 6, 7, 4, 5 with index 3.
TEST(RingBufferGeometryTest, RingContents)
{
    struct Case
    {
        const char* name;
        unsigned int maximum;
        std::function<void(Ring&)> fill;
        std::vector<float> contents;
        unsigned int index;
        int sampleCount;
    };
    // The index stays 0 until the ring has wrapped, even with 6 of 10 slots used. A block as long
    // as the ring, landing on index 0, is a case of its own: slot 0 takes the copy of 5 in place
    // of the 6, 7 to 10 fill the other slots and the index returns to 0. Single appends would
    // instead wrap once more and end at 9, 10, 7, 8, 9 with index 2.
    const Case cases[] = {
        {"a..g one by one into 5", 5, [](Ring& r) { r.append({1, 2, 3, 4, 5, 6, 7}); }, {5, 6, 7, 4, 5}, 3, 5},
        {"one append on a full ring at index 0", 6, [](Ring& r) { r.append({1, 2, 3, 4, 5, 6, 7}); },
         {6, 7, 3, 4, 5, 6}, 2, 6},
        {"packed block lands at the count", 10, [](Ring& r) { r.append({1, 2, 3}); r.appendBlock({4, 5, 6}); },
         {1, 2, 3, 4, 5, 6, 0, 0, 0, 0}, 0, 6},
        {"block at the index of a full ring", 5, [](Ring& r) { r.append({1, 2, 3, 4, 5, 6, 7}); r.appendBlock({8}); },
         {5, 6, 7, 8, 5}, 4, 5},
        {"block reaching the end sets index 0", 5,
         [](Ring& r) { r.append({1, 2, 3, 4, 5, 6, 7}); r.appendBlock({8, 9}); }, {5, 6, 7, 8, 9}, 0, 5},
        {"block wrapping a full ring equals single appends", 5,
         [](Ring& r) { r.append({1, 2, 3, 4, 5, 6, 7}); r.appendBlock({8, 9, 10}); }, {9, 10, 7, 8, 9}, 2, 5},
        {"block filling and wrapping", 5, [](Ring& r) { r.append({1, 2}); r.appendBlock({3, 4, 5, 6, 7}); },
         {5, 6, 7, 4, 5}, 3, 5},
        {"block of the whole ring on index 0 stays inside", 5,
         [](Ring& r) { r.append({1, 2, 3, 4, 5}); r.appendBlock({6, 7, 8, 9, 10}); }, {5, 7, 8, 9, 10}, 0, 5},
        {"block larger than the ring is dropped", 5, [](Ring& r) { r.appendBlock({1, 2, 3, 4, 5, 6}); }, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring ring(c.maximum);
        c.fill(ring);
        EXPECT_EQ(c.contents, ring.contents());
        EXPECT_EQ(c.index, ring.geometry.vertexIndex());
        EXPECT_EQ(c.sampleCount, ring.geometry.sampleCount());
        EXPECT_EQ(int(c.index), ring.geometry.firstSample());
    }
}

TEST(RingBufferGeometryTest, InterleavedBlocksAndOwnIndices)
{
    // Not packed: the block goes element by element, as single appends would.
    Ring blocks(4, CRingBufferGeometry::Vertex | CRingBufferGeometry::CustomUInt32Value);
    Ring singles(4, CRingBufferGeometry::Vertex | CRingBufferGeometry::CustomUInt32Value);
    blocks.append({1, 2});
    blocks.appendBlock({3, 4, 5, 6});
    singles.append({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(singles.contents(), blocks.contents());
    // Six samples in 4 slots: 5 wraps, so slot 0 holds 4, slot 1 holds 5 and slot 2 holds 6, which
    // leaves the write index at 3.
    EXPECT_EQ(3u, blocks.geometry.vertexIndex());
    EXPECT_EQ(0, blocks.geometry.firstSample()) << "the 32-bit attribute has index 0";

    CRingBufferGeometry doubles;
    doubles.setUsedAttributeTypes(CRingBufferGeometry::CustomDoubleValue);
    doubles.setMaxSampleCount(3);
    for (double value : {1.0, 2.0, 3.0, 4.0})
        doubles.appendCustomDoubleValue(value);
    // The fourth value wraps a ring of 3: slot 0 takes the copy of 3.0, slot 1 takes 4.0, and the
    // oldest remaining sample is in slot 2.
    EXPECT_EQ(2, doubles.firstSample());
    EXPECT_EQ(3.0, doubles.customDoubleValueAt(0));
    EXPECT_EQ(4.0, doubles.customDoubleValueAt(1));

    // Appends outside the layout have no room and change nothing.
    doubles.appendVertex(QVector3D(9, 9, 9));
    EXPECT_EQ(0u, doubles.vertexCount());
    EXPECT_EQ(3.0, doubles.customDoubleValueAt(0));
    // Slots beyond the storage read zero and take no writes.
    doubles.setCustomDoubleValueAt(1000, 5.0);
    EXPECT_EQ(0.0, doubles.customDoubleValueAt(1000));

    CRingBufferGeometry unused;
    // Without any attribute type in use there is no first sample, reported as -1. Here
    // applyGeometry() signals on both calls, unlike a used ring with nothing new to upload.
    EXPECT_EQ(-1, unused.firstSample());
    EXPECT_EQ(0, unused.sampleCount());
    QSignalSpy changes(&unused, &CRingBufferGeometry::geometryHasChanged);
    unused.applyGeometry();
    unused.applyGeometry();
    EXPECT_EQ(2, changes.count());
}

TEST(RingBufferGeometryTest, CustomVerticesReadInPlaceMatchTheSlots)
{
    // Interleaved with colours, grown past its start size and wrapped.
    CRingBufferGeometry geometry;
    geometry.setUsedAttributeTypes(CRingBufferGeometry::Color | CRingBufferGeometry::CustomVertex);
    geometry.setMaxSampleCount(10);
    for (int i = 0; i < 13; ++i) {
        geometry.appendColor(QVector4D(-1, -1, -1, -1));
        geometry.appendCustomVertex(QVector4D(float(i), float(2 * i), float(-i), 0.5f));
    }
    // The view reads the stored array directly, so it has to skip the colour bytes between custom
    // vertices. Thirteen appends into 10 slots make the comparison cover wrapped slots too.
    const CRingBufferGeometry::CustomVertexView view = geometry.customVertices();
    ASSERT_EQ(geometry.customVertexCount(), view.count);
    ASSERT_EQ(10u, view.count);
    for (unsigned int slot = 0; slot < view.count; ++slot)
        EXPECT_EQ(geometry.customVertexAt(slot), view.at(slot)) << slot;
    // One past the last slot gives a zero vector rather than whatever follows in memory.
    EXPECT_EQ(QVector4D(), view.at(view.count));

    CRingBufferGeometry vertices;
    vertices.setUsedAttributeTypes(CRingBufferGeometry::Vertex);
    vertices.appendVertex(QVector3D(1, 2, 3));
    // A layout without custom vertices gives an empty view with a null pointer, so callers have to
    // look at the count before reading data.
    EXPECT_EQ(0u, vertices.customVertices().count);
    EXPECT_EQ(nullptr, vertices.customVertices().data);
}

TEST(RingBufferGeometryTest, GrowsByDoublingUpToTheMaximum)
{
    CRingBufferGeometry singles;
    singles.setUsedAttributeTypes(CRingBufferGeometry::Vertex);
    EXPECT_EQ(1000u, singles.startSampleCount());
    EXPECT_EQ(50000u, singles.maxSampleCount());
    singles.appendVertex(QVector3D());
    EXPECT_EQ(1000u, singles.elementReservedCount());
    for (int i = 1; i < 1000; ++i)
        singles.appendVertex(QVector3D(i, 0, 0));
    EXPECT_EQ(1000u, singles.elementReservedCount());
    // The 1001st sample no longer fits the initial 1000 slots and doubles the storage.
    singles.appendVertex(QVector3D(1000, 0, 0));
    EXPECT_EQ(2000u, singles.elementReservedCount());
    EXPECT_EQ(QVector3D(999, 0, 0), singles.vertexAt(999)) << "growth keeps the samples";
    for (int i = 1001; i < 60000; ++i)
        singles.appendVertex(QVector3D(i, 0, 0));
    // Doubling goes 1000, 2000, 4000 up to 32000; the next step would be 64000 and is cut to the
    // maximum of 50000. Appends after that wrap instead of growing.
    EXPECT_EQ(50000u, singles.elementReservedCount());

    CRingBufferGeometry block;
    block.setUsedAttributeTypes(CRingBufferGeometry::Vertex);
    block.appendVertices(QVector<QVector3D>(1001));
    // A block grows the storage far enough for all its elements: 1001 vertices need 2000 slots.
    EXPECT_EQ(2000u, block.elementReservedCount());

    // A start count of 0 counts as 1; a smaller start keeps what is stored.
    CRingBufferGeometry small;
    small.setUsedAttributeTypes(CRingBufferGeometry::Vertex);
    small.setStartSampleCount(0);
    EXPECT_EQ(1u, small.startSampleCount());
    small.appendVertex(QVector3D(1, 1, 1));
    EXPECT_EQ(1u, small.elementReservedCount());
    for (int i = 2; i <= 10; ++i)
        small.appendVertex(QVector3D(i, i, i));
    // From one slot the storage goes 1, 2, 4, 8, 16, and the ninth sample triggers the last step.
    EXPECT_EQ(16u, small.elementReservedCount());
    small.setStartSampleCount(4);
    EXPECT_GE(small.elementReservedCount(), 10u);
    EXPECT_EQ(QVector3D(10, 10, 10), small.vertexAt(9));

    // A maximum whose bytes would not fit one array is refused.
    MessageTestSupport::discardPendingReports();
    ReportRecorder reports;
    // 200000000 vertices of 12 bytes are 2.4 GB, more than a 32-bit signed size can express. The
    // call leaves the old maximum in place and files exactly one report.
    small.setMaxSampleCount(200000000u);
    EXPECT_EQ(50000u, small.maxSampleCount());
    ASSERT_EQ(1u, reports.reports.size());
    EXPECT_EQ(TLV_Common::WCL_OperationFailed, reports.reports[0].symbolicName);
    small.setMaxSampleCount(100000000u); // 1.2 GB: fits
    EXPECT_EQ(100000000u, small.maxSampleCount());
}

TEST(RingBufferGeometryTest, ImmediateUploadsOnlyChangedRanges)
{
    Ring ring(5);
    QSignalSpy overflow(&ring.geometry, &CRingBufferGeometry::maxSampleCountOverflow);
    QSignalSpy changes(&ring.geometry, &CRingBufferGeometry::geometryHasChanged);
    ring.append({1});
    EXPECT_EQ((std::vector<Upload>{{0, 60, true}}), ring.takeUploads()) << "a resize hands the array over at once";
    ring.geometry.applyGeometry();
    EXPECT_EQ((std::vector<Upload>{{0, 12, false}}), ring.takeUploads());
    EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());

    ring.append({2, 3});
    ring.geometry.applyGeometry();
    EXPECT_EQ((std::vector<Upload>{{12, 24, false}}), ring.takeUploads());

    // Samples 4 and 5 fill slots 3 and 4, bytes 36 to 59. Sample 6 wraps, writing the copy of 5
    // and itself to slots 0 and 1, bytes 0 to 23. Immediate mode sends both pieces in one apply,
    // the tail before the head.
    ring.append({4, 5, 6});
    ring.geometry.applyGeometry();
    EXPECT_EQ((std::vector<Upload>{{36, 24, false}, {0, 24, false}}), ring.takeUploads());
    EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());

    const int changesBefore = changes.count();
    ring.geometry.applyGeometry();
    EXPECT_TRUE(ring.takeUploads().empty());
    EXPECT_EQ(changesBefore, changes.count()) << "nothing to do, no signal";

    // A whole lap between two uploads: every slot changed, although the first
    // sample moved forward only a little.
    ring.append({7, 8, 9, 10, 11});
    ring.geometry.applyGeometry();
    // The write index only moves from 2 to 3 although five samples were written, so comparing
    // indices alone would suggest a single changed slot. The expected range covers all 60 bytes,
    // yet is no handover of a new array.
    EXPECT_EQ((std::vector<Upload>{{0, 60, false}}), ring.takeUploads());
    EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());
    EXPECT_EQ(0, overflow.count()) << "never in IMMEDIATE mode";
}

TEST(RingBufferGeometryTest, IntervalTicksSendOneRangeAndSignalOverflowOnce)
{
    Ring ring(5);
    // An interval this long keeps the real timer from firing during the test, so uploads happen
    // only when tick() asks for them.
    ring.geometry.setGeometryUploadInterval(3600000);
    ring.geometry.setGeometryUploadMode(INTERVAL);
    QSignalSpy overflow(&ring.geometry, &CRingBufferGeometry::maxSampleCountOverflow);
    QSignalSpy changes(&ring.geometry, &CRingBufferGeometry::geometryHasChanged);

    // One full scenario, run on a fresh ring and again after a reset; only the first upload
    // differs between the runs. Each tick sends at most one contiguous range, so a wrapped change
    // needs two ticks.
    auto fillAndWrap = [&](const Upload& firstUpload) {
        ring.append({1});
        ring.geometry.applyGeometry();
        EXPECT_TRUE(ring.takeUploads().empty()) << "apply does nothing in INTERVAL mode";
        ring.tick();
        EXPECT_EQ((std::vector<Upload>{firstUpload}), ring.takeUploads());
        EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());
        ring.append({2, 3, 4, 5});
        ring.tick();
        EXPECT_EQ((std::vector<Upload>{{12, 48, false}}), ring.takeUploads());
        ring.append({6, 7});
        ring.tick();
        // Starting exactly at index 0, samples 6 and 7 fill slots 0 to 2 including the copied 5.
        // That is one contiguous range of 36 bytes, so no overflow is signalled.
        EXPECT_EQ((std::vector<Upload>{{0, 36, false}}), ring.takeUploads());
        EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());
        EXPECT_EQ(0, overflow.count());

        // Full at the last tick, write position passes the end: the tail first.
        ring.append({8, 9, 10});
        ring.tick();
        EXPECT_EQ((std::vector<Upload>{{36, 24, false}}), ring.takeUploads());
        EXPECT_EQ(1, overflow.count());
        // The head left over from the previous tick follows now: slot 0 with the copy of 9 and
        // slot 1 with 10. Until this tick the buffer lags behind the ring.
        ring.tick();
        EXPECT_EQ((std::vector<Upload>{{0, 24, false}}), ring.takeUploads());
        EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());

        ring.append({11, 12});
        ring.tick();
        ring.append({13, 14});
        ring.tick();
        // Samples 11 and 12 go to slots 2 and 3. Then 13 fills slot 4 and 14 wraps, so the second
        // tick sends just the 12 bytes of the tail and the tick after it brings the head.
        EXPECT_EQ((std::vector<Upload>{{24, 24, false}, {48, 12, false}}), ring.takeUploads());
        ring.tick();
        EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());
        EXPECT_EQ(1, overflow.count()) << "once until the next reset";
    };
    fillAndWrap({0, 60, true});

    // The reset keeps the storage; the buffer's old samples go out as zero
    // with the first new one.
    ring.takeUploads();
    changes.clear();
    overflow.clear();
    ring.geometry.resetGeometry();
    EXPECT_EQ(0, changes.count());
    EXPECT_EQ(0, ring.geometry.sampleCount());
    EXPECT_EQ(5u, ring.geometry.elementReservedCount());
    EXPECT_EQ(QVector3D(), ring.geometry.vertexAt(0));
    EXPECT_TRUE(ring.takeUploads().empty());
    fillAndWrap({0, 60, false});
}

// With immediate uploads a reset clears the buffer's old samples at once, in
// the storage the ring keeps.
TEST(RingBufferGeometryTest, ImmediateResetClearsTheBufferInPlace)
{
    Ring ring(8);
    ring.geometry.setStartSampleCount(8);
    ring.append({1, 2, 3});
    ring.geometry.applyGeometry();
    ring.takeUploads();
    ring.geometry.resetGeometry();
    // Three samples had reached the buffer, so 3 * 12 bytes are overwritten with zeros; slots 3 to
    // 7 were zero already and are not sent again.
    EXPECT_EQ((std::vector<Upload>{{0, 36, false}}), ring.takeUploads());
    EXPECT_EQ(8u, ring.geometry.elementReservedCount());
    EXPECT_EQ(QByteArray(8 * 12, '\0'), ring.bufferBytes());
    ring.append({4});
    ring.geometry.applyGeometry();
    EXPECT_EQ((std::vector<Upload>{{0, 12, false}}), ring.takeUploads());
    EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());
    EXPECT_EQ((std::vector<float>{4, 0, 0, 0, 0, 0, 0, 0}), ring.contents());
}

// Qt 3D reads every vertex of the bounds attribute at each upload: it counts
// the slots holding samples, over the drawn positions' buffer and layout, not
// the whole storage.
TEST(RingBufferGeometryTest, BoundsCountOnlyTheSlotsHoldingSamples)
{
    Ring ring(6);
    ring.geometry.setStartSampleCount(6);
    // Fetches the attribute anew at each use, so the checks look at the one that is current after
    // the latest append and upload.
    const auto bounds = [&ring] { return ring.geometry.boundingVolumePositionAttribute(); };
    ASSERT_TRUE(bounds());
    EXPECT_EQ(2u, bounds()->count()) << "the far corners while there are no samples";
    struct Step
    {
        std::initializer_list<float> appended;
        unsigned int counted;
    };
    // The last step writes 5 and 6 into the free slots and wraps with 7 and 8. Eight samples were
    // appended, but the count stops at the 6 slots that exist.
    for (const Step& step : {Step{{1, 2, 3}, 3}, Step{{4}, 4}, Step{{5, 6, 7, 8}, 6}}) {
        ring.append(step.appended);
        ring.geometry.applyGeometry();
        EXPECT_EQ(step.counted, bounds()->count());
        EXPECT_EQ(6u * 12, quint64(bounds()->buffer()->data().size()));
        EXPECT_EQ(0u, bounds()->byteOffset());
        EXPECT_EQ(12u, bounds()->byteStride());
        EXPECT_EQ(3u, bounds()->vertexSize());
        EXPECT_EQ(Qt3DRender::QAttribute::defaultPositionAttributeName(), bounds()->name());
    }
    EXPECT_FALSE(ring.geometry.attributes().contains(bounds())) << "never drawn";
}

// An idle ring costs no timer ticks: the interval upload's timer stops at a
// tick that finds nothing new, and the next write, on this thread or (under
// the geometry lock) on another, starts it again so that its samples still
// reach the buffer.
TEST(RingBufferGeometryTest, IntervalTimerRestsWhileNothingIsWritten)
{
    Ring ring(1000);
    ring.geometry.setGeometryUploadInterval(5);
    ring.geometry.setGeometryUploadMode(INTERVAL);
    QSignalSpy changes(&ring.geometry, &CRingBufferGeometry::geometryHasChanged);
    // Waits with qWaitFor() because it keeps processing events; the timer can neither fire nor
    // stop itself while this thread merely blocks.
    const auto rests = [&ring] {
        return QTest::qWaitFor([&ring] { return !ring.geometry.isUploadTimerActive(); },
                               TestSupport::WaitBoundMs);
    };
    EXPECT_TRUE(rests()) << "nothing written yet";

    ring.append({1, 2});
    EXPECT_TRUE(ring.geometry.isUploadTimerActive());
    // No events are processed between the append and this wait, so the tick cannot have signalled
    // already and wait() does not miss it.
    ASSERT_TRUE(changes.wait(TestSupport::WaitBoundMs));
    EXPECT_EQ(2, ring.geometry.sampleCount());
    EXPECT_TRUE(rests());

    ring.appendBlock({3, 4, 5});
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 2; }, TestSupport::WaitBoundMs));
    EXPECT_TRUE(rests());

    // The writer holds the geometry's write lock while appending. A QObject's timer can be started
    // only from the object's own thread, so the restart takes effect once the event loop runs
    // here, after the join.
    std::thread writer([&ring] {
        QWriteLocker locker(ring.geometry.getGeometryLock());
        ring.append({6});
    });
    writer.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 3; }, TestSupport::WaitBoundMs));
    EXPECT_EQ(6, ring.geometry.sampleCount());
    EXPECT_TRUE(rests());
    ring.tick();
    EXPECT_EQ(ring.ringBytes(), ring.bufferBytes());
}

// Storage is not zero-filled when it is made; whatever the memory held before,
// slots never written read as zero, also in the buffer's array, and the
// buffer's array is a copy of its own that later appends leave alone.
TEST(RingBufferGeometryTest, SlotsNeverWrittenReadAndUploadAsZeroOverReusedMemory)
{
    constexpr unsigned int Samples = 4096;
    constexpr int Stride = 16; // vertex and custom 32-bit value
    for (const TLV_Common::GeometryUploadMode mode : {IMMEDIATE, INTERVAL}) {
        SCOPED_TRACE(mode == IMMEDIATE ? "immediate" : "interval");
        Ring ring(2 * Samples, CRingBufferGeometry::Vertex | CRingBufferGeometry::CustomUInt32Value);
        ring.geometry.setStartSampleCount(Samples);
        ring.geometry.setGeometryUploadInterval(3600000);
        ring.geometry.setGeometryUploadMode(mode);
        // Memory of the storage's size that held other bytes, freed just before.
        QByteArray(Samples * Stride, '\xAB').clear();
        // The expected buffer contents, built by hand from zeros. Each slot has the vertex at
        // offset 0 and the 32-bit value at offset 12.
        std::vector<char> image(Samples * Stride, 0);
        const auto put = [&image](unsigned int slot, int offset, const void* bytes, size_t size) {
            std::memcpy(&image[slot * Stride + offset], bytes, size);
        };
        const auto bufferMatches = [&ring, &image] {
            return ring.bufferBytes() == QByteArray(image.data(), int(image.size()));
        };
        ring.append({1, 2, 3});
        for (unsigned int slot = 0; slot < 3; ++slot) {
            const float f[3] = {float(slot + 1), float(slot + 1), float(slot + 1)};
            put(slot, 0, f, sizeof f);
        }
        // The immediate run uploads through applyGeometry(), the interval run through the tick;
        // calling both lets one body serve both modes.
        ring.geometry.applyGeometry();
        ring.tick();
        ASSERT_EQ(ring.geometry.elementReservedCount(), Samples);
        EXPECT_TRUE(bufferMatches());

        // A write beyond the count (not an upload range) leaves the slots it skips at zero.
        ring.geometry.setCustomUInt32ValueAt(10, 7);
        for (unsigned int slot = 0; slot < Samples; ++slot) {
            const quint32 value = slot == 10 ? 7 : 0;
            const float x = slot < 3 ? float(slot + 1) : 0.0f;
            ASSERT_EQ(ring.geometry.customUInt32ValueAt(slot), value) << slot;
            ASSERT_EQ(ring.geometry.vertexAt(slot).x(), x) << slot;
        }

        // The next append reaches the buffer only with the next upload.
        ring.append({4});
        EXPECT_TRUE(bufferMatches());
        ring.geometry.applyGeometry();
        ring.tick();
        const float four[3] = {4, 4, 4};
        // Only slot 3 is added to the expected image. The 7 written to slot 10 is left out on
        // purpose: it belongs to no upload range, so the buffer still holds zeros at bytes 172 to
        // 175.
        put(3, 0, four, sizeof four);
        EXPECT_TRUE(bufferMatches());
    }
}

} // namespace
