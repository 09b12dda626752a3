/*
 * Describes a device's machine in two parts: variables in the node tree for its model and
 * placement, and a stream channel for its moving parts.
 */
#include "QorSim/MachineModelFixture.h"

#include "QorSim/NodeTree.h"

namespace QorSim {

void addMachineModel(CNodeTree& tree, const std::string& driver, const std::string& device,
                     const std::string& modelName, const std::array<float, 3>& origin,
                     const std::array<float, 3>& rotation)
{
    const std::string devicePath = "drv." + driver + "." + device;
    // An existing device is reused, so the model can be added to one another fixture made.
    if (!tree.exists(devicePath))
        tree.addDevice(driver, device, false);
    const std::string set = devicePath + ".machineModel";
    tree.add(devicePath, "machineModel", "VAR:SET");
    tree.add(set, "modelName", "VAR:STRING", CSimValue::string(modelName));
    const char* axes[] = {"X", "Y", "Z"};
    // An origin of {1, 2, 3} gives originX 1, originY 2 and originZ 3.
    for (int i = 0; i < 3; ++i)
        tree.add(set, std::string("origin") + axes[i], "VAR:REAL32", CSimValue::real32(origin[size_t(i)]));
    for (int i = 0; i < 3; ++i)
        tree.add(set, std::string("rotation") + axes[i], "VAR:REAL32", CSimValue::real32(rotation[size_t(i)]));
}

CSimChannel deviceModelChannel(const std::string& device, const std::vector<std::string>& partNames)
{
    // The order of the names is the order of the matrices in a block.
    return {"Device:" + device, "matrix3x4", partNames};
}

} // namespace QorSim
