// The job preview a simulated controller streams on its line-data channel:
// starting, refusing, cancelling, and how the streamed records become lines.
#include "Veltrano3/scene/JobPreviewSceneNode.h"

#include "support/BridgeFixture.h"
#include "support/RecordedReports.h"
#include "support/TssFixture.h"

#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QReadLocker>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using TLV_CAL_Tests::waitUntil;

namespace {

using Bytes = std::vector<uint8_t>;
using Words = std::vector<quint16>;

// Keeps the order of the parts, which matters because a record starts where the one before it
// ended.
Bytes join(std::initializer_list<Bytes> parts)
{
    // One payload can thus hold several records. The stream test also uses this to append one
    // record at a time to a block.
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// A record in the memory layout the controller layer hands on: host-order words.
Words words(const Bytes& wire)
{
    // The high byte comes first on the wire, so the bytes 0x01 0x02 become the word 0x0102
    // whatever the host's byte order. The bound i + 1 drops a single byte left over at the end.
    Words result;
    for (size_t i = 0; i + 1 < wire.size(); i += 2)
        result.push_back(quint16((wire[i] << 8) | wire[i + 1]));
    return result;
}

// Takes the point before the value, while lineDataRecord() wants the value first; the call below
// swaps them. The default value serves the cases that only look at points and kinds.
Words record(quint16 kind, float x, float y, float value = 0.5f)
{
    return words(QorSim::lineDataRecord(kind, value, x, y));
}

// The counterpart of join() for records that are already words, for packets handed straight to
// appendFromBuffer().
Words concat(std::initializer_list<Words> parts)
{
    Words result;
    for (const Words& part : parts)
        result.insert(result.end(), part.begin(), part.end());
    return result;
}

// A copy of one drawing in a form that both the node's lists and the Qt3D buffers can be read
// into, so that either side can stand on either side of a comparison.
struct Drawn
{
    QVector<QVector3D> vertices;
    QVector<QVector4D> custom;
    QVector<uint> indices;
};

Drawn drawnBy(CJobPreviewSceneNode& node)
{
    // Held until the returned copies are made, so the three lists belong to the same state of the
    // node even if blocks arrive meanwhile.
    QReadLocker locker(node.geometryLock());
    return Drawn{node.vertices(), node.customVertices(), node.indexList()};
}

// Copies the bytes instead of casting the pointer, because an offset into a byte array need not be
// aligned for Value. The caller checks that offset + sizeof(Value) lies within the data.
template <typename Value>
Value valueAt(const QByteArray& data, int offset)
{
    Value value;
    std::memcpy(&value, data.constData() + offset, sizeof value);
    return value;
}

// What the renderer is handed: the attributes of every drawing part read
// back from their Qt3D buffers as far as their counts reach, the parts in
// their order and their indices counted through.
Drawn uploadedBy(CJobPreviewSceneNode& node)
{
    Drawn drawn;
    // Each part counts its indices from zero, so the vertices of the parts before it are added.
    // With 4 vertices in the first part, index 1 of the second part comes out as 5.
    uint partStart = 0;
    for (auto* part : node.findChildren<CGraphicComponentSceneNode*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The buffers read below come from the part's geometry, which proves something about the
        // picture only if the renderer draws that same geometry.
        EXPECT_EQ(part->geometryRenderer()->geometry(), part->geometry());
        uint partCount = 0;
        for (Qt3DRender::QAttribute* attribute : part->geometry()->attributes()) {
            // An attribute without a buffer reads as empty data, so a count above zero ends in the
            // failure below and not in a null access.
            const QByteArray data = attribute->buffer() ? attribute->buffer()->data() : QByteArray();
            const bool index = attribute->attributeType() == Qt3DRender::QAttribute::IndexAttribute;
            const bool custom = attribute->name() == QLatin1String("customVertex");
            // An index is one 4-byte word; other attributes have vertexSize() floats of 4 bytes,
            // so 12 bytes for a position and 16 for a custom vertex.
            const int size = index ? 4 : int(attribute->vertexSize()) * 4;
            // Qt3D uses a stride of 0 for tightly packed values, which then lie one value size
            // apart.
            const int stride = attribute->byteStride() != 0 ? int(attribute->byteStride()) : size;
            for (int i = 0; i < int(attribute->count()); ++i) {
                const int offset = int(attribute->byteOffset()) + i * stride;
                // A count larger than the uploaded data must fail here before valueAt() reads past
                // the end. With 24 bytes of positions, i = 1 ends at 24 and passes, i = 2 would
                // end at 36 and is reported.
                if (offset + size > data.size()) {
                    ADD_FAILURE() << "attribute " << attribute->name().toStdString() << " reaches past its buffer";
                    break;
                }
                if (index)
                    drawn.indices << partStart + valueAt<quint32>(data, offset);
                else if (custom)
                    drawn.custom << valueAt<QVector4D>(data, offset);
                else
                    drawn.vertices << valueAt<QVector3D>(data, offset);
            }
            // The largest count of the part's attributes, the index attribute included. It can
            // serve as the vertex count because these line lists have one index for each vertex.
            partCount = std::max(partCount, attribute->count());
        }
        partStart += partCount;
    }
    return drawn;
}

// Compares the three lists one by one, so a failure names the list that differs, and adds the
// caller's label for the drawing.
void expectSameDrawing(const Drawn& actual, const Drawn& expected, const char* what)
{
    EXPECT_EQ(actual.vertices, expected.vertices) << what;
    EXPECT_EQ(actual.custom, expected.custom) << what;
    EXPECT_EQ(actual.indices, expected.indices) << what;
}

// A record is 7 words or 14 bytes. Kind 0 only moves the current point; the kinds 1 to 4 add two
// vertices, the current point and the record's own, which then becomes the current point.
TEST(JobPreviewRecords, WholeRecordsBecomeLinesFromThePreviousPoint)
{
    const struct
    {
        const char* name;
        // The byte count is kept apart from the words so that a case can offer fewer bytes than
        // its array holds: 14 + 12 ends 2 bytes before the second record is whole.
        std::vector<std::pair<Words, int>> packets; // words and the byte count handed over
        QVector<QVector3D> vertices;
        QVector<float> kinds;
    } cases[] = {
        {"a move draws nothing", {{record(0, 3, 4), 14}}, {}, {}},
        {"a tail line from the origin", {{record(2, 3, 4), 14}}, {{0, 0, 0}, {3, 4, 0}}, {2, 2}},
        {"a move sets the next start",
         {{concat({record(0, 1, 1), record(2, 3, 4)}), 28}},
         {{1, 1, 0}, {3, 4, 0}},
         {2, 2}},
        {"the next packet starts at the last end",
         {{record(1, 1, 0), 14}, {record(4, 1, 2), 14}},
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}},
         {1, 1, 4, 4}},
        {"15 bytes are one record", {{concat({record(3, 2, 2), Words{0x0102}}), 15}}, {{0, 0, 0}, {2, 2, 0}}, {3, 3}},
        // The words behind the byte count would make a second line if read.
        {"a partial trailing record is not read",
         {{concat({record(2, 1, 1), record(4, 5, 5)}), 14 + 12}},
         {{0, 0, 0}, {1, 1, 0}},
         {2, 2}},
        {"an empty packet draws nothing", {{record(2, 1, 1), 0}}, {}, {}},
        {"a move ending a packet sets the next packet's start",
         {{concat({record(1, 1, 0), record(0, 7, 7)}), 28}, {record(2, 8, 8), 14}},
         {{0, 0, 0}, {1, 0, 0}, {7, 7, 0}, {8, 8, 0}},
         {1, 1, 2, 2}},
    };
    QObject owner;
    for (const auto& c : cases) {
        // A new node for each case starts at the origin with no lines, so no case depends on the
        // one before it.
        CJobPreviewSceneNode node(nullptr, &owner);
        // All packets of a case go to the same node, since the current point must outlive a
        // packet: after a line to (1, 0), the second packet's line to (1, 2) starts at (1, 0).
        for (const auto& packet : c.packets)
            node.appendFromBuffer(packet.first.data(), packet.second, false);
        const Drawn drawn = drawnBy(node);
        EXPECT_EQ(drawn.vertices, c.vertices) << c.name;
        QVector<float> kinds;
        // The kind of a line is in the x component of both its vertices, so a single tail line
        // gives 2, 2.
        for (const QVector4D& custom : drawn.custom)
            kinds << custom.x();
        EXPECT_EQ(kinds, c.kinds) << c.name;
        // Expects 0, 1, 2 and so on: a point where two lines meet is stored twice, never shared
        // through its index.
        QVector<uint> expectedIndices;
        for (int i = 0; i < c.vertices.size(); ++i)
            expectedIndices << uint(i);
        EXPECT_EQ(drawn.indices, expectedIndices) << c.name;
    }
}

