/*
 * Covers three small helpers: two scope guards, one that blocks a QObject's signals and one that
 * nulls a pointer variable when the scope ends, and a lockable bool. The guards are tested mainly
 * for what they leave behind, including nesting and objects that go away early.
 */
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/helpers/ThreadSafeBool.h"

#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using TLV_Common::CSmartReference;
using TLV_Common::CThreadSafeBool;

TEST(SignalBlocker, NestedBlockerKeepsSignalsBlockedUntilOutermostEnds)
{
    QObject object;
    QSignalSpy spy(&object, &QObject::objectNameChanged);
    {
        CSignalBlocker outer(&object);
        {
            CSignalBlocker inner(&object);
            object.setObjectName("a");
        }
        // The inner blocker found the signals already blocked and leaves them so; unblocking is
        // left to the outer one.
        EXPECT_TRUE(object.signalsBlocked());
        object.setObjectName("b");
    }
    EXPECT_FALSE(object.signalsBlocked());
    EXPECT_EQ(0, spy.count());
    // Blocked signals are dropped, not queued, so the count was still 0 above. The name has to
    // differ from b, since an unchanged name emits nothing.
    object.setObjectName("c");
    EXPECT_EQ(1, spy.count());
}

TEST(SignalBlocker, LeavesSignalsBlockedBySomeoneElseBlocked)
{
    QObject object;
    object.blockSignals(true);
    {
        CSignalBlocker blocker(&object);
    }
    // The blocker restores the state it found rather than simply unblocking. A null object is
    // accepted and ignored.
    EXPECT_TRUE(object.signalsBlocked());
    CSignalBlocker onNull(nullptr);
}

TEST(SmartReference, ClearsVariableWhenScopeEnds)
{
    QObject target;
    QObject* reference = &target;
    {
        // The guard takes the address of the pointer variable, not the object: it clears the
        // variable and leaves the target alive.
        CSmartReference guard(&reference);
        EXPECT_EQ(&target, reference);
    }
    EXPECT_EQ(nullptr, reference);
}

TEST(SmartReference, ClearsGuardedPointerAndSurvivesItsTargetGoingFirst)
{
    QObject later;
    auto* target = new QObject;
    QPointer<QObject> reference = target;
    {
        CSmartReference guard(&reference);
        delete target;
        EXPECT_TRUE(reference.isNull());
        // Deleting the target already nulled the QPointer. Pointing it at another object shows
        // that the guard clears whatever the variable holds at scope end, not just its original
        // target.
        reference = &later;
    }
    EXPECT_TRUE(reference.isNull());
}

TEST(ThreadSafeBool, ReadsWritesComparesAndAssigns)
{
    CThreadSafeBool flag;
    EXPECT_FALSE(flag.getValue());
    EXPECT_TRUE(!flag);
    flag.setValue(true);
    // Starts out different from flag, so the later equality can only come from the assignment.
    CThreadSafeBool other(false);
    EXPECT_FALSE(flag == other);
    other = flag;
    EXPECT_TRUE(other.getValue());
    EXPECT_TRUE(flag == other);
    // Self-comparison and self-assignment take one lock at a time.
    EXPECT_TRUE(flag == flag);
    flag = flag;
    EXPECT_TRUE(flag.getValue());
}
