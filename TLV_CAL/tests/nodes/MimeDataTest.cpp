// Drag-and-drop data of controllers and nodes: what they write and what the
// readers take back out of data of any origin.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TestSupport/WaitBounds.h"

#include <QMap>
#include <QMimeData>

#include <memory>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// A controller that never connects, with a handle of the test's choosing.
class CFixedHandleController : public CAbstractSystemController
{
public:
    // The identifier is stored as the friendly hardware id alone, yet the tests below expect the
    // same text back as the name and as the plain text of the mime data.
    CFixedHandleController(HController handle, const QString& identifier)
    {
        setControllerHandle(handle);
        setFriendlyHardwareId(identifier);
    }
    // Both calls stand in the destructor of the derived class because the object is only a
    // CAbstractSystemController once this body has ended: a virtual call made later would no
    // longer reach the two overrides below.
    ~CFixedHandleController() override
    {
        retireWorkerLifeline();
        stopConnectThread();
    }

protected:
    // Neither override yields a device, so the handle given to the constructor is the one the
    // tests read.
    HController attachToPhysicalDevice() override { return TLV_INVALID_HANDLE_VALUE; }
    HController detachFromPhysicalDevice() override { return TLV_INVALID_HANDLE_VALUE; }
};

// A node object of no controller.
class CLooseNode : public CAbstractNode
{
public:
    explicit CLooseNode(HNodeObject handle) : CAbstractNode(handle, nullptr, nullptr) {}
};

// The caller owns the result and hands the readers a plain pointer from it, so it has to outlive
// those calls.
std::unique_ptr<QMimeData> mimeData(const QString& type, const QByteArray& payload)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, payload);
    return data;
}

} // namespace

// One controller writes its entry and the three static readers take it apart again. The readers
// need only the data, not the controller that wrote it.
TEST(ControllerMimeData, WritesItsLinesAndReadsThemBack)
{
    const QString id = QStringLiteral("QOR#10.0.0.7:1611");
    // The digits are the handle as eight lower-case hex digits with leading zeros: 10 becomes
    // 0000000a, and the invalid handle has all 32 bits set.
    const struct
    {
        HController handle;
        const char* digits;
    } cases[] = {{10, "0000000a"}, {TLV_INVALID_HANDLE_VALUE, "ffffffff"}};
    for (const auto& c : cases) {
        CFixedHandleController controller(c.handle, id);
        // The returned object belongs to the caller, so it goes straight into a unique_ptr.
        const std::unique_ptr<QMimeData> data(controller.getMimeData());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->text(), id);
        // The whole entry is compared, so the order of the three lines, the 0x prefix and the
        // newline after the last line are all fixed.
        EXPECT_EQ(data->data(CAbstractSystemController::getMimeType()),
                  QByteArray("Handle=0x") + c.digits + "\nName=" + id.toUtf8() + "\nFriendlyHardwareId=" + id.toUtf8()
                      + "\n");
        // In the second row the invalid handle is what was written. The reader gives the same
        // value for an entry it can't read, so the handle alone doesn't tell the two apart.
        EXPECT_EQ(CAbstractSystemController::getControllerHandleFromMimeData(data.get()), c.handle);
        EXPECT_EQ(CAbstractSystemController::getControllerNameFromMimeData(data.get()), id);
        EXPECT_EQ(CAbstractSystemController::getControllerFriendlyHardwareIdFromMimeData(data.get()), id);
    }
}

