/*
 * Connects a test to an in-process simulator through Kovlink's C interface and hooks the callback
 * bridge onto that controller. The fixture's SetUp() starts the simulator, initialises Kovlink,
 * detects the controller and registers the bridge; leave() takes the Kovlink steps back in reverse
 * order. The free helpers let a test run the Qt event loop while it waits, and the recorder
 * collects message reports in whichever thread makes them.
 */
#include "support/BridgeFixture.h"

#include "QorSim/DeviceCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace TLV_CAL_Tests {

using namespace TLV_CAL::KovlinkCallbacks;

int registerBridge(HController c, void* user)
{
    // The initialiser list runs every registration in order before a result is looked at, so one
    // failure does not keep the later ones from being made.
    const int results[] = {
        RegisterOnStartOfNodeCreatedRequest(c, &onStartOfNodeCreated, user),
        RegisterOnEndOfNodeCreatedRequest(c, &onEndOfNodeCreated, user),
        RegisterOnNodeCreated(c, &onNodeCreated),
        RegisterOnStartOfNodeDeletedRequest(c, &onStartOfNodeDeleted, user),
        RegisterOnEndOfNodeDeletedRequest(c, &onEndOfNodeDeleted, user),
        RegisterOnNodeDeletedGlobal(c, &onNodeDeleted, user),
        RegisterOnNodeWillDeletedGlobal(c, &onNodeWillBeDeleted, user),
        RegisterOnNodeMovedExt(c, &onNodeMoved, user),
        RegisterOnNameChangedGlobal(c, &onNodeNameChanged, user),
        RegisterOnNodeModifiedGlobal(c, &onNodeModified, user),
        RegisterOnValueChangedGlobal(c, &onNodeValueChanged, user),
        RegisterOnPLCChangedExt(c, &onPlcStateChanged, user),
        RegisterOnTssData(c, &onTssData, user),
        RegisterOnUpdateTssChannels(c, &onTssChannelsChanged, user),
        RegisterOnJobLines(c, &onJobLines),
        RegisterOnDeviceCreated(c, &onDeviceCreated, user),
        RegisterOnDeviceDeleted(c, &onDeviceDeleted, user),
        RegisterOnDeviceStateChanged(c, &onDeviceStateChanged, user),
        RegisterOnDeviceErrorStateChanged(c, &onDeviceErrorStateChanged, user),
        RegisterOnDeviceParamStateChanged(c, &onDeviceParamStateChanged, user),
        RegisterOnDevicePowerStateChanged(c, &onDevicePowerStateChanged, user),
    };
    for (int result : results) {
        if (result != 0)
            return result;
    }
    return 0;
}

void unregisterBridge(HController c)
{
    // Closing comes before the first callback is unregistered; it stays in force until leave()
    // reopens the deliveries after the disconnect.
    TLV_CAL::CCallbackManager::instance()->closeDeliveries(c);
    UnregisterOnStartOfNodeCreatedRequest(c);
    UnregisterOnEndOfNodeCreatedRequest(c);
    UnregisterOnNodeCreatedSingle(c, &onNodeCreated);
    UnregisterOnStartOfNodeDeletedRequest(c);
    UnregisterOnEndOfNodeDeletedRequest(c);
    UnregisterOnNodeDeletedGlobalSingle(c, &onNodeDeleted);
    UnregisterOnNodeWillDeletedGlobal(c);
    UnregisterOnNodeMovedSingleExt(c, &onNodeMoved);
    UnregisterOnNameChangedGlobalSingle(c, &onNodeNameChanged);
    UnregisterOnNodeModifiedGlobal(c);
    UnregisterOnValueChangedGlobal(c);
    UnregisterOnPLCChangedSingleExt(c, &onPlcStateChanged);
    UnregisterOnTssDataSingle(c, &onTssData);
    UnregisterOnUpdateTssChannelsSingle(c, &onTssChannelsChanged);
    UnregisterOnJobLinesSingle(c, &onJobLines);
    UnregisterOnDeviceCreated(c, &onDeviceCreated);
    UnregisterOnDeviceDeleted(c, &onDeviceDeleted);
    UnregisterOnDeviceStateChanged(c, &onDeviceStateChanged);
    UnregisterOnDeviceErrorStateChanged(c, &onDeviceErrorStateChanged);
    UnregisterOnDeviceParamStateChanged(c, &onDeviceParamStateChanged);
    UnregisterOnDevicePowerStateChanged(c, &onDevicePowerStateChanged);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // A condition that already holds returns here without any event being processed.
    if (done())
        return true;
    // A running event loop serves posted calls as they come.
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Tested about once per millisecond in the calling thread. A condition that blocks also
        // holds up the time-out, which is checked only after it.
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    // Asked once more after the loop, so a condition met at the last moment still counts. It must
    // stay true: one that holds for a single call would be reported as false.
    return done();
}

