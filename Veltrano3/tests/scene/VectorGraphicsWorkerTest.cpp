// The one-shot SVG export of a job subtree of a simulated controller: the
// answer matches the editor's own SVG of the job, renders the job's dot at
// its place, and every failure answers with an empty text; each worker and
// its thread are gone once it has answered.
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/SceneNodeToRasterGraphicsWorker.h"
#include "Veltrano3/scene/SceneNodeToVectorGraphicsWorker.h"

#include "SvgLint.h"
#include "support/BridgeFixture.h"
#include "support/JobLineWords.h"
#include "support/ProgramControllers.h"
#include "support/RecordedReports.h"
#include "support/StartupScenario.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;

using JobLineWords::command;

// One request to a new worker; its answer, or none after the bound.
struct Answer
{
    bool answered = false;
    quint32 id = 0;
    QString svg;
    // These two stay false if the worker or its thread still exists when the wait runs out, so a
    // leak shows up as a failed check and not as a hang.
    bool workerGone = false;
    bool threadGone = false;
};

struct Request
{
    quint32 id;
    HController controller;
    QString subtree;
    float left;
    float top;
    float width;
    float height;
    // Left out in most requests. The case whose lines never come sets it to 200 ms, so that it
    // fails by this wait and does not use up the whole test bound.
    qint64 linesWaitMs = CSceneNodeToVectorGraphicsWorker::DefaultLinesWaitMs;
};

// Sends every request before it waits for the first answer, so that several workers can be busy at
// the same time. The results are in the order of the requests, whichever worker finishes first.
std::vector<Answer> export_(const std::vector<Request>& requests)
{
    // Answers come from the workers' threads: collected on this one.
    QObject receiver;
    // Sized in advance, one list per request: the lambdas keep a reference to it and write by
    // index while the answers come in.
    std::vector<std::vector<std::pair<quint32, QString>>> received(requests.size());
    std::vector<QPointer<QObject>> workers;
    std::vector<QPointer<QThread>> threads;
    for (const Request& request : requests) {
        // Not deleted here: the worker and its thread have to go by themselves after the answer,
        // and that is what the pointers below watch.
        auto* worker = new CSceneNodeToVectorGraphicsWorker(request.id);
        worker->setWaitTimes(TestSupport::WaitBoundMs, TestSupport::WaitBoundMs, request.linesWaitMs);
        const size_t index = workers.size();
        // With the receiver as context and a queued connection, the lambda runs on this thread.
        // The lists therefore need no lock, but answers arrive only while this thread handles
        // events.
        QObject::connect(
            worker, &CSceneNodeToVectorGraphicsWorker::vectorGraphicsCreationFinished, &receiver,
            [&received, index](quint32 id, QString svg) { received[index].emplace_back(id, svg); },
            Qt::QueuedConnection);
        workers.emplace_back(worker);
        // Taken before the request is posted, because the worker may be gone as soon as it has
        // answered.
        threads.emplace_back(worker->workerThread());
        // Queued, so that the call only posts the request and returns. The argument types are
        // matched by name at run time, so they have to be those of the slot's signature.
        QMetaObject::invokeMethod(worker, "createVectorGraphics", Qt::QueuedConnection,
                                  Q_ARG(HController, request.controller), Q_ARG(QString, request.subtree),
                                  Q_ARG(float, request.left), Q_ARG(float, request.top),
                                  Q_ARG(float, request.width), Q_ARG(float, request.height), Q_ARG(float, 0.0f));
    }
    std::vector<Answer> answers(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        Answer& answer = answers[i];
        answer.answered = TLV_CAL_Tests::waitUntil([&] { return !received[i].empty(); });
        if (answer.answered) {
            answer.id = received[i].front().first;
            answer.svg = received[i].front().second;
        }
    }
    for (size_t i = 0; i < requests.size(); ++i) {
        // Waited for in a second loop, after the answers, as a worker ends only once it has
        // answered.
        answers[i].workerGone = TLV_CAL_Tests::waitUntil([&] { return workers[i].isNull(); });
        answers[i].threadGone = TLV_CAL_Tests::waitUntil([&] { return threads[i].isNull(); });
        // Exactly one answer per request. Counting after both waits also catches a second answer
        // that arrives in the meantime.
        EXPECT_EQ(received[i].size(), 1u);
    }
    return answers;
}

// rsvg's picture of the document, `width` pixels wide on white.
QImage rendered(const QString& svg, int width)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("export.svg")));
    if (!file.open(QIODevice::WriteOnly))
        return QImage();
    file.write(svg.toUtf8());
    file.close();
    const QString png = folder.filePath(QStringLiteral("export.png"));
    QProcess render;
    render.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QString::number(width), QStringLiteral("-b"),
                                                  QStringLiteral("white"), QStringLiteral("-o"), png,
                                                  file.fileName()});
    // A null image stands for any failure; the size check of the caller then reports it.
    if (!render.waitForFinished(TestSupport::WaitBoundMs) || render.exitCode() != 0)
        return QImage();
    // The picture is loaded into memory here, before the temporary folder is removed on return.
    return QImage(png);
}

} // namespace

