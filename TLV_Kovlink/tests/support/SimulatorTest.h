#pragma once

#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace KovlinkTesting {

// A simulator on a loopback address of its own (any free ports), with the
// transport's waits shortened. Each test starts with the library's first
// feature list and ends with a fresh controller collection and the default waits.
class CSimulatorTest : public ::testing::Test
{
protected:
    CSimulatorTest() : simulator(makeOptions())
    {
        using namespace std::chrono_literals;
        TLV_Kovlink::CTransportTimings timings;
        timings.discoveryReplyTimeout = 2000ms;
        timings.sendPollInterval = 20ms;
        TLV_Kovlink::setTransportTimings(timings);
        TLV_Kovlink::resetLibraryFeatures();
    }

    ~CSimulatorTest() override
    {
        TLV_Kovlink::CControllerCollection::destroyInstance();
        TLV_Kovlink::setTransportTimings(TLV_Kovlink::CTransportTimings());
    }

    static QorSim::CSimulatorOptions makeOptions()
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        return options;
    }

    QorSim::CSimulator simulator;
};

} // namespace KovlinkTesting
