// The job preview drawn under Xvfb: each streamed line kind in its colour of
// the preview material.
#include "Veltrano3/scene/JobPreviewSceneNode.h"
#include "Veltrano3/scene/PreviewNodesMaterial.h"
#include "Veltrano3/scene/SceneNodeToRasterGraphicsWorker.h"

#include "support/RenderedFrames.h"

#include "QorSim/SignalStreamCommands.h"

#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace RenderedFrames;

// A record in host-order words, as the controller layer hands it on.
std::vector<quint16> record(quint16 kind, float x, float y)
{
    const std::vector<uint8_t> wire = QorSim::lineDataRecord(kind, 0.0f, x, y);
    std::vector<quint16> words;
    for (size_t i = 0; i + 1 < wire.size(); i += 2)
        words.push_back(quint16((wire[i] << 8) | wire[i + 1]));
    return words;
}

TEST(JobPreviewRendering, EachLineKindTakesItsColour)
{
    TestSupport::Qt3DCaptureWindow window(QSize(200, 200));
    window.setClearColor(Qt::white);
    QObject owner;
    auto* preview = new CJobPreviewSceneNode(window.scene(), &owner);
    CPreviewNodesMaterial* material = preview->material();
    material->setLineEndPointArrowsShow(false);
    const struct
    {
        quint16 kind;
        float y;
        QColor colour;
    } kinds[] = {{1, 0.6f, Qt::red}, {2, 0.2f, Qt::green}, {3, -0.2f, Qt::magenta}, {4, -0.6f, Qt::blue}};
    material->setHeadLinesColor(kinds[0].colour);
    material->setTailLinesColor(kinds[1].colour);
    material->setJumpLinesColor(kinds[2].colour);
    material->setBodyLinesColor(kinds[3].colour);
    // A move to the left edge, then a line of the kind across.
    std::vector<quint16> words;
    for (const auto& k : kinds)
        for (const auto& part : {record(0, -0.8f, k.y), record(k.kind, 0.8f, k.y)})
            words.insert(words.end(), part.begin(), part.end());
    preview->appendFromBuffer(words.data(), int(2 * words.size()), true);
    preview->commitGeometry();

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "job-preview-kinds.png");
    for (const auto& k : kinds) {
        const QPoint at = pixelOf(image, 0.0f, k.y);
        EXPECT_FALSE(boundsOf(image, k.colour, QRect(at.x() - 1, at.y() - 1, 3, 3)).isEmpty())
            << k.kind << " " << image.pixelColor(at).name().toStdString();
    }
    // Moves draw nothing: nothing between the lines.
    EXPECT_TRUE(near(colourAt(image, 0.0f, 0.4f), Qt::white));
}

// Blocks appended one after the other, a frame drawn after each and a second
// drawing part begun on the way, show the picture of all the lines at once.
TEST(JobPreviewRendering, BlocksDrawnOneByOneShowWhatAllLinesAtOnceShow)
{
    TestSupport::Qt3DCaptureWindow window(QSize(200, 200));
    window.setClearColor(Qt::white);
    QObject owner;
    // Rows of short lines of every kind, each row started by a move; the
    // blocks end anywhere in a row.
    constexpr int Rows = 80;
    constexpr int Columns = 60;
    constexpr size_t BlockWords = 97 * 7;
    std::vector<quint16> all;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const quint16 kind = column == 0 ? 0 : quint16(1 + (row + column) % 4);
            const std::vector<quint16> one = record(kind, -0.9f + 1.8f * float(column) / float(Columns - 1),
                                                    0.9f - 1.8f * float(row) / float(Rows - 1));
            all.insert(all.end(), one.begin(), one.end());
        }
    const auto newPreview = [&] {
        auto* preview = new CJobPreviewSceneNode(window.scene(), &owner);
        CPreviewNodesMaterial* material = preview->material();
        material->setLineEndPointArrowsShow(false);
        material->setHeadLinesColor(Qt::red);
        material->setTailLinesColor(Qt::green);
        material->setJumpLinesColor(Qt::magenta);
        material->setBodyLinesColor(Qt::blue);
        return preview;
    };

    CJobPreviewSceneNode* streamed = newPreview();
    for (size_t start = 0; start < all.size(); start += BlockWords) {
        const size_t words = std::min(BlockWords, all.size() - start);
        streamed->appendFromBuffer(all.data() + start, int(2 * words), start + words == all.size());
        streamed->commitGeometry();
        ASSERT_FALSE(window.capture().isNull());
    }
    const QImage inBlocks = settledFrame(window);
    keep(inBlocks, "job-preview-in-blocks.png");
    delete streamed;

    CJobPreviewSceneNode* atOnce = newPreview();
    atOnce->appendFromBuffer(all.data(), int(2 * all.size()), true);
    atOnce->commitGeometry();
    const QImage whole = settledFrame(window);
    keep(whole, "job-preview-at-once.png");
    ASSERT_FALSE(whole.isNull());
    ASSERT_GT(Rows * (Columns - 1) * 2, CJobPreviewSceneNode::PartVertices);
    // The last row, drawn by the second part, is there.
    const QPoint lastRow = pixelOf(whole, 0.0f, -0.9f);
    int coloured = 0;
    for (int x = 0; x < whole.width(); ++x)
        for (int y = lastRow.y() - 1; y <= lastRow.y() + 1; ++y)
            coloured += near(whole.pixelColor(x, y), Qt::white) ? 0 : 1;
    EXPECT_GT(coloured, whole.width() / 2);
    EXPECT_TRUE(inBlocks == whole);
}

// Made and answered where a display is; its thread ends with it.
TEST(RasterGraphicsWorkerOnADisplay, IsMadeAndAnswersANullImage)
{
    QPointer<CSceneNodeToRasterGraphicsWorker> worker = new CSceneNodeToRasterGraphicsWorker(9);
    QPointer<QThread> thread = worker->workerThread();
    QObject receiver;
    QList<QImage> answers;
    QObject::connect(
        worker.data(), &CSceneNodeToRasterGraphicsWorker::rasterGraphicsCreationFinished, &receiver,
        [&answers](quint32 id, QImage image) {
            if (id == 9)
                answers.append(image);
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(worker.data(), "createRasterGraphics", Qt::QueuedConnection,
                              Q_ARG(HController, HController(1)), Q_ARG(QString, QStringLiteral("usr.job.A")),
                              Q_ARG(int, 0), Q_ARG(int, 10), Q_ARG(int, 10), Q_ARG(float, 1.0f),
                              Q_ARG(float, 1.0f), Q_ARG(float, 1.0f));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty() && !worker && !thread; }, 30000));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers.first().isNull());
    EXPECT_TRUE(worker.isNull());
    EXPECT_TRUE(thread.isNull());
}

} // namespace
