// The signal-stream sample nodes drawing what a controller connected to the
// simulator streams, in Qt3D windows with the editor's frame graph.
#include "support/BridgeFixture.h"
#include "support/RenderedFrames.h"
#include "support/TssFixture.h"
#include "gl/signalstreams/TssEditorWindow.h"

#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/signalstreams/TssCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QLayer>

#include <QCoreApplication>
#include <QPointer>
#include <QReadLocker>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;
using RenderedFrames::Background;
using RenderedFrames::keep;
using RenderedFrames::near;
using RenderedFrames::settledFrame;
using TssEditorWindow::Editor;
using TssEditorWindow::ReportedMessages;

namespace {

// The grid test compares pixels with this colour exactly, so a node must draw it unblended there;
// the symbol test allows a tolerance for its line edges.
const QColor LayerColour(200, 30, 30);
const QString Tracked = QStringLiteral("TrackedScannerPositionXYZ");
const QString Commanded = QStringLiteral("CommandedScannerPositionXYZ");
// An overlay name joins a signal channel, a dot, one of its axes, an @ and the cartesian channel
// that supplies the positions. Each part has to match an entry of displayChannels().
const QString Gate = QStringLiteral("TrackedLaserSwitchingTime.Gate@TrackedScannerPositionXYZ");
const QString Heat = QStringLiteral("PyrometerTemperature.Celsius@TrackedScannerPositionXYZ");

// Each entry holds a channel's name, its sample type and its axes. A test can only show channels
// that are listed here, since this is what it passes to connectWith().
std::vector<QorSim::CSimChannel> displayChannels()
{
    return {{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
            {"CommandedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
            {"Spot_Position_XYZ", "mmCartesianSample", {"X", "Y", "Z"}},
            {"TrackedLaserSwitchingTime", "digital16bit", {"Gate"}},
            {"CommandedLaserSwitchingTime", "digital16bit", {"Gate"}},
            {"PyrometerTemperature", "degreeCelsius", {"Celsius"}}};
}

// Packs each point as three 32-bit floats, x, y and a z of 0, so nine points make 108 bytes. The
// scripted coordinates are multiples of 0.25, which a float holds exactly; the tests can therefore
// look them up by equality later.
std::vector<uint8_t> positions(const QVector<QPointF>& points)
{
    CRecordBytes record;
    for (const QPointF& point : points)
        record.f32(float(point.x())).f32(float(point.y())).f32(0.0f);
    return record.bytes;
}

// Qt's warnings while it lives, passed on as well.
class CapturedWarnings
{
public:
    // Only one instance may live at a time: the captured lines and the handler to forward to are
    // shared by all instances, and the constructor clears the lines of the one before.
    CapturedWarnings() : m_previous(qInstallMessageHandler(&CapturedWarnings::record))
    {
        lines().clear();
        previous() = m_previous;
    }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }

    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    // Static like the lines, because qInstallMessageHandler() takes a plain function pointer and
    // record() therefore has no object to ask.
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    // Keeps warnings and critical messages as "category: text", so that a later filter can match
    // either part. Messages of other types are forwarded without being kept.
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            lines().append(QStringLiteral("%1: %2").arg(QLatin1String(context.category ? context.category : ""), text));
        if (previous())
            previous()(type, context, text);
    }

    QtMessageHandler m_previous;
};

// A test connects the channels, sets up the stream, builds an editor and a node, and only then
// enables the node, which requests the data. It waits with draws() before it looks at pixels.
class TssSampleDisplayTest : public CTssTest
{
protected:
    void SetUp() override
    {
        CTssTest::SetUp();
        // QTemporaryDir::filePath() returns an empty string when the folder could not be created,
        // so the test stops here rather than give nodes settings without a file of their own.
        ASSERT_TRUE(settingsFolder.isValid());
    }

