#include "QorSim/HostileController.h"

#include "TLV_Kovlink/codec/TagCodec.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <thread>

using namespace TLV_Kovlink;

namespace QorSim {

namespace {

// The requests the client handles, and a few it must refuse.
const char* const KNOWN_COMMANDS[] = {
    "NodeCreated", "NodeDeleted",  "NodeModified", "NodeWillBeDeleted", "NodeMoved",  "NodeRenamed",
    "NotificationCycle", "PLC_State", "FeatureList", "DebugLog", "SetModified", "GetVeltranoBasePath",
    "SysMsg", "UploadPen", "UploadFont", "UploadRG", "BitmapOpen", "BitmapInfo", "BitmapGet", "BitmapClose",
    "TimedSignalStreamData", "UpdateTimedSignalStreamChannels",
};
const char* const UNKNOWN_COMMANDS[] = {"", "NoSuchCommand", "ND_Get", "AppLeave", "nodecreated", "NodeCreated2",
                                        "\xff\xfe", "Node\x01" "Deleted"};
const char* const ODD_PATHS[] = {"",      "usr..x", "..",   ".",        "usr.",          ".usr",
                                 "usr.x.", "dev..", "a.b.c.d.e.f.g.h", "usr.\xff\xfe", "sys.nosuchnode"};

uint16_t randomWord(std::mt19937& random)
{
    return uint16_t(random());
}

} // namespace

CHostileController::CHostileController(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                                       CHostileOptions options)
    : m_simulator(simulator), m_nodes(std::move(nodes)), m_options(std::move(options)), m_random(m_options.seed)
{
}

int CHostileController::number(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

bool CHostileController::chance(double p)
{
    return std::bernoulli_distribution(p)(m_random);
}

bool CHostileController::isSpared(const std::string& path) const
{
    for (const std::string& spared : m_options.sparedPaths) {
        // The node itself, an ancestor or a descendant.
        const auto below = [](const std::string& inner, const std::string& outer) {
            return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0
                   && inner[outer.size()] == '.';
        };
        if (path == spared || below(spared, path) || below(path, spared))
            return true;
    }
    return false;
}

void CHostileController::refreshPaths()
{
    m_paths.clear();
    if (!m_nodes)
        return;
    std::vector<std::string> pending = {"usr", "dev", "drv", "sys", "stat", "dbg"};
    while (!pending.empty()) {
        const std::string path = pending.back();
        pending.pop_back();
        if (!m_nodes->tree().exists(path))
            continue;
        if (!isSpared(path))
            m_paths.push_back(path);
        for (const std::string& child : m_nodes->tree().childNames(path))
            pending.push_back(path + "." + child);
    }
    std::sort(m_paths.begin(), m_paths.end());
}

std::string CHostileController::randomPath()
{
    if (m_paths.empty() || chance(0.2))
        return ODD_PATHS[number(0, int(std::size(ODD_PATHS)) - 1)];
    return m_paths[size_t(number(0, int(m_paths.size()) - 1))];
}

std::string CHostileController::randomText()
{
    switch (number(0, 5)) {
    case 0:
        return "";
    case 1:
        return std::string(size_t(number(300, 5000)), char('a' + number(0, 25)));
    case 2: {
        // Not UTF-8: lone continuation bytes, overlong forms, bytes never valid.
        std::string text;
        for (int i = number(1, 40); i > 0; --i)
            text += char(number(0x80, 0xFF));
        return text;
    }
    case 3:
        return randomPath();
    case 4:
        return "Laser\t\r\n%s%n{}";
    default:
        return "text" + std::to_string(number(0, 99999));
    }
}

std::unique_ptr<TAGOBJECT> CHostileController::randomTag(int depth)
{
    switch (number(0, depth > 0 ? 15 : 13)) {
    case 0: return std::make_unique<TOBJ_NAME>(randomText());
    case 1: return std::make_unique<TOBJ_STRING>(randomText());
    case 2: return std::make_unique<TOBJ_BOOLEAN>(chance(0.5));
    case 3: return std::make_unique<TOBJ_INT16>(int16_t(randomWord(m_random)));
    case 4: return std::make_unique<TOBJ_UINT16>(randomWord(m_random));
    case 5: return std::make_unique<TOBJ_INT32>(chance(0.3) ? number(-2, 2) : int32_t(m_random()));
    case 6: return std::make_unique<TOBJ_UINT32>(uint32_t(m_random()));
    case 7: return std::make_unique<TOBJ_REAL32>(chance(0.2) ? std::numeric_limits<float>::quiet_NaN()
                                                             : float(int32_t(m_random())) / 7.0f);
    case 8: return std::make_unique<TOBJ_INT64>(chance(0.5) ? int64_t(number(-1, 400)) : int64_t(m_random()) << 20);
    case 9: return std::make_unique<TOBJ_UINT64>(uint64_t(m_random()) << 32 | m_random());
    case 10: return std::make_unique<TOBJ_REAL64>(chance(0.2) ? -std::numeric_limits<double>::infinity()
                                                              : double(int32_t(m_random())) * 1e-3);
    case 11: {
        std::vector<uint8_t> bytes(size_t(number(0, chance(0.1) ? 20000 : 64)));
        for (uint8_t& byte : bytes)
            byte = uint8_t(m_random());
        return TOBJ_BIN::fromBytes(bytes.data(), bytes.size());
    }
    case 12: return std::make_unique<TOBJ_TABLE>(randomWord(m_random), randomWord(m_random), randomWord(m_random));
    case 13: return chance(0.5) ? std::unique_ptr<TAGOBJECT>(std::make_unique<TOBJ_ACK>())
                                : std::unique_ptr<TAGOBJECT>(std::make_unique<TOBJ_NAK>());
    default: {
        auto object = std::make_unique<TOBJ_BEGINOBJECT>();
        addRandomArguments(*object, number(0, 4), depth - 1);
        return object;
    }
    }
}

void CHostileController::addRandomArguments(TAGOBJECT& parent, int count, int depth)
{
    for (int i = 0; i < count; ++i)
        parent.addChild(randomTag(depth));
}

std::unique_ptr<TOBJ_REQUEST> CHostileController::request(const std::string& command)
{
    return CSimulator::makeRequest(command);
}

std::vector<uint8_t> CHostileController::bytesOf(TOBJ_REQUEST& request)
{
    // Ids the client never saw, 0, and repeats of the last one.
    const int choice = number(0, 9);
    request.requestId = choice == 0 ? 0 : choice == 1 ? m_lastId : 0x40000000u + uint32_t(m_random() & 0xFFFFFF);
    m_lastId = request.requestId;
    return serializeFrameBigEndian(request);
}

bool CHostileController::sendBytes(const std::vector<uint8_t>& bytes, const std::string& what)
{
    m_journal.push_back(what);
    return m_simulator.sendBytes(bytes);
}

CHostileController::Kind CHostileController::pickKind()
{
    const int roll = number(0, 99);
    if (roll < 25) return Kind::KnownCommand;
    if (roll < 30) return Kind::UnknownCommand;
    if (roll < 65) return Kind::NodeNotification;
    if (roll < 75) return Kind::StrayResponse;
    if (roll < 85) return Kind::CorruptBody;
    if (roll < 90) return m_options.corruptHeads ? Kind::CorruptHead : Kind::CorruptBody;
    return Kind::Garbage;
}

void CHostileController::sendKnownCommand(bool knownName)
{
    const std::string command = knownName ? KNOWN_COMMANDS[number(0, int(std::size(KNOWN_COMMANDS)) - 1)]
                                          : UNKNOWN_COMMANDS[number(0, int(std::size(UNKNOWN_COMMANDS)) - 1)];
    auto tree = request(command);
    // Right shapes half of the time (names and numbers where handlers look
    // for them), the rest anything at all.
    if (chance(0.5)) {
        for (int i = number(0, 5); i > 0; --i) {
            if (chance(0.5))
                tree->addChild<TOBJ_NAME>(randomPath());
            else
                tree->addChild<TOBJ_INT32>(number(-1, 70000));
        }
    } else {
        addRandomArguments(*tree, number(0, 6), 3);
    }
    sendBytes(bytesOf(*tree), "request " + command);
}

void CHostileController::sendNodeNotification()
{
    if (!m_nodes)
        return sendKnownCommand(true);
    const std::string path = randomPath();
    CNodeTree& nodeTree = m_nodes->tree();
    std::unique_ptr<TOBJ_REQUEST> tree;
    std::string what;
    switch (number(0, 6)) {
    case 0: { // deleted for real, or a node that never was
        tree = request("NodeDeleted");
        nodeTree.remove(path);
        tree->addChild<TOBJ_NAME>(path);
        if (chance(0.3))
            tree->addChild<TOBJ_NAME>(randomPath());
        what = "NodeDeleted " + path;
        refreshPaths();
        break;
    }
    case 1: { // renamed: sometimes to names that are no names
        tree = request("NodeRenamed");
        const int64_t id = nodeTree.idOf(path);
        int64_t otherId = int64_t(number(-5, 100000));
        if (isSpared(nodeTree.pathOf(otherId)))
            otherId = -1;
        const std::string newName = chance(0.5) ? "renamed" + std::to_string(number(0, 999)) : randomText();
        if (id >= 0 && chance(0.7))
            nodeTree.rename(id, newName);
        tree->addChild<TOBJ_INT64>(chance(0.9) ? id : otherId);
        tree->addChild<TOBJ_NAME>(newName);
        what = "NodeRenamed " + path + " " + newName;
        refreshPaths();
        break;
    }
    case 2: { // moved below another node (or below itself)
        tree = request("NodeMoved");
        const std::string target = randomPath() + ".moved" + std::to_string(number(0, 99));
        if (chance(0.7))
            nodeTree.move(path, target, number(0, 3));
        tree->addChild<TOBJ_NAME>(path);
        tree->addChild<TOBJ_NAME>(chance(0.9) ? target : path + ".x");
        tree->addChild<TOBJ_UINT16>(chance(0.8) ? uint16_t(number(0, 3)) : uint16_t(0xFFFF));
        what = "NodeMoved " + path + " " + target;
        refreshPaths();
        break;
    }
    case 3: { // modified: the node's own description or values of any type
        tree = request("NodeModified");
        if (chance(0.5)) {
            nodeTree.describe(path, chance(0.5) ? 0x2009 : uint32_t(m_random()), *tree);
        } else {
            tree->addChild<TOBJ_UINT32>(chance(0.5) ? 0x2008u : uint32_t(m_random()));
            tree->addChild(randomTag(1));
            tree->addChild<TOBJ_INT64>(nodeTree.idOf(path));
        }
        what = "NodeModified " + path;
        break;
    }
    case 4: { // created: a real new node, or descriptions cut short
        tree = request("NodeCreated");
        const std::string name = "storm" + std::to_string(number(0, 9999));
        const char* const types[] = {"VAR:INT32", "VAR:SET", "VAR:STRING", "VAR:REAL64", "JOB:Rectangle", "VAR:BIN"};
        if (nodeTree.add(path, name, types[number(0, 5)]) >= 0) {
            nodeTree.describe(path + "." + name, 0xFFFF, *tree);
        } else {
            nodeTree.describe(path, uint32_t(m_random()), *tree);
            addRandomArguments(*tree, number(0, 3), 1);
        }
        what = "NodeCreated " + path + "." + name;
        refreshPaths();
        break;
    }
    case 5:
        tree = request("NodeWillBeDeleted");
        tree->addChild<TOBJ_STRING>(path);
        what = "NodeWillBeDeleted " + path;
        break;
    default:
        tree = request("NotificationCycle");
        addRandomArguments(*tree, number(0, 2), 1);
        what = "NotificationCycle";
        break;
    }
    // Now and then a wrong type, a missing or an extra argument.
    if (chance(0.15))
        tree->addChild(randomTag(1));
    sendBytes(bytesOf(*tree), what);
}

void CHostileController::sendStrayResponse()
{
    TOBJ_RESPONSE response;
    // Ids of requests the client may have sent long ago, or never.
    response.requestId = chance(0.5) ? uint32_t(number(0, 50)) : uint32_t(m_random());
    response.partWord1 = uint16_t(number(0, 3));
    response.partWord2 = uint16_t(number(0, 3));
    response.status = randomWord(m_random);
    addRandomArguments(response, number(0, 4), 2);
    m_journal.push_back("stray response " + std::to_string(response.requestId));
    m_simulator.sendBytes(serializeFrameBigEndian(response));
}

void CHostileController::sendCorruptBody()
{
    // The head stays sound (type and size), the words inside do not.
    auto tree = request(KNOWN_COMMANDS[number(0, int(std::size(KNOWN_COMMANDS)) - 1)]);
    addRandomArguments(*tree, number(1, 5), 2);
    std::vector<uint8_t> bytes = bytesOf(*tree);
    const size_t headBytes = 16;
    for (int i = number(1, 8); i > 0 && bytes.size() > headBytes; --i)
        bytes[headBytes + size_t(number(0, int(bytes.size() - headBytes) - 1))] = uint8_t(m_random());
    sendBytes(bytes, "corrupt body");
}

void CHostileController::sendCorruptHead()
{
    auto tree = request(KNOWN_COMMANDS[number(0, int(std::size(KNOWN_COMMANDS)) - 1)]);
    addRandomArguments(*tree, number(0, 3), 1);
    std::vector<uint8_t> bytes = bytesOf(*tree);
    uint32_t size = 0;
    switch (number(0, 3)) {
    case 0: size = uint32_t(number(0, 7)); break;                              // below any head
    case 1: size = uint32_t(bytes.size() / 2) + uint32_t(number(1, 100)); break; // a little more
    case 2: size = uint32_t(number(100000, 5000000)); break;                     // a large frame
    default: size = 0x80000000u | uint32_t(m_random()); break;                    // negative
    }
    bytes[2] = uint8_t(size >> 24);
    bytes[3] = uint8_t(size >> 16);
    bytes[4] = uint8_t(size >> 8);
    bytes[5] = uint8_t(size);
    if (chance(0.3))
        bytes[1] = uint8_t(m_random()); // another type
    sendBytes(bytes, "corrupt head size " + std::to_string(size));
}

void CHostileController::sendGarbage()
{
    std::vector<uint8_t> bytes(size_t(number(1, 300)));
    // Without zero bytes no frame head can start inside the garbage (a head
    // begins with one), so only heads corrupted on purpose stall the client.
    for (uint8_t& byte : bytes)
        byte = uint8_t(m_options.corruptHeads ? m_random() : uint32_t(number(1, 255)));
    sendBytes(bytes, "garbage " + std::to_string(bytes.size()));
}

int CHostileController::run()
{
    refreshPaths();
    int sent = 0;
    for (; sent < m_options.frames; ++sent) {
        const auto client = m_simulator.currentClient();
        if (!client || !client->isOpen())
            break;
        switch (pickKind()) {
        case Kind::KnownCommand: sendKnownCommand(true); break;
        case Kind::UnknownCommand: sendKnownCommand(false); break;
        case Kind::NodeNotification: sendNodeNotification(); break;
        case Kind::StrayResponse: sendStrayResponse(); break;
        case Kind::CorruptBody: sendCorruptBody(); break;
        case Kind::CorruptHead: sendCorruptHead(); break;
        case Kind::Garbage: sendGarbage(); break;
        }
        if (m_options.burst > 0 && (sent + 1) % m_options.burst == 0)
            std::this_thread::sleep_for(m_options.pause);
    }
    return sent;
}

} // namespace QorSim
