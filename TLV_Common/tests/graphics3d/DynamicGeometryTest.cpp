/*
 * Drives CDynamicGeometry through its cycle of append, apply, change and reset, and checks both
 * its own getters and the Qt3D attributes and buffers it produces. Appended elements stay in the
 * geometry until applyGeometry() interleaves them into one vertex buffer and writes the indices to
 * a buffer of their own. The tests therefore look at the state before and after an apply, and at
 * the raw bytes where layout matters. Other tests cover the element limit with its reports, the
 * thread and timer rules for uploads, and the debug dump.
 */
#include "TLV_Common/graphics3d/DynamicGeometry.h"

#include "messages/MessageTestSupport.h"
#include "TestSupport/WaitBounds.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using MessageTestSupport::ReportRecorder;
using TLV_Common::IMMEDIATE;
using TLV_Common::INTERVAL;

namespace {

// Collects what the geometry writes to the debug output.
class DebugCapture
{
public:
    // The message handler is a plain function pointer without an object, so the lines are held in
    // a static list. That list is shared, hence the clearing here and the rule that only one
    // capture may be active at a time.
    DebugCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    // Puts the former handler back, so output after the capture's scope goes where it went before.
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.append(text); }
    static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
QStringList DebugCapture::s_lines;

// Returns the vertex attribute with this name, or null. The type is compared as well, so an index
// attribute can never be returned, whatever its name.
Qt3DRender::QAttribute* attributeNamed(const Qt3DRender::QGeometry& geometry, const QString& name)
{
    for (auto* attribute : geometry.attributes()) {
        if (attribute->name() == name && attribute->attributeType() == Qt3DRender::QAttribute::VertexAttribute)
            return attribute;
    }
    return nullptr;
}

// Finds the index attribute by its type alone, and returns null when none is attached.
Qt3DRender::QAttribute* indexAttribute(const Qt3DRender::QGeometry& geometry)
{
    for (auto* attribute : geometry.attributes()) {
        if (attribute->attributeType() == Qt3DRender::QAttribute::IndexAttribute)
            return attribute;
    }
    return nullptr;
}

const QString PositionName = Qt3DRender::QAttribute::defaultPositionAttributeName();
const QString ColorName = Qt3DRender::QAttribute::defaultColorAttributeName();

class DynamicGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageTestSupport::discardPendingReports(); }
    CDynamicGeometry m_geometry;
};

TEST_F(DynamicGeometryTest, FiveVerticesDeclareOnePositionAttribute)
{
    m_geometry.resetGeometry();
    for (int i = 0; i < 5; ++i)
        m_geometry.appendVertex(QVector3D(i, 2 * i, 3 * i));
    // Element i is (i, 2i, 3i), so element 4 is (4, 8, 12).
    EXPECT_EQ(QVector3D(4, 8, 12), m_geometry.vertexAt(4)) << "readable before the first upload";
    m_geometry.applyGeometry();

    ASSERT_EQ(1, m_geometry.attributes().size());
    auto* position = attributeNamed(m_geometry, PositionName);
    ASSERT_NE(nullptr, position);
    EXPECT_EQ(5u, position->count());
    // Three floats of 4 bytes give a stride of 12, and five such vertices fill the 60 bytes
    // expected below.
    EXPECT_EQ(12u, position->byteStride());
    EXPECT_EQ(0u, position->byteOffset());
    EXPECT_EQ(3u, position->vertexSize());
    EXPECT_EQ(Qt3DRender::QAttribute::Float, position->vertexBaseType());
    ASSERT_NE(nullptr, position->buffer());
    EXPECT_EQ(60, position->buffer()->data().size());
    EXPECT_EQ(CDynamicGeometry::GeometryApplied, m_geometry.geometryState());
    EXPECT_EQ(QVector3D(2, 4, 6), m_geometry.vertexAt(2));

    // With only vertices present the counts agree, and checkGeometry() must then print nothing.
    DebugCapture debug;
    m_geometry.checkGeometry();
    EXPECT_TRUE(debug.lines().isEmpty());
}