TEST(JobPreviewRecords, CarriesTheValueAndNamesTheChannelsOfTheFormats)
{
    QObject owner;
    CJobPreviewSceneNode node(nullptr, &owner);
    // 7.25 has an exact float value, so it can be compared for equality after its way through the
    // record's words.
    const Words line = record(1, 1, 2, 7.25f);
    node.appendFromBuffer(line.data(), 14, true);
    const Drawn drawn = drawnBy(node);
    ASSERT_EQ(drawn.custom.size(), 2);
    // The custom vertex holds the kind, then the value, then two zeros.
    EXPECT_EQ(drawn.custom.at(1), QVector4D(1.0f, 7.25f, 0.0f, 0.0f));
    EXPECT_EQ(node.objectName(), QStringLiteral("Job Preview"));
    EXPECT_EQ(node.primitiveType(), Qt3DRender::QGeometryRenderer::Lines);
    // The fifth entry repeats the first, since format 4 has no channel of its own and falls back
    // to the name of format 0.
    const char* names[] = {"LineDataCartesianXY", "LineDataCartesianXYZ", "LineDataCartesianMainOnlyXY",
                           "LineDataCartesianMainOnlyXYZ", "LineDataCartesianXY"};
    for (int format = 0; format < 5; ++format)
        EXPECT_EQ(CJobPreviewSceneNode::lineDataChannelName(format), QString::fromLatin1(names[format])) << format;
}

