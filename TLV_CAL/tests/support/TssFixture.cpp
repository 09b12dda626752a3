/*
 * Prepares a controller and a simulator for signal stream tests and builds the payload bytes they
 * stream. SetUp() extends the simulator's feature list before a test connects, and connectWith()
 * sets the channels, adds a controller if needed and then connects. It also stores the manager,
 * through which the destructor later finds the data objects it has to delete.
 */
#include "support/TssFixture.h"

#include "support/BridgeFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"

#include <cstring>

namespace TLV_CAL_Tests {

// High byte first: 0x1234 is appended as 0x12, 0x34. Like the other appenders it returns the
// record itself, so calls can be chained in field order.
CRecordBytes& CRecordBytes::u16(uint16_t value)
{
    bytes.push_back(uint8_t(value >> 8));
    bytes.push_back(uint8_t(value));
    return *this;
}

CRecordBytes& CRecordBytes::u64(uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
    return *this;
}

CRecordBytes& CRecordBytes::f32(float value)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the number, so 1.0f is sent as 3F 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(bits >> shift));
    return *this;
}

CRecordBytes& CRecordBytes::raw(size_t count, uint8_t value)
{
    bytes.insert(bytes.end(), count, value);
    return *this;
}

QByteArray CRecordBytes::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

std::vector<QorSim::CSimChannel> tssTestChannels()
{
    return {{"Pos", "mmCartesianSample", {"X", "Y", "Z"}},
            {"Alpha", "mmCartesianSample", {"X", "Y", "Z"}},
            {"Trig", "digital16bit", {"Gate"}},
            {"Temp", "degreeCelsius", {"Heat"}},
            {"QmdB", "qmdPayload", {}},
            {"QmdA", "qmdPayload", {}},
            {"Text", "text", {}}};
}

CTssTest::~CTssTest()
{
    // The manager never deletes its data objects: the test takes them over,
    // after the controllers (and their managers) are gone.
    std::vector<std::unique_ptr<TLV_CAL::CTssAbstractData>> objects;
    // The manager must still be alive here. Ids are walked from 1 upwards, and the first one
    // without an object ends the loop.
    if (manager)
        for (unsigned int id = 1; TLV_CAL::CTssAbstractData* data = manager->getGeometry(id); ++id)
            objects.emplace_back(data);
    list.reset();
    objects.clear();
}

void CTssTest::SetUp()
{
    CControllerTest::SetUp();
    // Read, extended and set back, so the features already offered remain.
    std::vector<QorSim::CSimFeature> features = sim.commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    sim.commands.session->setFeatures(features);
}

bool CTssTest::connectWith(const std::vector<QorSim::CSimChannel>& channels)
{
    sim.commands.data->setChannels(channels);
    if (!controller)
        controller = addController();
    if (!controller)
        return false;
    manager = controller->getTssDataManager();
    return connectThreaded(controller);
}

int CTssTest::sentCount(const std::string& command) const
{
    int count = 0;
    for (const QorSim::CRecordedFrame& frame : const_cast<QorSim::CSimulator&>(sim.simulator).frames().frames())
        count += frame.isRequest() && frame.command == command ? 1 : 0;
    return count;
}

void CTssTest::scriptBlocks(const std::vector<std::vector<uint8_t>>& payloads)
{
    QorSim::CSignalStreamSettings settings;
    // 10 samples at 1000 per second make each block last 10 ms.
    settings.samplesPerSecond = 1000;
    settings.samplesPerBlock = 10;
    settings.scriptedPayloads = payloads;
    sim.commands.data->signalStreams()->setSettings(settings);
}

} // namespace TLV_CAL_Tests