TEST_F(DynamicGeometryTest, ColourAndCustomVertexInterleave)
{
    for (int i = 0; i < 2; ++i) {
        m_geometry.appendColor(QColor(255, 0, 0, 255));
        m_geometry.appendCustomVertex(QVector4D(i, 1, 2, 3));
    }
    // The getter has to find element 1 by the layout of the attributes now in use, as no upload
    // has fixed one yet.
    EXPECT_EQ(QVector4D(1, 1, 2, 3), m_geometry.customVertexAt(1)) << "current layout before any upload";
    m_geometry.applyGeometry();
    auto* color = attributeNamed(m_geometry, ColorName);
    auto* custom = attributeNamed(m_geometry, QStringLiteral("customVertex"));
    ASSERT_TRUE(color && custom);
    // Colour and custom vertex are four floats each, 16 + 16 = 32 bytes per element, so two
    // elements take 64. Both attributes share the buffer and the stride and differ only in their
    // offset, 0 and 16.
    EXPECT_EQ(64, color->buffer()->data().size());
    EXPECT_EQ(32u, color->byteStride());
    EXPECT_EQ(32u, custom->byteStride());
    EXPECT_EQ(0u, color->byteOffset());
    EXPECT_EQ(16u, custom->byteOffset());
    EXPECT_EQ(2u, custom->count());
    // The QColor channels 0 to 255 are stored as floats from 0 to 1, so 255 reads back as 1.
    EXPECT_EQ(QVector4D(1, 0, 0, 1), m_geometry.colorAt(1));
    EXPECT_EQ(QVector3D(), m_geometry.vertexAt(0)) << "an attribute not in use reads zero";
}

TEST_F(DynamicGeometryTest, SecondApplyWithoutChangesDoesNothing)
{
    m_geometry.appendVertex(QVector3D(1, 2, 3));
    m_geometry.applyGeometry();
    auto* buffer = attributeNamed(m_geometry, PositionName)->buffer();
    // Each upload into the vertex buffer emits dataChanged, which makes the spy's count the number
    // of uploads from here on.
    QSignalSpy uploads(buffer, &Qt3DRender::QBuffer::dataChanged);

    // The request alone changes the state but no data. The apply that follows finds nothing
    // modified, uploads nothing and leaves the state at GeometryUpdateRequested.
    m_geometry.updateGeometry();
    m_geometry.applyGeometry();
    EXPECT_EQ(CDynamicGeometry::GeometryUpdateRequested, m_geometry.geometryState());
    m_geometry.appendIndex(0);
    m_geometry.applyGeometry();
    EXPECT_EQ(CDynamicGeometry::GeometryUpdateRequested, m_geometry.geometryState())
        << "index changes alone do not upload";
    EXPECT_TRUE(m_geometry.indicesModified());
    EXPECT_EQ(0, uploads.count());

    // A changed vertex attribute triggers the upload, and the index left pending above goes out
    // with it: one vertex upload, one index.
    m_geometry.appendVertex(QVector3D(4, 5, 6));
    m_geometry.applyGeometry();
    EXPECT_EQ(1, uploads.count());
    EXPECT_EQ(CDynamicGeometry::GeometryApplied, m_geometry.geometryState());
    ASSERT_NE(nullptr, indexAttribute(m_geometry));
    EXPECT_EQ(1u, indexAttribute(m_geometry)->count());
}

