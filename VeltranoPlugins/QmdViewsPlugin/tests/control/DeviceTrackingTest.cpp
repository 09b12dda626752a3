// The plug-in finds the Qmd device of the controller in context, watches
// that controller while the device is active and follows its CCD scaling
// and PLC state, against simulated controllers over loopback.
#include "support/QmdDeviceRig.h"

#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"

#include <algorithm>
#include <functional>

namespace {

// qWaitFor keeps the event loop running while it polls, so queued signals and client notifications
// are delivered during the wait. It gives false once the bound has passed, so callers wrap it in
// ASSERT_TRUE.
bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, TestSupport::WaitBoundMs);
}

size_t countCommand(const QorSim::CSimulator& simulator, const std::string& command)
{
    const auto frames = const_cast<QorSim::CSimulator&>(simulator).frames().frames();
    // auto copies the recorded frames, so the count runs over a snapshot even if the simulator
    // goes on recording. Only an exact match of the command name counts.
    return size_t(std::count_if(frames.begin(), frames.end(),
                                [&](const QorSim::CRecordedFrame& frame) { return frame.command == command; }));
}

// The controller changes a node's value and tells its clients.
void modify(TLV_CAL_Tests::CSimulatedController& sim, const std::string& path, QorSim::CSimValue value)
{
    // The value is stored before the clients are told. The other way round, a client that reads on
    // the notification could still get the old value.
    sim.nodes->tree().setValue(path, std::move(value));
    sim.nodes->notifyModified(path);
}

// Ends in a dot, so a node's last name such as "Offset3" can be appended directly.
const std::string ScalingPath = "dev.qmd1.measurement.CCDScaling.";
const std::string ActivationPath = "drv.QMDBase.qmd1.states.activation.currentState";

} // namespace

using QmdDeviceTracking = QmdDeviceRig;