// Gives each test a preview below a parent node. The tests connect and set the viewed controller
// themselves, because they need controllers with different channels.
class JobPreviewTest : public TLV_CAL_Tests::CTssTest
{
protected:
    void SetUp() override
    {
        TLV_CAL_Tests::CTssTest::SetUp();
        parent = std::make_unique<CVectorEditorSceneNode>(nullptr, &owner);
        preview = new CJobPreviewSceneNode(parent.get(), &owner);
        // Made before any test touches the preview, so its count covers every state change of the
        // test.
        states = std::make_unique<QSignalSpy>(preview, &CJobPreviewSceneNode::previewStateChanged);
    }

    void TearDown() override
    {
        // The spy goes while the node it listens to still exists.
        states.reset();
        parent.reset();
    }

    // Streams the payloads, block 1 first, on the connections opened from now on.
    void script(const std::vector<Bytes>& payloads, int abortedBlock = 0, int foreignBlock = 0)
    {
        // Blocks are numbered from 1, so the default 0 for the aborted and the foreign block means
        // that there is none.
        QorSim::CSignalStreamSettings settings;
        settings.samplesPerSecond = 1000;
        settings.samplesPerBlock = 10;
        settings.scriptedPayloads = payloads;
        settings.abortedBlock = abortedBlock;
        settings.foreignConnectionBlock = foreignBlock;
        sim.commands.data->signalStreams()->setSettings(settings);
    }