void flushDeletions()
{
    // The null receiver means all objects with a pending deletion, but only those living in the
    // calling thread are served.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as a failure, because the number of bytes written must equal the size
    // of the text.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

CReportRecorder::CReportRecorder()
{
    // Connecting delivers the reports kept so far; they belong to earlier tests.
    connect(CCALMessageHandler::instance(), &CCALMessageHandler::newMessage, this,
            [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                   TLV_Common::TMessageParameters parameters) {
                // The direct connection runs this in the reporting thread, hence the lock around
                // the list.
                QMutexLocker locker(&m_mutex);
                if (m_recording)
                    m_reports.append({sender, identifier, place, parameters});
            },
            Qt::DirectConnection);
    // Locked only after connect() has returned: the kept reports arrive during that call and take
    // the same non-recursive mutex, so locking earlier would deadlock. They find m_recording still
    // false and are dropped.
    QMutexLocker locker(&m_mutex);
    m_recording = true;
}

QList<CReport> CReportRecorder::reports() const
{
    QMutexLocker locker(&m_mutex);
    return m_reports;
}

QList<CReport> CReportRecorder::reportsOf(const QString& identifier) const
{
    QList<CReport> result;
    // reports() hands out a copy, so the mutex is not held while filtering.
    for (const CReport& report : reports()) {
        if (report.identifier == identifier)
            result.append(report);
    }
    return result;
}

QorSim::CSimulatorOptions loopbackOptions()
{
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    return options;
}

CBridgeTest::CBridgeTest()
    : bridge(TLV_CAL::CCallbackManager::instance())
    , simulator(loopbackOptions())
{
    // The order follows the arguments: the device commands are built on the node and write
    // commands, so they come last.
    commands = QorSim::installDefaultCommands(simulator);
    nodes = QorSim::installNodeTreeCommands(simulator);
    writes = QorSim::installNodeSetCommands(simulator);
    nodes->tree().loadDeviceFixture();
    devices = QorSim::installDeviceCommands(simulator, nodes, writes);
}

CBridgeTest::~CBridgeTest()
{
    // Normally finds nothing left to do after TearDown(). The bridge holds this object as its user
    // pointer, so it must be gone before the members are destroyed.
    leave();
}

void CBridgeTest::SetUp()
{
    ASSERT_TRUE(simulator.start()) << simulator.errorText();
    InitKovlink();
    // Set before the next assertion can return, so that leave() shuts Kovlink down even when no
    // controller is found.
    m_initialised = true;
    ctrl = DetectRemoteController(simulator.address().c_str(), simulator.discoveryPort());
    ASSERT_GT(ctrl, 0);
    if (useVariableCache) {
        ASSERT_EQ(EnableVariableCache(ctrl), 0);
    }
    // If only some registrations succeed the test stops here, and leave() still unregisters the
    // whole set because ctrl is already positive.
    ASSERT_EQ(registerBridge(ctrl, this), 0);
}

void CBridgeTest::TearDown()
{
    leave();
}

void CBridgeTest::leave()
{
    // Both parts reset their own marker, ctrl and m_initialised, which makes a second call
    // harmless and lets a half-finished SetUp() be undone.
    if (ctrl > 0) {
        unregisterBridge(ctrl);
        DisconnectController(ctrl);
        // The callback manager is shared between tests, so the closing done in unregisterBridge()
        // is taken back for this handle once it is disconnected.
        bridge->reopenDeliveries(ctrl);
        ctrl = -1;
    }
    if (m_initialised) {
        m_initialised = false;
        DeinitKovlink();
    }
}

} // namespace TLV_CAL_Tests
