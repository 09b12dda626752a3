// The function worker's device, job, file and special-job slots, invoked by
// name with a queued call as the controller does, against the simulator.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/operations/KovlinkFunctionWorker.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <optional>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// What one slot run ended with: the result signal and the reports it made.
struct CSlotRun
{
    // Empty until the finished signal arrives, so a test can tell a slot that never ended from one
    // that ended with false.
    std::optional<bool> finished;
    // Filled only by specialJobCreated, the signal beginSpecialJob ends with in place of finished.
    std::optional<bool> specialJob;
    // Means something only once specialJob holds a value; the 0 is just the state before any
    // signal.
    HNodeObject specialJobNode = 0;
    // Copied out of the recorder at the very end of a run, in the order the recorder lists them.
    QList<CReport> reports;
};

// "NAME=..." or "PARAM=..." for the two generic messages, else the identifier.
QString described(const CReport& report)
{
    // The generic identifiers are shared by many slots, so the identifier alone would not show
    // which call or parameter failed. A createDevice call without a driver, for example, comes out
    // as "PARAM=driverName".
    if (report.identifier == CAL_KovlinkFunctionCallFailed)
        return QStringLiteral("NAME=") + report.parameters.value("NAME").toString();
    if (report.identifier == CAL_ParameterValidationFailed)
        return QStringLiteral("PARAM=") + report.parameters.value("PARAM").toString();
    // Holds both the operation and its cause, so a row can pin the whole text the user would be
    // shown.
    if (report.identifier == CAL_OperationFailed)
        return QStringLiteral("OPERATION=%1 CAUSE=%2")
            .arg(report.parameters.value("OPERATION").toString(), report.parameters.value("CAUSE").toString());
    // A message with an identifier of its own already tells which slot failed; its parameters are
    // looked at in a separate test.
    return report.identifier;
}

// Gives each test a connected controller and run(), which drives one slot of a fresh worker from
// the queued call to its result signal. All runs of one test share the simulator and its node
// tree, so what one slot changes there is met by the next.
class WorkerSlotsTest : public CControllerTest
{
protected:
    // The order matters: the tree is filled before the controller is added and connected, so the
    // connection already meets the devices, jobs and variables the tests look up by name.
    void SetUp() override
    {
        sim.nodes->tree().loadDeviceFixture();
        // L2 has to be active from the start: the tests expect activateDevice to refuse it, and
        // deactivateDevice needs a device that is on.
        sim.nodes->tree().setValue("drv.Laser1.L2.active", QorSim::CSimValue::boolean(true));
        // Adds the answers to the dump requests; the saveJob row waits for ND_QorDump and would
        // not succeed without them.
        QorSim::installDumpCommands(sim.simulator, sim.nodes);
        CControllerTest::SetUp();
        controller = addController();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null controller or an unconnected one.
        ASSERT_TRUE(controller && connectThreaded(controller));
        handle = controller->getControllerHandle();
    }

    // A worker of the controller's kind; `invoke` calls its slot by name.
    CSlotRun run(const std::function<bool(QObject*)>& invoke, HController controllerHandle)
    {
        // The signal handlers below write into this object by reference while the function waits,
        // so it must outlive their connections.
        CSlotRun result;
        CReportRecorder reports;
        // Receiver of both connections. It is declared after result and therefore destroyed before
        // it, which cuts the connections; a signal that comes later finds no handler and cannot
        // write into a finished run. It also makes the handlers run in the test's own thread, even
        // when the worker emits from another.
        QObject context;
        // Each worker gets the next number, 1001 for the first run of a test, so two runs never
        // share an operation id.
        auto* worker = new CKovlinkFunctionWorker(controller, ++m_lastId, controllerHandle);
        // Both signals are connected before the slot is invoked, so a slot that ends at once is
        // not missed.
        QObject::connect(worker, &CKovlinkFunctionWorker::finished, &context,
                         [&](uint, bool success) { result.finished = success; });
        // Failure arrives here too, with success false; the node is kept in either case so that a
        // test can check what a failed start hands out.
        QObject::connect(worker, &CKovlinkFunctionWorker::specialJobCreated, &context,
                         [&](uint, bool success, HNodeObject node) {
                             result.specialJob = success;
                             result.specialJobNode = node;
                         });
        // invokeMethod returns false when no slot has this name with exactly these argument types.
        // For a queued call, true means only that the call was posted; how it went is known from
        // the signals alone.
        EXPECT_TRUE(invoke(worker));
        // Either signal ends the wait. If neither comes within the bound, both optionals stay
        // empty and the caller's has_value() check fails.
        EXPECT_TRUE(waitUntil([&] { return result.finished || result.specialJob; }, TestSupport::WaitBoundMs));
        // A second result signal would come right behind the first.
        waitUntil([] { return false; }, 50);
        // Taken after the extra 50 ms, so a report made twice or late still counts in the tests
        // that expect exactly one.
        result.reports = reports.reports();
        return result;
    }
    // The usual case, with the handle of the controller connected in SetUp; the other form lets a
    // test pass an unknown or invalid handle.
    CSlotRun run(const std::function<bool(QObject*)>& invoke) { return run(invoke, handle); }

