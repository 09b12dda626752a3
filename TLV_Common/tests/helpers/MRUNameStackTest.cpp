/*
 * Tests a bounded list of names ordered from most to least recent, where index 0 is the newest.
 * Besides the order, the tests count hasChanged signals, because an operation that leaves the list
 * as it was is expected to stay silent.
 */
#include "TLV_Common/helpers/MRUNameStack.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using TLV_Common::CMRUNameStack;

namespace {
QStringList contents(const CMRUNameStack& stack)
{
    QStringList names;
    for (int i = 0; i < stack.count(); ++i)
        names << stack.at(i);
    return names;
}
} // namespace

TEST(MRUNameStack, KeepsMostRecentNamesUpToMaximumLength)
{
    CMRUNameStack stack(3);
    QSignalSpy changed(&stack, &CMRUNameStack::hasChanged);
    stack << QString("a") << QString("b") << QString("c") << QString("d");
    // With room for three names, adding d pushes out a, the oldest. Each of the four additions
    // changes the list and signals once.
    EXPECT_EQ(QStringList({"d", "c", "b"}), contents(stack));
    EXPECT_EQ(4, changed.count());

    // A name already in the list moves to the front instead of appearing twice, so nothing is
    // pushed out. Adding it again while it is in front changes nothing and sends no signal.
    stack << QString("b");
    EXPECT_EQ(QStringList({"b", "d", "c"}), contents(stack));
    EXPECT_EQ(5, changed.count());

    stack << QString("b");
    EXPECT_EQ(QStringList({"b", "d", "c"}), contents(stack));
    EXPECT_EQ(5, changed.count());
}

TEST(MRUNameStack, ComparesNamesCaseSensitively)
{
    CMRUNameStack stack;
    stack << QString("Job") << QString("job");
    EXPECT_EQ(QStringList({"job", "Job"}), contents(stack));
}

TEST(MRUNameStack, AppendsOnlyAsManyListNamesAsTheMaximumLength)
{
    CMRUNameStack limited(3);
    QSignalSpy limitedChanged(&limited, &CMRUNameStack::hasChanged);
    limited << QStringList({"1", "2", "3", "4", "5"});
    // A list keeps its own order, with its first name becoming the most recent; the surplus names
    // 4 and 5 are left out. The whole list causes one signal, not one per name.
    EXPECT_EQ(QStringList({"1", "2", "3"}), contents(limited));
    EXPECT_EQ(1, limitedChanged.count());

    CMRUNameStack unlimited(0);
    QSignalSpy unlimitedChanged(&unlimited, &CMRUNameStack::hasChanged);
    unlimited << QStringList({"1", "2"});
    // A maximum of 0 keeps no names at all, though appending the list still signals once.
    EXPECT_EQ(0, unlimited.count());
    EXPECT_EQ(1, unlimitedChanged.count());

    CMRUNameStack copy(2);
    copy << limited;
    EXPECT_EQ(QStringList({"1", "2"}), contents(copy));
}

TEST(MRUNameStack, AtOutsideRangeIsNullAndClearOfEmptyStackIsSilent)
{
    CMRUNameStack stack(2);
    QSignalSpy changed(&stack, &CMRUNameStack::hasChanged);
    stack.clear();
    EXPECT_EQ(0, changed.count());
    stack << QString("x");
    EXPECT_TRUE(stack.at(-1).isNull());
    EXPECT_TRUE(stack.at(stack.count()).isNull());
    stack.clear();
    EXPECT_EQ(0, stack.count());
    // The two signals come from adding x and from clearing the filled stack; clearing the empty
    // one at the start added none.
    EXPECT_EQ(2, changed.count());
}
