#pragma once
// A simulated controller with the raw-lines job "usr.job.Lines" (its words
// stored as written, every write echoed) and the raw-lines node on it, as the
// raw-lines node tests share them.
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "Veltrano3/scene/ExtendedComponentSceneNode.h"

#include "navigator/commands/support/CommandFixture.h"

#include "QorSim/FrameLog.h"
#include "QorSim/NodeEditingCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRectF>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace RawLinesTests {

using CommandTests::CCommandFixture;

using Words = std::vector<unsigned short>;

inline const char* const DataPath = "usr.job.Lines..data";
inline const char* const SelectionPath = "usr.job.Lines..opt.selectedOpcodeIndices";
inline constexpr unsigned short Move = 0x7426, Line = 0x7427, Dot = 0x742A;

inline void appendCommand(Words& words, unsigned short command, float x, float y)
{
    words.push_back(command);
    for (float value : {x, y, 0.0f}) {
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        words.push_back(static_cast<unsigned short>(bits >> 16));
        words.push_back(static_cast<unsigned short>(bits & 0xFFFF));
    }
}

// Vertex i at (i, i % 2): a path 0-3, a path 4-7, dots 8 and 9; a frame
// around x = i holds vertex i alone.
inline Words tenVertices()
{
    Words words;
    for (int i = 0; i < 10; ++i)
        appendCommand(words, i == 0 || i == 4 ? Move : i < 8 ? Line : Dot, float(i), float(i % 2));
    return words;
}

inline Words threeDots()
{
    Words words;
    for (int i = 0; i < 3; ++i)
        appendCommand(words, Dot, float(20 + i), 5.0f);
    return words;
}

// Big-endian words, as the controller stores them.
inline std::vector<uint8_t> controllerBytes(const Words& words)
{
    std::vector<uint8_t> bytes;
    for (unsigned short word : words) {
        bytes.push_back(uint8_t(word >> 8));
        bytes.push_back(uint8_t(word & 0xFF));
    }
    return bytes;
}

