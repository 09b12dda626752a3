#pragma once

#include "support/SimulatorTest.h"

#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace ControllerTesting {

using namespace std::chrono_literals;

// A simulator on a loopback address of its own and a connected controller
// object talking to it over the real transport.
class ControllerTest : public KovlinkTesting::CSimulatorTest
{
protected:
    ~ControllerTest() override { controller.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(simulator.start()) << simulator.errorText();
        controller = connectController();
        ASSERT_TRUE(controller);
    }

    std::shared_ptr<TLV_Kovlink::CController> connectController()
    {
        const int32_t id = TLV_Kovlink::discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
        EXPECT_GT(id, 0);
        if (id <= 0)
            return nullptr;
        auto connected = std::make_shared<TLV_Kovlink::CController>(id, simulator.address());
        EXPECT_EQ(connected->openConnection(), 0);
        EXPECT_TRUE(simulator.waitForClient(5s));
        return connected;
    }

    // Sends a REQUEST of the simulator's own; its id.
    uint32_t sendControllerRequest(std::unique_ptr<TLV_Kovlink::TOBJ_REQUEST> request)
    {
        return simulator.sendRequest(*request);
    }

    std::shared_ptr<TLV_Kovlink::CController> controller;
};

// A command sent on its own, waiting for the answer.
class CPlainCommand : public TLV_Kovlink::CLibraryRequestSimpleCommand {
public:
    explicit CPlainCommand(const char* command) : m_command(command) {}
    int32_t execute() override { return sendCommandAndWait(m_command); }

private:
    const char* m_command;
};

} // namespace ControllerTesting
