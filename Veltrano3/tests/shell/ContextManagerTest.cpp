/*
 * Checks three shell helpers one at a time: which context is current and how changes are
 * announced, when a memory warning is raised, and who owns the layer colour manager. Each case
 * makes its objects itself, drives them through a setter or by emitting the signal they listen to,
 * and reads the outcome from a QSignalSpy or a getter. The memory cases need event processing as
 * well, because re-arming and sampling are awaited with qWaitFor().
 */
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/MemoryWatcher.h"
#include "Veltrano3/signalstreams/TssLayerColorManager.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gmock/gmock.h>

namespace {

// A node object of no controller: announces its end before it goes.
class FakeNode : public TLV_CAL::CAbstractNode
{
public:
    FakeNode() : CAbstractNode(TLV_INVALID_HANDLE_VALUE, nullptr, nullptr) { }
};

} // namespace

TEST(ContextManager, AnnouncesEachChangeOnceWithCurrentAndPrevious)
{
    TLV_CAL::CSystemControllerList controllers;
    controllers.add(QStringLiteral("QOR#127.0.0.1:1610"));
    controllers.add(QStringLiteral("QOR#127.0.0.2:1610"));
    ASSERT_EQ(controllers.size(), 2);
    CContextManager contexts;
    QSignalSpy changes(&contexts, &CContextManager::controllerContextChanged);

    contexts.setControllerContext(controllers.at(0));
    // Setting the current controller again must stay silent, so these three calls give two
    // signals.
    contexts.setControllerContext(controllers.at(0));
    contexts.setControllerContext(controllers.at(1));
    ASSERT_EQ(changes.size(), 2);
    // Argument 0 is the new controller and argument 1 the one it replaced.
    EXPECT_EQ(changes.at(1).at(0).value<TLV_CAL::CAbstractSystemController*>(), controllers.at(1));
    EXPECT_EQ(changes.at(1).at(1).value<TLV_CAL::CAbstractSystemController*>(), controllers.at(0));
    contexts.setControllerContext(nullptr);
    EXPECT_EQ(contexts.getControllerContext(), nullptr);
}

TEST(ContextManager, DeletedNodeContextIsClearedAndOtherNodesChangeNothing)
{
    // QSignalSpy keeps arguments as QVariants, for which the pointer type has to be known to the
    // meta-type system.
    qRegisterMetaType<TLV_CAL::CAbstractNode*>();
    CContextManager contexts;
    auto* node = new FakeNode;
    auto* other = new FakeNode;
    contexts.setNodeContext(node);
    QSignalSpy changes(&contexts, &CContextManager::nodeContextChanged);

    delete other;
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(contexts.getNodeContext(), node);

    delete node;
    ASSERT_EQ(changes.size(), 1);
    // The previous node is gone: compare the pointer without casting it.
    const auto pointer = [](const QVariant& value) {
        // constData() gives the address of the stored pointer, hence the pointer to a pointer. The
        // value is only compared, never dereferenced.
        return *static_cast<TLV_CAL::CAbstractNode* const*>(value.constData());
    };
    EXPECT_EQ(pointer(changes.first().at(0)), nullptr);
    EXPECT_EQ(pointer(changes.first().at(1)), node);
    EXPECT_EQ(contexts.getNodeContext(), nullptr);
}

TEST(ContextManager, ConnectionTypeIsDirectOnlyForObjectsOfTheApplicationThread)
{
    QObject onGuiThread;
    EXPECT_EQ(CContextManager::getConnectionType(&onGuiThread), Qt::DirectConnection);
    QThread worker;
    QObject onWorker;
    // The worker is never started: thread affinity alone decides the answer.
    onWorker.moveToThread(&worker);
    EXPECT_EQ(CContextManager::getConnectionType(&onWorker), Qt::BlockingQueuedConnection);
}

TEST(MemoryWatcher, WarnsOnceAboveTheThresholdAndAgainAfterThePause)
{
    CMemoryWatcher watcher(nullptr, 200);
    watcher.setRearmPauseMs(200);
    QSignalSpy warnings(&watcher, &CMemoryWatcher::memoryWarning);
    // Emits the reader's own signal, so the test picks the byte counts itself.
    const auto report = [&](quint64 bytes) { emit watcher.getMemoryInfo()->memoryUsageChanged(bytes, 0.5f); };
    const quint64 mb = 1u << 20;

    // 200 MB plus 1048575 bytes still divides down to 200, which is not above the threshold.
    report(200 * mb + mb - 1); // whole megabytes equal to the threshold
    EXPECT_EQ(warnings.size(), 0);
    report(201 * mb);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first().at(0).toInt(), 200);
    EXPECT_EQ(warnings.first().at(1).toInt(), 201);
    report(300 * mb);
    EXPECT_EQ(warnings.size(), 1);
    // The 50 ms lie within the 200 ms pause, so the next report must stay silent.
    QTest::qWait(50);
    report(300 * mb);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.isArmed(); }, TestSupport::WaitBoundMs));
    report(300 * mb);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings.last().at(1).toInt(), 300);
}

TEST(MemoryWatcher, FollowsTheProgramsReaderInsteadOfReadingItself)
{
    // Declared before the watcher, so the borrowed reader outlives it.
    TLV_Common::CMemoryInfo programReader;
    auto watcher = std::make_unique<CMemoryWatcher>(nullptr, 200, &programReader);
    EXPECT_EQ(watcher->getMemoryInfo(), &programReader);
    EXPECT_TRUE(watcher->findChildren<TLV_Common::CMemoryInfo*>().isEmpty()) << "a second reader";
    // The watcher is a listener: the reader reads for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return programReader.isSampling(); }, TestSupport::WaitBoundMs));
    QSignalSpy warnings(watcher.get(), &CMemoryWatcher::memoryWarning);
    emit programReader.memoryUsageChanged(quint64(201) << 20, 0.5f);
    EXPECT_EQ(warnings.size(), 1);
    // With its listener gone the reader must stop sampling by itself.
    watcher.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !programReader.isSampling(); }, TestSupport::WaitBoundMs));
}

TEST(TssLayerColorManager, OneObjectOwnedByTheApplication)
{
    CTssLayerColorManager* first = CTssLayerColorManager::instance();
    EXPECT_EQ(CTssLayerColorManager::instance(), first);
    // The parent deletes its children, so the application ends the object's life.
    EXPECT_EQ(first->parent(), QCoreApplication::instance());
}

