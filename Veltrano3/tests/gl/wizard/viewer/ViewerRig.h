#pragma once
// A simulated controller for the correction viewer's tests: a correction
// device of a given kind with every variable of a correction file, serving a
// correction grid, and a controller connected to it with its node tree.
#include "QorSim/CorrectionFixture.h"
#include "QorSim/CorrectionGridFixture.h"
#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "support/ControllerFixture.h"

#include <memory>
#include <string>

struct ViewerRig
{
    ViewerRig(const std::string& kind, const QorSim::CCorrectionGridShape& shape,
              const QorSim::CorrectionGridValue& value, const std::string& dstName = std::string(),
              const std::string& mode = "Distortion")
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        QorSim::addCorrectionDevice(tree, kind);
        QorSim::addCorrectionFileNodes(tree, dstName, mode);
        QorSim::setCorrectionGrid(*sim.commands.data, shape, value);
        // Subtree texts from the tree itself.
        QorSim::installDumpCommands(sim.simulator, sim.nodes);
    }

    bool start()
    {
        if (!sim.simulator.start())
            return false;
        list = std::make_unique<TLV_CAL::CSystemControllerList>();
        list->add(sim.identifier());
        controller = list->last();
        return controller && TLV_CAL_Tests::connectWithTree(controller);
    }

    // A grid of x by y samples on z planes spanning -50.25 ... 50.5 mm in X,
    // -30 ... 30 mm in Y and -2 ... 4.5 mm in Z.
    static QorSim::CCorrectionGridShape shape(int x, int y, int z)
    {
        QorSim::CCorrectionGridShape grid;
        grid.xCount = x;
        grid.yCount = y;
        grid.zCount = z;
        grid.ranges = {-50.25f, -30.0f, -2.0f, 50.5f, 30.0f, 4.5f};
        return grid;
    }

    TLV_CAL_Tests::CSimulatedController sim;
    std::unique_ptr<TLV_CAL::CSystemControllerList> list;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};
