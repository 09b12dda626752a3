/*
 * Reads the text of "sys.TssSampleRate" as a decimal number and puts it into the stream settings,
 * leaving the other settings as they are.
 */
#include "QorSim/DemoSampleRate.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SignalStreamCommands.h"

#include <charconv>

namespace QorSim {

bool followTssSampleRate(CSignalStreamState& streams, const CNodeTree& tree)
{
    std::string type;
    CSimValue value;
    if (!tree.nodeInfo("sys.TssSampleRate", type, value))
        return false;
    int32_t rate = 0;
    const std::string& text = value.text;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), rate);
    // The number must fill the whole text: "100000 Hz" stops at the space and is refused.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || rate <= 0)
        return false;
    CSignalStreamSettings settings = streams.settings();
    if (settings.samplesPerSecond == rate)
        return false;
    settings.samplesPerSecond = rate;
    streams.setSettings(settings);
    return true;
}

} // namespace QorSim
