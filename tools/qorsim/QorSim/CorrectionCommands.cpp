/*
 * Answers the scripts clients send through ExecScript by matching each line against four statement
 * patterns and applying it to a set of tables. The tables live twice, as bytes in CCorrectionState
 * and as binary nodes in the tree; the handler changes the state first and then copies the result
 * to the node. Both sides start from the same two patterns, so they agree before the first script.
 * The handler holds the state's mutex for a whole script, so an accessor on another thread sees
 * the tables before or after it, not halfway through.
 */
#include "QorSim/CorrectionCommands.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/Simulator.h"

#include <regex>
#include <sstream>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

const std::string TABLE_SET = "dev.dist_xy.tbl";

// The active tables start with a pattern, so that copies can be told apart.
std::vector<uint8_t> patternTable(uint8_t seed)
{
    std::vector<uint8_t> bytes(CCorrectionState::TABLE_BYTES);
    // The value wraps at 256: with seed 1 the bytes run 1, 8, 15 and index 37 gives 260, stored as
    // 4. Seeds 1 and 2 differ at every index.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + seed);
    return bytes;
}

std::string scriptText(const CCommandContext& context)
{
    // A first argument that is no TOBJ_STRING reads as an empty script, which is still
    // acknowledged.
    if (const auto* text = tagCast<TOBJ_STRING>(context.argument(0)))
        return text->text();
    return std::string();
}

} // namespace

std::vector<uint8_t> CCorrectionState::table(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_tables.find(name);
    return found == m_tables.end() ? std::vector<uint8_t>() : found->second;
}

void CCorrectionState::setTable(const std::string& name, std::vector<uint8_t> bytes)
{
    // Changes only the bytes the scripts work on; the tree node of that name keeps its value until
    // a statement writes it.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_tables[name] = std::move(bytes);
}

std::vector<std::vector<std::string>> CCorrectionState::concatenations() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_concatenations;
}

void CCorrectionState::setConcatenationRefused(bool refused)
{
    // Waits for a script in progress, so the switch counts from the next script on.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refuseConcatenation = refused;
}

void addCorrectionNodes(CNodeTree& tree, float fieldScale, float lhScale)
{
    for (const std::string head : {"dist_xy", "dist_xy_2"}) {
        // The first head's set may already exist, since addCorrectionDevice creates it for the
        // type selection.
        if (!tree.exists("dev." + head))
            tree.add("dev", head, "VAR:SET");
        tree.add("dev." + head, "field_scale", "VAR:REAL32", CSimValue::real32(fieldScale));
        tree.add("dev." + head, "lh_scale", "VAR:REAL32", CSimValue::real32(lhScale));
        tree.add("dev." + head, "rotation", "VAR:REAL32", CSimValue::real32(0.0f));
        tree.add("dev." + head, "x_offset", "VAR:REAL32", CSimValue::real32(0.0f));
        tree.add("dev." + head, "y_offset", "VAR:REAL32", CSimValue::real32(0.0f));
        tree.add("dev." + head, "x_field", "VAR:REAL32", CSimValue::real32(fieldScale));
        tree.add("dev." + head, "y_field", "VAR:REAL32", CSimValue::real32(fieldScale));
        tree.add("dev." + head, "tbl", "VAR:SET");
        // Seeds 1 and 2 have to stay equal to those in installCorrectionCommands, or tree and
        // state start out different.
        tree.add("dev." + head + ".tbl", "ch0_data", "VAR:BIN", CSimValue::bin(patternTable(1)));
        tree.add("dev." + head + ".tbl", "ch1_data", "VAR:BIN", CSimValue::bin(patternTable(2)));
    }
    if (!tree.exists("dev.flash"))
        tree.add("dev", "flash", "VAR:SET");
    tree.add("dev.flash", "WriteNow", "VAR:BOOLEAN", CSimValue::boolean(false));
}

std::shared_ptr<CCorrectionState> installCorrectionCommands(CSimulator& simulator, std::shared_ptr<CNodeTree> tree,
                                                            std::shared_ptr<CSessionState> session)
{
    auto state = std::make_shared<CCorrectionState>();
    // No lock is needed yet: the handler that shares the state is registered only afterwards.
    state->m_tables["ch0_data"] = patternTable(1);
    state->m_tables["ch1_data"] = patternTable(2);
    simulator.setCommandHandler("ExecScript", [state, tree, session](const CCommandContext& context) {
        const std::string script = scriptText(context);
        // Recorded before any statement runs, so a script that is refused later is in the record
        // too.
        if (session)
            session->recordScript(script);
        static const std::regex createNode(R"re(^\s*create_node\("([^"]+)", "VAR:BIN"\);$)re");
        static const std::regex resizeBin(R"re(^resize_bin\("([^"]+)", 65\*65\*3\);$)re");
        static const std::regex copyTable(R"re(^copy_xft\("([^"]+)","([^"]+)"\);$)re");
        static const std::regex concat(
            R"re(^concat_xft\("([^"]+)", "([^"]+)", "([^"]+)", "([^"]+)", "([^"]+)", "([^"]+)"\);$)re");
        std::istringstream lines(script);
        std::string line;
        std::smatch match;
        std::lock_guard<std::mutex> guard(state->m_mutex);
        // A line that matches no pattern is skipped. A NAK ends the script at once, but what
        // earlier lines changed stays changed.
        while (std::getline(lines, line)) {
            if (std::regex_match(line, match, createNode)) {
                const std::string path = match[1];
                // An existing node is left as it is, so a repeated script passes; only a failed
                // add is refused.
                const size_t dot = path.rfind('.');
                if (!tree->exists(path) && tree->add(path.substr(0, dot), path.substr(dot + 1), "VAR:BIN") < 0)
                    return CAnswer::nak(context.requestId());
            } else if (std::regex_match(line, match, resizeBin)) {
                const std::string path = match[1];
                if (!tree->exists(path))
                    return CAnswer::nak(context.requestId());
                const std::string name = path.substr(path.rfind('.') + 1);
                // The state is keyed by the last part of the path, "ch0_data" for
                // "dev.dist_xy.tbl.ch0_data". Resizing keeps the bytes already there and fills new
                // ones with zero.
                state->m_tables[name].resize(CCorrectionState::TABLE_BYTES);
                tree->setValue(path, CSimValue::bin(state->m_tables[name]));
            } else if (std::regex_match(line, match, copyTable)) {
                const std::string backup = match[1];
                const std::string source = match[2];
                if (!tree->exists(TABLE_SET + "." + backup) || !tree->exists(TABLE_SET + "." + source))
                    return CAnswer::nak(context.requestId());
                // The first name in the script is the destination and the second the source.
                state->m_tables[backup] = state->m_tables[source];
                tree->setValue(TABLE_SET + "." + backup, CSimValue::bin(state->m_tables[backup]));
            } else if (std::regex_match(line, match, concat)) {
                if (state->m_refuseConcatenation)
                    return CAnswer::nak(context.requestId());
                // Names are collected locally and recorded only once all six are found, so a
                // refused statement leaves no partial entry. No table bytes change here.
                std::vector<std::string> names;
                for (size_t i = 1; i <= 6; ++i) {
                    names.push_back(match[i]);
                    if (!tree->exists(TABLE_SET + "." + names.back()))
                        return CAnswer::nak(context.requestId());
                }
                state->m_concatenations.push_back(names);
            }
        }
        return CAnswer::ack(context.requestId());
    });
    return state;
}

} // namespace QorSim