TEST(ControllerMimeData, ReadersTakeWhatTheyCanAndRefuseTheRest)
{
    const QString type = CAbstractSystemController::getMimeType();
    // The rows show the reading rules. $1a and 0X1A are both 26, and ff without a prefix is 255,
    // so digits are hex either way. Ten digits pass when the value fits, but 100000000 needs 33
    // bits and is refused, as are a sign and the stray g. The first Name line wins, its value ends
    // at a second equals sign, and the lower-case key name is not found.
    const struct
    {
        const char* payload;
        HController handle;
        const char* name; // null: the null text
    } cases[] = {
        {"Handle=$1a\nName=a=b\n", 26, "a"},
        {"Name=first\nHandle=0X1A\nName=second\n", 26, "first"},
        {"Handle=\nName=\n", TLV_INVALID_HANDLE_VALUE, ""},
        {"Handle=12g\n", TLV_INVALID_HANDLE_VALUE, nullptr},
        {"Handle=-1\n", TLV_INVALID_HANDLE_VALUE, nullptr},
        {"Handle=100000000\n", TLV_INVALID_HANDLE_VALUE, nullptr},
        {"Handle=00000000ff\nname=lower\n", 255, nullptr},
        {"garbage without equals\n\x01\x02", TLV_INVALID_HANDLE_VALUE, nullptr},
    };
    for (const auto& c : cases) {
        const auto data = mimeData(type, QByteArray(c.payload));
        EXPECT_EQ(CAbstractSystemController::getControllerHandleFromMimeData(data.get()), c.handle) << c.payload;
        const QString name = CAbstractSystemController::getControllerNameFromMimeData(data.get());
        // QString compares a null and an empty text as equal, so the null state is checked on its
        // own: "Name=" gives an empty text, a missing line a null one.
        EXPECT_EQ(name.isNull(), c.name == nullptr) << c.payload;
        if (c.name) {
            EXPECT_EQ(name, QLatin1String(c.name)) << c.payload;
        }
    }

    // The same lines under another type name no controller.
    const auto other = mimeData(QStringLiteral("text/plain"), "Handle=0x0000000a\nName=x\nFriendlyHardwareId=y\n");
    // The type name decides before any content is looked at, and a null pointer is answered like
    // data of a foreign type.
    EXPECT_EQ(CAbstractSystemController::getControllerHandleFromMimeData(other.get()), TLV_INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CAbstractSystemController::getControllerNameFromMimeData(other.get()).isNull());
    EXPECT_TRUE(CAbstractSystemController::getControllerFriendlyHardwareIdFromMimeData(other.get()).isNull());
    EXPECT_EQ(CAbstractSystemController::getControllerHandleFromMimeData(nullptr), TLV_INVALID_HANDLE_VALUE);
}

TEST(NodeMimeData, ANodeWithoutControllerWritesItsInfoAndNoTree)
{
    CLooseNode node(42);
    const std::unique_ptr<QMimeData> info(node.getNodeInfoMimeData());
    // 42 is 2a in hex. Nodes write the handle with a $ prefix where controllers write 0x; keys
    // without a value keep their line.
    EXPECT_EQ(info->data(CAbstractNode::getNodeInfoMimeType()),
              QByteArray("Handle=$0000002a\nName=\nFullName=\nType=\nLevel=0\n"));
    EXPECT_FALSE(info->hasFormat(CAbstractSystemController::getMimeType()));
    EXPECT_EQ(CAbstractNode::getNodeHandleFromMimeData(info.get()), 42);
    EXPECT_EQ(CAbstractNode::getNodeLevelFromMimeData(info.get()), 0);
    EXPECT_EQ(node.getNodeTreeMimeData(), nullptr);

    const std::unique_ptr<QMimeData> complete(node.getNodeCompleteMimeData());
    EXPECT_TRUE(complete->hasFormat(CAbstractNode::getNodeInfoMimeType()));
    EXPECT_TRUE(complete->hasFormat(CAbstractSystemController::getMimeType()));
    // The controller entry is present but empty here, so hasFormat alone doesn't prove that the
    // data names a controller.
    EXPECT_TRUE(complete->data(CAbstractSystemController::getMimeType()).isEmpty());
    EXPECT_FALSE(complete->hasFormat(CAbstractNode::getNodeTreeMimeType()));
    EXPECT_FALSE(complete->hasText());

    // Only a node-tree entry: every node-info reader finds nothing.
    const std::unique_ptr<QMimeData> tree(CAbstractNode::getNodeTreeMimeData(QStringLiteral("Handle=$2a\n")));
    EXPECT_EQ(CAbstractNode::getNodeHandleFromMimeData(tree.get()), TLV_INVALID_HANDLE_VALUE);
    // Level 0 is a real level, as the loose node above shows, so a missing one reads as -1.
    EXPECT_EQ(CAbstractNode::getNodeLevelFromMimeData(tree.get()), -1);
    EXPECT_TRUE(CAbstractNode::getNodeNameFromMimeData(tree.get()).isNull());
    EXPECT_TRUE(CAbstractNode::getNodeFullNameFromMimeData(tree.get()).isNull());
    EXPECT_TRUE(CAbstractNode::getNodeTypeFromMimeData(tree.get()).isNull());
}