// The nodes are put in the tree before the client connects, so it meets them while it first learns
// the tree and no creation notice is needed.
TEST_F(QmdDeviceTracking, ReadersTakeLongNamesAndTypesAndFindTheDeviceSet)
{
    auto sim = serve(Scaling());
    QorSim::CNodeTree& tree = sim->nodes->tree();
    tree.add("usr", "readers", "VAR:SET");
    const std::string name256(256, 'n');
    const std::string name300(300, 'm');
    tree.add("usr.readers", name256, "VAR:INT32", QorSim::CSimValue::int32(1));
    tree.add("usr.readers", name300, "VAR:INT32", QorSim::CSimValue::int32(2));
    // Four characters of "JOB:" plus 28 give a type string of 32 characters, and the next one with
    // 29 gives 33. The pair would show a reader that cuts type names at 32.
    const std::string type32 = "JOB:" + std::string(28, 't');
    const std::string type33 = "JOB:" + std::string(29, 'u');
    // Job node types the controller announces, of 28 and 29 characters.
    std::vector<std::string> jobTypes = sim->commands.jobs->jobNodeTypes(0);
    // The announced names go without the "JOB:" prefix, so substr(4) leaves the 28 and 29
    // characters. They join the types already announced instead of replacing them.
    jobTypes.push_back(type32.substr(4));
    jobTypes.push_back(type33.substr(4));
    sim->commands.jobs->setJobNodeTypes(0, jobTypes);
    tree.add("usr.readers", "typed32", type32);
    tree.add("usr.readers", "typed33", type33);
    tree.add("usr.readers", "real", "VAR:REAL32", QorSim::CSimValue::real32(2.5f));

    // Without a controller in context nothing is asked.
    EXPECT_FALSE(plugin->isDeviceAvailable());
    EXPECT_EQ(plugin->getDeviceName(), QString());

    const HController handle = connect(*sim);
    ASSERT_NE(handle, TLV_INVALID_HANDLE_VALUE);
    const HNodeObject usr = GetNodeFromCache(handle, "usr.readers");
    QStringList names;
    QStringList types;
    for (HNodeObject child : CKovlinkQUtils::getSubnodeHandles(handle, usr)) {
        names << CKovlinkQUtils::getNodeLastName(handle, child);
        types << CKovlinkQUtils::getNodeTypeString(handle, child);
    }
    // Comparing whole lists checks the order as well: the children must come in the order in which
    // they were added, with the names of 256 and 300 characters uncut.
    EXPECT_EQ(names, QStringList({QString::fromStdString(name256), QString::fromStdString(name300),
                                  QStringLiteral("typed32"), QStringLiteral("typed33"), QStringLiteral("real")}));
    // Index 2 is "typed32", because the two long-named INT32 nodes come first. value() gives an
    // empty string if the list is too short, so a missing child fails the comparison instead of
    // ending the process.
    EXPECT_EQ(types.value(2), QString::fromStdString(type32));
    EXPECT_EQ(types.value(3), QString::fromStdString(type33));
    EXPECT_FLOAT_EQ(CKovlinkQUtils::getValueAsFloat(handle, GetNodeFromCache(handle, "usr.readers.real")), 2.5f);
    // The readers take an invalid handle and answer with an empty list, an empty string or 0.0f,
    // so callers need not check the handle first.
    for (HNodeObject invalid : {HNodeObject(TLV_INVALID_HANDLE_VALUE)}) {
        EXPECT_TRUE(CKovlinkQUtils::getSubnodeHandles(handle, invalid).isEmpty());
        EXPECT_EQ(CKovlinkQUtils::getNodeLastName(handle, invalid), QString());
        EXPECT_EQ(CKovlinkQUtils::getValueAsFloat(handle, invalid), 0.0f);
    }

    // The driver's first child is no SET: the first SET is the device.
    EXPECT_EQ(plugin->findDeviceSetName(handle), QStringLiteral("qmd1"));
    EXPECT_EQ(plugin->findDeviceSetName(TLV_INVALID_HANDLE_VALUE), QString());
    sim->nodes->notifyDeleted({"drv.QMDBase.qmd1"});
    // The notification reaches the client asynchronously. The search below is meaningful only
    // after the node has left the client's cache.
    ASSERT_TRUE(waitUntil([&] { return GetNodeFromCache(handle, "drv.QMDBase.qmd1") == TLV_INVALID_HANDLE_VALUE; }));
    EXPECT_EQ(plugin->findDeviceSetName(handle), QString());
}

// A controller is watched only if its sys.IpEth1 names the device's address. Each case writes
// another value there and hands the same connected controller to a fresh plug-in.
TEST_F(QmdDeviceTracking, RecognisesTheDeviceByTheControllersAddress)
{
    struct Case
    {
        QString ipEth1;
        bool watched;
    };
    const QString address = deviceAddress();
    // Blanks around the address and a suffix after a colon are accepted. The last case appends a 0
    // and must be refused, which a mere comparison of the beginning would let through.
    const Case cases[] = {
        {address, true},
        {QLatin1Char(' ') + address + QLatin1Char(' '), true},
        {address + QStringLiteral(":xyz"), true},
        {QStringLiteral("127.0.0.3"), false},
        {address + QStringLiteral("0"), false},
    };
    auto sim = serve(Scaling());
    const HController handle = connect(*sim);
    ASSERT_NE(handle, TLV_INVALID_HANDLE_VALUE);
    const HNodeObject ipEth1 = GetNodeFromCache(handle, "sys.IpEth1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ipEth1.toStdString());
        modify(*sim, "sys.IpEth1", QorSim::CSimValue::string(c.ipEth1.toStdString()));
        // Waits until the client itself reads the new text. Otherwise the plug-in could decide by
        // the address of the case before.
        ASSERT_TRUE(waitUntil([&] { return CKovlinkQUtils::getValueAsString(handle, ipEth1) == c.ipEth1; }));
        // A new plug-in for each case keeps a controller watched in one case from influencing the
        // next.
        plugin = std::make_unique<CQmdViewsPlugin>();
        plugin->setPluginHost(host.get());
        std::unique_ptr<QWidget> view(
            plugin->getGuiWidget(QUuid(QStringLiteral("{70BAAD66-9403-40EE-A0D8-60FC1E3712DB}"))));
        ASSERT_NE(view, nullptr);
        plugin->addVisibleView(view.get());
        // A visible view alone starts nothing; a watched controller is needed too.
        EXPECT_FALSE(plugin->isProcessing());
        // Cleared just before the controller is set, so the PLC_GetState count below holds this
        // case's requests only.
        sim->simulator.frames().clear();

        plugin->setActiveController(quint32(handle));
        // The requests are counted only after the registrations have finished, so one still under
        // way is not missed.
        plugin->waitForRegistrations();
        EXPECT_EQ(plugin->getControllerHandle(), c.watched ? quint32(handle) : quint32(TLV_INVALID_HANDLE_VALUE));
        // No call to startProcessing is needed: the visible view makes processing start as soon as
        // the controller is watched.
        EXPECT_EQ(plugin->isProcessing(), c.watched);
        EXPECT_EQ(plugin->getDeviceName(), c.watched ? QStringLiteral("qmd1") : QString());
        EXPECT_EQ(countCommand(sim->simulator, "PLC_GetState"), c.watched ? 1u : 0u);

        // The same controller again registers nothing.
        plugin->setActiveController(quint32(handle));
        plugin->waitForRegistrations();
        EXPECT_EQ(countCommand(sim->simulator, "PLC_GetState"), c.watched ? 1u : 0u);
        view.reset();
        plugin.reset();
    }
}