// Started by name from the test further down. The steps build on each other: the simulator is
// filled and started, a controller is connected, the editor's SVG is taken as the reference, and
// the workers are then compared with it.
STARTUP_SCENARIO(VectorExportOfASimulatedJob)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "A", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.A", "L", "JOB:Polyline", "Run");
    // A second job whose lines are never answered, kept apart from the first so that the
    // successful exports do not run into it.
    tree.addExecJobNode("usr.job", "Silent", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.Silent", "S", "JOB:Polyline", "Run");
    std::shared_ptr<QorSim::CJobState> jobs = sim.commands.jobs;
    jobs->addLineJobNodeTypes();
    // Lets the job state turn a node id into the path under which the lines are stored. It keeps a
    // reference to the tree, which lives in sim.
    jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
    // The job spans x 0 to 20 and y 0 to 10 mm; its dot lies at (15, 7.5).
    Words lines = command(0x5416, 0.0f, 0.0f);
    for (const Words& part : {command(0x5417, 20.0f, 10.0f), command(0x541A, 15.0f, 7.5f)})
        lines.insert(lines.end(), part.begin(), part.end());
    // Three pieces of one command each.
    jobs->setNodeLines("usr.job.A.L", lines, 3);
    jobs->setNodeLines("usr.job.Silent.S", {}, 1, QorSim::CJobState::LinesAnswer::Never);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    CVeltranoLifetimeManager::instance()->initPrepare();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    const HController handle = controller->getControllerHandle();

    // The editor's own SVG of the job for the frame: left 0, the top edge
    // (10 mm) negated, 20 by 10 mm.
    QString expected;
    {
        CVectorEditorSceneNode layer(nullptr, nullptr);
        CJobSceneManager manager;
        manager.setLayerSceneNode(&layer);
        TLV_CAL::CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.A"));
        // The three waits have to be in this order: first the scene, then its initialisation, then
        // the lines. An SVG written earlier could lack parts of the job, and the comparison would
        // be made against an incomplete text.
        ASSERT_TRUE(manager.setJobRootNodeAndWaitForScene(job, TestSupport::WaitBoundMs));
        ASSERT_TRUE(manager.waitForInitialisationComplete(TestSupport::WaitBoundMs));
        ASSERT_TRUE(manager.waitForUpdateLinesFinished(TestSupport::WaitBoundMs));
        CJobSceneNode* root = manager.sceneNodeForJobNode(job);
        ASSERT_NE(root, nullptr);
        root->writeToSVG(expected, QRectF(0.0, -10.0, 20.0, 10.0));
        // Lets go of the job before the manager and the layer node are destroyed at the end of the
        // block.
        manager.setJobRootNode(nullptr);
    }
    // Makes sure that the reference has a drawn path, as two texts without any content would also
    // be equal.
    ASSERT_TRUE(expected.contains(QStringLiteral("<path"))) << expected.toStdString();

    {
        RecordedReports reports;
        // Two at once, the second with its rectangle given with a negative width.
        const std::vector<Answer> answers = export_({{7, handle, "usr.job.A", 0.0f, -10.0f, 20.0f, 10.0f},
                                                     {8, handle, "usr.job.A", 20.0f, -10.0f, -20.0f, 10.0f}});
        ASSERT_TRUE(answers[0].answered && answers[1].answered);
        EXPECT_EQ(answers[0].id, 7u);
        EXPECT_EQ(answers[1].id, 8u);
        EXPECT_EQ(answers[0].svg, expected);
        // Left 20 with width -20 covers the same 0 to 20 as the first request, so the text has to
        // be identical, including the frame.
        EXPECT_EQ(answers[1].svg, expected);
        for (const Answer& answer : answers)
            EXPECT_TRUE(answer.workerGone && answer.threadGone);
        EXPECT_TRUE(reports.reports.empty());
        EXPECT_EQ(xmllintErrors(answers[0].svg), QString());

        // 20 px per millimetre: the dot at (15, 7.5) is 2.5 mm below the top.
        const QImage image = rendered(answers[0].svg, 400);
        // 20 mm over 400 pixels is 20 pixels per millimetre, so a height of 10 mm gives 200.
        ASSERT_EQ(image.size(), QSize(400, 200));
        // This is pixel (300, 50): 15 mm from the left and 10 - 7.5 = 2.5 mm from the top, since y
        // points up in the job and down in the image.
        const QPoint dot(15 * 20, int(2.5 * 20));
        auto dark = [&](QPoint p) { return qGray(image.pixel(p)) < 160; };
        // The dot's centre falls on the corner between four pixels, so the neighbour up and to the
        // left is accepted too.
        EXPECT_TRUE(dark(dot) || dark(dot - QPoint(1, 1)));
    }

    // Failures answer an empty text.
    const struct
    {
        const char* name;
        Request request;
        // The first two rows have null here: a missing controller or an empty subtree is answered
        // with an empty text and without a report of a failed operation.
        const char* operation; // null: no report
        QString cause;
    } failures[] = {
        {"no controller", {1, HController(TLV_INVALID_HANDLE_VALUE), "usr.job.A", 0, 0, 1, 1}, nullptr, {}},
        {"no subtree", {2, handle, "", 0, 0, 1, 1}, nullptr, {}},
        {"an unknown node",
         {3, handle, "usr.job.X", 0, 0, 1, 1},
         "findExistingNode",
         QStringLiteral("Node \"usr.job.X\" not found on controller.")},
        {"lines that never come",
         {4, handle, "usr.job.Silent", 0, 0, 1, 1, 200},
         "waitForUpdateLinesFinished",
         QStringLiteral("Timeout error")},
    };
    for (const auto& failure : failures) {
        // A new recorder for every case, so that the reports of one failure are not counted for
        // the next.
        RecordedReports reports;
        const std::vector<Answer> answers = export_({failure.request});
        ASSERT_TRUE(answers[0].answered) << failure.name;
        EXPECT_EQ(answers[0].id, failure.request.id) << failure.name;
        EXPECT_TRUE(answers[0].svg.isEmpty()) << failure.name;
        EXPECT_TRUE(answers[0].workerGone && answers[0].threadGone) << failure.name;
        std::vector<RecordedReport> failed;
        // Other reports may be recorded as well; the checks below count just the failed
        // operations.
        for (const RecordedReport& report : reports.reports)
            if (report.identifier == QLatin1String("VT_OperationFailed"))
                failed.push_back(report);
        if (!failure.operation) {
            EXPECT_TRUE(failed.empty()) << failure.name;
            continue;
        }
        ASSERT_EQ(failed.size(), 1u) << failure.name;
        EXPECT_EQ(failed[0].place, QStringLiteral("CSceneNodeToVectorGraphicsWorker::createVectorGraphics()"));
        EXPECT_EQ(failed[0].parameter("OPERATION"), QString::fromLatin1(failure.operation)) << failure.name;
        EXPECT_EQ(failed[0].parameter("CAUSE"), failure.cause) << failure.name;
        EXPECT_EQ(failed[0].sender, nullptr);
    }
    // Reached only if no assertion above has failed, since a failed one returns from the scenario
    // at once.
    CVeltranoLifetimeManager::instance()->process_mainWindowDestroying(
        CVeltranoLifetimeManager::instance()->getMainWindow());
}