    // Generated samples: sample s of a cartesian channel lies at (s, s/2, -s),
    // of a digital channel has the value s, of a temperature channel 20 + s/4
    // degrees. 'blocks' 0: until aborted.
    void streamGenerated(int samplesPerSecond, int samplesPerBlock, int blocks)
    {
        // For example (1000, 6, 1) asks for one block with samples 0 to 5, which lie on a line
        // from (0, 0) to (5, 2.5) in the x-y plane.
        QorSim::CSignalStreamSettings settings;
        settings.samplesPerSecond = samplesPerSecond;
        settings.samplesPerBlock = samplesPerBlock;
        settings.blocksPerStream = blocks;
        sim.commands.data->signalStreams()->setSettings(settings);
    }

    // A cartesian node of the layer colour, loaded from empty settings.
    CTssCartesianSampleSceneNode* cartesianNode(Editor& editor, const QString& channel)
    {
        // The layer becomes the node's parent and deletes it. Registering the channel here also
        // gives it the id that geometryOf() looks up, so the tests call that only after creating
        // the node.
        auto* node = new CTssCartesianSampleSceneNode(editor.layer, &editor.window, controller,
                                                      manager->registerChannel(channel), channel, QString());
        node->setLayerColor(LayerColour);
        // With nothing stored in the settings, the material ends up with the layer colour set
        // above and a point size of 6; the grid test checks both.
        node->loadMaterialProperties(&settings);
        return node;
    }

    // The geometry belongs to the data manager, not to a node: it can be configured before a node
    // is enabled, and it outlives the node that shows it.
    CTssAbstractData* geometryOf(const QString& channel) const
    {
        return manager->getGeometry(manager->channelId(channel));
    }

    // A node has no renderers until it is enabled, hence the null check first. The second part
    // counts only while its renderer is enabled; a wrapped ring of 8 that starts at slot 2 gives 6
    // + 2 = 8.
    static bool draws(CTssSampleSceneNode* node, int samples)
    {
        return node->firstPartRenderer() && node->firstPartContainer()->isEnabled() &&
               node->firstPartRenderer()->vertexCount() + (node->secondPartRenderer()->isEnabled()
                                                               ? node->secondPartRenderer()->vertexCount()
                                                               : 0) >= samples;
    }

