/*
 * Checks a stack that holds at most one waiting record, and who has to delete which record.
 * Ownership is watched through a counter that each record raises in its destructor.
 */
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the elements deleted.
struct CountedRecord
{
    explicit CountedRecord(int& deleted) : m_Deleted(deleted) {}
    ~CountedRecord() { ++m_Deleted; }
    // A reference, so the count can still be read after the record is gone; the counter has to
    // outlive its records.
    int& m_Deleted;
    quint64 m_frameNumber = 0;
};

} // namespace

TEST(ThreadSafeDataStack, KeepsOnlyTheNewestRecordAndSignalsEachPush)
{
    int deleted = 0;
    CThreadSafeDataStack<CountedRecord*> stack;
    QSignalSpy changed(&stack, &CThreadSafeDataStackParent::dataChanged);
    EXPECT_EQ(stack.pop(), nullptr);
    auto* first = new CountedRecord(deleted);
    auto* second = new CountedRecord(deleted);
    second->m_frameNumber = 2;
    stack.push(first);
    stack.push(second);
    EXPECT_EQ(changed.count(), 2);
    // The second push deleted the first record, which nobody had popped. The pop below hands its
    // record to the caller, whose own delete brings the count to 2.
    EXPECT_EQ(deleted, 1);
    CountedRecord* popped = stack.pop();
    EXPECT_EQ(popped, second);
    EXPECT_EQ(stack.pop(), nullptr);
    delete popped;
    EXPECT_EQ(deleted, 2);
}

TEST(ThreadSafeDataStack, DestroyingTheStackLeavesTheWaitingRecordToItsOwner)
{
    int deleted = 0;
    auto* record = new CountedRecord(deleted);
    {
        CThreadSafeDataStack<CountedRecord*> stack;
        stack.push(record);
    }
    EXPECT_EQ(deleted, 0);
    delete record;
}

TEST(ThreadSafeDataStack, HoldsTheImageRecordsOfTheViews)
{
    CThreadSafeDataStack<CQmdImageData*> stack;
    auto* record = new CQmdImageData;
    record->m_rows = 1;
    record->m_columns = 4;
    record->m_data = new QByteArray("\x01\x02\x03\x04", 4);
    stack.push(new CQmdImageData);
    stack.push(record);
    // The caller owns what it pops, hence the unique_ptr.
    std::unique_ptr<CQmdImageData> popped(stack.pop());
    ASSERT_EQ(popped.get(), record);
    EXPECT_EQ(*popped->m_data, QByteArray("\x01\x02\x03\x04", 4));
}
