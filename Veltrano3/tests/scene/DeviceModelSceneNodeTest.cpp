// The machine model of a device against the simulated controller over
// loopback: its placement from the device's "machineModel" variables and its
// parts moved by the device's signal-stream channel.
#include "support/CapturedDebugOutput.h"
#include "support/DeviceModelFixture.h"
#include "support/SimulatorRequests.h"

#include "TLV_CAL/nodes/VariableNode.h"

#include <Qt3DCore/QTransform>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace TLV_CAL_Tests;

namespace {

// The matrix of one part in a payload.
QMatrix4x4 partMatrix(const QVector3D& translation, float degreesAboutZ)
{
    // QMatrix4x4 multiplies each step from the right, so a point is first rotated and then moved.
    // With (0.5, 0, 0) and 30 degrees the part's origin lands on (0.5, 0, 0).
    QMatrix4x4 matrix;
    matrix.translate(translation);
    matrix.rotate(degreesAboutZ, 0, 0, 1);
    return matrix;
}

// qFuzzyCompare is relative and does not work against zero, which these matrices are full of.
// Adding 1 to both sides turns 0 against 0.0000001 into a comparison near 1.
bool fuzzyEqual(const QMatrix4x4& a, const QMatrix4x4& b)
{
    for (int i = 0; i < 16; ++i)
        if (!qFuzzyCompare(1.0f + a.constData()[i], 1.0f + b.constData()[i]))
            return false;
    return true;
}

class DeviceModelSceneNodeTest : public CDeviceModelTest
{
protected:
    // Counts the requests of one command that the simulator has recorded so far, so the expected
    // numbers grow over a test.
    int requestsFor(const char* command) { return simulatorRequests(sim, command).size(); }
};

// Where the machine's transform puts a point of the machine.
QVector3D placed(const CDeviceModelSceneNode& model, const QVector3D& point)
{
    return model.transform()->matrix().map(point);
}

} // namespace

TEST_F(DeviceModelSceneNodeTest, LoadingTheVariablesPlacesTheMachineOnceWithItsSignalsBlocked)
{
    // No channels are offered, so the placement comes from the variables alone.
    connectWithChannels({});
    CDeviceModelSceneNode model(nullptr, nullptr);
    QSignalSpy names(&model, &QObject::objectNameChanged);
    // The transform is an object of its own. Its signal still arrives while the signals of the
    // model node are blocked.
    QSignalSpy placements(model.transform(), &Qt3DCore::QTransform::matrixChanged);

    model.setDeviceNode(device);
    EXPECT_EQ(model.deviceNode(), device);
    EXPECT_EQ(model.modelName(), QString("Arm"));
    EXPECT_EQ(model.objectName(), QString("Arm"));
    EXPECT_EQ(names.count(), 0) << "the variable slots run with the node's signals blocked";
    // The blocking has to end with setDeviceNode, or later changes of the model would go
    // unnoticed.
    EXPECT_FALSE(model.signalsBlocked());
    EXPECT_EQ(placements.count(), 1) << "six values, one recomputation";
    EXPECT_EQ(model.origin(), QVector3D(1, 2, 3));
    EXPECT_EQ(model.rotation(), QVector3D(90, 0, 90));
    // Rx(90) Rz(90) (p + origin): the origin (1, 2, 3) turns to (-2, 1, 3), then to (-2, -3, 1).
    const QVector3D origin = placed(model, QVector3D(0, 0, 0));
    EXPECT_TRUE(qFuzzyCompare(origin, QVector3D(-2, -3, 1))) << origin.x() << " " << origin.y() << " " << origin.z();
    // (1, 0, 0) plus the origin is (2, 2, 3). Rz(90) gives (-2, 2, 3) and Rx(90) gives (-2, -3,
    // 2).
    const QVector3D xUnit = placed(model, QVector3D(1, 0, 0));
    EXPECT_TRUE(qFuzzyCompare(xUnit, QVector3D(-2, -3, 2))) << xUnit.x() << " " << xUnit.y() << " " << xUnit.z();

    // One changed variable recomputes the placement at once.
    const std::string originY = std::string(machineModelPath) + ".originY";
    // Setting the value changes only the simulator's tree. The notification tells the connected
    // side about it.
    sim.nodes->tree().setValue(originY, QorSim::CSimValue::real32(5));
    sim.nodes->notifyModified(originY);
    ASSERT_TRUE(waitUntil([&] { return placements.count() == 2; }));
    EXPECT_EQ(model.origin(), QVector3D(1, 5, 3));
    // (1, 5, 3) -> Rz (-5, 1, 3) -> Rx (-5, -3, 1)
    EXPECT_TRUE(qFuzzyCompare(placed(model, QVector3D(0, 0, 0)), QVector3D(-5, -3, 1)));
}