inline QByteArray toQByteArray(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

inline bool rigWaitUntil(const std::function<bool()>& condition, int boundMs = TestSupport::WaitBoundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

inline QRectF frameAround(int vertex)
{
    return QRectF(vertex - 0.4, -0.4, 0.8, 1.8);
}

// The raw-lines job "usr.job.Lines" with its option set; the node's guard
// key is this process's own, so that parallel tests never meet.
struct RawLinesRig
{
    explicit RawLinesRig(const Words& words, bool withSelectionVariable = true,
                         const std::string& selection = std::string(),
                         const std::function<void(QorSim::CNodeTree&)>& moreNodes = {})
        : fixture([&](QorSim::CNodeTree& tree) {
            tree.loadRawLinesJobFixture(controllerBytes(words));
            tree.add("usr.job.Lines.", "exec", "VAR:STRING", QorSim::CSimValue::string("Run"));
            tree.addRawLinesOptionSet("usr.job.Lines", withSelectionVariable, selection);
            if (moreNodes)
                moreNodes(tree);
        })
    {
        CSelectionNodeCreationGuard::setKey(
            QStringLiteral("RawLinesSceneNodeTest-%1").arg(QCoreApplication::applicationPid()));
        watchEchoes();
    }
    ~RawLinesRig() { fixture.sim().writes->setWriteObserver(nullptr); }

    // A node as the creator makes it and the manager adds it.
    // A node under a parent scene node is deleted before its parent.
    std::unique_ptr<CRawLinesSceneNode> makeNode(int selectionWaitMs = CRawLinesSceneNode::DefaultSelectionVariableWaitMs,
                                                 Qt3DCore::QNode* parent = nullptr, QObject* owner = nullptr)
    {
        auto node = std::make_unique<CRawLinesSceneNode>(parent, owner);
        node->setSelectionVariableWaitMs(selectionWaitMs);
        auto* job = qobject_cast<TLV_CAL::CAbstractJobNode*>(fixture.node(QStringLiteral("usr.job.Lines")));
        // On a thread of its own, as the factory's job-node thread does it:
        // finding or creating the selection variable waits, the GUI thread not.
        bool done = false;
        std::thread setting([&] {
            node->setJobNode(job);
            QMetaObject::invokeMethod(qApp, [&done] { done = true; }, Qt::QueuedConnection);
        });
        EXPECT_TRUE(rigWaitUntil([&] { return done; }));
        setting.join();
        node->sceneNodeAdded(0);
        node->sceneNodeRegistered(0);
        return node;
    }

    TLV_CAL::CBinVariableNode* data() { return qobject_cast<TLV_CAL::CBinVariableNode*>(fixture.node(DataPath)); }

    QByteArray storedData() { return storedBytes(DataPath); }
    QByteArray storedBytes(const char* path)
    {
        std::string type;
        QorSim::CSimValue value;
        fixture.tree().nodeInfo(path, type, value);
        return toQByteArray(value.bytes);
    }
    std::string storedText(const char* path)
    {
        std::string type;
        QorSim::CSimValue value;
        fixture.tree().nodeInfo(path, type, value);
        return value.text;
    }

    // Recorded value writes: texts (the selection) or binary values (data).
    int textWrites() { return valueWrites(true); }
    int binaryWrites() { return valueWrites(false); }
    int valueWrites(bool text)
    {
        int count = 0;
        for (const QorSim::CRecordedFrame& frame : fixture.sim().simulator.frames().frames()) {
            if (frame.command != "ND_Set" || !frame.isRequest())
                continue;
            for (int child = 1; child < 8 && frame.child(child); ++child) {
                const TLV_Kovlink::TAGOBJECT* tag = frame.child(child);
                if (text ? TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(tag) != nullptr
                         : TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_BIN>(tag) != nullptr) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    // Until the controller holds `text` as the selection, as the client does,
    // and the echoes of every selection text written have reached the node.
    // The node writes a text only when it differs from the last, so the
    // stored text shows that its last write has arrived.
    bool selectionSettled(CRawLinesSceneNode& node, const std::string& text)
    {
        auto agree = [&] {
            TLV_CAL::CStringVariableNode* variable = node.selectedOpcodeIndexVariable();
            return variable && variable->getValue().toStdString() == text && storedText(SelectionPath) == text;
        };
        return rigWaitUntil([&] { return agree() && echoesArrived(); });
    }

    // Whether the echo of every write the controller took has reached the client.
    bool echoesArrived()
    {
        const int writes = requests("ND_Set") + requests("ND_Set_Sync");
        return m_echoes->observed.load() == writes && m_echoes->barriersSeen >= writes;
    }

    // The simulator's write observer, with the echo barrier after `first`
    // (a test's own observer, such as the raw-lines triggers, or none).
    void observeWrites(QorSim::CNodeSetCommands::WriteObserver first)
    {
        std::shared_ptr<Echoes> echoes = m_echoes;
        std::shared_ptr<QorSim::CNodeTreeCommands> nodes = fixture.sim().nodes;
        fixture.sim().writes->setWriteObserver(
            [echoes, nodes, first = std::move(first)](int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value) {
                if (first)
                    first(nodeId, value);
                ++echoes->observed;
                nodes->notifyModified(EchoBarrierPath);
            });
    }

    // Recorded requests of a command whose first argument is the path.
    int requestsTo(const std::string& command, const QString& path)
    {
        int count = 0;
        for (const QorSim::CRecordedFrame& frame : fixture.sim().simulator.frames().frames())
            count += frame.command == command && CommandTests::textArgument(frame, 0) == path ? 1 : 0;
        return count;
    }
    int requests(const std::string& command)
    {
        int count = 0;
        for (const QorSim::CRecordedFrame& frame : fixture.sim().simulator.frames().frames())
            count += frame.command == command ? 1 : 0;
        return count;
    }

    // Another client writes the node, as the controller reports it.
    void otherClientWrites(const char* path, const QorSim::CSimValue& value)
    {
        fixture.tree().setValue(path, value);
        fixture.sim().nodes->notifyModified(path);
    }

    CCommandFixture fixture;

private:
    // The controller sends a write's echo while it takes the write, so a
    // notification it sends after taking the write passes the echo on the
    // connection: once the client has seen that barrier, it has seen the echo.
    struct Echoes
    {
        std::atomic<int> observed{0}; // writes taken (the simulator's thread)
        int barriersSeen = 0;         // barriers that reached the client (the GUI thread)
    };
    static constexpr const char* EchoBarrierPath = "usr.vars.Int64";

    void watchEchoes()
    {
        if (!fixture.ready() || !fixture.node(QString::fromLatin1(EchoBarrierPath)))
            return;
        observeWrites(nullptr);
        std::shared_ptr<Echoes> echoes = m_echoes;
        QObject::connect(fixture.controller(), &TLV_CAL::CAbstractSystemController::nodeModified, &m_context,
                         [echoes](TLV_CAL::CAbstractSystemController*, TLV_CAL::CVariableNode* modified) {
                             echoes->barriersSeen +=
                                 modified && modified->getFullName() == QLatin1String(EchoBarrierPath);
                         });
    }

    std::shared_ptr<Echoes> m_echoes = std::make_shared<Echoes>();
    QObject m_context; // ends the barrier connection before the fixture goes
};

inline QList<uint> selected(CRawLinesSceneNode& node)
{
    return node.geometryComponent()->selectedVertexIndices();
}

inline QVector<QVector3D> positions(CRawLinesSceneNode& node)
{
    return node.geometryComponent()->vertices();
}

} // namespace RawLinesTests
