/*
 * Fills a node tree with sample laser and scan-head settings by walking one local table, in which
 * each row gives the parent path, name, start value, unit and limits.
 */
#include "QorSim/DemoDeviceSettings.h"

#include "QorSim/NodeTree.h"

namespace QorSim {

void addDemoDeviceSettings(CNodeTree& tree)
{
    const struct
    {
        const char* parent;
        const char* name;
        CSimValue value;
        const char* unit;
        float minimum;
        float maximum;
    } settings[] = {{"dev.Laser1", "Power", CSimValue::real32(50.0f), "%", 0.0f, 100.0f},
                    {"dev.Laser1", "Frequency", CSimValue::int32(20000), "Hz", 1000.0f, 200000.0f},
                    {"drv.FiberLaser.Laser1", "MaxPower", CSimValue::real32(20.0f), "W", 0.0f, 1000.0f},
                    {"dev.ScanHead1", "JumpDelay", CSimValue::int32(100), "µs", 0.0f, 10000.0f},
                    {"dev.ScanHead1", "MarkDelay", CSimValue::int32(50), "µs", 0.0f, 10000.0f},
                    {"drv.GalvoScanner.ScanHead1", "FieldSize", CSimValue::real32(100.0f), "mm", 1.0f, 1000.0f}};
    for (const auto& setting : settings) {
        // Tells only INT32 from everything else, so a row with another kind of value needs its own
        // type text here.
        const char* type = setting.value.kind == CSimValue::Kind::Int32 ? "VAR:INT32" : "VAR:REAL32";
        const std::string path = std::string(setting.parent) + "." + setting.name;
        tree.add(setting.parent, setting.name, type, setting.value);
        // Unit and range address the node by its full path, so it is added first.
        tree.setUnit(path, setting.unit);
        tree.setRange(path, setting.minimum, setting.maximum);
    }
}

} // namespace QorSim