    // Must stay declared before the settings: their initializer needs the folder's path, and on
    // destruction QSettings writes its pending changes before the folder is removed.
    QTemporaryDir settingsFolder;
    QSettings settings{settingsFolder.filePath(QStringLiteral("options.ini")), QSettings::IniFormat};
};

// Runs along x first, then y, so an index tells the place: in a 4 by 4 grid index 9 is row 2,
// column 1. Four consecutive points form one row, which the wrapped-ring test sends as one block.
QVector<QPointF> grid(const QVector<double>& xs, const QVector<double>& ys)
{
    QVector<QPointF> points;
    for (const double y : ys)
        for (const double x : xs)
            points.append(QPointF(x, y));
    return points;
}

// The view maps 2 units to 120 pixels, so points 0.5 apart are 30 pixels apart and their 6-pixel
// discs cannot touch. That makes the exact pixel count at the end possible.
TEST_F(TssSampleDisplayTest, SamplesOnAGridAreRoundPointsOfTheLayerColour)
{
    ASSERT_TRUE(connectWith(displayChannels()));
    const QVector<QPointF> points = grid({-0.5, 0.0, 0.5}, {-0.5, 0.0, 0.5});
    scriptBlocks({positions(points)});
    Editor editor;
    CTssCartesianSampleSceneNode* node = cartesianNode(editor, Tracked);
    EXPECT_EQ(LayerColour, node->material()->color());
    EXPECT_EQ(6.0f, node->material()->size());
    EXPECT_FALSE(node->hasData());

    node->setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return draws(node, 9); }));
    EXPECT_TRUE(node->hasData());
    EXPECT_EQ(QStringLiteral("geometry of TrackedScannerPositionXYZ"), geometryOf(Tracked)->objectName());
    EXPECT_EQ(QStringLiteral("TrackedScannerPositionXYZ first part container"), node->firstPartContainer()->objectName());
    EXPECT_EQ(QStringLiteral("TrackedScannerPositionXYZ second part container"),
              node->secondPartContainer()->objectName());
    EXPECT_TRUE(node->firstPartContainer()->components().contains(editor.frameGraph->tssDataLayer()));
    EXPECT_FALSE(node->secondPartContainer()->isEnabled()) << "an unwrapped ring needs one part";

    // draws() only looks at the renderers' vertex counts, which says nothing about pixels yet; the
    // frame is therefore captured separately once it has settled.
    const QImage image = settledFrame(editor.window);
    ASSERT_FALSE(image.isNull());
    keep(image, "tss-grid.png");
    // Counted over the whole image, so a stray point far from the grid is noticed too.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixelColor(x, y) == Background ? 0 : 1;
    for (const QPointF& point : points) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y()).toStdString());
        // The search square reaches 8 pixels from the centre, enough for a whole point and well
        // short of the neighbour 30 pixels away.
        const QPoint centre = editor.windowPoint(image, point).toPoint();
        const QRect bounds = RenderedFrames::boundsOf(image, LayerColour, QRect(centre - QPoint(8, 8), QSize(16, 16)), 0);
        EXPECT_EQ(QSize(6, 6), bounds.size()) << "points of size 6";
        // With a radius of 3, a corner pixel's centre is 3.54 pixels out (2.5 each way) and stays
        // dark, while the pixel next to it, at 2.92, is lit.
        for (const QPoint& corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
            EXPECT_EQ(Background, image.pixelColor(corner)) << "outside the radius";
        // The points fall on the border between pixels, for instance at 30.0, where rounding could
        // pick either side. Half a pixel more lands in the middle of one.
        EXPECT_EQ(LayerColour, editor.colourNear(image, point, QPointF(0.5, 0.5)));
    }
    // Nine round points of 32 pixels each and nothing else.
    EXPECT_EQ(9 * 32, lit);
}

