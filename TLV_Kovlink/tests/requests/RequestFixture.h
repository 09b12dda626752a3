/*
 * Connects a controller to a simulator that answers the default commands, and turns recorded
 * frames into short texts that tests compare as lists. run() binds a request to the controller and
 * executes it, then sentArguments() or wasSent() looks at what the simulator recorded. The
 * recording grows during a test, so a test that looks at the same command twice clears the frames
 * in between.
 */
#pragma once

#include "receive/ControllerFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_Kovlink/requests/SessionRequests.h"
#include "TestSupport/WaitBounds.h"

#include <cstdio>
#include <string>
#include <vector>

namespace RequestTesting {

using namespace std::chrono_literals;

// The tag objects behind a REQUEST's command NAME, as "TYPE value" texts.
inline std::vector<std::string> describeArguments(const QorSim::CRecordedFrame& frame)
{
    using namespace TLV_Kovlink;
    std::vector<std::string> items;
    const TAGOBJECT* child = frame.child(1);
    for (; child; child = child->nextSibling()) {
        // tagCast gives null for a different tag type, so the chain falls through until one fits.
        // Types without a branch, UINT32 and REAL64 among them, end up as "TYPE" and their number.
        if (const auto* o = tagCast<TOBJ_NAME>(child))
            items.push_back("NAME " + o->text());
        else if (const auto* o = tagCast<TOBJ_STRING>(child))
            items.push_back("STRING " + o->text());
        else if (const auto* o = tagCast<TOBJ_INT32>(child))
            items.push_back("INT32 " + std::to_string(o->value));
        else if (const auto* o = tagCast<TOBJ_INT16>(child))
            items.push_back("INT16 " + std::to_string(o->value));
        else if (const auto* o = tagCast<TOBJ_UINT16>(child))
            items.push_back("UINT16 " + std::to_string(o->value));
        else if (const auto* o = tagCast<TOBJ_INT64>(child))
            items.push_back("INT64 " + std::to_string(o->value));
        else if (const auto* o = tagCast<TOBJ_BOOLEAN>(child))
            items.push_back(std::string("BOOLEAN ") + (o->value ? "1" : "0"));
        else if (const auto* o = tagCast<TOBJ_REAL32>(child)) {
            char text[32];
            std::snprintf(text, sizeof text, "REAL32 %g", double(o->value));
            items.emplace_back(text);
        } else if (const auto* o = tagCast<TOBJ_BIN>(child))
            items.push_back("BIN " + std::to_string(o->wordCount()) + (o->isOdd() ? " odd" : ""));
        else
            items.push_back("TYPE " + std::to_string(child->type()));
    }
    return items;
}

// A connected controller talking to a simulator with its default commands.
class RequestTest : public ControllerTesting::ControllerTest
{
protected:
    // The base class is constructed first, so the simulator exists when the commands are installed
    // into it.
    RequestTest() : commands(QorSim::installDefaultCommands(simulator)) {}

    template <class Request>
    int32_t run(Request& request)
    {
        request.setController(controller.get());
        return request.execute();
    }

    // The arguments of the first recorded request of that command.
    std::vector<std::string> sentArguments(const std::string& command)
    {
        // Waits, since a request sent without waiting may not have been recorded yet. An empty
        // list means sent without arguments; "(not sent)" keeps a missing command apart from that.
        const auto frame = simulator.frames().waitForCommand(command, TestSupport::WaitBound);
        return frame ? describeArguments(*frame) : std::vector<std::string>{"(not sent)"};
    }

    // Whether the command was sent before a waited request that runs now.
    bool wasSent(const std::string& command)
    {
        // Once the marker is answered, the simulator has dealt with the frames sent before it on
        // the same connection, so a command that is absent now was not sent. The marker stays in
        // the recording as one more frame.
        TLV_Kovlink::CLibraryRequestExecScript marker("marker");
        marker.setController(controller.get());
        marker.execute();
        for (const auto& frame : simulator.frames().frames())
            if (frame.command == command)
                return true;
        return false;
    }

    QorSim::CDefaultCommands commands;
};

} // namespace RequestTesting
