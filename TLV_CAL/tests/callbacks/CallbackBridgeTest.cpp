// The callback bridge, driven by a simulated controller through Kovlink's C
// interface with the bridge's functions registered as a controller does.

#include "support/BridgeFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/DeviceCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/NotificationFloods.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <thread>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Every signal of the bridge as one line of text, with whether it arrived on
// the GUI thread.
class CSignalLog : public QObject
{
public:
    explicit CSignalLog(CCallbackManager* bridge)
    {
        auto* n = bridge->getNodeNotificationsHandler();
        const auto add = [this](const QString& line) {
            QMutexLocker locker(&m_mutex);
            m_lines << line;
            if (QThread::currentThread() != qApp->thread())
                m_offThread << line;
        };
        const auto user = [](void* pointer) { return QString::number(quintptr(pointer)); };
        connect(n, &CNodeNotificationsHandler::startOfNodeCreated, this,
                [=](HController c, void* u) { add(QString("startOfNodeCreated %1 %2").arg(c).arg(user(u))); });
        connect(n, &CNodeNotificationsHandler::endOfNodeCreated, this,
                [=](HController c, void* u) { add(QString("endOfNodeCreated %1 %2").arg(c).arg(user(u))); });
        connect(n, &CNodeNotificationsHandler::nodeCreated, this,
                [=](HController c, QString name) { add(QString("nodeCreated %1 %2").arg(c).arg(name)); });
        connect(n, &CNodeNotificationsHandler::startOfNodeDeleted, this,
                [=](HController c, void* u) { add(QString("startOfNodeDeleted %1 %2").arg(c).arg(user(u))); });
        connect(n, &CNodeNotificationsHandler::endOfNodeDeleted, this,
                [=](HController c, void* u) { add(QString("endOfNodeDeleted %1 %2").arg(c).arg(user(u))); });
        connect(n, &CNodeNotificationsHandler::nodeDeleted, this,
                [=](HController c, HNodeObject h) { add(QString("nodeDeleted %1 %2").arg(c).arg(h)); });
        connect(n, &CNodeNotificationsHandler::nodeWillBeDeleted, this,
                [=](HController c, HNodeObject h) { add(QString("nodeWillBeDeleted %1 %2").arg(c).arg(h)); });
        connect(n, &CNodeNotificationsHandler::nodeMoved, this,
                [=](HController c, HNodeObject h, HNodeObject from, HNodeObject to, int i, int j) {
                    add(QString("nodeMoved %1 %2 %3 %4 %5 %6").arg(c).arg(h).arg(from).arg(to).arg(i).arg(j));
                });
        connect(n, &CNodeNotificationsHandler::nodeNameChanged, this,
                [=](HController c, HNodeObject h) { add(QString("nodeNameChanged %1 %2").arg(c).arg(h)); });
        connect(n, &CNodeNotificationsHandler::nodeModified, this,
                [=](HController c, HNodeObject h, void* u, int r) {
                    add(QString("nodeModified %1 %2 %3 %4").arg(c).arg(h).arg(user(u)).arg(r));
                });
        connect(n, &CNodeNotificationsHandler::nodeValueChanged, this,
                [=](HController c, HNodeObject h) { add(QString("nodeValueChanged %1 %2").arg(c).arg(h)); });
        connect(n, &CNodeNotificationsHandler::tssNewDataReceived, this,
                [=](HController c, CTssPacketInfo info, QByteArray data) {
                    add(QString("tssNewDataReceived %1 %2 %3 %4 %5")
                            .arg(c).arg(info.connectionId).arg(info.channelName).arg(info.blockNumber)
                            .arg(data.size()));
                });
        connect(n, &CNodeNotificationsHandler::tssChannelsChanged, this,
                [=](HController c) { add(QString("tssChannelsChanged %1").arg(c)); });
        connect(n, &CNodeNotificationsHandler::deviceCreated, this,
                [=](HController c, HDevice d, void* u) { add(QString("deviceCreated %1 %2 %3").arg(c).arg(d).arg(user(u))); });
        connect(n, &CNodeNotificationsHandler::deviceDeleted, this,
                [=](HController c, HDevice d, void* u) { add(QString("deviceDeleted %1 %2 %3").arg(c).arg(d).arg(user(u))); });
        connect(n, &CNodeNotificationsHandler::deviceStateChanged, this,
                [=](HController c, HController d, TLV_DEVICE_ACTIVATION_STATE o, TLV_DEVICE_ACTIVATION_STATE s, void*) {
                    add(QString("deviceStateChanged %1 %2 %3 %4").arg(c).arg(d).arg(o).arg(s));
                });
        connect(n, &CNodeNotificationsHandler::deviceErrorStateChanged, this,
                [=](HController c, HController d, TLV_DEVICE_ERROR_STATE o, TLV_DEVICE_ERROR_STATE s, void*) {
                    add(QString("deviceErrorStateChanged %1 %2 %3 %4").arg(c).arg(d).arg(o).arg(s));
                });
        connect(n, &CNodeNotificationsHandler::deviceParamStateChanged, this,
                [=](HController c, HController d, TLV_DEVICE_PARAM_STATE o, TLV_DEVICE_PARAM_STATE s, void*) {
                    add(QString("deviceParamStateChanged %1 %2 %3 %4").arg(c).arg(d).arg(o).arg(s));
                });
        connect(n, &CNodeNotificationsHandler::devicePowerStateChanged, this,
                [=](HController c, HController d, TLV_DEVICE_POWER_STATE o, TLV_DEVICE_POWER_STATE s, void*) {
                    add(QString("devicePowerStateChanged %1 %2 %3 %4").arg(c).arg(d).arg(o).arg(s));
                });
        connect(n, &CNodeNotificationsHandler::newSystemMessage, this, [=](HController c, QString xml) {
            add(QString("newSystemMessage %1 %2").arg(c).arg(xml.contains("FW_BRIDGE_TEST") ? "FW_BRIDGE_TEST" : ""));
        });
        connect(bridge->getControllerNotificationsHandler(), &CControllerNotificationsHandler::plcStateChanged, this,
                [=](HController c, uint v, uint r) { add(QString("plcStateChanged %1 %2 %3").arg(c).arg(v, 0, 16).arg(r)); });
        connect(bridge->getJobLinesHandler(), &CJobLinesHandler::newJobLinesPacketReceived, this,
                [=](HController c, HNodeObject h, uint op, int sub, int current, int last, QByteArray data) {
                    add(QString("newJobLinesPacketReceived %1 %2 %3 %4 %5 %6 %7")
                            .arg(c).arg(h).arg(op).arg(sub).arg(current).arg(last).arg(QString(data.toHex())));
                });
        connect(bridge->getErrorMessageHandler(), &CErrorMessageHandler::newErrorMessage, this,
                [=](HController c, int code, QString) { add(QString("newErrorMessage %1 %2").arg(c).arg(code)); });
    }