TEST_F(TssSampleDisplayTest, AWrappedRingIsDrawnOnceInTwoPartsAndItsOverflowIsReported)
{
    ASSERT_TRUE(connectWith(displayChannels()));
    const QString channel = QStringLiteral("Spot_Position_XYZ");
    // Sixteen samples into eight slots, in blocks far enough apart that the
    // ring is uploaded between them: the last block runs past the ring's end.
    const QVector<QPointF> points = grid({-0.75, -0.25, 0.25, 0.75}, {-0.75, -0.25, 0.25, 0.75});
    QorSim::CSignalStreamSettings streaming;
    streaming.samplesPerSecond = 1000;
    // 400 samples at 1000 per second stand for 0.4 seconds per block, although each scripted
    // payload holds just four points.
    streaming.samplesPerBlock = 400;
    for (int block = 0; block < 4; ++block)
        streaming.scriptedPayloads.push_back(positions(points.mid(4 * block, 4)));
    sim.commands.data->signalStreams()->setSettings(streaming);
    Editor editor;
    CTssCartesianSampleSceneNode* node = cartesianNode(editor, channel);
    const unsigned int capacity = 8;
    // The size is set before the node is enabled, so the ring is already small when the first
    // sample arrives. The check makes sure the value was not rounded or refused, as the slot
    // arithmetic below relies on it.
    geometryOf(channel)->setMaxSampleCount(capacity);
    ASSERT_EQ(capacity, geometryOf(channel)->maxSampleCount());

    // Has to exist before the node is enabled, since it only collects messages sent while it
    // lives.
    ReportedMessages reports;
    CTssAbstractData* geometry = geometryOf(channel);
    // The upload that finds the ring run past its end sends the tail and
    // reports the overflow; the next one sends the rest.
    int uploadsAfterOverflow = -1;
    // With the window as context the lambda runs in the window's thread, whichever thread emits
    // the signal, so the counter needs no lock.
    QObject::connect(geometry, &CRingBufferGeometry::maxSampleCountOverflow, &editor.window,
                     [&] { uploadsAfterOverflow = 0; });
    QObject::connect(geometry, &CRingBufferGeometry::geometryHasChanged, &editor.window, [&] {
        if (uploadsAfterOverflow >= 0)
            ++uploadsAfterOverflow;
    });
    node->setEnabled(true);
    // Waits on the received count, not the stored one, because the ring never holds more than 8 of
    // the 16 samples.
    ASSERT_TRUE(waitUntil([&] { return geometry->receivedSampleCount() == 16 && uploadsAfterOverflow >= 2; }));

    int first = 0;
    QSet<QPair<float, float>> stored;
    QVector<QPair<float, float>> inOrder;
    {
        // The start and the slots are read under one lock; otherwise a write in between could move
        // the start and mix two states of the ring.
        QReadLocker locker(geometry->getGeometryLock());
        first = geometry->firstSample();
        for (unsigned int slot = 0; slot < capacity; ++slot) {
            const QVector3D at = geometry->vertexAt((unsigned(first) + slot) % capacity);
            stored.insert({at.x(), at.y()});
            inOrder.append({at.x(), at.y()});
        }
    }
    // With a start of 0 the second part would be empty and the checks below would prove nothing
    // about wrapping.
    ASSERT_NE(0, first) << "the ring has wrapped";
    // The first part runs from the oldest sample to the ring's end, the second from slot 0 up to
    // the oldest. A start of 2 gives slots 2 to 7 (6 vertices), then 0 and 1 (2 vertices).
    EXPECT_EQ(first, node->firstPartRenderer()->firstVertex());
    EXPECT_EQ(int(capacity) - first, node->firstPartRenderer()->vertexCount());
    EXPECT_EQ(0, node->secondPartRenderer()->firstVertex());
    EXPECT_EQ(first, node->secondPartRenderer()->vertexCount());
    EXPECT_TRUE(node->secondPartContainer()->isEnabled());
    EXPECT_TRUE(node->secondPartRenderer()->isEnabled());
    // Oldest first: the drawn order runs through the newest samples in the
    // order they came (the ring's first slot repeats the slot before it).
    QVector<int> drawnOrder;
    // Equal neighbours are merged, so slots read as 9, 10, 11, 12, 13, 14, 14, 15 give 9 to 15. A
    // position that was never streamed would appear as -1 and fail the comparison.
    for (const QPair<float, float>& at : inOrder) {
        const int index = points.indexOf(QPointF(double(at.first), double(at.second)));
        if (drawnOrder.isEmpty() || drawnOrder.last() != index)
            drawnOrder.append(index);
    }
    EXPECT_EQ(QVector<int>({9, 10, 11, 12, 13, 14, 15}), drawnOrder);

    const QImage image = settledFrame(editor.window);
    keep(image, "tss-wrapped.png");
    int litCells = 0;
    // Checks all sixteen positions in both directions: a stored sample must be lit, and an
    // overwritten one must be gone from the picture.
    for (const QPointF& point : points) {
        const bool lit = editor.colourNear(image, point, QPointF(0.5, 0.5)) == LayerColour;
        litCells += lit ? 1 : 0;
        EXPECT_EQ(stored.contains({float(point.x()), float(point.y())}), lit)
            << "(" << point.x() << ", " << point.y() << ")";
    }
    EXPECT_EQ(stored.size(), litCells);
    EXPECT_EQ(int(capacity) - 1, litCells) << "the first slot repeats the last one";

    const QList<ReportedMessages::Message> overruns = reports.named(QStringLiteral("VT_BufferOverrun"));
    ASSERT_FALSE(overruns.isEmpty());
    EXPECT_EQ(controller, overruns.first().sender);
    EXPECT_EQ(QStringLiteral("CTssCartesianSampleSceneNode::appendVertices()"), overruns.first().place);
    // The message carries the channel's name with spaces in place of the underscores.
    EXPECT_EQ(QStringLiteral("Spot Position XYZ"), overruns.first().parameters.value(QStringLiteral("CHANNELNAME")));
}

