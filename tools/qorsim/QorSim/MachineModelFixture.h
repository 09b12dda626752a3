#pragma once

#include "QorSim/DataCommands.h"

#include <array>
#include <string>
#include <vector>

namespace QorSim {

class CNodeTree;

// The machine of a device "drv.<driver>.<device>" (made when absent): its
// set "machineModel" with the STRING "modelName" and the REAL32 "originX",
// "originY", "originZ", "rotationX", "rotationY" and "rotationZ" (degrees).
void addMachineModel(CNodeTree& tree, const std::string& driver, const std::string& device,
                     const std::string& modelName, const std::array<float, 3>& origin,
                     const std::array<float, 3>& rotation);

// The signal-stream channel "Device:<device>" that moves the machine's
// parts: one axis per moving part, named like the part. Each block's
// payload is 8 header bytes, then per axis a 3 x 4 matrix (rows 0 to 2) of
// big-endian REAL32.
CSimChannel deviceModelChannel(const std::string& device, const std::vector<std::string>& partNames);

} // namespace QorSim
