// The distributor between Kovlink's callback thread and Qt, and the data
// handler that restores the payload's byte order.

#include "support/BridgeFixture.h"

#include "TLV_CAL/callbacks/NodeNotificationsHandler.h"
#include "TLV_CAL/signalstreams/TssDataHandler.h"
#include "TLV_CAL/signalstreams/TssDistributor.h"
#include "TLV_CAL/signalstreams/TssPacketData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <cstring>
#include <string>
#include <thread>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Sends `count` records numbered from 0 from a thread of its own, reusing
// one record and one buffer, as Kovlink lends them only for the call.
void sendRecords(CNodeNotificationsHandler& handler, int count, HController controller = 3)
{
    for (int i = 0; i < count; ++i) {
        std::string name = "Channel" + std::to_string(i);
        std::string specifier = "tag" + std::to_string(i);
        int32_t payload[2] = {i, -i};
        TLV_TSS_DATA record{};
        record.connectionId = 40;
        record.channelName = name.c_str();
        record.channelSpecifier = specifier.c_str();
        record.blockNumber = i;
        record.totalBlockCount = 0;
        record.hasIntegerTimeStamps = 1;
        record.startTimeStampInt = quint64(i) * 32;
        record.endTimeStampInt = quint64(i) * 32 + 31;
        record.samplesPerSec = 1000;
        record.dataSize = sizeof payload;
        record.data = payload;
        handler.processTssNewDataFromCallback(controller, &record, nullptr);
        // Kovlink may reuse everything once the callback has returned.
        std::memset(payload, 0xEE, sizeof payload);
        name.assign(name.size(), 'x');
    }
}

} // namespace

TEST(TssDistributor, TenThousandRecordsFromAForeignThreadArriveInOrderAsDeepCopies)
{
    CNodeNotificationsHandler handler;
    int received = 0;
    bool inOrder = true;
    bool intact = true;
    QObject receiver;
    QObject::connect(&handler, &CNodeNotificationsHandler::tssNewDataReceived, &receiver,
                     [&](HController controller, CTssPacketInfo info, QByteArray data) {
                         int32_t payload[2] = {0, 0};
                         if (data.size() == sizeof payload)
                             std::memcpy(payload, data.constData(), sizeof payload);
                         inOrder &= info.blockNumber == received;
                         intact &= controller == 3 && data.size() == sizeof payload && payload[0] == received
                                   && payload[1] == -received
                                   && info.channelName == QString("Channel%1").arg(received)
                                   && info.channelSpecifier == QString("tag%1").arg(received)
                                   && info.startTimeStampInt == quint64(received) * 32 && info.samplesPerSec == 1000;
                         ++received;
                     });
    std::thread producer([&] { sendRecords(handler, 10000); });
    EXPECT_TRUE(waitUntil([&] { return received >= 10000; }, 60000)) << received;
    producer.join();
    EXPECT_EQ(received, 10000);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(intact);
}

TEST(TssDistributor, AnEmptyOrBrokenPayloadIsHandedOverEmpty)
{
    CNodeNotificationsHandler handler;
    QList<int> sizes;
    QObject receiver;
    QObject::connect(&handler, &CNodeNotificationsHandler::tssNewDataReceived, &receiver,
                     [&](HController, CTssPacketInfo, QByteArray data) { sizes << data.size(); });
    const char bytes[] = "abcd";
    struct Case
    {
        const void* data;
        int32_t size;
    };
    std::thread producer([&] {
        for (const Case& test : {Case{bytes, 0}, Case{nullptr, 8}, Case{bytes, -4}, Case{bytes, 4}}) {
            TLV_TSS_DATA record{};
            record.data = test.data;
            record.dataSize = test.size;
            handler.processTssNewDataFromCallback(1, &record, nullptr);
        }
    });
    producer.join();
    EXPECT_TRUE(waitUntil([&] { return sizes.size() == 4; }));
    EXPECT_EQ(sizes, (QList<int>{0, 0, 0, 4}));
}