// The generated gate value equals the sample number, so samples 0, 1 and 2 give a cross, a circle
// and a cross. At 26.25 pixels per unit neighbours are about 29 pixels apart, so even the larger
// symbols stay clear of each other.
TEST_F(TssSampleDisplayTest, AGateThatIsOnIsACircleOfTheSymbolRadiusAndOffIsACross)
{
    ASSERT_TRUE(connectWith(displayChannels()));
    streamGenerated(1000, 6, 1);
    Editor editor(QRectF(-1.0, -1.0, 7.0, 7.0), 210);
    auto* node = new CTssDigitalAxisOverCartesianSampleSceneNode(editor.layer, &editor.window, controller,
                                                                 manager->registerChannel(Gate), Gate, QString());
    node->setLayerColor(LayerColour);
    node->loadMaterialProperties(&settings);
    EXPECT_EQ(7.0f, node->material()->symbolRadius());
    EXPECT_EQ(3.0f, node->material()->lineWidth());
    // The loaded defaults are checked above, before the test replaces them.
    node->material()->setLineWidth(1.0f);
    node->setEnabled(true);
    CTssAbstractData* geometry = geometryOf(Gate);
    ASSERT_NE(nullptr, geometry);
    // Only the first three samples are examined below; the wait asks for one more than that.
    ASSERT_TRUE(waitUntil([&] { return geometry->sampleCount() >= 4 && draws(node, geometry->sampleCount()); }));

    struct Sample
    {
        QPointF at;
        unsigned int value;
    };
    QVector<Sample> samples;
    {
        QReadLocker locker(geometry->getGeometryLock());
        for (int i = 0; i < geometry->sampleCount(); ++i)
            samples.append({geometry->vertexAt(unsigned(i)).toPointF(), geometry->customUInt32ValueAt(unsigned(i))});
    }
    // The expectations below depend on these values, so the test stops if the stream delivered
    // anything else.
    ASSERT_EQ(0u, samples.at(0).value);
    ASSERT_EQ(1u, samples.at(1).value);
    ASSERT_EQ(2u, samples.at(2).value) << "any value but 1 is off";

    for (const float radius : {5.0f, 9.0f}) {
        SCOPED_TRACE(radius);
        // Changed on a node that is already drawing and receives no new samples: the material
        // alone has to bring the new size to the screen.
        node->material()->setSymbolRadius(radius);
        const QImage image = settledFrame(editor.window);
        keep(image, radius < 6.0f ? "tss-symbols-5.png" : "tss-symbols-9.png");
        for (int i = 0; i < 3; ++i) {
            const Sample& sample = samples.at(i);
            const QPointF centre = editor.windowPoint(image, sample.at);
            // Searches 3 by 3 pixels, which forgives a line that is one pixel off. For the places
            // expected to be dark it is the stricter test, as all nine pixels must be free of the
            // colour.
            auto litAt = [&](double dx, double dy) {
                const QPoint pixel(int(std::floor(centre.x() + dx)), int(std::floor(centre.y() + dy)));
                for (int ox = -1; ox <= 1; ++ox)
                    for (int oy = -1; oy <= 1; ++oy)
                        if (near(image.pixelColor(pixel + QPoint(ox, oy)), LayerColour, 40))
                            return true;
                return false;
            };
            // The circle's line is looked for slightly outside the nominal radius: at 5.5 pixels
            // for radius 5 and 9.9 for radius 9.
            const double circle = 1.1 * radius;
            // An arm of the cross ends at 0.707 times the radius on each axis, and this is 70
            // percent of the way there: about 2.5 pixels for radius 5, 4.5 for radius 9.
            const double diagonal = 0.707 * radius * 0.7;
            if (sample.value == 1) {
                EXPECT_TRUE(litAt(0, -circle)) << "top of the circle";
                EXPECT_TRUE(litAt(circle, 0)) << "right of the circle";
                EXPECT_TRUE(litAt(0, circle)) << "bottom of the circle";
                EXPECT_FALSE(litAt(0, 0)) << "the centre stays dark";
                EXPECT_FALSE(litAt(0, -circle - 3)) << "nothing beyond the radius";
            } else {
                EXPECT_TRUE(litAt(0, 0)) << "the diagonals cross at the position";
                for (const QPointF& corner : {QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1), QPointF(-1, -1)})
                    EXPECT_TRUE(litAt(corner.x() * diagonal, corner.y() * diagonal)) << corner.x() << corner.y();
                // Straight above the centre lies the gap between two arms, so only a circle could
                // light this spot.
                EXPECT_FALSE(litAt(0, -circle)) << "no circle";
                EXPECT_FALSE(litAt(0.707 * radius + 3, 0.707 * radius + 3)) << "the cross ends at its reach";
            }
        }
    }
}