    QStringList lines() const
    {
        QMutexLocker locker(&m_mutex);
        return m_lines;
    }
    QStringList offThread() const
    {
        QMutexLocker locker(&m_mutex);
        return m_offThread;
    }
    bool waitFor(const QString& line, int timeoutMs = TestSupport::WaitBoundMs) const
    {
        return waitUntil([&] { return lines().contains(line); }, timeoutMs);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
    QStringList m_offThread;
};

class CallbackBridgeTest : public CBridgeTest
{
};

QString number(const void* pointer)
{
    return QString::number(quintptr(pointer));
}

} // namespace

TEST_F(CallbackBridgeTest, EveryFamilyReachesItsSignalOnTheGuiThreadWithItsArguments)
{
    CSignalLog log(bridge);
    ASSERT_EQ(RegisterOnError(&KovlinkCallbacks::onError), 0);
    ASSERT_EQ(RegisterOnSystemMessage(&KovlinkCallbacks::onSystemMessage, nullptr), 0);
    const QString c = QString::number(ctrl);
    const QString me = number(this);
    auto handle = [this](const char* path) { return QString::number(GetNodeFromCache(ctrl, path)); };
    HNodeObject j9 = -1;
    HDevice laser = -1;
    HDevice third = -1;
    HNodeObject usrJob = -1;
    int connection = -1;

    struct Case
    {
        const char* family;
        std::function<void()> trigger;
        std::function<QStringList()> expected;
    };
    const Case cases[] = {
        {"node created, framed",
         [&] {
             nodes->tree().add("usr.job", "J9", "JOB:Job");
             nodes->notifyCreated({"usr.job.J9"});
         },
         [&] {
             return QStringList{"startOfNodeCreated " + c + " " + me, "nodeCreated " + c + " usr.job.J9",
                                "endOfNodeCreated " + c + " " + me};
         }},
        {"node renamed",
         [&] {
             j9 = GetNodeFromCache(ctrl, "usr.job.J9");
             nodes->notifyRenamed(nodes->tree().idOf("usr.job.J9"), "J10");
         },
         [&] { return QStringList{"nodeNameChanged " + c + " " + QString::number(j9)}; }},
        {"node moved",
         [&] { nodes->notifyMoved("usr.job.J10", "usr.job.J0.J10", 0); },
         [&] {
             // The former index is the fixture's; the new one is 0.
            return QStringList{QString("nodeMoved %1 %2 %3 %4 ").arg(c).arg(j9).arg(handle("usr.job")).arg(handle("usr.job.J0"))};
         }},
        {"node deleted, framed", [&] { nodes->notifyDeleted({"usr.job.J0.J10"}); },
         [&] {
             return QStringList{"startOfNodeDeleted " + c + " " + me, "nodeDeleted " + c + " " + QString::number(j9),
                                "endOfNodeDeleted " + c + " " + me};
         }},
        {"node modified and value changed",
         [&] {
             const TLV_Kovlink::TOBJ_INT32 value(31);
             nodes->notifyModified("usr.vars.Int32", &value);
         },
         [&] {
             return QStringList{"nodeValueChanged " + c + " " + handle("usr.vars.Int32"),
                                "nodeModified " + c + " " + handle("usr.vars.Int32") + " " + me + " 0"};
         }},
        {"PLC state", [&] { nodes->sendPlcState(0, 0x8021); },
         [&] { return QStringList{"plcStateChanged " + c + " 8021 0"}; }},
        {"signal-stream channels", [&] { commands.data->signalStreams()->announceChannelUpdate(); },
         [&] { return QStringList{"tssChannelsChanged " + c}; }},
        {"signal-stream data",
         [&] {
             QorSim::CSignalStreamSettings settings;
             settings.samplesPerSecond = 1000;
             settings.samplesPerBlock = 10;
             settings.integerTimeStamps = false;
             commands.data->signalStreams()->setSettings(settings);
             ASSERT_EQ(RequestTssDataConnection(ctrl, "CommandedScannerPositionXYZ", "", &connection), 0);
         },
         [&] {
             return QStringList{QString("tssNewDataReceived %1 %2 CommandedScannerPositionXYZ 1 ")
                                    .arg(c).arg(connection)};
         }},
        {"signal-stream data cancelled", [&] { EXPECT_EQ(CancelTssDataConnection(ctrl, connection), 0); },
         [&] { return QStringList{}; }},
        {"job lines",
         [&] {
             commands.jobs->setLines({0x0102, 0x0304}, 1);
             ASSERT_EQ(GetJobLines(ctrl, GetNodeFromCache(ctrl, "usr.job.J1"), 1, 77), 0);
         },
         [&] {
             QByteArray bytes(4, 0);
             const uint16_t words[] = {0x0102, 0x0304};
             std::memcpy(bytes.data(), words, 4);
             return QStringList{QString("newJobLinesPacketReceived %1 %2 77 1 1 1 %3")
                                    .arg(c).arg(handle("usr.job.J1")).arg(QString(bytes.toHex()))};
         }},
        {"device created",
         [&] {
             laser = GetDevice(ctrl, "L1");
             nodes->tree().add("drv.Laser1", "L3", "VAR:SET");
             nodes->notifyCreated({"drv.Laser1.L3"});
         },
         [&] { return QStringList{"deviceCreated " + c + " "}; }},
        {"device deleted",
         [&] {
             third = GetDevice(ctrl, "L3");
             nodes->notifyDeleted({"drv.Laser1.L3"});
         },
         [&] { return QStringList{"deviceDeleted " + c + " " + QString::number(third) + " " + me}; }},
        {"device activation state",
         [&] { devices->setState("drv.Laser1.L1.states.activation.currentState", "active"); },
         [&] { return QStringList{QString("deviceStateChanged %1 %2 1 2").arg(c).arg(laser)}; }},
        {"device error state", [&] { devices->setState("dev.L1.states.error.currentState", "failure"); },
         [&] { return QStringList{QString("deviceErrorStateChanged %1 %2 ").arg(c).arg(laser)}; }},
        {"device parameter state", [&] { devices->setState("dev.L1.states.parameter.currentState", "eval"); },
         [&] { return QStringList{QString("deviceParamStateChanged %1 %2 ").arg(c).arg(laser)}; }},
        {"device power state", [&] { devices->setState("dev.L1.states.power.currentState", "standby"); },
         [&] { return QStringList{QString("devicePowerStateChanged %1 %2 ").arg(c).arg(laser)}; }},
        {"system message", [&] { QorSim::sendSystemMessage(simulator, "FW_BRIDGE_TEST"); },
         [&] { return QStringList{"newSystemMessage " + c + " FW_BRIDGE_TEST"}; }},
        // Kovlink announces only the deletion of "usr.job" this way.
        {"node will be deleted",
         [&] {
             usrJob = GetNodeFromCache(ctrl, "usr.job");
             nodes->notifyWillBeDeleted("usr.job");
         },
         [&] { return QStringList{"nodeWillBeDeleted " + c + " " + QString::number(usrJob)}; }},
        {"error", [&] { simulator.closeClientConnection(); },
         [&] { return QStringList{"newErrorMessage " + c + " 1"}; }},
    };

    for (const Case& test : cases) {
        SCOPED_TRACE(test.family);
        const int before = log.lines().size();
        test.trigger();
        const QStringList expected = test.expected();
        // Lines ending in a blank are prefixes (values the fixture decides).
        const auto seen = [&] {
            const QStringList lines = log.lines().mid(before);
            int next = 0;
            for (const QString& line : lines) {
                if (next < expected.size()
                    && (line == expected[next] || (expected[next].endsWith(' ') && line.startsWith(expected[next]))))
                    ++next;
            }
            return next == expected.size();
        };
        EXPECT_TRUE(waitUntil(seen)) << log.lines().mid(before).join("\n").toStdString();
    }
    EXPECT_TRUE(log.offThread().isEmpty()) << log.offThread().join("\n").toStdString();
    UnregisterOnErrorSingle(&KovlinkCallbacks::onError);
    UnregisterOnSystemMessageSingle(&KovlinkCallbacks::onSystemMessage);
}