    // The preview started and ended (or the bound passed).
    bool runPreview()
    {
        // The request must mark the preview as running before it returns. The result is therefore
        // false both for a preview that never started and for one that did not end in time.
        preview->requestTssData();
        return preview->isPreviewRunning() && waitUntil([&] { return !preview->isPreviewRunning(); });
    }

    // The arguments of the latest signal: the owner, then the running flag. Without any signal the
    // list is empty and value(1).toBool() is false too, so a test must also check the count.
    QVariantList lastState() const { return states->isEmpty() ? QVariantList() : states->last(); }

    QObject owner;
    std::unique_ptr<CVectorEditorSceneNode> parent;
    CJobPreviewSceneNode* preview = nullptr;
    std::unique_ptr<QSignalSpy> states;
};

TEST_F(JobPreviewTest, StartsWithTheParentRefusesASecondPreviewAndStopsWithTheParentOrAnotherController)
{
    ASSERT_TRUE(connectWith(QorSim::lineDataChannels()));
    preview->setViewedController(controller);
    // Disabled first, so that enabling is a change the preview can react to. Disabling while
    // nothing runs announces nothing, as the single state change checked below shows.
    parent->setEnabled(false);
    parent->setEnabled(true);
    ASSERT_TRUE(preview->isPreviewRunning());
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), 1);
    // Channel and an empty specifier.
    bool channelAsked = false;
    for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames()) {
        if (!frame.isRequest() || frame.command != "RequestTimedSignalStreamData")
            continue;
        // Collects the texts from the second child on, taking both strings and names, so the whole
        // argument list can be compared and an extra argument would fail as well.
        QStringList texts;
        for (const TLV_Kovlink::TAGOBJECT* tag = frame.child(1); tag; tag = tag->nextSibling())
            if (const auto* text = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(tag))
                texts << QString::fromStdString(text->text());
            else if (const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(tag))
                texts << QString::fromStdString(name->text());
        channelAsked = texts == QStringList{QStringLiteral("LineDataCartesianXY"), QString()};
        EXPECT_TRUE(channelAsked) << texts.join('|').toStdString();
    }
    ASSERT_EQ(states->count(), 1);
    // The signal carries the owner given to the constructor, not the preview node.
    EXPECT_EQ(states->at(0).at(0).value<QObject*>(), &owner);
    EXPECT_TRUE(states->at(0).at(1).toBool());

    // Starts recording only now, so the one report expected is the refusal of the second request.
    RecordedReports reports;
    preview->requestTssData();
    ASSERT_EQ(reports.reports.size(), 1u);
    const RecordedReport& refused = reports.reports.front();
    EXPECT_EQ(refused.identifier, QStringLiteral("VT_OperationFailed"));
    EXPECT_EQ(refused.sender, nullptr);
    EXPECT_EQ(refused.place, QStringLiteral("CJobPreviewSceneNode::requestTssData()"));
    EXPECT_EQ(refused.parameter("OPERATION"), QStringLiteral("requestTssData"));
    EXPECT_EQ(refused.parameter("CAUSE"), QStringLiteral("New preview not possible while another preview is running."));
    EXPECT_EQ(refused.parameter("REMEDY"),
              QStringLiteral("Wait until currently running preview has finished or abort it and try again."));
    EXPECT_TRUE(preview->isPreviewRunning());
    // A refusal must leave the running preview alone: no further request goes out and none is
    // cancelled.
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), 1);
    EXPECT_EQ(sentCount("CancelTimedSignalStreamData"), 0);

    // The parent disabled aborts the preview, enabled again starts the next.
    parent->setEnabled(false);
    // The preview counts as ended at once, while the cancel command still has to reach the
    // simulator and is waited for.
    EXPECT_FALSE(preview->isPreviewRunning());
    EXPECT_TRUE(waitUntil([&] { return sentCount("CancelTimedSignalStreamData") == 1; }));
    // Two changes by now, start and stop; the restart below adds the third and the change of
    // controller the fourth.
    ASSERT_EQ(states->count(), 2);
    EXPECT_FALSE(states->at(1).at(1).toBool());
    parent->setEnabled(true);
    EXPECT_TRUE(preview->isPreviewRunning());
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), 2);

    // The same controller again changes nothing; another one ends the preview.
    preview->setViewedController(controller);
    EXPECT_TRUE(preview->isPreviewRunning());
    // No controller counts as another controller, so the preview is cancelled as if a different
    // one had been set.
    preview->setViewedController(nullptr);
    EXPECT_FALSE(preview->isPreviewRunning());
    EXPECT_TRUE(waitUntil([&] { return sentCount("CancelTimedSignalStreamData") == 2; }));
    ASSERT_EQ(states->count(), 4);
    EXPECT_FALSE(states->at(3).at(1).toBool());
}