// At 32 pixels per unit the three samples fall on pixel borders at least 32 pixels apart, leaving
// room for points of size 10. No layer colour is set, since the colours come from the
// temperatures.
TEST_F(TssSampleDisplayTest, TemperaturesAreGradedBetweenTheTwoColours)
{
    ASSERT_TRUE(connectWith(displayChannels()));
    streamGenerated(1000, 3, 1);
    Editor editor(QRectF(-1.0, -1.0, 4.0, 4.0), 160);
    auto* node = new CTssTemperatureOverCartesianSampleSceneNode(editor.layer, &editor.window, controller,
                                                                 manager->registerChannel(Heat), Heat, QString());
    node->loadMaterialProperties(&settings);
    node->material()->setPointSize(10.0f);
    const QColor start(0, 0, 255);
    const QColor end(255, 0, 0);
    node->material()->setStartColor(start);
    node->material()->setEndColor(end);
    node->setEnabled(true);
    CTssAbstractData* geometry = geometryOf(Heat);
    ASSERT_TRUE(waitUntil([&] { return geometry->sampleCount() == 3 && draws(node, 3); }));

    // Each vertex holds the position in x, y and z and the temperature in w.
    QVector<QVector4D> samples;
    {
        QReadLocker locker(geometry->getGeometryLock());
        for (unsigned int i = 0; i < 3; ++i)
            samples.append(geometry->customVertexAt(i));
    }
    // 20, 20.25 and 20.5 degrees.
    const float low = samples.at(0).w();
    const float high = samples.at(2).w();
    ASSERT_LT(low, samples.at(1).w());
    ASSERT_LT(samples.at(1).w(), high);
    // The middle sample is halfway, (20.25 - 20) / 0.5 = 0.5, and half of 255 is 127.5; the
    // comparison allows for rounding either way.
    const QColor mid(128, 0, 128);

    struct Row
    {
        const char* name;
        float startTemperature;
        float endTemperature;
        QColor expected[3];
    };
    // Swapped limits must not swap the colours: the lower temperature keeps the start colour.
    // Equal limits leave no range to divide by, and every sample then gets the middle colour.
    const Row rows[] = {
        {"start, mid and end", low, high, {start, mid, end}},
        {"start above end: the same colours", high, low, {start, mid, end}},
        {"equal temperatures: all mid", samples.at(1).w(), samples.at(1).w(), {mid, mid, mid}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        node->material()->setStartTemperature(row.startTemperature);
        node->material()->setEndTemperature(row.endTemperature);
        const QImage image = settledFrame(editor.window);
        keep(image, "tss-temperatures.png");
        for (int i = 0; i < 3; ++i) {
            const QPointF at(double(samples.at(i).x()), double(samples.at(i).y()));
            const QColor seen = editor.colourNear(image, at, QPointF(0.5, 0.5));
            EXPECT_TRUE(near(row.expected[i], seen, 2)) << i << ": " << seen.name().toStdString();
            // Round: the corner of the point's square is left alone.
            EXPECT_EQ(Background, editor.colourNear(image, at, QPointF(4.5, 4.5)));
        }
    }
}

// The stream is endless at 50 samples per second, and the view reaches x = 500, so new samples
// stay visible for about ten seconds. A pixel covers about 4 units, so the points merge into one
// line.
TEST_F(TssSampleDisplayTest, ASecondEditorCannotShowAChannelTheFirstOneShows)
{
    ASSERT_TRUE(connectWith(displayChannels()));
    streamGenerated(50, 1, 0);
    const QRectF area(-1.0, -1.0, 500.0, 500.0);
    Editor first(area);
    Editor second(area);
    CTssCartesianSampleSceneNode* shown = cartesianNode(first, Tracked);
    CTssCartesianSampleSceneNode* refused = cartesianNode(second, Tracked);
    shown->setEnabled(true);
    CTssAbstractData* geometry = geometryOf(Tracked);
    ASSERT_TRUE(waitUntil([&] { return draws(shown, 2); }));

    ReportedMessages reports;
    refused->setEnabled(true);
    // The refusal happens inside setEnabled() itself, so neither this check nor the one for the
    // message has to wait.
    EXPECT_FALSE(refused->isEnabled()) << "it switches itself off";
    EXPECT_EQ(nullptr, refused->firstPartContainer());
    const QList<ReportedMessages::Message> failures = reports.named(QStringLiteral("VT_OperationFailed"));
    ASSERT_EQ(1, failures.size());
    EXPECT_EQ(controller, failures.first().sender);
    EXPECT_EQ(QStringLiteral("CTssCartesianSampleSceneNode::requestTssData()"), failures.first().place);
    EXPECT_EQ(QStringLiteral("Activating the TrackedScannerPositionXYZ layer"),
              failures.first().parameters.value(QStringLiteral("OPERATION")));
    EXPECT_EQ(QStringLiteral("There is VectorEditor instance with a TrackedScannerPositionXYZ layer already. At the "
                             "moment only one VectorEditor instance can have this layer active!"),
              failures.first().parameters.value(QStringLiteral("CAUSE")));
    EXPECT_TRUE(failures.first().parameters.value(QStringLiteral("REMEDY")).toString().isEmpty());
    // The renderer that shows a geometry is its parent, which tells who holds it at the moment.
    EXPECT_EQ(shown->firstPartRenderer(), geometry->parent()) << "the first editor keeps the geometry";

    // The first editor goes on drawing what arrives.
    const int before = geometry->sampleCount();
    ASSERT_TRUE(waitUntil([&] { return draws(shown, before + 2); }));
    const QImage image = settledFrame(first.window);
    keep(image, "tss-first-editor.png");
    QVector3D newest;
    {
        QReadLocker locker(geometry->getGeometryLock());
        // Not necessarily the latest sample, but the last of the before + 2 that the wait has
        // shown to be drawn.
        newest = geometry->vertexAt(unsigned(before + 1));
    }
    EXPECT_EQ(LayerColour, first.colourNear(image, newest.toPointF()));
    const QImage refusedImage = settledFrame(second.window);
    EXPECT_NE(LayerColour, second.colourNear(refusedImage, newest.toPointF()));
}

// The two editors show different channels, because a channel can be active in only one of them at
// a time.
TEST_F(TssSampleDisplayTest, EnablingAndDisablingKeepTheSamplesAndTheGeometry)
{
    ASSERT_TRUE(connectWith(displayChannels()));
    streamGenerated(50, 1, 0);
    // Created before the editors, so that messages from setting them up and from closing the
    // second one are captured as well.
    CapturedWarnings warnings;
    const QRectF area(-1.0, -1.0, 500.0, 500.0);
    Editor first(area);
    // Held by pointer so that it can be closed in the middle of the test while the first editor
    // goes on.
    auto second = std::make_unique<Editor>(area);
    CTssCartesianSampleSceneNode* tracked = cartesianNode(first, Tracked);
    CTssCartesianSampleSceneNode* commanded = cartesianNode(*second, Commanded);

    // Under a disabled layer enabling asks for nothing.
    first.layer->setEnabled(false);
    tracked->setEnabled(true);
    EXPECT_EQ(nullptr, tracked->firstPartContainer());
    EXPECT_EQ(0, geometryOf(Tracked)->requestCount());
    first.layer->setEnabled(true);
    EXPECT_EQ(nullptr, tracked->firstPartContainer()) << "until the node itself is enabled again";
    // The node counts as enabled already, so setting it to true again would change nothing; it has
    // to go through false to make its request.
    tracked->setEnabled(false);
    tracked->setEnabled(true);
    EXPECT_EQ(1, geometryOf(Tracked)->requestCount());
    commanded->setEnabled(true);
    CTssAbstractData* geometry = geometryOf(Tracked);
    ASSERT_TRUE(waitUntil([&] { return draws(tracked, 3) && draws(commanded, 3); }));

    // Disabled: the data is aborted and the geometry goes back to the data manager.
    tracked->setEnabled(false);
    EXPECT_EQ(nullptr, tracked->firstPartContainer());
    // Without a parent the geometry is not deleted along with the renderer that showed it.
    EXPECT_EQ(nullptr, geometry->parent());
    EXPECT_EQ(0, geometry->requestCount());
    const int received = geometry->sampleCount();
    ASSERT_GE(received, 3);

    // Enabled again, it shows what was received at once.
    tracked->setEnabled(true);
    // Checked without waiting: the stored samples must be there as soon as setEnabled() returns.
    // The count may be higher than before, as new samples can arrive meanwhile.
    ASSERT_NE(nullptr, tracked->firstPartRenderer());
    EXPECT_TRUE(tracked->firstPartContainer()->isEnabled());
    EXPECT_GE(tracked->firstPartRenderer()->vertexCount(), received);
    EXPECT_EQ(tracked->firstPartRenderer(), geometry->parent());

    // Closing the other editor while both streams flow: its layer goes as
    // every removed subtree does, then the window.
    CTssAbstractData* commandedGeometry = geometryOf(Commanded);
    QPointer<CTssCartesianSampleSceneNode> closed(commanded);
    // The layer leaves the scene before the window is destroyed, and its nodes are deleted later.
    // From here on the node is only watched through the QPointer, which turns null when it is
    // gone.
    second->layer->detachAndDeleteLater();
    second.reset();
    ASSERT_TRUE(waitUntil([&] {
        // Deferred deletions normally run when control returns to the event loop, which does not
        // happen inside a test body, so they are delivered by hand on each round of the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed.isNull();
    }));
    EXPECT_EQ(nullptr, commandedGeometry->parent()) << "the data manager keeps the geometry";
    EXPECT_EQ(0, commandedGeometry->requestCount());
    const int before = geometry->sampleCount();
    // Three more samples in the first editor show that closing the second one did not stop the
    // other stream.
    ASSERT_TRUE(waitUntil([&] { return draws(tracked, before + 3); }));
    const QImage image = settledFrame(first.window);
    keep(image, "tss-after-close.png");
    QVector3D newest;
    {
        QReadLocker locker(geometry->getGeometryLock());
        newest = geometry->vertexAt(unsigned(before + 2));
    }
    EXPECT_EQ(LayerColour, first.colourNear(image, newest.toPointF()));
    // The closed editor's geometry still takes samples.
    {
        QReadLocker locker(commandedGeometry->getGeometryLock());
        EXPECT_GE(commandedGeometry->sampleCount(), 3);
    }
    // Qt3D stays quiet while an editor goes with its data still flowing.
    const QStringList aboutNodes = warnings.lines().filter(
        QRegularExpression(QStringLiteral("qt3d|node|destroy|delet"), QRegularExpression::CaseInsensitiveOption));
    EXPECT_TRUE(aboutNodes.isEmpty()) << aboutNodes.join(QLatin1Char('\n')).toStdString();
}

} // namespace