TEST_F(DynamicGeometryTest, IndexedVerticesAndPrimitiveRestart)
{
    // Each call appends a vertex together with an index that refers to it, so two calls give the
    // indices 0 and 1.
    m_geometry.appendIndexedVertex(QVector3D(1, 1, 1));
    m_geometry.appendIndexedVertex(QVector3D(2, 2, 2));
    EXPECT_EQ((QVector<unsigned int>{0, 1}), m_geometry.indices());
    EXPECT_EQ(2u, m_geometry.vertexCount());
    // The position equal to the count is one past the end. There indexAt() answers RestartIndex,
    // since 0 would be a valid index.
    EXPECT_EQ(CDynamicGeometry::RestartIndex, m_geometry.indexAt(unsigned(m_geometry.indexCount())));
    m_geometry.applyGeometry();
    EXPECT_EQ(24, attributeNamed(m_geometry, PositionName)->buffer()->data().size());
    auto* index = indexAttribute(m_geometry);
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(Qt3DRender::QAttribute::UnsignedInt, index->vertexBaseType());
    const QByteArray bytes = index->buffer()->data();
    // Two unsigned ints of 4 bytes each. The bytes are copied into an array instead of being read
    // through a cast pointer, which avoids alignment and aliasing trouble.
    ASSERT_EQ(8, bytes.size());
    unsigned int values[2];
    std::memcpy(values, bytes.constData(), 8);
    EXPECT_EQ(0u, values[0]);
    EXPECT_EQ(1u, values[1]);

    struct RestartCase
    {
        QVector<unsigned int> list;
        bool restart;
    };
    const RestartCase cases[] = {
        {{0, 1, 0xFFFFFFFF, 2}, false},
        {{0xFFFFFFFF, 0}, true},
        {{}, false},
    };
    for (const auto& c : cases) {
        CDynamicGeometry geometry;
        for (unsigned int i : c.list) {
            // The list uses RestartIndex as a marker: that entry goes in through
            // startNewPrimitive(), the others through appendIndex().
            if (i == CDynamicGeometry::RestartIndex)
                geometry.startNewPrimitive();
            else
                geometry.appendIndex(i);
        }
        EXPECT_EQ(c.restart, geometry.usesPrimitiveRestartIndex()) << c.list.size();
    }
}

TEST_F(DynamicGeometryTest, ResetThenApplyRemovesEverything)
{
    m_geometry.appendVertex(QVector3D(1, 2, 3));
    m_geometry.appendColor(QVector4D(1, 0, 0, 1));
    m_geometry.appendIndices(0, 0, 0);
    m_geometry.applyGeometry();
    // The raw pointers are taken before the reset, because the lookup helpers find only attached
    // attributes. The checks at the end rely on these objects still existing after they have been
    // removed from the geometry.
    auto* position = attributeNamed(m_geometry, PositionName);
    auto* vertexBuffer = position->buffer();
    auto* indexBuffer = indexAttribute(m_geometry)->buffer();
    // Position, colour and index make three attributes.
    ASSERT_EQ(3, m_geometry.attributes().size());

    m_geometry.resetGeometry();
    // The reset empties the geometry's own content; the Qt3D side is cleared by the apply that
    // follows.
    EXPECT_EQ(CDynamicGeometry::GeometryReset, m_geometry.geometryState());
    EXPECT_FALSE(m_geometry.hasAttributeBuffer(CDynamicGeometry::Vertex));
    m_geometry.applyGeometry();
    EXPECT_TRUE(m_geometry.attributes().isEmpty());
    EXPECT_TRUE(vertexBuffer->data().isEmpty());
    EXPECT_TRUE(indexBuffer->data().isEmpty());
    // The detached attribute must not keep its old count or buffer, or it would still describe
    // data that is gone.
    EXPECT_EQ(0u, position->count());
    EXPECT_EQ(nullptr, position->buffer());
}

// Byte size of one element of a vertex attribute.
unsigned int elementBytes(const Qt3DRender::QAttribute& attribute)
{
    // Holds for base types of 4 bytes, such as Float and UnsignedInt, and for Double; a smaller
    // type would be counted too large.
    const unsigned int component = attribute.vertexBaseType() == Qt3DRender::QAttribute::Double ? 8 : 4;
    return attribute.vertexSize() * component;
}