TEST(SystemMessageHandle, IsTheFirstControllerHandleAttributeOrZero)
{
    struct Case
    {
        const char* xml;
        HController handle;
    };
    const Case cases[] = {
        {"<SYSMESSAGE ID=\"3\" ControllerHandle=\"7\" Date=\"x\">", 7},
        {"<SYSMESSAGE ID=\"3\" Date=\"x\">", 0},
        {"<SYSMESSAGE controllerhandle=\"12\">", 12},
        {"<SYSMESSAGE ControllerHandle=\"abc\">", 0},
        {"<SYSMESSAGE ControllerHandle=\"4294967295\">", -1},
        {"<SYSMESSAGE ControllerHandle=\"9", 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CNodeNotificationsHandler::controllerHandleOfSystemMessage(test.xml), test.handle) << test.xml;
}

TEST(SystemMessageHandle, AnUnknownMessageIsReportedOnceAndNotEmitted)
{
    CReportRecorder recorder;
    auto* handler = CCallbackManager::instance()->getNodeNotificationsHandler();
    QObject receiver;
    int emitted = 0;
    QObject::connect(handler, &CNodeNotificationsHandler::newSystemMessage, &receiver,
                     [&](HController, QString) { ++emitted; });
    KovlinkCallbacks::onSystemMessage(987654, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(emitted, 0);
    const QList<CReport> reports = recorder.reports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].identifier, CAL_KovlinkFunctionCallFailed);
    EXPECT_EQ(reports[0].parameters.value("NAME").toString(), QString("GetSysMsgXMLLen"));
    EXPECT_EQ(reports[0].sender, nullptr);
}

