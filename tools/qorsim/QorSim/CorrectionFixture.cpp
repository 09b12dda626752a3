#include "QorSim/CorrectionFixture.h"

#include "QorSim/NodeTree.h"

namespace QorSim {

std::vector<CSimFeature> CCorrectionFeatures::list() const
{
    std::vector<CSimFeature> features = {{"XMLJobFileFormat", 2, 0}, {"CorrectionGrid", 1, 0}};
    if (xmlDataLoad)
        features.push_back({"XMLDataLoad", 1, 0});
    if (correctionFlags >= 0)
        features.push_back({"CorrectionUpdate", 1, correctionFlags});
    if (improve)
        features.push_back({"ImproveSFC", 1, 0});
    if (modeChangeWithoutRestart)
        features.push_back({"SFCModeChangeNoFwRestartNeeded", 1, 0});
    if (dataChangeWithoutRestart)
        features.push_back({"SFCDataChangeNoFwRestartNeeded", 1, 0});
    return features;
}

std::vector<std::string> correctionTypes()
{
    return {"2D with flat field lens", "3D cartesian with flat field lens", "3D cartesian field correction"};
}

void addCorrectionDevice(CNodeTree& tree, const std::string& type)
{
    if (!tree.exists("dev"))
        tree.add("", "dev", "VAR:SET");
    if (!tree.exists("dev.dist_xy"))
        tree.add("dev", "dist_xy", "VAR:SET");
    if (!tree.exists("dev.dist_xy.config")) {
        tree.add("dev.dist_xy", "config", "VAR:SELECT", CSimValue::string(type));
        std::string entries;
        for (const std::string& entry : correctionTypes())
            entries += (entries.empty() ? "" : "\r") + entry;
        tree.setSelectEntries("dev.dist_xy.config", entries);
    } else {
        tree.setValue("dev.dist_xy.config", CSimValue::string(type));
    }
}

void addCorrectionLasers(CNodeTree& tree, int active, bool pens, bool linePar)
{
    const std::vector<std::string> devices = {"Fiber0", "Fiber1"};
    for (size_t i = 0; i < devices.size(); ++i)
        tree.addDevice("FiberLaser", devices[i], int(i) < active);
    tree.add("drv.FiberLaser", "Classification", "VAR:STRING", CSimValue::string("Laser"));
    if (!pens && !linePar)
        return;
    if (!tree.exists("usr"))
        tree.add("", "usr", "VAR:SET");
    if (!tree.exists("usr.pens"))
        tree.add("usr", "pens", "VAR:SET");
    if (!tree.exists("usr.pens.default"))
        tree.add("usr.pens", "default", "VAR:SET");
    if (pens) {
        for (const std::string& device : devices) {
            const std::string section = "usr.pens.default." + device;
            tree.add("usr.pens.default", device, "VAR:SET");
            tree.add(section, "Power", "VAR:REAL32", CSimValue::real32(50.0f));
            tree.add(section, "Frequency", "VAR:INT32", CSimValue::int32(20000));
        }
    }
    if (linePar) {
        tree.add("usr.pens.default", "linepar", "VAR:SET");
        tree.add("usr.pens.default.linepar", "MarkSpeed", "VAR:REAL64", CSimValue::real64(1000.0));
        tree.add("usr.pens.default.linepar", "JumpSpeed", "VAR:REAL64", CSimValue::real64(4000.0));
    }
}

std::string makeCorrectionSpecialJob(CNodeTree& tree, const std::string& name)
{
    if (name != "Pincushion" && name != "Testmark3D" && name != "TestmarkImprove")
        return {};
    if (!tree.exists("usr"))
        tree.add("", "usr", "VAR:SET");
    if (!tree.exists("usr.job"))
        tree.add("usr", "job", "VAR:SET");
    if (!tree.exists("usr.job.SpecialJob"))
        tree.add("usr.job", "SpecialJob", "JOB:Job");
    const std::string path = "usr.job.SpecialJob." + name;
    if (tree.exists(path))
        tree.remove(path);
    if (tree.add("usr.job.SpecialJob", name, "JOB:" + name) < 0 || tree.addUnnamedSet(path) < 0)
        return {};
    const std::string variables = path + ".";
    tree.add(variables, "mode", "VAR:SELECT", CSimValue::string("Z Circles"));
    tree.setSelectEntries(variables + ".mode", "Z Circles\rSquares\rZ Diagonal\rZ Volume Level");
    if (name == "Testmark3D") {
        tree.add(variables, "zVolume", "VAR:SET");
        tree.add(variables + ".zVolume", "continue", "VAR:BOOLEAN", CSimValue::boolean(false));
    }
    return path;
}

} // namespace QorSim