// Blocks of many sizes, some ending on a move, against the same records
// drawn at once; then a shorter preview and one without lines.
TEST_F(JobPreviewTest, ADrawingStreamedInBlocksEqualsTheRecordsDrawnAtOnce)
{
    ASSERT_TRUE(connectWith(QorSim::lineDataChannels()));
    preview->setViewedController(controller);

    // One sample per block, where script() has 10: at 1000 samples per second, 300 blocks are set
    // to last about 0.3 seconds instead of 3.
    const auto stream = [&](const std::vector<Bytes>& payloads) {
        QorSim::CSignalStreamSettings settings;
        settings.samplesPerSecond = 1000;
        settings.samplesPerBlock = 1;
        settings.scriptedPayloads = payloads;
        sim.commands.data->signalStreams()->setSettings(settings);
        return runPreview();
    };
    // Feeds all records to a separate node in one call, without a controller, and compares its
    // buffers with its own lists first. A fault in the reference is then reported as such and not
    // as a streaming difference.
    const auto drawnAtOnce = [&](const std::vector<Bytes>& payloads) {
        Bytes all;
        for (const Bytes& payload : payloads)
            all.insert(all.end(), payload.begin(), payload.end());
        const Words allWords = words(all);
        CJobPreviewSceneNode reference(nullptr, &owner);
        reference.appendFromBuffer(allWords.data(), int(2 * allWords.size()), true);
        // Must come before uploadedBy(), which reads the Qt3D buffers and not the node's lists.
        reference.commitGeometry();
        const Drawn drawn = uploadedBy(reference);
        expectSameDrawing(drawnBy(reference), drawn, "the reference");
        return drawn;
    };

    // Enough lines that the buffers grow on the way.
    std::vector<Bytes> payloads;
    // Runs on across the blocks, which makes every x coordinate unique, so a lost or swapped
    // record shows. The name hides the helper record() within this test.
    int record = 0;
    for (int block = 0; block < 300; ++block) {
        Bytes payload;
        // Block sizes vary from 1 to 39 records: block 0 has 1, block 1 has 8, block 6 has 1 + 42
        // % 39 = 4. The 300 blocks hold 5994 records together.
        for (int i = 0; i < 1 + (block * 7) % 39; ++i, ++record) {
            // Every ninth record and the first of every fifth block are moves, the others cycle
            // through the kinds 1 to 4: record 10 gets 1 + 10 % 4 = 3. Block 0 is a single move,
            // so a start point must also survive a block that draws nothing.
            const quint16 kind = record % 9 == 0 || (i == 0 && block % 5 == 0) ? 0 : quint16(1 + record % 4);
            payload = join({payload, QorSim::lineDataRecord(kind, float(record), float(record % 101),
                                                            float(record % 57) - 20.0f)});
        }
        payloads.push_back(payload);
    }
    ASSERT_TRUE(stream(payloads));
    Drawn expected = drawnAtOnce(payloads);
    // More than one drawing part.
    ASSERT_GT(expected.vertices.size(), CJobPreviewSceneNode::PartVertices + 1000);
    // The buffers and the node's lists are compared separately, since blocks could be appended
    // correctly and still be uploaded wrongly.
    expectSameDrawing(uploadedBy(*preview), expected, "300 blocks");
    expectSameDrawing(drawnBy(*preview), expected, "300 blocks in memory");

    // The line to (4, 4) starts at (3, 3), the middle block only moves, and the last line runs
    // from (9, 9) to (1, 1): four vertices in all. Counts left from the long preview would show up
    // here as extra vertices.
    const std::vector<Bytes> shorter = {join({QorSim::lineDataRecord(0, 0, 3, 3), QorSim::lineDataRecord(2, 0, 4, 4)}),
                                        QorSim::lineDataRecord(0, 0, 9, 9), QorSim::lineDataRecord(4, 0, 1, 1)};
    ASSERT_TRUE(stream(shorter));
    expected = drawnAtOnce(shorter);
    ASSERT_EQ(expected.vertices.size(), 4);
    expectSameDrawing(uploadedBy(*preview), expected, "a shorter preview");

    // A single move draws nothing, yet the lines of the preview before must be gone.
    ASSERT_TRUE(stream({QorSim::lineDataRecord(0, 0, 5, 5)}));
    expectSameDrawing(uploadedBy(*preview), Drawn{}, "a preview without lines");
}