TEST_F(QmdDeviceTracking, OffsetsAndCalibrationScaleTheDistances)
{
    // Offset2 is missing: wedge 2 has none, wedge 3 keeps its own.
    Scaling scaling;
    // The position in the list is the wedge number. The nullopt leaves a gap at 2 that must not
    // shift the 400 of wedge 3 down.
    scaling.offsets = {100.0f, 200.0f, std::nullopt, 400.0f};
    auto sim = serve(scaling);
    // This controller has an address that is not the device's, so it can later be put in context
    // without being watched itself.
    auto other = serve(Scaling(), true, "127.0.0.3");
    const HController handle = connect(*sim);
    const HController otherHandle = connect(*other);
    ASSERT_NE(handle, TLV_INVALID_HANDLE_VALUE);
    ASSERT_NE(otherHandle, TLV_INVALID_HANDLE_VALUE);
    plugin->setActiveController(quint32(handle));
    plugin->waitForRegistrations();
    ASSERT_EQ(plugin->getControllerHandle(), quint32(handle));
    EXPECT_FLOAT_EQ(plugin->getCcdCalibration(), 2.0f);
    EXPECT_EQ(plugin->getCcdOffsets(), (QList<float>{100.0f, 200.0f, 0.0f, 400.0f}));
    plugin->startProcessing();
    ASSERT_TRUE(plugin->isProcessing());
    // A distance is the raw value times the calibration plus the wedge's offset: 10 * 2 + 100 =
    // 120 for wedge 0, and 10 * 2 + 0 = 20 for wedge 2, which has no offset.
    EXPECT_EQ(distancesOf({0, 1, 2, 3}, 10), (QList<float>{120.0f, 220.0f, 20.0f, 420.0f}));

    // A later change of Offset3 reaches wedge 3; a calibration change is
    // followed also while another controller is in context.
    modify(*sim, ScalingPath + "Offset3", QorSim::CSimValue::real32(450.0f));
    ASSERT_TRUE(waitUntil([&] { return plugin->getCcdOffsets().value(3) == 450.0f; }));
    plugin->setActiveController(quint32(otherHandle));
    // A valid controller without the device does not displace the watched one. An invalid handle
    // does, as the last test of this file shows.
    ASSERT_EQ(plugin->getControllerHandle(), quint32(handle));
    modify(*sim, ScalingPath + "Calibration", QorSim::CSimValue::real32(3.0f));
    ASSERT_TRUE(waitUntil([&] { return plugin->getCcdCalibration() == 3.0f; }));
    // Both changes are in effect: 10 * 3 + 100 = 130 and 10 * 3 + 450 = 480.
    EXPECT_EQ(distancesOf({0, 3}, 10), (QList<float>{130.0f, 480.0f}));
}

