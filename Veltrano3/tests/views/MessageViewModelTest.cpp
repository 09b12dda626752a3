/*
 * Checks how the message model turns a message list into a tree of rows and keeps up with it. The
 * tests append to, remove from, clear and replace the list, and read the result back through the
 * model's indexes and roles. A spy on the model's own signal tells which cause each change was
 * given, while Qt's model tester watches the same model for broken index and signal rules. The
 * fixture's manager supplies the list and the messages.
 */
#include "MessageFixture.h"

#include "Veltrano3/views/MessageViewModel.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>

namespace {

using namespace MessageFixture;
using TLV_Common::CAbstractMessage;
using TLV_Common::CMessageList;

class MessageViewModelTest : public MessagesTest
{
protected:
    // Moves to the wanted column in the same row first, so any index of a row can be used to read
    // all of its cells.
    QString text(const QModelIndex& index, int column, int role = Qt::DisplayRole) const
    {
        return model.data(index.siblingAtColumn(column), role).toString();
    }

    CMessageViewModel model;
    // In this mode a broken model rule ends the program at once. The tester and the spy are
    // declared after the model because they are built on it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy modified{&model, &CMessageViewModel::messageListModified};
};

TEST_F(MessageViewModelTest, WithoutAListOnlyTheHeadersAreThere)
{
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 6);
    QStringList headers;
    // Asks for one section more than the six columns, so the last, empty entry checks a section
    // outside the range.
    for (int section = 0; section < 7; ++section)
        headers << model.headerData(section, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Message", "Severity", "Date", "Sender", "Facility", "ID", ""}));
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "Date");
}

TEST_F(MessageViewModelTest, RowsFollowTheListAndItsMessageTrees)
{
    // Even an empty list is announced, with the cause "added". takeFirst() also empties the spy,
    // so the count of two below belongs to the two messages alone.
    model.setMessageList(list());
    ASSERT_EQ(modified.size(), 1);
    EXPECT_EQ(modified.takeFirst().at(1).toInt(), TLV_Common::MESSAGELIST_CHANGE_CAUSE_ADDED);

    list()->append(message("VT_BufferOverrun", {{"CHANNELNAME", "Pos X"}}));
    CAbstractMessage* tree = systemMessage();
    list()->append(tree);
    // Just top-level messages count here: the second one has three more below it, but adds one
    // row.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(modified.size(), 2);

    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(text(first, 0), "Too much signal-stream data");
    EXPECT_EQ(text(first, 2), list()->at(0)->getDateString() + " " + list()->at(0)->getTimeString());
    EXPECT_EQ(text(first, 3), "Controller 1");
    EXPECT_EQ(text(first, 4), "Signal streams");
    EXPECT_EQ(text(first, 5), "VT_BufferOverrun");

    // The context's children and grandchild are rows below it.
    const QModelIndex context = model.index(1, 0);
    EXPECT_EQ(text(context, 0), "Job");
    ASSERT_EQ(model.rowCount(context), 2);
    const QModelIndex failed = model.index(1, 0, context);
    EXPECT_EQ(text(failed, 5), "VT_APIFunctionCallFailed");
    ASSERT_EQ(model.rowCount(failed), 1);
    // Taken in column 3 on purpose: the parent has to be the index in column 0 whatever column the
    // child has.
    const QModelIndex grandchild = model.index(0, 3, failed);
    EXPECT_EQ(model.parent(grandchild), failed);
    EXPECT_EQ(model.parent(failed), context);
    // The way back from a message to its index has to work for a nested message too, through both
    // of its parents.
    EXPECT_EQ(model.indexForMessage(CMessageViewModel::messageOf(grandchild), 0), grandchild.siblingAtColumn(0));

    // An announced removal ends with its messageRemoved; one never announced changes nothing.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    ASSERT_TRUE(list()->removeOne(list()->at(0)));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(modified.takeLast().at(1).toInt(), TLV_Common::MESSAGELIST_CHANGE_CAUSE_REMOVED);
    const int before = modified.size();
    // Sent by hand without the announcement that comes before a real removal. The message is still
    // in the list, so a model that removed a row on this signal alone would no longer match it.
    emit list()->messageRemoved(list(), tree);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(modified.size(), before);

    // The whole list changes.
    list()->clear();
    EXPECT_EQ(model.rowCount(), 0);
    // Clearing is reported as one change of the whole list and not as a removal for each message.
    EXPECT_EQ(modified.takeLast().at(1).toInt(), TLV_Common::MESSAGELIST_CHANGE_CAUSE_LIST_CHANGED);
}

TEST_F(MessageViewModelTest, SettingTheSameListDoesNothingAnotherResets)
{
    model.setMessageList(list());
    list()->append(message("VT_BufferOverrun"));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    modified.clear();
    model.setMessageList(list());
    // A reset would make attached views lose their selection and expanded rows, so setting the
    // same list again must not cause one.
    EXPECT_EQ(reset.size(), 0);
    EXPECT_TRUE(modified.isEmpty());

    // This list lives in the test body and the model in the fixture, so the model outlives it; the
    // test therefore ends by setting a null list.
    CMessageList other;
    other.append(systemMessage());
    other.append(message("VT_BufferOverrun"));
    other.append(message("VT_BufferOverrun"));
    model.setMessageList(&other);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    ASSERT_EQ(modified.size(), 1);
    // The first argument of the signal names the list, here the new one and not the one just left.
    EXPECT_EQ(modified.at(0).at(0).value<QObject*>(), &other);
    // The old list is no longer followed.
    list()->append(message("VT_BufferOverrun"));
    EXPECT_EQ(model.rowCount(), 3);
    model.setMessageList(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(MessageViewModelTest, IconsAndToolTextsFollowTheKindOfMessage)
{
    model.setMessageList(list());
    list()->append(message("VT_ConnectToSignalFailed", {{"SIGNAL", "<b>done()</b>"}}));
    list()->append(systemMessage());
    // A severity of 7 has no icon, unlike the 0 of the next message, which instead lacks a caption
    // and a sender.
    list()->append(new CustomMessage("odd", 7));
    list()->append(new CustomMessage(QString(), 0, QString()));

    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    // The icon belongs to the first column; the severity column shows text alone.
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(3, 0), Qt::DecorationRole).value<QIcon>().isNull());

    // Plain text, not escaped.
    const CAbstractMessage* first = list()->at(0);
    // The tool tip is asked for in column 4 here and in column 0 for the context. The tags in the
    // cause come from the message's parameter and have to appear as typed.
    EXPECT_EQ(text(model.index(0, 0), 4, Qt::ToolTipRole),
              first->getDateString() + " " + first->getTimeString() + "\n" + first->getSeverity()
                  + "\nFacility: Program\nCaller: CJob::start()\nSender: Controller 1\n"
                    "\nCaption:\nA signal connection could not be made"
                    "\nCause:\nThe signal <b>done()</b> could not be connected to its receiver."
                    "\nRemedy:\n"
                  + qobject_cast<const TLV_Common::CMessageData*>(first)->getRemedy());
    // A context is no message data: no caller, cause or remedy.
    const QString context = text(model.index(1, 0), 0, Qt::ToolTipRole);
    EXPECT_TRUE(context.endsWith("\nSender: Controller 1\n\nCaption:\nJob")) << context.toStdString();
    EXPECT_FALSE(context.contains("Caller:"));
    // Without sender and caption: date, severity, facility and the blank line.
    EXPECT_EQ(text(model.index(3, 0), 0, Qt::ToolTipRole).count('\n'), 3);
}

} // namespace