TEST(VectorGraphicsWorker, ExportsASimulatedJobAsTheEditorWritesItAndAnswersFailuresEmpty)
{
    // A fresh home folder for the scenario, so that settings from other runs do not influence it.
    // It is removed when the test ends.
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorExportOfASimulatedJob", home.path());
    // The scenario's own output is attached, because its failed checks are not visible in this
    // test otherwise.
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RasterGraphicsWorker, AnswersOnceWithANullImageAndGoes)
{
    // A weak pointer, since the worker deletes itself after the answer; the test never deletes it.
    QPointer<CSceneNodeToRasterGraphicsWorker> worker = new CSceneNodeToRasterGraphicsWorker(5);
    QPointer<QThread> thread = worker->workerThread();
    QObject receiver;
    QList<std::pair<quint32, QImage>> answers;
    QObject::connect(
        worker.data(), &CSceneNodeToRasterGraphicsWorker::rasterGraphicsCreationFinished, &receiver,
        [&answers](quint32 id, QImage image) { answers.append({id, image}); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(worker.data(), "createRasterGraphics", Qt::QueuedConnection,
                              Q_ARG(HController, HController(1)), Q_ARG(QString, QStringLiteral("usr.job.A")),
                              Q_ARG(int, 0), Q_ARG(int, 10), Q_ARG(int, 10), Q_ARG(float, 1.0f),
                              Q_ARG(float, 1.0f), Q_ARG(float, 1.0f));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers.first().first, 5u);
    // The request is answered with a null image, so a receiver has to check the image before using
    // it. The id still tells which request the answer belongs to.
    EXPECT_TRUE(answers.first().second.isNull());
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return worker.isNull() && thread.isNull(); }));
    // Checked after the worker and its thread are gone, to show that the answer came once.
    EXPECT_EQ(answers.size(), 1);
}
