/*
 * Checks how CMessageList counts, searches, removes and clears messages, and which signals it
 * sends meanwhile. The messages come from a factory without a database and are handed to the list
 * as raw pointers. Removed messages are destroyed through deferred deletion, so a test has to run
 * the pending deletes itself to see them go.
 */
#include "MessageTestSupport.h"

#include "TLV_Common/messages/MessageFactory.h"
#include "TLV_Common/messages/MessageList.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TLV_Common;
using namespace MessageTestSupport;

namespace {

class MessageListTest : public ::testing::Test
{
protected:
    // The body must have exactly one top-level element, because the factory refuses a SYSMESSAGE
    // with any other number of children and would return null.
    CAbstractMessage* make(const QString& xmlBody)
    {
        return m_Factory.createMessage(nullptr, "<SYSMESSAGE>" + xmlBody + "</SYSMESSAGE>");
    }

    CMessageFactory m_Factory{nullptr};
    CMessageList m_List;
};

} // namespace

TEST_F(MessageListTest, CountsDescendantsAndSearchesFromEitherEnd)
{
    CAbstractMessage* tree = make("<CONTEXT><MESSAGE/><CONTEXT><MESSAGE/></CONTEXT></CONTEXT>");
    CAbstractMessage* single = make("<MESSAGE/>");
    m_List.append(single);
    m_List.prepend(tree);
    EXPECT_EQ(m_List.count(), 2);
    // The tree counts as four messages, two contexts and two MESSAGE elements, and the single one
    // makes five. count() sees only the two top-level entries.
    EXPECT_EQ(m_List.totalCount(), 5);
    EXPECT_EQ(m_List.first(), tree);
    // Negative start positions count from the end, so -1 is index 1 here. Searching forward from
    // there misses the tree at 0 but finds the single message. Backward, 10 is cut to the last
    // index, while -2 starts at 0 and misses the message at 1.
    EXPECT_EQ(m_List.indexOf(tree, -1), -1);
    EXPECT_EQ(m_List.indexOf(single, -1), 1);
    EXPECT_EQ(m_List.lastIndexOf(tree, 10), 0);
    EXPECT_EQ(m_List.lastIndexOf(single, -2), -1);
}

TEST_F(MessageListTest, RemovingAnnouncesAndDefersDeletion)
{
    // QPointer turns null when its object is destroyed, which makes the moment of deletion
    // visible.
    QPointer<CAbstractMessage> message = make("<MESSAGE/>");
    m_List.append(message);
    QSignalSpy removing(&m_List, &CMessageList::messageRemoving);
    QSignalSpy removed(&m_List, &CMessageList::messageRemoved);
    EXPECT_TRUE(m_List.removeOne(message));
    EXPECT_EQ(removing.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(m_List.isEmpty());
    EXPECT_EQ(m_List.last(), nullptr);
    EXPECT_FALSE(message.isNull());
    runDeferredDeletes();
    EXPECT_TRUE(message.isNull());
    // The list is empty by now: removing null returns false, and the two calls after it must do
    // nothing for a missing index.
    EXPECT_FALSE(m_List.removeOne(nullptr));
    m_List.removeFirst();
    m_List.removeAt(3);
}

TEST_F(MessageListTest, ClearAnnouncesOnceWithoutPerMessageSignals)
{
    for (int i = 0; i < 3; ++i)
        m_List.append(make("<MESSAGE/>"));
    QSignalSpy changing(&m_List, &CMessageList::listChanging);
    QSignalSpy changed(&m_List, &CMessageList::listChanged);
    QSignalSpy countChanged(&m_List, &CMessageList::listCountChanged);
    QSignalSpy removed(&m_List, &CMessageList::messageRemoved);
    // Three messages go, but there is one signal of each list-wide kind and no messageRemoved. A
    // listener that tracks single messages must also handle listChanged.
    m_List.clear();
    EXPECT_EQ(changing.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(countChanged.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(m_List.count(), 0);
    runDeferredDeletes();
}
