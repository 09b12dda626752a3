#pragma once

namespace QorSim {

class CNodeTree;
class CSignalStreamState;

// Streams opened from now on sample at the rate "sys.TssSampleRate" reads
// (samples per second, its text); an unreadable or non-positive rate changes
// nothing. True when the rate changed.
bool followTssSampleRate(CSignalStreamState& streams, const CNodeTree& tree);

} // namespace QorSim