TEST_F(QmdDeviceTracking, WithoutACalibrationNodeTheFactorIsOne)
{
    Scaling scaling;
    scaling.calibration = std::nullopt;
    scaling.offsets = {5.0f};
    auto sim = serve(scaling);
    const HController handle = connect(*sim);
    plugin->setActiveController(quint32(handle));
    plugin->waitForRegistrations();
    ASSERT_EQ(plugin->getControllerHandle(), quint32(handle));
    plugin->startProcessing();
    // With the factor 1 and the offset 5, the raw value 7 becomes 7 * 1 + 5 = 12.
    EXPECT_EQ(distancesOf({0}, 7), (QList<float>{12.0f}));
}

// The bit 0x20 of the PLC state marks a running job. Only its change from clear to set resets the
// samples, not the state as such.
TEST_F(QmdDeviceTracking, JobStartResetsTheSamplesOnce)
{
    auto sim = serve(Scaling());
    const HController handle = connect(*sim);
    plugin->setActiveController(quint32(handle));
    plugin->waitForRegistrations();
    ASSERT_EQ(plugin->getControllerHandle(), quint32(handle));
    plugin->startProcessing();
    // Three samples go through first, so the numbering has moved on and a return to 0 after the
    // reset can be seen.
    ASSERT_EQ(distancesOf({0, 0, 0}, 1).size(), 3);
    QSignalSpy resets(plugin.get(), &CQmdViewsPlugin::resetMeasuredData);

    // 0x21 contains 0x20, so this is the first rise. The 0x23 and 0x20 sent later keep that bit
    // set and change only the lower ones.
    sim->nodes->sendPlcState(0, 0x21);
    ASSERT_TRUE(resets.wait(TestSupport::WaitBoundMs));
    // Further changes while the bit stays set do nothing.
    sim->nodes->sendPlcState(0, 0x23);
    sim->nodes->sendPlcState(0, 0x20);
    QSignalSpy samples(plugin.get(), &CQmdViewsPlugin::newMeasuredData);
    ASSERT_EQ(distancesOf({0}, 1), (QList<float>{102.0f}));
    EXPECT_EQ(resets.count(), 1);
    ASSERT_FALSE(samples.isEmpty());
    // The signal's first argument is the list of samples, and x of a sample is its running number.
    // It is 0 again because the reset restarted the numbering.
    EXPECT_EQ(samples.last().first().value<QVector<QVector4D>>().first().x(), 0.0f);

    // Clear, then set again: a new job.
    sim->nodes->sendPlcState(0, 0x01);
    // 0x01 had cleared the bit 0x20, so this value is a second rise and brings the second reset.
    sim->nodes->sendPlcState(0, 0x20);
    ASSERT_TRUE(waitUntil([&] { return resets.count() == 2; }));
}