    // Looks through the frames recorded since they were last cleared. Answers are passed over, so
    // only what the controller's side asked for counts.
    bool sent(const char* command)
    {
        for (const auto& frame : sim.simulator.frames().frames())
            if (frame.isRequest() && frame.command == command)
                return true;
        return false;
    }

    CAbstractSystemController* controller = nullptr;
    // Stays invalid until SetUp has connected the controller; a value read before that would take
    // the slots down their "no controller" path.
    HController handle = TLV_INVALID_HANDLE_VALUE;

private:
    // Starts well above the id 77 that one test gives to a worker of its own, so the two cannot
    // collide.
    uint m_lastId = 1000;
};

} // namespace

// Runs a table of slots in order against one simulator. The order carries meaning: L2 must still
// be active for the refused activateDevice, so that row stands before the one that deactivates it.
// A new row has to fit the state the rows above leave behind.
TEST_F(WorkerSlotsTest, EachSlotSendsItsRequestAndReportsItsFailure)
{
    QTemporaryDir folder;
    // The temporary folder exists, so this path can be written.
    const QString saved = folder.filePath(QStringLiteral("J0.job"));
    // No row creates this file, so each load from it must fail before anything is sent to the
    // controller.
    const QString missing = folder.filePath(QStringLiteral("missing.file"));
    // The parent folders do not exist, which makes the write fail whatever rights the test's user
    // has.
    const QString unwritable = folder.filePath(QStringLiteral("no/such/folder/J0.xml"));
    const HDevice l1 = GetDevice(handle, "L1");
    const HDevice l2 = GetDevice(handle, "L2");
    const HDevice none = TLV_INVALID_HANDLE_VALUE;
    // Looked up through the connected controller, because the slots take node handles and not
    // paths.
    const HNodeObject j0 = controller->getNodeHandle(QStringLiteral("usr.job.J0"));
    const HNodeObject text = controller->getNodeHandle(QStringLiteral("usr.vars.Text"));
    const HNodeObject set = controller->getNodeHandle(QStringLiteral("usr.vars.Set"));
    // Had a device not been found, its rows would run into the "PARAM=deviceHandle" refusal, which
    // the deleteDevice row provokes on purpose, and would fail for a misleading reason.
    ASSERT_NE(l1, none);
    ASSERT_NE(l2, none);
    const QString empty;
    const uint cycle = 7;
    using Q = QObject*;
    // Posts the call to the event loop of the worker's thread in place of running it within
    // invokeMethod.
    const auto queued = Qt::QueuedConnection;
    // One row for each call. The text in reported is compared with described(), so it is either an
    // identifier or one of the "NAME=", "PARAM=" and "OPERATION=" forms.
    const struct
    {
        const char* what;
        std::function<bool(QObject*)> invoke;
        const char* command; // the request the simulator must see, or null
        bool success;
        QString reported; // on failure
    } cases[] = {
        {"createDevice",
         [&](Q w) {
             // Qt copies the arguments of a queued call when it is posted, so the temporary
             // strings made from the literals may end with this statement.
             return QMetaObject::invokeMethod(w, "createDevice", queued, Q_ARG(QString, "Laser1"), Q_ARG(QString, "L9"));
         },
         "ND_New", true, {}},
        {"createDevice without driver",
         [&](Q w) {
             // An empty driver name is refused as a parameter, and the report gives the
             // parameter's name, not its value.
             return QMetaObject::invokeMethod(w, "createDevice", queued, Q_ARG(QString, empty), Q_ARG(QString, "L9"));
         },
         nullptr, false, "PARAM=driverName"},
        {"activateDevice",
         [&](Q w) { return QMetaObject::invokeMethod(w, "activateDevice", queued, Q_ARG(HDevice, l1)); }, "ND_Set",
         true, {}},
        {"activateDevice already active",
         [&](Q w) { return QMetaObject::invokeMethod(w, "activateDevice", queued, Q_ARG(HDevice, l2)); }, nullptr,
         false, CAL_ActivateDeviceFailed},
        {"deactivateDevice",
         [&](Q w) { return QMetaObject::invokeMethod(w, "deactivateDevice", queued, Q_ARG(HDevice, l2)); }, "ND_Set",
         true, {}},
        {"setDeviceManaged",
         [&](Q w) { return QMetaObject::invokeMethod(w, "setDeviceManaged", queued, Q_ARG(HDevice, l1)); }, "ND_Set",
         true, {}},
        {"resetDevice",
         [&](Q w) { return QMetaObject::invokeMethod(w, "resetDevice", queued, Q_ARG(HDevice, l1)); }, "ND_Set", true,
         {}},
        {"deleteDevice without device",
         [&](Q w) { return QMetaObject::invokeMethod(w, "deleteDevice", queued, Q_ARG(HDevice, none)); }, nullptr,
         false, "PARAM=deviceHandle"},
        {"createPenVariable",
         [&](Q w) {
             return QMetaObject::invokeMethod(w, "createPenVariable", queued, Q_ARG(QString, "Laser1"),
                                              Q_ARG(QString, "usr.pens.Pen1.power"));
         },
         "DrvCreatePenVar", true, {}},
        {"selectJob by name",
         [&](Q w) { return QMetaObject::invokeMethod(w, "selectJob", queued, Q_ARG(QString, "usr.job.J0")); },
         "JobSelect", true, {}},
        {"deselectJob by handle",
         [&](Q w) { return QMetaObject::invokeMethod(w, "deselectJob", queued, Q_ARG(HNodeObject, j0)); },
         "JobSelect", true, {}},
        {"startJob", [&](Q w) { return QMetaObject::invokeMethod(w, "startJob", queued); }, "MarkStart", true, {}},
        {"abortJob", [&](Q w) { return QMetaObject::invokeMethod(w, "abortJob", queued); }, "MarkAbort", true, {}},
        {"startGetJobLines",
         [&](Q w) {
             // The types are compared by name and not converted: cycle has to go in as uint and
             // the number before it as int, or the slot is not found and run() fails at the
             // invoke.
             return QMetaObject::invokeMethod(w, "startGetJobLines", queued, Q_ARG(HNodeObject, j0), Q_ARG(int, 1),
                                              Q_ARG(uint, cycle));
         },
         "JobGetLines", true, {}},
        {"abortGetJobLines", [&](Q w) { return QMetaObject::invokeMethod(w, "abortGetJobLines", queued); },
         nullptr, true, {}},
        {"saveJob",
         [&](Q w) {
             // The same path is handed to the savePen and saveDistortionXML rows further down; no
             // load row reads it back.
             return QMetaObject::invokeMethod(w, "saveJob", queued, Q_ARG(QString, saved), Q_ARG(QString, "J0"));
         },
         "ND_QorDump", true, {}},
        {"saveJobXML into a missing folder",
         [&](Q w) {
             // The expected text contains the path, so this row also proves that the report names
             // the file that was asked for.
             return QMetaObject::invokeMethod(w, "saveJobXML", queued, Q_ARG(QString, unwritable),
                                              Q_ARG(QString, "J0"), Q_ARG(int, 1), Q_ARG(int, 0));
         },
         // Named with the file and the cause the system gave.
         nullptr, false,
         "OPERATION=SaveJob CAUSE=The file " + unwritable
             + " could not be written: No such file or directory. An earlier file of that name was kept as it was."},
        {"loadJob missing",
         [&](Q w) {
             return QMetaObject::invokeMethod(w, "loadJob", queued, Q_ARG(QString, missing), Q_ARG(bool, true),
                                              Q_ARG(bool, false));
         },
         nullptr, false, CAL_CouldNotLoadJob},
        {"loadPen missing",
         [&](Q w) {
             return QMetaObject::invokeMethod(w, "loadPen", queued, Q_ARG(QString, missing), Q_ARG(QString, empty));
         },
         nullptr, false, "NAME=LoadPen"},
        {"savePen without pen",
         [&](Q w) {
             // The path could be written, so the empty pen name is the only reason for the
             // refusal.
             return QMetaObject::invokeMethod(w, "savePen", queued, Q_ARG(QString, saved), Q_ARG(QString, empty));
         },
         nullptr, false, "PARAM=penName"},
        {"loadFont missing",
         [&](Q w) { return QMetaObject::invokeMethod(w, "loadFont", queued, Q_ARG(QString, missing)); }, nullptr,
         false, "NAME=LoadFont"},
        {"loadDistortion missing",
         [&](Q w) { return QMetaObject::invokeMethod(w, "loadDistortion", queued, Q_ARG(QString, missing)); },
         nullptr, false, "NAME=LoadDistortion"},
        {"saveDistortionXML",
         [&](Q w) { return QMetaObject::invokeMethod(w, "saveDistortionXML", queued, Q_ARG(QString, saved)); },
         "XMLDump", true, {}},
        {"loadDataXML",
         [&](Q w) { return QMetaObject::invokeMethod(w, "loadDataXML", queued, Q_ARG(QString, "<a/>")); },
         "LoadDataXml", true, {}},
        {"loadDataXMLFromFile missing",
         [&](Q w) { return QMetaObject::invokeMethod(w, "loadDataXMLFromFile", queued, Q_ARG(QString, missing)); },
         nullptr, false, CAL_LoadDataXMLFileFailed},
        {"moveSubtree without index",
         [&](Q w) {
             // With two arguments the lookup needs a slot registered under just this signature, be
             // it an overload or the shorter form moc adds for a default argument.
             return QMetaObject::invokeMethod(w, "moveSubtree", queued, Q_ARG(HNodeObject, text),
                                              Q_ARG(HNodeObject, set));
         },
         "JobMoveSubtree", true, {}},
        {"endSpecialJob", [&](Q w) { return QMetaObject::invokeMethod(w, "endSpecialJob", queued); }, "EndSpecialJob",
         true, {}},
    };
    for (const auto& c : cases) {
        // Without this, sent() could find the request of an earlier row: ND_Set is expected by
        // four rows and JobSelect by two.
        sim.simulator.frames().clear();
        const CSlotRun result = run(c.invoke);
        // Fatal, since the next line reads the optional, which must hold a value for that.
        ASSERT_TRUE(result.finished.has_value()) << c.what;
        EXPECT_EQ(*result.finished, c.success) << c.what;
        // A null command skips the look at the frames; it does not assert that nothing was sent.
        if (c.command) {
            // A request that is not answered (MarkAbort) may reach the
            // simulator after the slot reported.
            EXPECT_TRUE(waitUntil([&] { return sent(c.command); }, TestSupport::WaitBoundMs))
                << c.what << ": no " << c.command;
        }
        // Success must be silent: any report fails the row, and the message then shows the first
        // one.
        if (c.success) {
            EXPECT_TRUE(result.reports.isEmpty()) << c.what << ": " << described(result.reports.value(0)).toStdString();
            continue;
        }
        // Exactly one report for a failure, neither none nor a second from a deeper layer. Fatal,
        // because first() must not be called on an empty list.
        ASSERT_EQ(result.reports.size(), 1) << c.what;
        EXPECT_EQ(described(result.reports.first()), c.reported) << c.what;
        // Reports go out in the controller's name and not the worker's, which is gone from view
        // once the operation ends.
        EXPECT_EQ(result.reports.first().sender, controller) << c.what;
    }
}

