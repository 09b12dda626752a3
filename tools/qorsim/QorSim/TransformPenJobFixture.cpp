#include "QorSim/TransformPenJobFixture.h"

#include "QorSim/NodeTree.h"

#include <map>
#include <string>

namespace QorSim {

namespace {

void addPenJob(CNodeTree& tree, const std::string& name, const std::string& type,
            const std::map<std::string, float>& values)
{
    tree.addExecJobNode("usr.job.T", name, type, "Run");
    for (const auto& value : values)
        tree.add("usr.job.T." + name + ".", value.first, "VAR:REAL32", CSimValue::real32(value.second));
}

} // namespace

void loadTransformPenJobFixture(CNodeTree& tree)
{
    tree.addExecJobNode("usr.job", "T", "JOB:Job", "Run");
    addPenJob(tree, "Rotated", "JOB:Transform2D",
           {{"dx", 10}, {"dy", 0}, {"sx", 200}, {"sy", 100}, {"slx", 0}, {"sly", 0}, {"angle", 90}});
    addPenJob(tree, "Slanted", "JOB:Transform2D",
           {{"dx", 0}, {"dy", 0}, {"sx", 100}, {"sy", 100}, {"slx", 50}, {"sly", 0}, {"angle", 0}});
    addPenJob(tree, "NoScaleX", "JOB:Transform2D", {{"dx", 1}, {"sy", 300}});
    addPenJob(tree, "Moved", "JOB:Transform2D", {{"dx", 1.5f}, {"dy", -2}, {"sx", 100}, {"sy", 100}});
    addPenJob(tree, "a\"b<c&d", "JOB:Transform2D", {{"dx", 1.5f}, {"dy", -2}});
    addPenJob(tree, "Fly", "JOB:OnTheFly", {{"off0_x", 1}, {"off0_y", 2}, {"off0_z", 3}});
    addPenJob(tree, "Matrix", "JOB:Transform3D", {{"m11", 1}, {"m22", 1}, {"m33", 1}, {"m23", 0}, {"m29", 7}});
    addPenJob(tree, "Tiling", "JOB:Tiling", {});
    tree.addExecJobNode("usr.job.T.Tiling", "Tile", "JOB:Tile", "Run");
    const std::string tile = "usr.job.T.Tiling.Tile.";
    tree.add(tile, "dx", "VAR:REAL32", CSimValue::real32(5.0f));
    tree.add(tile, "dy", "VAR:REAL32", CSimValue::real32(0.0f));
    tree.add(tile, "angle", "VAR:REAL32", CSimValue::real32(90.0f));
    tree.add(tile, "mirror_x", "VAR:BOOLEAN", CSimValue::boolean(true));
    tree.add(tile, "mirror_y", "VAR:BOOLEAN", CSimValue::boolean(false));

    tree.addExecJobNode("usr.job", "P", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.P", "Map", "JOB:PenMap", "Run");
    for (int pen = 1; pen <= 32; ++pen)
        tree.add("usr.job.P.Map.", "Pen" + std::to_string(pen), "VAR:STRING",
                 CSimValue::string(pen == 3 ? "P1" : ""));
    tree.add("usr.job.P.Map.", "Pen40", "VAR:STRING", CSimValue::string(""));
    tree.addExecJobNode("usr.job.P.Map", "Use", "JOB:UsePen", "Neutral");
    tree.add("usr.job.P.Map.Use.", "p_name", "VAR:STRING", CSimValue::string("P1"));
    tree.addExecJobNode("usr.job.P.Map.Use", "Lines", "JOB:Group", "Run");

    tree.addSpecialPens();
    tree.addPenRasterParameters("default", int32_t(0x00FF00FFu), 0.5f, std::string("mm"));
    tree.addPenRasterParameters("P1", int32_t(0xFF000080u), 0.2f, std::string("mm"));
    tree.addPenRasterParameters("P2", int32_t(0x0000FFFFu), 0.3f, std::string("inch"));
}

} // namespace QorSim
