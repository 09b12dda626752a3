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