// The table test compares only identifiers for these messages; here the parameters that fill their
// text are checked.
TEST_F(WorkerSlotsTest, FailuresWithMessagesOfTheirOwnCarryTheirDetails)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("gone.xml"));
    const CSlotRun active = run([&](QObject* w) {
        return QMetaObject::invokeMethod(w, "activateDevice", Qt::QueuedConnection,
                                         Q_ARG(HDevice, GetDevice(handle, "L2")));
    });
    ASSERT_EQ(active.reports.size(), 1);
    // The slot was given a handle, but the message carries the device's name, which a reader can
    // recognise.
    EXPECT_EQ(active.reports.first().parameters.value("DEVICE").toString(), QString("L2"));
    EXPECT_EQ(active.reports.first().parameters.value("REASON").toString(),
              QString("It seems that the device is already active."));

    const CSlotRun fromFile = run([&](QObject* w) {
        return QMetaObject::invokeMethod(w, "loadDataXMLFromFile", Qt::QueuedConnection, Q_ARG(QString, missing));
    });
    ASSERT_EQ(fromFile.reports.size(), 1);
    EXPECT_EQ(fromFile.reports.first().parameters.value("FILENAME").toString(), missing);
    EXPECT_EQ(fromFile.reports.first().parameters.value("REASON").toString(), QString("File does not exist."));

    // From here on the simulator refuses every JobSelect of this test. The refusal carries the
    // request's id, which ties it to the call waiting for it.
    sim.simulator.setCommandHandler("JobSelect", [](const QorSim::CCommandContext& context) {
        return QorSim::CAnswer::nak(context.requestId());
    });
    const CSlotRun unknown = run([&](QObject* w) {
        return QMetaObject::invokeMethod(w, "selectJob", Qt::QueuedConnection, Q_ARG(QString, "usr.job.Nope"));
    });
    ASSERT_EQ(unknown.reports.size(), 1);
    EXPECT_EQ(unknown.reports.first().identifier, CAL_CouldNotSelectJob);
    // The name comes back as the caller gave it, although no such job was found.
    EXPECT_EQ(unknown.reports.first().parameters.value("NAME").toString(), QString("usr.job.Nope"));
}

