#pragma once

#include "support/ControllerFixture.h"

#include "QorSim/DataCommands.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TLV_CAL {
class CTssAbstractData;
class CTssDataManager;
} // namespace TLV_CAL

namespace TLV_CAL_Tests {

// Big-endian payload records as a controller sends them.
struct CRecordBytes
{
    std::vector<uint8_t> bytes;
    CRecordBytes& u16(uint16_t value);
    CRecordBytes& u64(uint64_t value);
    CRecordBytes& f32(float value);
    CRecordBytes& raw(size_t count, uint8_t value = 0);
    QByteArray toByteArray() const;
};

// The channels of the simulated controller, in its order: cartesian "Pos"
// and "Alpha" (axes X, Y, Z), digital "Trig" (axis "Gate"), temperature
// "Temp" (axis "Heat"), payload "QmdB" and "QmdA", and "Text" of a type the
// layer does not know.
std::vector<QorSim::CSimChannel> tssTestChannels();

// A controller connected to the simulator with the channels above and
// integer time stamps. The data objects its manager created are deleted
// after the controller list.
class CTssTest : public CControllerTest
{
protected:
    ~CTssTest() override;
    void SetUp() override;

    // Connects `controller` (added first when there is none) with `channels`;
    // false when it did not connect.
    bool connectWith(const std::vector<QorSim::CSimChannel>& channels);
    // The simulator's requests of that command so far.
    int sentCount(const std::string& command) const;
    // Streams the payloads as blocks 1, 2, ... of new data connections
    // (10 ms apart).
    void scriptBlocks(const std::vector<std::vector<uint8_t>>& payloads);

    TLV_CAL::CAbstractSystemController* controller = nullptr;
    TLV_CAL::CTssDataManager* manager = nullptr;
};

} // namespace TLV_CAL_Tests
