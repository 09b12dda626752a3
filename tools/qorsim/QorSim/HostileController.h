#pragma once

#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace QorSim {

struct CHostileOptions
{
    uint32_t seed = 1;
    int frames = 1000;
    // Frames whose head announces another type or size than they have. One of
    // them may leave the client waiting for bytes that never come, so later
    // answers need not arrive; without them every frame head is sound.
    bool corruptHeads = true;
    // Nodes the storm never deletes, renames, moves or modifies, nor their
    // ancestors or descendants.
    std::vector<std::string> sparedPaths;
    // A pause after every `burst` frames, so that the client's threads get a word in.
    int burst = 50;
    std::chrono::microseconds pause{2000};
};

// A misbehaving controller on a live connection: sends requests under every
// command name the client handles and some it does not, with random argument
// trees; node notifications that delete, rename, move and modify real nodes
// of the tree; responses to requests nobody sent; frames with corrupted
// contents (and, when asked, corrupted heads); raw garbage. The same seed sends
// the same frames.
class CHostileController
{
public:
    CHostileController(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes, CHostileOptions options);

    // Sends the storm to the current client; the number of frames sent.
    int run();
    // One line per frame sent, to reproduce a failure.
    const std::vector<std::string>& journal() const { return m_journal; }

private:
    enum class Kind { KnownCommand, UnknownCommand, NodeNotification, StrayResponse, CorruptBody, CorruptHead, Garbage };

    Kind pickKind();
    void sendKnownCommand(bool knownName);
    void sendNodeNotification();
    void sendStrayResponse();
    void sendCorruptBody();
    void sendCorruptHead();
    void sendGarbage();

    std::unique_ptr<TLV_Kovlink::TOBJ_REQUEST> request(const std::string& command);
    // A request's bytes with a fresh id (sometimes 0 or repeated).
    std::vector<uint8_t> bytesOf(TLV_Kovlink::TOBJ_REQUEST& request);
    bool sendBytes(const std::vector<uint8_t>& bytes, const std::string& what);

    std::unique_ptr<TLV_Kovlink::TAGOBJECT> randomTag(int depth);
    void addRandomArguments(TLV_Kovlink::TAGOBJECT& parent, int count, int depth);
    std::string randomText();
    std::string randomPath();
    void refreshPaths();
    bool isSpared(const std::string& path) const;

    int number(int low, int high);
    bool chance(double p);

    CSimulator& m_simulator;
    std::shared_ptr<CNodeTreeCommands> m_nodes;
    CHostileOptions m_options;
    std::mt19937 m_random;
    std::vector<std::string> m_paths; // the tree's nodes that may be touched
    uint32_t m_lastId = 1;
    std::vector<std::string> m_journal;
};

} // namespace QorSim
