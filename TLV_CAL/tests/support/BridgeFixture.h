#pragma once

#include "QorSim/DefaultCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_Common/messages/MessageTypes.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "TestSupport/WaitBounds.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace QorSim {
class CDeviceCommands;
class CNodeSetCommands;
class CNodeTreeCommands;
} // namespace QorSim

namespace TLV_CAL {
class CCallbackManager;
}

namespace TLV_CAL_Tests {

// A simulator on a loopback address of its own, with no discovery or remote-control port.
QorSim::CSimulatorOptions loopbackOptions();

// Registers every per-controller function of the callback bridge for the
// controller, as a controller does when it connects; 0 or the first failure.
int registerBridge(HController controller, void* user);
// What a controller does when it disconnects: close its deliveries, then
// unregister every bridge function; the caller disconnects Kovlink.
void unregisterBridge(HController controller);

// Runs the event loop until `done` answers true or `timeoutMs` passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = TestSupport::WaitBoundMs);

// Deletes now the objects whose deleteLater() is pending, as the event loop would.
void flushDeletions();

// Writes the whole file; false if it could not.
bool writeText(const QString& path, const QByteArray& text);

// One report made through the layer's message handler.
struct CReport
{
    QObject* sender = nullptr;
    QString identifier;
    QString place;
    TLV_Common::TMessageParameters parameters;
};

// Records the reports of CCALMessageHandler made from its construction on
// (reports kept from before are dropped).
class CReportRecorder : public QObject
{
public:
    CReportRecorder();
    QList<CReport> reports() const;
    QList<CReport> reportsOf(const QString& identifier) const;

private:
    mutable QMutex m_mutex;
    QList<CReport> m_reports;
    bool m_recording = false;
};

// An in-process simulator with the node fixture and the device fixture, and
// a controller connected to it through Kovlink's C interface with the
// variable cache enabled and the bridge registered.
class CBridgeTest : public ::testing::Test
{
protected:
    CBridgeTest();
    ~CBridgeTest() override;

    void SetUp() override;
    void TearDown() override;

    // Closes the deliveries, unregisters the bridge and disconnects.
    void leave();

    // Set by a test's constructor: connect without Kovlink's variable cache.
    bool useVariableCache = true;

    TLV_CAL::CCallbackManager* bridge = nullptr;
    QorSim::CSimulator simulator;
    QorSim::CDefaultCommands commands;
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::shared_ptr<QorSim::CNodeSetCommands> writes;
    std::shared_ptr<QorSim::CDeviceCommands> devices;
    HController ctrl = -1;

private:
    bool m_initialised = false;
};

} // namespace TLV_CAL_Tests