TEST_F(DynamicGeometryTest, UploadAfterResetDeclaresOnlyWhatTheNewContentFills)
{
    // Content for two uploads with a reset between them, and what must be attached after the
    // second one.
    struct ResetCase
    {
        const char* name;
        std::function<void(CDynamicGeometry&)> before;
        std::function<void(CDynamicGeometry&)> after;
        QStringList attached; // vertex attributes after the second upload
        unsigned int vertices;
        int indices; // of the index attribute, 0 for none attached
    };
    // Builds a step that appends n plain vertices. The inner lambda holds n by value, so it stays
    // usable after this call has returned. The cases below capture the builder itself by
    // reference, which is fine as it outlives them.
    const auto vertices = [](int n) {
        return [n](CDynamicGeometry& g) {
            for (int i = 0; i < n; ++i)
                g.appendVertex(QVector3D(i, 0, 0));
        };
    };
    const ResetCase cases[] = {
        {"coloured vertices, then plain ones",
         [](CDynamicGeometry& g) {
             for (int i = 0; i < 4; ++i) {
                 g.appendVertex(QVector3D(i, 1, 0));
                 g.appendColor(QVector4D(0, 1, 0, 1));
             }
         },
         vertices(2), {PositionName}, 2, 0},
        {"indexed vertices, then plain ones",
         [](CDynamicGeometry& g) {
             for (int i = 0; i < 6; ++i)
                 g.appendIndexedVertex(QVector3D(i, 1, 0));
         },
         vertices(2), {PositionName}, 2, 0},
        {"plain vertices, then indexed ones",
         vertices(5),
         [](CDynamicGeometry& g) {
             for (int i = 0; i < 3; ++i)
                 g.appendIndexedVertex(QVector3D(i, 1, 0));
         },
         {PositionName}, 3, 3},
        {"more colours than vertices, then fewer", // counts are the owner's; the buffer bounds them
         [&vertices](CDynamicGeometry& g) {
             vertices(1)(g);
             for (int i = 0; i < 3; ++i)
                 g.appendColor(QVector4D(1, 0, 0, 1));
         },
         [&vertices](CDynamicGeometry& g) {
             // Three vertices meet a single colour here, and the expected position count is 2, not
             // 3.
             vertices(3)(g);
             g.appendColor(QVector4D(1, 0, 0, 1));
         },
         {PositionName, ColorName}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new geometry for each case, so anything left over can only come from the case's own
        // first upload.
        CDynamicGeometry geometry;
        c.before(geometry);
        geometry.applyGeometry();
        // The first upload must have attached something, otherwise the reset would have nothing to
        // clear away and the case would prove nothing.
        ASSERT_FALSE(geometry.attributes().isEmpty());
        geometry.resetGeometry();
        c.after(geometry);
        geometry.applyGeometry();

        QStringList attached;
        for (auto* attribute : geometry.attributes()) {
            if (attribute->attributeType() != Qt3DRender::QAttribute::VertexAttribute)
                continue;
            attached << attribute->name();
            ASSERT_NE(nullptr, attribute->buffer());
            // Also protects the sum below: the count is unsigned, and count - 1 would wrap around
            // for 0.
            ASSERT_GT(attribute->count(), 0u);
            // End of the last element read: offset, plus the strides before it, plus its own size.
            // Two plain vertices give 0 + 1 * 12 + 12 = 24 bytes. An attribute that kept a larger
            // count or stride from the first upload would reach past the buffer's end.
            const qint64 end = attribute->byteOffset() + qint64(attribute->count() - 1) * attribute->byteStride()
                               + elementBytes(*attribute);
            EXPECT_LE(end, attribute->buffer()->data().size()) << attribute->name().toStdString();
        }
        // The joined names compare content and order in one step, and a failure shows both lists
        // as text.
        EXPECT_EQ(c.attached.join(", ").toStdString(), attached.join(", ").toStdString());
        EXPECT_EQ(c.vertices, attributeNamed(geometry, PositionName)->count());
        Qt3DRender::QAttribute* index = indexAttribute(geometry);
        // A missing index attribute counts as 0, so the cases without indices need no branch of
        // their own.
        EXPECT_EQ(c.indices, index ? int(index->count()) : 0);
        if (index) {
            EXPECT_EQ(c.indices * 4, index->buffer()->data().size());
        }
    }
}

TEST_F(DynamicGeometryTest, ElementAccessStaysInsideTheArray)
{
    m_geometry.appendVertex(QVector3D(1, 2, 3));
    m_geometry.appendColor(QVector4D(0, 0, 1, 1));
    m_geometry.appendVertex(QVector3D(4, 5, 6));
    m_geometry.appendColor(QVector4D(0, 1, 0, 1));
    m_geometry.applyGeometry();
    // The buffer as first uploaded, for comparison after the calls that must not change it.
    const QByteArray before = attributeNamed(m_geometry, PositionName)->buffer()->data();

    // Positions at or beyond the count: getters answer zero, setters do nothing.
    EXPECT_EQ(QVector3D(), m_geometry.vertexAt(2));
    EXPECT_EQ(QVector4D(), m_geometry.colorAt(1000000));
    // No double value or normal was ever appended, so for these kinds even position 0 is out of
    // range.
    EXPECT_EQ(0.0, m_geometry.customDoubleValueAt(0));
    m_geometry.setVertex(2, QVector3D(9, 9, 9), IMMEDIATE);
    // The largest unsigned position would wrap to 0 if a range check added 1 to it, so it tests
    // the comparison itself.
    m_geometry.setColor(0xFFFFFFFFu, QVector4D(9, 9, 9, 9), IMMEDIATE);
    m_geometry.setNormal(0, QVector3D(9, 9, 9), IMMEDIATE);
    // An ignored write must not mark the geometry either, or the next apply would upload for
    // nothing.
    EXPECT_FALSE(m_geometry.attributesModified());
    EXPECT_EQ(before, attributeNamed(m_geometry, PositionName)->buffer()->data());

    // IMMEDIATE sends the element to the buffer at once.
    m_geometry.setColor(1, QColor(255, 0, 0), IMMEDIATE);
    EXPECT_FALSE(m_geometry.attributesModified());
    EXPECT_EQ(QVector4D(1, 0, 0, 1), m_geometry.colorAt(1));
    const QByteArray sent = attributeNamed(m_geometry, PositionName)->buffer()->data();
    float red[4];
    // One element is a position of 12 bytes and a colour of 16, a stride of 28. The colour of
    // element 1 thus starts at 28 + 12 = byte 40.
    std::memcpy(red, sent.constData() + 28 + 12, sizeof(red));
    EXPECT_EQ(1.0f, red[0]);
    EXPECT_EQ(0.0f, red[2]);

    // A deferred change only marks the geometry; the next apply uploads it all.
    m_geometry.setVertex(0, QVector3D(7, 7, 7), INTERVAL);
    EXPECT_TRUE(m_geometry.attributesModified());
    // Only the first 12 bytes, the position of element 0, are compared: the colour of element 1
    // has been replaced since the copy was taken.
    EXPECT_EQ(before.left(12), attributeNamed(m_geometry, PositionName)->buffer()->data().left(12));
    m_geometry.applyGeometry();
    EXPECT_FALSE(m_geometry.attributesModified());
    EXPECT_EQ(QVector3D(7, 7, 7), m_geometry.vertexAt(0));
    float moved[3];
    std::memcpy(moved, attributeNamed(m_geometry, PositionName)->buffer()->data().constData(), sizeof(moved));
    EXPECT_EQ(7.0f, moved[1]);

    // The vertices are now (7, 7, 7) and (4, 5, 6), and the box has to include the changed one.
    // Asking for the box also makes it valid, as checked below.
    const CBox3D box = m_geometry.boundingBox();
    EXPECT_EQ(QVector3D(4, 5, 6), box.minimum());
    EXPECT_EQ(QVector3D(7, 7, 7), box.maximum());
    EXPECT_TRUE(m_geometry.isBoundingBoxValid());
    // Sending an element directly leaves the geometry unmodified, but the stored box must still be
    // dropped. The next call to boundingBox() works it out again from (7, 7, 7) and (-1, 0, 0).
    m_geometry.setVertex(1, QVector3D(-1, 0, 0), IMMEDIATE);
    EXPECT_FALSE(m_geometry.isBoundingBoxValid());
    EXPECT_EQ(QVector3D(-1, 0, 0), m_geometry.boundingBox().minimum());
}

TEST_F(DynamicGeometryTest, ElementLimitDropsAndReportsOnce)
{
    // Each case fills one kind of element through one append method and names the caller and class
    // text that the report must carry.
    struct LimitCase
    {
        const char* name;
        QString objectName;
        std::function<void(CDynamicGeometry&)> append;
        const char* caller;
        QString reportedClass;
    };
    const LimitCase cases[] = {
        {"vertex, named", "NAME", [](CDynamicGeometry& g) { g.appendVertex(QVector3D(1, 1, 1)); },
         "CDynamicGeometry::appendVertex()", "NAME"},
        {"colour, unnamed", "", [](CDynamicGeometry& g) { g.appendColor(QColor(Qt::red)); },
         "CDynamicGeometry::appendColor()", "CDynamicGeometry"},
        {"indexed vertex", "N", [](CDynamicGeometry& g) { g.appendIndexedVertex(QVector3D()); },
         "CDynamicGeometry::appendIndexedVertex()", "N"},
        {"custom vertex block", "B", [](CDynamicGeometry& g) { g.appendCustomVertices({QVector4D(), QVector4D()}); },
         "CDynamicGeometry::appendCustomVertex()", "B"},
        {"double", "D", [](CDynamicGeometry& g) { g.appendCustomDoubleValue(1.0); },
         "CDynamicGeometry::appendCustomDoubleValue()", "D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicGeometry geometry;
        geometry.setObjectName(c.objectName);
        EXPECT_EQ(24000000u, geometry.maxAttributeCount());
        // A small limit in place of the default of 24 million, so that six calls are enough to go
        // beyond it.
        geometry.setMaxAttributeCount(3);
        ReportRecorder reports;
        for (int i = 0; i < 6; ++i)
            c.append(geometry);
        // Each case appends one kind only, so the other counts are 0 and the sum is the number of
        // stored elements.
        const int stored = geometry.vertexCount() + geometry.colorCount() + geometry.customVertexCount()
                           + geometry.customDoubleValueCount();
        // Single elements stop at 3. The block of two is checked only at its start: 0 and 2 are
        // below 3, which gives 4 elements, and the third block is dropped.
        EXPECT_GE(stored, 3);
        EXPECT_LE(stored, 4) << "a block that starts below the limit is stored whole";
        // Several of the six calls are refused, but only the first refusal is reported.
        ASSERT_EQ(1u, reports.reports.size());
        EXPECT_EQ(TLV_Common::WCL_MaxAttributeCountReached, reports.reports[0].symbolicName);
        EXPECT_EQ(QString::fromLatin1(c.caller), reports.reports[0].caller);
        // The report carries the object name, and the class name stands in when that is empty.
        EXPECT_EQ(c.reportedClass, reports.reports[0].parameters.value("CLASS").toString());
        EXPECT_EQ(nullptr, reports.reports[0].sender);

        geometry.resetGeometry();
        for (int i = 0; i < 6; ++i)
            c.append(geometry);
        EXPECT_EQ(2u, reports.reports.size()) << "a reset allows one new report";
    }
}

TEST_F(DynamicGeometryTest, UploadsOnlyFromTheApplicationThread)
{
    for (int i = 0; i < 3; ++i)
        m_geometry.appendVertex(QVector3D(i, 0, 0));
    // The lambda runs in the new thread. There applyGeometry() must return without creating
    // attributes.
    QThread* worker = QThread::create([this] { m_geometry.applyGeometry(); });
    worker->start();
    // The thread has to be finished before it is deleted and before the geometry is read here
    // again.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_TRUE(m_geometry.attributes().isEmpty());
    // The refused upload must leave the change marked, since the later apply from the application
    // thread depends on that mark.
    EXPECT_TRUE(m_geometry.attributesModified());

    m_geometry.applyGeometry();
    ASSERT_NE(nullptr, attributeNamed(m_geometry, PositionName));
    // Three vertices of 12 bytes each.
    EXPECT_EQ(36, attributeNamed(m_geometry, PositionName)->buffer()->data().size());
}

TEST_F(DynamicGeometryTest, IntervalModeUploadsOnTheTimer)
{
    m_geometry.setGeometryUploadInterval(5);
    EXPECT_EQ(5, m_geometry.geometryUpladInterval());
    m_geometry.setGeometryUploadMode(INTERVAL);
    m_geometry.appendVertex(QVector3D(1, 0, 0));
    m_geometry.applyGeometry();
    EXPECT_TRUE(m_geometry.attributes().isEmpty()) << "apply does nothing in INTERVAL mode";
    // qWaitFor() processes events while it waits, which lets the upload timer fire; a plain sleep
    // would not.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_geometry.attributes().isEmpty(); }, TestSupport::WaitBoundMs));
    EXPECT_EQ(1, m_geometry.attributes().size());
    m_geometry.setGeometryUploadMode(IMMEDIATE);
}

TEST_F(DynamicGeometryTest, CheckGeometryDumpsInconsistentCounts)
{
    m_geometry.setObjectName("NAME");
    for (int i = 0; i < 3; ++i)
        m_geometry.appendVertex(QVector3D(i, 0.5, -1));
    for (int i = 0; i < 2; ++i)
        m_geometry.appendColor(QVector4D(1, 0, 0, 1));
    // Index 7 lies beyond the three vertices, and the two colours do not match them either.
    m_geometry.appendIndex(7);

    // The capture starts only after the geometry is built, so that the separator line of the dump
    // is the first line it sees.
    DebugCapture debug;
    m_geometry.checkGeometry();
    const QStringList& lines = debug.lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ("-------------------------", lines[0]);
    EXPECT_EQ("NAME - checkGeometry failed.", lines[1]);
    EXPECT_TRUE(lines.contains("NAME:"));
    EXPECT_TRUE(lines.contains("3 vertices:"));
    EXPECT_TRUE(lines.contains("2 colors:"));
    EXPECT_TRUE(lines.contains("0 normals:"));
    EXPECT_TRUE(lines.contains("1 indices:"));
    EXPECT_TRUE(lines.contains("   7"));
    // The object's address differs from run to run, so the line is matched by its form and must
    // occur exactly once.
    EXPECT_EQ(1, lines.filter(QRegularExpression("^this #[0-9a-f]{8,}$")).size());
    EXPECT_EQ("", lines.last());
}

TEST_F(DynamicGeometryTest, AnswersItsInterfaceNames)
{
    // The queries go through a plain QObject pointer, so the answers come from the meta-object
    // functions and not from the static type.
    QObject* object = &m_geometry;
    EXPECT_NE(nullptr, object->qt_metacast("CDynamicGeometry"));
    EXPECT_NE(nullptr, object->qt_metacast("IGeometryInfo"));
    EXPECT_NE(nullptr, object->qt_metacast("telvor.widgets.IGeometryInfo/1.0"));
    // Both sides are compared as IGeometryInfo pointers, because the interface part of the object
    // may lie at another address than its QObject part.
    EXPECT_EQ(static_cast<IGeometryInfo*>(&m_geometry), qobject_cast<IGeometryInfo*>(object));
    // A plain QObject does not offer the interface. It is made a child of the geometry, which
    // deletes it.
    EXPECT_EQ(nullptr, qobject_cast<IGeometryInfo*>(new QObject(object)));
}

} // namespace