// Compares three bad starts. An unknown handle gets past the parameter check and fails at GetHead,
// the invalid value is refused as a parameter, and loadDataXML takes even that value and fails
// with a message of its own.
TEST_F(WorkerSlotsTest, WithoutControllerHandleOnlyTheXmlLoadsCallKovlink)
{
    // A handle Kovlink does not know gets head 0, its value for no head.
    const CSlotRun noHead = run(
        [](QObject* w) {
            return QMetaObject::invokeMethod(w, "saveDistortion", Qt::QueuedConnection, Q_ARG(QString, "x.dst"));
        },
        424242);
    ASSERT_EQ(noHead.reports.size(), 1);
    EXPECT_EQ(described(noHead.reports.first()), QString("NAME=GetHead"));
    EXPECT_EQ(noHead.reports.first().parameters.value("DETAILS").toString(), QString("Failure"));

    // The invalid value is caught by the check for controllerHandle, so the report names the
    // parameter and not a Kovlink call.
    const CSlotRun start =
        run([](QObject* w) { return QMetaObject::invokeMethod(w, "startJob", Qt::QueuedConnection); },
            TLV_INVALID_HANDLE_VALUE);
    ASSERT_EQ(start.reports.size(), 1);
    EXPECT_EQ(described(start.reports.first()), QString("PARAM=controllerHandle"));

    const CSlotRun xml = run(
        [](QObject* w) { return QMetaObject::invokeMethod(w, "loadDataXML", Qt::QueuedConnection, Q_ARG(QString, "<a/>")); },
        TLV_INVALID_HANDLE_VALUE);
    ASSERT_TRUE(xml.finished.has_value());
    EXPECT_FALSE(*xml.finished);
    ASSERT_EQ(xml.reports.size(), 1);
    EXPECT_EQ(xml.reports.first().identifier, CAL_LoadDataXMLFailed);
    // toString() of an absent value is an empty string as well, so this holds both for an empty
    // REASON and for none.
    EXPECT_EQ(xml.reports.first().parameters.value("REASON").toString(), QString());
}