TEST_F(QmdDeviceTracking, FollowsTheDevicesActivationAndDeletion)
{
    auto sim = serve(Scaling());
    const HController handle = connect(*sim);
    std::unique_ptr<QWidget> view(
        plugin->getGuiWidget(QUuid(QStringLiteral("{70BAAD66-9403-40EE-A0D8-60FC1E3712DB}"))));
    ASSERT_NE(view, nullptr);
    plugin->addVisibleView(view.get());
    plugin->setActiveController(quint32(handle));
    // The controller is already watched when setActiveController returns, so no wait is needed
    // here.
    ASSERT_EQ(plugin->getControllerHandle(), quint32(handle));
    ASSERT_TRUE(plugin->isProcessing());

    for (const char* state : {"deactivating", "inactive"})
        modify(*sim, ActivationPath, QorSim::CSimValue::string(state));
    ASSERT_TRUE(waitUntil([&] { return plugin->getControllerHandle() == quint32(TLV_INVALID_HANDLE_VALUE); }));
    EXPECT_FALSE(plugin->isProcessing());
    // A device that goes inactive ends the watching but stays known by name, which lets the
    // plug-in resume when it becomes active again.
    EXPECT_EQ(plugin->getDeviceName(), QStringLiteral("qmd1"));

    for (const char* state : {"activating", "active"})
        modify(*sim, ActivationPath, QorSim::CSimValue::string(state));
    ASSERT_TRUE(waitUntil([&] { return plugin->getControllerHandle() == quint32(handle); }));
    // The view stayed visible all the time, so processing resumes without a call from outside.
    EXPECT_TRUE(plugin->isProcessing());

    // A second device does not replace the first; deleting it changes nothing.
    sim->nodes->tree().addQmdDevice("qmd2", false, 1.0f, {});
    sim->nodes->notifyCreated({"drv.QMDBase.qmd2"});
    // The client must have seen the second device before it is deleted, or the deletion would test
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return GetDevice(handle, "qmd2") != TLV_INVALID_HANDLE_VALUE; }));
    sim->nodes->notifyDeleted({"drv.QMDBase.qmd2"});
    ASSERT_TRUE(waitUntil([&] { return GetDevice(handle, "qmd2") == TLV_INVALID_HANDLE_VALUE; }));
    // The expected result is that nothing changes, so there is no condition to wait for. The fixed
    // pause gives a wrong reaction time to show.
    QTest::qWait(100);
    EXPECT_EQ(plugin->getDeviceName(), QStringLiteral("qmd1"));
    EXPECT_EQ(plugin->getControllerHandle(), quint32(handle));

    sim->nodes->notifyDeleted({"drv.QMDBase.qmd1"});
    // Deletion goes further than deactivation: the name and the device handle are dropped as well.
    ASSERT_TRUE(waitUntil([&] { return plugin->getDeviceName().isEmpty(); }));
    EXPECT_EQ(plugin->getDeviceHandle(), HDevice(TLV_INVALID_HANDLE_VALUE));
    EXPECT_EQ(plugin->getControllerHandle(), quint32(TLV_INVALID_HANDLE_VALUE));
    EXPECT_FALSE(plugin->isProcessing());
    view.reset();
}

TEST_F(QmdDeviceTracking, FollowsTheDeviceOfTheNewContextController)
{
    Scaling second;
    // Differs from the 2.0 of the first controller, so the calibration read later tells whose
    // values are in use.
    second.calibration = 4.0f;
    auto simA = serve(Scaling());
    auto simB = serve(second);
    const HController a = connect(*simA);
    const HController b = connect(*simB);
    ASSERT_NE(a, TLV_INVALID_HANDLE_VALUE);
    ASSERT_NE(b, TLV_INVALID_HANDLE_VALUE);
    plugin->setActiveController(quint32(a));
    ASSERT_EQ(plugin->getControllerHandle(), quint32(a));
    EXPECT_FLOAT_EQ(plugin->getCcdCalibration(), 2.0f);

    simB->simulator.frames().clear();
    plugin->setActiveController(quint32(b));
    plugin->waitForRegistrations();
    EXPECT_EQ(plugin->getControllerHandle(), quint32(b));
    // The device is called "qmd1" on both controllers, so the name could not reveal a stale
    // device; the handle belongs to one connection.
    EXPECT_EQ(plugin->getDeviceHandle(), GetDevice(b, "qmd1"));
    EXPECT_FLOAT_EQ(plugin->getCcdCalibration(), 4.0f);
    EXPECT_EQ(countCommand(simB->simulator, "PLC_GetState"), 1u);

    // No controller in context while watching: device forgotten.
    plugin->setActiveController(quint32(TLV_INVALID_HANDLE_VALUE));
    EXPECT_EQ(plugin->getControllerHandle(), quint32(TLV_INVALID_HANDLE_VALUE));
    EXPECT_EQ(plugin->getDeviceName(), QString());
    EXPECT_EQ(plugin->getDeviceHandle(), HDevice(TLV_INVALID_HANDLE_VALUE));
}
