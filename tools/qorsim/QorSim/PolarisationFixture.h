#pragma once

namespace QorSim {

class CNodeTree;

// A controller watching a polarisation measurement, below "usr.pol": the BIN
// nodes "data" and "reference" (empty until a test stores records in them)
// and the REAL32 nodes "a2", "p2", "a4", "p4" (data amplitudes and phases of
// the F2 and F4 components) and "refA2", "refP2", "refA4", "refP4" (the
// reference's), all 0.
void loadPolarisationFixture(CNodeTree& tree);

} // namespace QorSim