TEST_F(WorkerSlotsTest, FailedEndOfASpecialJobIsAFailure)
{
    // The table test shows this request succeeding; the refusal here changes nothing but the
    // answer, so the failure must come from the answer.
    sim.simulator.setCommandHandler("EndSpecialJob", [](const QorSim::CCommandContext& context) {
        return QorSim::CAnswer::nak(context.requestId());
    });
    const CSlotRun result =
        run([](QObject* w) { return QMetaObject::invokeMethod(w, "endSpecialJob", Qt::QueuedConnection); });
    ASSERT_TRUE(result.finished.has_value());
    EXPECT_FALSE(*result.finished);
    ASSERT_EQ(result.reports.size(), 1);
    EXPECT_EQ(described(result.reports.first()), QString("NAME=EndSpecialJob"));
}

// Covers a created job and two refused ones, then follows the signal through the controller. A
// finished signal in addition to specialJobCreated would tell the caller twice that one operation
// had ended.
TEST_F(WorkerSlotsTest, BeginningASpecialJobEndsOnlyWithItsOwnSignal)
{
    const struct
    {
        const char* what;
        QString name;
        HController controllerHandle;
        bool success;
        QString reported;
    } cases[] = {
        {"created", QStringLiteral("Special"), handle, true, {}},
        {"no name", QString(), handle, false, "PARAM=fileName"},
        {"no controller", QStringLiteral("Special2"), TLV_INVALID_HANDLE_VALUE, false, "PARAM=controllerHandle"},
    };
    // Stands before the first row and lives to the end of the test, so each beginSpecialJob below
    // meets it.
    QorSim::CSpecialJobAnnouncer announcer(sim.simulator, sim.commands.jobs, sim.nodes, std::chrono::milliseconds(0));
    for (const auto& c : cases) {
        const QString name = c.name;
        const CSlotRun result = run(
            [&](QObject* w) {
                return QMetaObject::invokeMethod(w, "beginSpecialJob", Qt::QueuedConnection, Q_ARG(QString, name),
                                                 Q_ARG(bool, false));
            },
            c.controllerHandle);
        // run() keeps listening for 50 ms after the first signal, so a finished signal right
        // behind specialJobCreated would be seen here.
        EXPECT_FALSE(result.finished.has_value()) << c.what;
        ASSERT_TRUE(result.specialJob.has_value()) << c.what;
        EXPECT_EQ(*result.specialJob, c.success) << c.what;
        if (c.success) {
            // The node is looked up only now, since it does not exist before the slot has run; the
            // job "Special" lies at usr.job.Special.
            EXPECT_EQ(result.specialJobNode, controller->getNodeHandle(QStringLiteral("usr.job.Special"))) << c.what;
            EXPECT_TRUE(result.reports.isEmpty()) << c.what;
            continue;
        }
        // A failed start must hand out the invalid handle, so that no receiver takes the node for
        // a usable one.
        EXPECT_EQ(result.specialJobNode, TLV_INVALID_HANDLE_VALUE) << c.what;
        ASSERT_EQ(result.reports.size(), 1) << c.what;
        EXPECT_EQ(described(result.reports.first()), c.reported) << c.what;
    }

    // The controller passes the end on.
    QList<bool> passedOn;
    // Listens to the controller's own signal, the last step of the path from worker to
    // onSpecialJobCreated to specialJobCreated.
    QObject::connect(controller, &CAbstractSystemController::specialJobCreated, controller,
                     [&](uint, bool success, HNodeObject) { passedOn << success; });
    auto* worker = new CKovlinkFunctionWorker(controller, 77, handle);
    // run() does not make this connection, so it is made by hand here for a worker of the test's
    // own.
    QObject::connect(worker, &CKovlinkFunctionWorker::specialJobCreated, controller,
                     &CAbstractSystemController::onSpecialJobCreated);
    // The empty name makes the start fail as in the "no name" row, so the value to be passed on is
    // false.
    QMetaObject::invokeMethod(worker, "beginSpecialJob", Qt::QueuedConnection, Q_ARG(QString, QString()),
                              Q_ARG(bool, false));
    ASSERT_TRUE(waitUntil([&] { return !passedOn.isEmpty(); }));
    // The list must hold one false: a second element would mean that the end was passed on twice.
    EXPECT_EQ(passedOn, QList<bool>{false});
    // Once the end has been passed on, the id must not count as running.
    EXPECT_FALSE(controller->isOperationRunning(77));
}
