/*
 * Fills the node tree and the job state with one matching set of job-node types, so that a client
 * reading the tree and one asking for type lists see the same names. Old entries go first, then
 * types, classifications and lists are written, which makes a repeated load replace the earlier
 * one.
 */
#include "QorSim/JobCreationFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"

#include <string>
#include <tuple>
#include <vector>

namespace QorSim {

namespace {

// Empties a set but keeps the set node itself, because the loader adds its new entries under the
// same path.
void clearChildren(CNodeTree& tree, const std::string& path)
{
    for (const std::string& name : tree.childNames(path))
        tree.remove(path + "." + name);
}

} // namespace

void loadJobCreationFixture(CNodeTree& tree, CJobState& jobs)
{
    const std::string types = "sys.jobnodes";
    const std::string classes = "sys.job.classifications";
    clearChildren(tree, types);
    clearChildren(tree, classes);

    std::vector<std::string> names;
    for (const auto& [type, classification, index] :
         {std::tuple<const char*, const char*, int>{"Job", "Job", 0}, {"Group", "Organizing", 1},
          {"Delay", "Organizing", 2}, {"Line", "Drawing", 3}, {"Circle", "Drawing", 1},
          {"Rectangle", "Drawing", 2}, {"Transform2D", "Transforming", 0}, {"Comment", "", 0}}) {
        const std::string path = types + "." + type;
        tree.add(types, type, "VAR:SET");
        tree.add(path, "Classification", "VAR:STRING", CSimValue::string(classification));
        tree.add(path, "Index", "VAR:INT32", CSimValue::int32(index));
        // Collected in table order and whatever the classification, so "Comment" is listed too
        // although its classification is empty.
        names.push_back(type);
    }
    for (const auto& [name, index, preset] :
         {std::tuple<const char*, int, const char*>{"Job", 0, "Job"}, {"Organizing", 2, "Group"},
          {"Drawing", 5, "Circle"}, {"Transforming", 8, "Transform2D"}, {"IO", 30, "Comment"}}) {
        const std::string path = classes + "." + name;
        tree.add(classes, name, "VAR:SET");
        tree.add(path, "Index", "VAR:INT32", CSimValue::int32(index));
        tree.add(path, "Default", "VAR:SELECT", CSimValue::string(preset));
        // The default is the single entry offered, for example just "Group" for "Organizing".
        tree.setSelectEntries(path + ".Default", preset);
    }

    jobs.setJobNodeTypes(0, names);
    jobs.setJobNodeTypes(1, names);
    jobs.setJobNodeTypes(4096, {"Job", "Group", "Delay", "Transform2D"});
}

} // namespace QorSim