TEST(JobLinesRecord, ABrokenSizeGivesAnEmptyPayloadAndOneReport)
{
    CReportRecorder recorder;
    auto* handler = CCallbackManager::instance()->getJobLinesHandler();
    QList<QByteArray> payloads;
    QObject receiver;
    QObject::connect(handler, &CJobLinesHandler::newJobLinesPacketReceived, &receiver,
                     [&](HController, HNodeObject, uint, int, int, int, QByteArray data) { payloads << data; });
    char bytes[] = "abcdef";
    TLV_JOBLINES negative{5, 0, 1, 1, 9, -4, bytes};
    TLV_JOBLINES missing{5, 0, 1, 1, 9, 6, nullptr};
    TLV_JOBLINES good{5, 0, 1, 1, 9, 6, bytes};
    KovlinkCallbacks::onJobLines(2, &negative);
    KovlinkCallbacks::onJobLines(2, &missing);
    KovlinkCallbacks::onJobLines(2, nullptr);
    KovlinkCallbacks::onJobLines(2, &good);
    bytes[0] = 'z';
    EXPECT_EQ(payloads, (QList<QByteArray>{QByteArray(), QByteArray(), QByteArray("abcdef")}));
    EXPECT_EQ(recorder.reportsOf(CAL_ParameterValidationFailed).size(), 2);
}
