#pragma once

namespace QorSim {

class CNodeTree;

// What the demo's device forms show: the laser's parameters "dev.Laser1.Power"
// (REAL32, %) and "Frequency" (INT32, Hz) and its configuration
// "drv.FiberLaser.Laser1.MaxPower" (REAL32, W); the scan head's parameters
// "dev.ScanHead1.JumpDelay" and "MarkDelay" (INT32, µs) and its configuration
// "drv.GalvoScanner.ScanHead1.FieldSize" (REAL32, mm). The devices must exist.
void addDemoDeviceSettings(CNodeTree& tree);

} // namespace QorSim