TEST_F(JobPreviewTest, AChannelTheControllerLacksStartsNothing)
{
    ASSERT_TRUE(connectWith(TLV_CAL_Tests::tssTestChannels()));
    preview->setViewedController(controller);
    // Tries both ways to start a preview, the direct request and the enabling of the parent.
    preview->requestTssData();
    parent->setEnabled(false);
    parent->setEnabled(true);
    EXPECT_FALSE(preview->isPreviewRunning());
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), 0);
    // Not even a start followed by a stop is announced.
    EXPECT_EQ(states->count(), 0);
}

TEST_F(JobPreviewTest, StreamedBlocksDrawUntilTheLastAndTheLinesStay)
{
    ASSERT_TRUE(connectWith(QorSim::lineDataChannels()));
    preview->setViewedController(controller);

    // A first preview: two blocks, the second the last.
    script({QorSim::lineDataRecord(1, 0, 1, 1), join({QorSim::lineDataRecord(0, 0, 5, 5),
                                                       QorSim::lineDataRecord(4, 0, 6, 5)})});
    ASSERT_TRUE(runPreview());
    Drawn drawn = drawnBy(*preview);
    // The first line starts at the origin. The second block moves to (5, 5) before its line, so
    // nothing joins (1, 1) to it.
    EXPECT_EQ(drawn.vertices, (QVector<QVector3D>{{0, 0, 0}, {1, 1, 0}, {5, 5, 0}, {6, 5, 0}}));
    EXPECT_EQ(lastState().value(1).toBool(), false);
    EXPECT_EQ(states->count(), 2);
    // Ended previews are not aborted again: the lines stay.
    preview->abortPreview();
    EXPECT_EQ(drawnBy(*preview).vertices.size(), 4);

    // The next preview's first block clears them; a block of another
    // connection is ignored; the aborted flag ends it.
    script({QorSim::lineDataRecord(3, 0, 2, 0), QorSim::lineDataRecord(3, 0, 9, 9),
            QorSim::lineDataRecord(2, 0, 2, 2), QorSim::lineDataRecord(2, 0, 7, 7)},
           3, 2);
    ASSERT_TRUE(runPreview());
    drawn = drawnBy(*preview);
    // Starts at the origin again, not at the last end (6, 5). Block 2 belongs to another
    // connection, so (9, 9) is missing. Block 3 is the aborted one, but its line is still drawn
    // from (2, 0), and (7, 7) of block 4 never appears.
    EXPECT_EQ(drawn.vertices, (QVector<QVector3D>{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
    // Two changes for each of the two previews; the abort of the ended one added none.
    EXPECT_EQ(states->count(), 4);
    EXPECT_FALSE(lastState().value(1).toBool());
}

} // namespace
