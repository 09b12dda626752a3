#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorSim {

class CSimulator;

// What the job commands answer, set by tests, and what they received.
class CJobState
{
public:
    // The raw-lines words every "JobGetLines" streams, and in how many pieces.
    void setLines(std::vector<uint16_t> words, uint16_t pieces);
    std::vector<uint16_t> lines() const;
    uint16_t pieces() const;
    // Reads a Pyl file (big-endian words); false when it cannot be read.
    bool loadLinesFile(const std::string& path);

    // The type names "JobNodeTypeList" gives for a category.
    void setJobNodeTypes(int32_t category, std::vector<std::string> names);
    std::vector<std::string> jobNodeTypes(int32_t category) const;

    void recordCommand(const std::string& command);
    // The job-side commands received, in order (marking, selection, edits).
    std::vector<std::string> commands() const;
    void recordAbortedLineRequests(std::vector<int32_t> ids);
    std::vector<int32_t> abortedLineRequests() const;

private:
    mutable std::mutex m_mutex;
    std::vector<uint16_t> m_lines;
    uint16_t m_pieces = 1;
    std::map<int32_t, std::vector<std::string>> m_jobNodeTypes;
    std::vector<std::string> m_commands;
    std::vector<int32_t> m_abortedLineRequests;
};

// The small raw-lines fixture shipped with the simulator: a square and a dot.
std::string jobLinesFixturePath();

// Registers the job commands: JobSelect, MarkStart, MarkStop, MarkAbort,
// JobBeginModification, JobEndModification, JobClearAll, JobMoveSubtree,
// JobTransform, JobNodeTypeList, CheckJobDeps, BeginSpecialJob, EndSpecialJob,
// TeachInSetCurrent, JobGetLines (streamed in pieces of raw-lines words) and
// JobGetLinesAbort.
std::shared_ptr<CJobState> installJobCommands(CSimulator& simulator);

} // namespace QorSim
