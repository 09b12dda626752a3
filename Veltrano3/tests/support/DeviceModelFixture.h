#pragma once

#include "support/BridgeFixture.h"
#include "support/TssFixture.h"

#include "QorSim/DeviceCommands.h"
#include "QorSim/MachineModelFixture.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"

#include <QList>
#include <QMatrix4x4>
#include <QtEndian>

#include <memory>
#include <string>
#include <vector>

// A controller connected to the simulator whose device "L1" (driver
// "Laser1") describes its machine "Arm" at origin (1, 2, 3), rotated by 90
// degrees about x and z.
class CDeviceModelTest : public TLV_CAL_Tests::CTssTest
{
protected:
    static constexpr const char* machineModelPath = "drv.Laser1.L1.machineModel";

    void SetUp() override
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.loadDeviceFixture();
        QorSim::addMachineModel(tree, "Laser1", "L1", "Arm", {1, 2, 3}, {90, 0, 90});
        devices = QorSim::installDeviceCommands(sim.simulator, sim.nodes, sim.writes);
        CTssTest::SetUp();
    }

    void connectWithChannels(const std::vector<QorSim::CSimChannel>& channels)
    {
        sim.commands.data->setChannels(channels);
        controller = connectedWithTree();
        ASSERT_TRUE(controller);
        manager = controller->getTssDataManager();
        device = deviceNamed("L1");
        ASSERT_TRUE(device);
    }

    TLV_CAL::CDeviceNode* deviceNamed(const QString& name) const
    {
        for (TLV_CAL::CDeviceNode* node : controller->getDeviceNodes())
            if (node->getName() == name)
                return node;
        return nullptr;
    }

    // A part as the factory makes it: one model node per part file.
    static CModelSceneNode* addPart(CDeviceModelSceneNode& model, const QString& source)
    {
        auto* part = new CModelSceneNode(&model, nullptr);
        part->setModelSource(source);
        return part;
    }

    // Replaces the channel list and tells the connected client.
    void announceChannels(const std::vector<QorSim::CSimChannel>& channels)
    {
        sim.commands.data->setChannels(channels);
        ASSERT_NE(sim.commands.data->signalStreams()->announceChannelUpdate(), 0u);
    }

    // The payloads of the streams opened from now on.
    void scriptPackets(const std::vector<std::vector<uint8_t>>& payloads)
    {
        QorSim::CSignalStreamSettings settings;
        settings.samplesPerSecond = 1000;
        settings.samplesPerBlock = 10;
        settings.scriptedPayloads = payloads;
        sim.commands.data->signalStreams()->setSettings(settings);
    }

    // A device-channel payload: 8 header bytes, rows 0 to 2 of each matrix
    // as big-endian REAL32, then `extra` bytes.
    static std::vector<uint8_t> payload(const QList<QMatrix4x4>& matrices, size_t extra = 0)
    {
        TLV_CAL_Tests::CRecordBytes bytes;
        bytes.raw(8, 0x11);
        for (const QMatrix4x4& matrix : matrices)
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    bytes.f32(matrix(row, column));
        bytes.raw(extra, 0x7f);
        return bytes.bytes;
    }

    // A payload as the controller layer hands it on: 16-bit words in host order.
    static QByteArray delivered(const std::vector<uint8_t>& wire)
    {
        QByteArray words(int(wire.size()), '\0');
        for (size_t i = 0; i + 1 < wire.size(); i += 2)
            qToUnaligned(quint16((wire[i] << 8) | wire[i + 1]), words.data() + i);
        if (wire.size() % 2)
            words[int(wire.size()) - 1] = char(wire.back());
        return words;
    }

    std::shared_ptr<QorSim::CDeviceCommands> devices;
    TLV_CAL::CDeviceNode* device = nullptr;
};