TEST_F(DeviceModelSceneNodeTest, AVariableNotEndingInXYOrZChangesNothing)
{
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // The extra variables are added before connecting, so that the client can find them by path.
    tree.add(machineModelPath, "originW", "VAR:REAL32", QorSim::CSimValue::real32(7));
    // The name ends in Y, yet the rotation has to stay (90, 0, 90). The last letter alone
    // therefore does not select an axis.
    tree.add(machineModelPath, "rotationXY", "VAR:REAL32", QorSim::CSimValue::real32(45));
    tree.add(machineModelPath, "originz", "VAR:REAL32", QorSim::CSimValue::real32(9));
    connectWithChannels({});
    CDeviceModelSceneNode model(nullptr, nullptr);
    // Loading the device does not take "originz" into account: the origin's z is still 3 below and
    // becomes 9 only through the direct slot call.
    model.setDeviceNode(device);
    const QMatrix4x4 before = model.transform()->matrix();

    auto variable = [&](const char* name) {
        return controller->getNode(QString("%1.%2").arg(machineModelPath, name));
    };
    // Shows that the lookup yields a real variable, so an unchanged origin is not merely the
    // result of a null node.
    ASSERT_TRUE(qobject_cast<TLV_CAL::CVariableNode*>(variable("originW")));
    model.originVariableChanged(variable("originW"));
    model.rotationVariableChanged(variable("rotationXY"));
    // The model's name belongs to neither vector and is ignored by the origin slot as well.
    model.originVariableChanged(variable("modelName"));
    EXPECT_EQ(model.origin(), QVector3D(1, 2, 3));
    EXPECT_EQ(model.rotation(), QVector3D(90, 0, 90));
    EXPECT_EQ(model.transform()->matrix(), before);

    // The axis letter counts in either case.
    model.originVariableChanged(variable("originz"));
    EXPECT_EQ(model.origin(), QVector3D(1, 2, 9));
}

TEST_F(DeviceModelSceneNodeTest, TheDeviceChannelMovesEachPartByItsAxisMatrix)
{
    // The order of the axis names fixes the order of the matrices in a packet: first Arm, then
    // Head.
    const auto deviceChannel = QorSim::deviceModelChannel("L1", {"Arm", "Head"});
    const auto others = tssTestChannels();
    auto withDevice = others;
    withDevice.push_back(deviceChannel);
    connectWithChannels(others);

    CDeviceModelSceneNode model(nullptr, nullptr);
    // In file order, not in axis order; "Cover" follows no axis.
    CModelSceneNode* head = addPart(model, "Head");
    CModelSceneNode* cover = addPart(model, "Cover");
    CModelSceneNode* arm = addPart(model, "Arm");
    model.setDeviceNode(device);
    // The channel list does not yet contain the device's channel, so no connection opens and no
    // request is sent.
    model.processTssChannelsChanged(controller);
    EXPECT_EQ(model.streamConnectionId(), CDeviceModelSceneNode::NoStreamConnection);
    EXPECT_EQ(requestsFor("RequestTimedSignalStreamData"), 0);

    // A whole packet moves both parts.
    const QMatrix4x4 arm1 = partMatrix({0.5f, 0, 0}, 30), head1 = partMatrix({0, 0.25f, 1}, -45);
    // The packets are scripted before the channel is announced, so they are ready when the model
    // opens its connection.
    scriptPackets({payload({arm1, head1})});
    announceChannels(withDevice);
    ASSERT_TRUE(waitUntil([&] { return fuzzyEqual(arm->transform()->matrix(), arm1); }));
    EXPECT_TRUE(fuzzyEqual(head->transform()->matrix(), head1));
    EXPECT_TRUE(cover->transform()->matrix().isIdentity());
    // The transforms are listed in axis order, Arm before Head, although Head was added first.
    // Cover has no axis and does not appear.
    EXPECT_EQ(model.childModelTransforms(), (QList<Qt3DCore::QTransform*>{arm->transform(), head->transform()}));
    const QStringList requests = simulatorRequests(sim, "RequestTimedSignalStreamData");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.at(0).startsWith("Device:L1")) << requests.at(0).toStdString();

    // Packets of another connection or another controller are not this model's.
    const int id = model.streamConnectionId();
    const QByteArray foreign = delivered(payload({partMatrix({9, 9, 9}, 0), partMatrix({9, 9, 9}, 0)}));
    TLV_CAL::CTssPacketInfo otherConnection;
    otherConnection.connectionId = id + 1;
    // A packet has to match both the connection id and the controller. This one fails on the id,
    // the next one on the controller.
    model.processTssNewDataReceived(controller, otherConnection, foreign);
    TLV_CAL::CTssPacketInfo ownConnection;
    ownConnection.connectionId = id;
    model.processTssNewDataReceived(nullptr, ownConnection, foreign);
    const QMatrix4x4 arm2 = partMatrix({-0.5f, 0, 0}, 0);
    // A short packet: the arm's matrix whole, the head's cut after 20 bytes.
    QByteArray shortPacket = delivered(payload({arm2, head1}));
    // Two matrices take 96 bytes, 48 each. Removing 28 leaves 68, which is Arm's 48 and 20 of
    // Head's.
    shortPacket.chop(28);
    {
        // The inner scope limits the capture to this one call, so exactly one line can be
        // expected.
        CapturedDebugOutput debug;
        model.processTssNewDataReceived(controller, ownConnection, shortPacket);
        EXPECT_EQ(debug.lines(), QStringList{"size is 68 but expected size is 96"});
    }
    ASSERT_TRUE(waitUntil([&] { return fuzzyEqual(arm->transform()->matrix(), arm2); }));
    EXPECT_TRUE(fuzzyEqual(head->transform()->matrix(), head1)) << "neither the foreign nor the cut matrix";

    // Withdrawing the channel closes the connection; announcing it again
    // reopens it, and a long packet updates every part.
    announceChannels(others);
    ASSERT_TRUE(waitUntil([&] { return requestsFor("CancelTimedSignalStreamData") == 1; }));
    // The simulator receiving the cancellation and the model resetting its id are separate events,
    // so each is awaited.
    ASSERT_TRUE(waitUntil([&] { return model.streamConnectionId() == CDeviceModelSceneNode::NoStreamConnection; }));
    EXPECT_TRUE(model.childModelTransforms().isEmpty());

    const QMatrix4x4 arm3 = partMatrix({0, -0.5f, 0}, 90), head3 = partMatrix({0.1f, 0.1f, 0}, 10);
    // Three matrices of 48 bytes and 6 extra bytes make 150. The surplus is reported, but the
    // first two matrices still apply.
    scriptPackets({payload({arm3, head3, partMatrix({5, 5, 5}, 5)}, 6)});
    CapturedDebugOutput debug;
    announceChannels(withDevice);
    ASSERT_TRUE(waitUntil([&] { return fuzzyEqual(head->transform()->matrix(), head3); }));
    EXPECT_TRUE(fuzzyEqual(arm->transform()->matrix(), arm3));
    EXPECT_EQ(requestsFor("RequestTimedSignalStreamData"), 2);
    // The capture spans the whole reconnection, so the message is looked for among whatever other
    // lines were logged.
    EXPECT_TRUE(debug.lines().contains("size is 150 but expected size is 96")) << debug.lines().join('\n').toStdString();
}

