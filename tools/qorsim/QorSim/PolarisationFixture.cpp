#include "QorSim/PolarisationFixture.h"

#include "QorSim/NodeTree.h"

namespace QorSim {

void loadPolarisationFixture(CNodeTree& tree)
{
    if (!tree.exists("usr"))
        tree.add("", "usr", "VAR:SET");
    if (!tree.exists("usr.pol"))
        tree.add("usr", "pol", "VAR:SET");
    for (const char* record : {"data", "reference"})
        tree.add("usr.pol", record, "VAR:BIN", CSimValue::bin({}));
    for (const char* real : {"a2", "p2", "a4", "p4", "refA2", "refP2", "refA4", "refP4"})
        tree.add("usr.pol", real, "VAR:REAL32", CSimValue::real32(0.0f));
}

} // namespace QorSim