using NodeMimeDataTest = CControllerTest;

TEST_F(NodeMimeDataTest, NamesNodeAndControllerAndCarriesALoadableSubtree)
{
    // The dump commands are installed before the controller connects, and the result is held until
    // the test ends.
    const auto dumps = QorSim::installDumpCommands(sim.simulator, sim.nodes);
    CAbstractSystemController* controller = connectedWithTree();
    ASSERT_TRUE(controller);
    CAbstractNode* label = controller->getNode(QStringLiteral("usr.job.J0.Label"));
    ASSERT_TRUE(label);

    const std::unique_ptr<QMimeData> info(label->getNodeInfoMimeData());
    EXPECT_EQ(info->text(), QStringLiteral("usr.job.J0.Label"));
    EXPECT_EQ(CAbstractNode::getNodeHandleFromMimeData(info.get()), label->getNodeHandle());
    EXPECT_EQ(CAbstractNode::getNodeNameFromMimeData(info.get()), QStringLiteral("Label"));
    EXPECT_EQ(CAbstractNode::getNodeFullNameFromMimeData(info.get()), QStringLiteral("usr.job.J0.Label"));
    EXPECT_EQ(CAbstractNode::getNodeTypeFromMimeData(info.get()), QStringLiteral("JOB:Text"));
    EXPECT_EQ(CAbstractNode::getNodeLevelFromMimeData(info.get()), label->getLevel());
    // The node's data also carries the entry of its controller, so the controller readers work on
    // it unchanged.
    EXPECT_EQ(CAbstractSystemController::getControllerHandleFromMimeData(info.get()), controller->getControllerHandle());
    EXPECT_EQ(CAbstractSystemController::getControllerFriendlyHardwareIdFromMimeData(info.get()), sim.identifier());

    // The tree entry is the subtree's text: pasted below J1 it makes a copy there.
    const std::unique_ptr<QMimeData> complete(label->getNodeCompleteMimeData());
    const QByteArray subtree = complete->data(CAbstractNode::getNodeTreeMimeType());
    ASSERT_FALSE(subtree.isEmpty());
    EXPECT_EQ(complete->data(CAbstractNode::getNodeInfoMimeType()), info->data(CAbstractNode::getNodeInfoMimeType()));
    QMap<uint, bool> results;
    // Connected before the load starts, so that its end can't be missed. Results are kept by
    // operation id, because other operations may end in between.
    QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                     [&](uint id, bool success) { results.insert(id, success); });
    const uint pasted =
        controller->loadSubtreeFromString(controller->getNode(QStringLiteral("usr.job.J1")), QString::fromLocal8Bit(subtree), -1);
    ASSERT_TRUE(waitUntil([&] { return results.contains(pasted); }, TestSupport::WaitBoundMs));
    EXPECT_TRUE(results.value(pasted));
    // The copy appears as Label_1 and brings its child Content along.
    EXPECT_TRUE(sim.nodes->tree().exists("usr.job.J1.Label_1.Content"));
}