TEST_F(DeviceModelSceneNodeTest, AnotherDeviceOrDeletingTheModelClosesItsConnection)
{
    const auto withDevice = std::vector<QorSim::CSimChannel>{QorSim::deviceModelChannel("L1", {"Arm"})};
    connectWithChannels(withDevice);
    scriptPackets({});

    // Held by pointer so that the model can be destroyed in the middle of the test.
    auto model = std::make_unique<CDeviceModelSceneNode>(nullptr, nullptr);
    addPart(*model, "Arm");
    model->setDeviceNode(device);
    // Setting the device and then processing the channel list opens the connection. The id is
    // available right after the call.
    model->processTssChannelsChanged(controller);
    const int first = model->streamConnectionId();
    ASSERT_NE(first, CDeviceModelSceneNode::NoStreamConnection);
    EXPECT_EQ(requestsFor("RequestTimedSignalStreamData"), 1);

    // Another device: the old connection is cancelled and its packets are ignored.
    TLV_CAL::CDeviceNode* other = deviceNamed("L2");
    ASSERT_TRUE(other);
    model->setDeviceNode(other);
    EXPECT_EQ(model->deviceNode(), other);
    // The id is reset within setDeviceNode itself, while the cancellation reaches the simulator
    // later and has to be awaited.
    EXPECT_EQ(model->streamConnectionId(), CDeviceModelSceneNode::NoStreamConnection);
    ASSERT_TRUE(waitUntil([&] { return requestsFor("CancelTimedSignalStreamData") == 1; }));
    // The cancellation carries the connection id as text, which shows that the old connection was
    // closed and not some other one.
    EXPECT_EQ(simulatorRequests(sim, "CancelTimedSignalStreamData").at(0), QString::number(first));
    TLV_CAL::CTssPacketInfo oldConnection;
    oldConnection.connectionId = first;
    model->processTssNewDataReceived(controller, oldConnection,
                                     delivered(payload({partMatrix({1, 1, 1}, 0)})));
    EXPECT_TRUE(model->childModelTransforms().isEmpty()) << "no part follows a closed connection";

    // Back on L1 the connection opens anew; deleting the model cancels it.
    model->setDeviceNode(device);
    // Returning to L1 takes the same two steps as the first time. The earlier connection is not
    // revived.
    model->processTssChannelsChanged(controller);
    const int second = model->streamConnectionId();
    ASSERT_NE(second, CDeviceModelSceneNode::NoStreamConnection);
    // The destructor has to cancel the open connection, as nothing else in the test closes it. The
    // count of 2 includes the earlier cancellation.
    model.reset();
    ASSERT_TRUE(waitUntil([&] { return requestsFor("CancelTimedSignalStreamData") == 2; }));
    EXPECT_EQ(simulatorRequests(sim, "CancelTimedSignalStreamData").at(1), QString::number(second));
}