TEST(TssDistributor, DestructionDuringAPendingHandOverReturnsAndFreesTheQueue)
{
    auto* handler = new CNodeNotificationsHandler;
    int received = 0;
    QObject::connect(handler, &CNodeNotificationsHandler::tssNewDataReceived, handler,
                     [&](HController, CTssPacketInfo, QByteArray) { ++received; });
    // More than one hand-over carries.
    std::thread producer([&] { sendRecords(*handler, 1000); });
    producer.join();
    // The event loop does not run: the first hand-over waits, the rest queue.
    QThread::msleep(50);
    EXPECT_GT(handler->distributor().queuedCount(), 0);
    QElapsedTimer timer;
    timer.start();
    delete handler;
    // Waiting for the pending hand-over would never end: the event loop does not run.
    EXPECT_LT(timer.elapsed(), TestSupport::WaitBoundMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

TEST(TssDataHandler, RestoresTheByteOrderOfWholeWordsOnly)
{
    struct Case
    {
        QByteArray payload;
        unsigned int byteOrder;
        QByteArray expected;
    };
    const Case cases[] = {
        {QByteArray::fromHex("01020304"), 4321, QByteArray::fromHex("02010403")},
        {QByteArray::fromHex("01020304"), 1234, QByteArray::fromHex("01020304")},
        {QByteArray::fromHex("010203"), 4321, QByteArray::fromHex("020103")},
        {QByteArray::fromHex("01"), 4321, QByteArray::fromHex("01")},
        {QByteArray(), 4321, QByteArray()},
        {QByteArray::fromHex("0102"), 0, QByteArray::fromHex("0102")},
    };
    for (const Case& test : cases) {
        QByteArray payload = test.payload;
        CTssDataHandler::restoreByteOrder(payload, test.byteOrder);
        EXPECT_EQ(payload.toHex(), test.expected.toHex()) << test.payload.toHex().constData() << " " << test.byteOrder;
    }
}

TEST(TssDataHandler, PacketsPassFromInputToOutputOnItsThreadEmptyOnesToo)
{
    CTssPacketQueue input;
    CTssPacketQueue output;
    auto* handler = new CTssDataHandler(nullptr, &input, &output);
    handler->setByteOrder(4321);
    QSignalSpy processed(handler, &CTssDataHandler::newPacketProcessed);
    QMetaObject::invokeMethod(handler, "run", Qt::QueuedConnection);
    input.enqueue(new CTssPacketData(nullptr, CTssPacketInfo(), QByteArray::fromHex("01020304")));
    input.enqueue(new CTssPacketData(nullptr, CTssPacketInfo(), QByteArray()));
    EXPECT_TRUE(waitUntil([&] { return output.count() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return processed.count() == 2; }));
    handler->stop();
    delete handler;
    CTssPacketData* first = output.dequeue();
    CTssPacketData* second = output.dequeue();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data.toHex(), QByteArray("02010403"));
    EXPECT_TRUE(second->data.isEmpty());
    delete first;
    delete second;
}

TEST(TssDataHandler, AStopBeforeTheQueuedStartEndsAtOnce)
{
    CTssPacketQueue input;
    CTssPacketQueue output;
    auto* handler = new CTssDataHandler(nullptr, &input, &output);
    QMetaObject::invokeMethod(handler, "run", Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    handler->stop();
    delete handler;
    // A handler that still ran its loop would never end; a loaded machine may be slow.
    EXPECT_LT(timer.elapsed(), TestSupport::WaitBoundMs);
}

TEST(TssPacketData, KeepsACopyOfThePayloadThatSharesNothing)
{
    QByteArray payload = QByteArray::fromHex("0a0b");
    const CTssPacketData packet(nullptr, CTssPacketInfo(5, "c", "s", 1, 2, 0, 1, 3, 4, 0.5, 0.6, 100), payload);
    payload[0] = 'z';
    EXPECT_EQ(packet.data.toHex(), QByteArray("0a0b"));
    EXPECT_NE(packet.data.constData(), payload.constData());
    EXPECT_EQ(packet.info.connectionId, 5);
    EXPECT_EQ(packet.info.samplesPerSec, 100);
}
