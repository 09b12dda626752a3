#pragma once

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"

#include "QorSim/GuiResourceFeature.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/messages/MessageTypes.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Inside a start-up scenario: the program's lifetime manager and a simulated
// controller whose firmware build hands out the test GUI resource file (made
// by rcc at build time) with the editor forms of the job nodes and of the
// driver "Laser1".
namespace PropertiesTesting {

inline QString firmwareBuild()
{
    return QStringLiteral(VELTRANO_TEST_FIRMWARE_BUILD);
}

// A name inside the controller's registered resources.
inline QString resource(const char* relative)
{
    return QStringLiteral(":/%1/%2").arg(firmwareBuild(), QLatin1String(relative));
}

struct CPropertiesSetup
{
    // Pens and sections with variables, the device fixture with L1 active, a
    // pen section named after the device L1 and job descriptions.
    explicit CPropertiesSetup(bool serveResources = true)
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.loadNavigatorFixture();
        tree.loadFolderFixture();
        tree.setValue("drv.Laser1.L1.states.activation.currentState", QorSim::CSimValue::string("active"));
        if (!tree.exists("usr.pens.Pen0"))
            tree.add("usr.pens", "Pen0", "VAR:SET");
        tree.add("usr.pens.Pen0", "L1", "VAR:SET");
        tree.add("usr.pens.Pen0.L1", "power", "VAR:REAL32", QorSim::CSimValue::real32(40.0f));
        for (const char* pen : {"zeta", "Alpha"})
            for (const char* section : {"s2", "s1"}) {
                const std::string path = std::string("usr.pens.") + pen + "." + section;
                tree.add(path, "speed", "VAR:REAL32", QorSim::CSimValue::real32(1.5f));
                tree.setUnit(path + ".speed", "mm/s");
                tree.add(path, "laser", "VAR:SET");
                tree.add(path + ".laser", "power", "VAR:INT32", QorSim::CSimValue::int32(7));
            }
        // Job nodes carry their type only when the controller names it.
        std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
        for (const char* type : {"Job", "Line"})
            types.push_back(type);
        sim.commands.jobs->setJobNodeTypes(0, types);
        tree.addJobDescription("usr.job.A", "first job");
        tree.setValue("usr.job.A..description", QorSim::CSimValue::string("first job"));
        if (serveResources) {
            served = QorSim::serveGuiResourceFile(*sim.commands.session, "", "gui.rcc", VELTRANO_TEST_GUI_RESOURCE)
                     && QorSim::setFirmwareBuildName(*sim.nodes, firmwareBuild().toStdString());
            QorSim::setGuiResourceFeatureVersion(*sim.commands.session, 3);
        }
    }

    // Starts the simulator and the program's objects and connects.
    bool start()
    {
        if (!served || !sim.simulator.start())
            return false;
        CVeltranoLifetimeManager::instance()->initPrepare();
        controller = connectedController(sim);
        return controller != nullptr;
    }

    TLV_CAL::CAbstractNode* node(const char* path)
    {
        TLV_CAL::CAbstractNode* found = controller ? controller->getNode(QLatin1String(path)) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found;
    }

    // The controller changes a text value and tells the program.
    void changeText(const char* path, const char* text)
    {
        sim.nodes->tree().setValue(path, QorSim::CSimValue::string(text));
        sim.nodes->notifyModified(path);
    }

    bool disconnect()
    {
        controller->disconnectDevice();
        return TLV_CAL_Tests::waitUntil(
            [this] { return controller->getConnectionState() == TLV_CAL::Disconnected; }, 10000);
    }

    bool reconnect() { return TLV_CAL_Tests::connectWithTree(controller); }

    TLV_CAL_Tests::CSimulatedController sim;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    bool served = true;
};

// The messages the program's handler reports, by symbolic name with their parameters.
struct CMessages
{
    CMessages() : spy(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage) {}

    QStringList names() const
    {
        QStringList list;
        for (const QList<QVariant>& message : spy)
            list << message.at(4).toString();
        return list;
    }
    TLV_Common::TMessageParameters parameters(int index) const
    {
        return spy.at(index).at(6).value<TLV_Common::TMessageParameters>();
    }

    QSignalSpy spy;
};

} // namespace PropertiesTesting
