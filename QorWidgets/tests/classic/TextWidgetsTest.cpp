/*
 * Drives the text widgets of a test form with key presses, mouse clicks and direct calls, and
 * checks both what they show and what they write to their nodes. A test sets node names and
 * simulator behaviour first and then calls connectForm(), since connecting is what binds the
 * widgets and fills them. Writes and value changes arrive asynchronously: waitFor() polls for
 * something that must happen, while settle() leaves time for something that must not happen before
 * it is counted. Written values are compared in the form "TYPE value", such as "STRING abc".
 */
#include "ClassicWidgetFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace ClassicTesting;

namespace {

// Compares the whole text, case included, and returns the first match. An entry whose text carries
// an ampersand or a suffix would not be found, and the result is then nullptr.
QAction* menuEntry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

class SingleLineTest : public ClassicWidgetTest
{
};

TEST_F(SingleLineTest, StringSetWritesAndTheEchoComesBack)
{
    // The spy on value_changed_by_controller waits for the node's own write to come back, so the
    // echo is switched on before the form connects.
    writes->setEchoNodeModified(true);
    root.show();
    // Keyboard focus only takes effect in an active window, so the window is shown and activated
    // before setFocus() is called.
    root.activateWindow();
    connectForm();
    QLineEdit* edit = ui.string->get_edit_box();
    edit->setFocus();
    ASSERT_EQ(edit->text(), "text");
    ASSERT_FALSE(edit->isReadOnly());
    // Both spies start after the connection, so the initial "text" is not counted and entry 0
    // belongs to the typed value.
    QSignalSpy byUser(ui.string, &QorSingleLineBase::value_changed_by_user);
    QSignalSpy byController(ui.string, &QorSingleLineBase::value_changed_by_controller);
    edit->clear();
    QTest::keyClicks(edit, "abc");
    // The click takes the focus from the typed field: still one write.
    ui.string->get_button()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(ui.string->get_button(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&]() { return byController.count() >= 1; }));
    // The wait above ends with the first echo. Settling gives a second write time to arrive,
    // otherwise the count of 1 below could pass too early.
    settle(50);
    EXPECT_TRUE(wasWritten("usr.var.string", "STRING abc"));
    EXPECT_EQ(setsOf("usr.var.string").size(), 1u);
    ASSERT_EQ(byUser.count(), 1);
    EXPECT_EQ(byUser.at(0).at(0).toString(), "abc");
    EXPECT_EQ(byController.at(0).at(0).toString(), "abc");
}

TEST_F(SingleLineTest, ReturnWritesWithTheButtonHidden)
{
    // With the button gone, the Return key is the route left for an explicit write, and it must
    // not depend on the button being visible.
    ui.string->setSetButtonVisible(false);
    root.show();
    connectForm();
    EXPECT_FALSE(ui.string->get_button()->isVisible());
    QLineEdit* edit = ui.string->get_edit_box();
    // The field already holds the node's text after connecting. Without clearing it the keys would
    // add to that text and not give "xyz" alone.
    edit->clear();
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&]() { return wasWritten("usr.var.string", "STRING xyz"); }));
}

TEST_F(SingleLineTest, MissingPathIsReportedAtEveryConnection)
{
    ui.label->set_qor_node_name("usr.var.nothere");
    connectForm();
    disconnectForm();
    connectForm();
    // There is one entry for each of the two connections; the disconnect in between adds none, and
    // the first report does not suppress the second. The trailing blank is part of the compared
    // text.
    EXPECT_EQ(errorsOf(ui.label), (QStringList{"m_handle == TLV_INVALID_HANDLE_VALUE !!!!! ", "m_handle == TLV_INVALID_HANDLE_VALUE !!!!! "}));
    EXPECT_TRUE(ui.label->get_edit_box()->isReadOnly());
}

TEST_F(SingleLineTest, AlignmentsCombine)
{
    ui.label->setValign(QorSingleLineBase::AlignBottom);
    // Set by name with a plain int, so the conversion to the property's enum is covered along with
    // the setter call above.
    ui.label->setProperty("horizontalAlignment", int(QorSingleLineBase::AlignRight));
    // Qt's AlignRight is 2 and AlignBottom is 64, together 66. Setting one direction must keep the
    // other. The reset below swaps right for AlignLeft, which is 1, and leaves bottom: 65.
    EXPECT_EQ(int(ui.label->get_edit_box()->alignment()), 66);
    ui.label->resetHalign();
    EXPECT_EQ(int(ui.label->get_edit_box()->alignment()), 65);
    // The widget that was not touched is centred both ways, which shows that the alignment belongs
    // to the single widget.
    EXPECT_EQ(int(ui.string->get_edit_box()->alignment()), int(Qt::AlignHCenter | Qt::AlignVCenter));
}

// The same node gets three different reactions: the label stays enabled but read-only, the line
// edit is disabled, and the string widget is read-only with its button disabled.
TEST_F(SingleLineTest, NodeWithoutModifyGivesReadOnlyLabelAndDisabledLineEdit)
{
    ui.label->set_qor_node_name("usr.var.roString");
    ui.lineEdit->set_qor_node_name("usr.var.roString");
    ui.string->set_qor_node_name("usr.var.roString");
    connectForm();
    EXPECT_TRUE(ui.label->get_edit_box()->isEnabled());
    EXPECT_TRUE(ui.label->get_edit_box()->isReadOnly());
    EXPECT_EQ(ui.label->get_value_string(), "text");
    EXPECT_FALSE(ui.lineEdit->get_edit_box()->isEnabled());
    EXPECT_TRUE(ui.string->get_edit_box()->isReadOnly());
    EXPECT_FALSE(ui.string->get_button()->isEnabled());
    // A flag change makes the line edit writable.
    nodes->notifyFlags("usr.var.roString", 0x2);
    // The new flags arrive asynchronously and the form is not reconnected here, so the widget
    // itself has to react to the notification.
    EXPECT_TRUE(waitFor([&]() { return ui.lineEdit->get_edit_box()->isEnabled(); }));
}

struct AnyTypeCase
{
    const char* path;
    // Text expected in the field right after connecting, before anything is typed.
    QString shown;
    const char* typed;
    // Full text of the write, with the type word in front of the value.
    std::string written;
};

TEST_F(SingleLineTest, AnyNodeTypeIsShownAndWrittenAsText)
{
    // The shown and the written form differ: the Real64 node appears with six decimals as
    // "2.250000", yet "3.5" is written as typed, giving "REAL64 3.5". The Select node takes its
    // choice as a STRING.
    const std::vector<AnyTypeCase> cases = {
        {"usr.vars.Int32", "42", "7", "INT32 7"},
        {"usr.vars.Real64", "2.250000", "3.5", "REAL64 3.5"},
        {"usr.vars.Select", "b", "c", "STRING c"},
    };
    for (const AnyTypeCase& c : cases) {
        SCOPED_TRACE(c.path);
        // One widget serves all cases. The name is changed while the form is disconnected, so the
        // following connectForm() binds the new node.
        ui.lineEdit->set_qor_node_name(c.path);
        connectForm();
        QLineEdit* edit = ui.lineEdit->get_edit_box();
        EXPECT_EQ(edit->text(), c.shown);
        // setText() does not count as typing in Qt, so the write has to come from the button call
        // that follows.
        edit->setText(c.typed);
        ui.lineEdit->set_button_clicked();
        // On failure the last argument of the last write is printed. The check for empty comes
        // first because back() on an empty container is undefined.
        EXPECT_TRUE(waitFor([&]() { return wasWritten(c.path, c.written); }))
            << (setsOf(c.path).empty() ? std::string("no write") : setsOf(c.path).back().back());
        disconnectForm();
    }
}

TEST_F(SingleLineTest, LeavingAFieldWritesOnlyWhatWasTyped)
{
    root.show();
    root.activateWindow();
    connectForm();
    QLineEdit* edit = ui.lineEdit->get_edit_box();
    ASSERT_TRUE(edit->isEnabled());
    edit->setFocus();
    // Focus goes in and out with nothing typed. This must add no write, or the count of 1 below
    // would be exceeded.
    ui.label->get_edit_box()->setFocus();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return); // explicit: writes
    // Return has already written the value, so leaving the field afterwards must not write it a
    // second time.
    ui.label->get_edit_box()->setFocus();
    settle(50);
    // The single write is the one from Return, which writes even though the text is unchanged.
    EXPECT_EQ(setsOf("usr.var.string").size(), 1u);

    edit->setFocus();
    QTest::keyClicks(edit, "!");
    ui.label->get_edit_box()->setFocus();
    EXPECT_TRUE(waitFor([&]() { return wasWritten("usr.var.string", "STRING text!"); }));
    // One write from Return and one from leaving the field after typing "!".
    EXPECT_EQ(setsOf("usr.var.string").size(), 2u);

    // A read-only label never writes, not even on Return.
    ui.label->set_read_only(true);
    // The widget is reconnected after the flag change. Then both explicit routes are tried, the
    // key and the button call, and the count must stay at 2.
    ui.label->re_connect_controller();
    QTest::keyClick(ui.label->get_edit_box(), Qt::Key_Return);
    ui.label->set_button_clicked();
    settle(50);
    EXPECT_EQ(setsOf("usr.var.string").size(), 2u);
}

TEST_F(SingleLineTest, RefusedWriteIsReportedAndTheFieldShowsTheControllerValue)
{
    // The simulator refuses by node id, so the path is looked up in its tree first.
    writes->refuseNode(nodes->tree().idOf("usr.var.string"));
    connectForm();
    ui.string->get_edit_box()->setText("refused");
    ui.string->set_button_clicked();
    // Checked without waiting: when the button call returns, "refused" must already have been
    // replaced by the controller's value.
    EXPECT_EQ(ui.string->get_value_string(), "text");
    ASSERT_EQ(errorsOf(ui.string).size(), 1);
    // Only the start is compared, which leaves the error number open.
    EXPECT_TRUE(errorsOf(ui.string).at(0).startsWith("ERROR: Can not write node usr.var.string (error:"));
}

class MultiLineTest : public ClassicWidgetTest
{
};

TEST_F(MultiLineTest, TypingLocksAndSetUnlocks)
{
    root.show();
    connectForm();
    QTextEdit* text = ui.plain->get_edit_box();
    ASSERT_TRUE(text->isEnabled());
    EXPECT_EQ(text->toPlainText(), "text");
    EXPECT_FALSE(ui.plain->get_lock_button()->isChecked());
    // The keys go in at the cursor, so it has to stand at the end for the result to be "text
    // typed".
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " typed");
    EXPECT_TRUE(ui.plain->get_lock_button()->isChecked());

    sendText("usr.var.string", "from controller");
    // Waiting for the warning proves that the change has reached the widget. Only then does the
    // unchanged text below show that the lock held it back.
    ASSERT_TRUE(waitFor([&]() { return errorsOf(ui.plain).contains("WARNING: value change ignored (update is locked) !"); }));
    EXPECT_EQ(text->toPlainText(), "text typed");

    QTest::mouseClick(ui.plain->get_set_button(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&]() { return wasWritten("usr.var.string", "STRING text typed"); }));
    // The write releases the lock, and so the next value from the controller is shown again. A
    // lock left on would hide every later change.
    EXPECT_FALSE(ui.plain->get_lock_button()->isChecked());
    sendText("usr.var.string", "next");
    EXPECT_TRUE(waitFor([&]() { return text->toPlainText() == "next"; }));
}

TEST_F(MultiLineTest, ContextMenuLocksAndWrites)
{
    connectForm();
    TlvTextEdit* text = ui.editBox->get_edit_box();
    ASSERT_FALSE(text->isReadOnly());
    // Typing into the box locks it; the menu entry shows and toggles the lock.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "!");
    ASSERT_TRUE(ui.editBox->isUpdateLocked());
    // The test takes over the menu and deletes it at the end of the scope, so the action pointers
    // taken from it are only good until then.
    std::unique_ptr<QMenu> menu(text->createNodeActionMenu());
    QAction* lock = menuEntry(*menu, "Lock update");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isChecked());
    // The lock can be seen in the widget's state, its button and the menu entry. The first trigger
    // releases it and the second sets it again, both through the same menu object.
    lock->trigger();
    EXPECT_FALSE(ui.editBox->isUpdateLocked());
    EXPECT_FALSE(ui.editBox->get_lock_button()->isChecked());
    lock->trigger();
    EXPECT_TRUE(ui.editBox->get_lock_button()->isChecked());
    ASSERT_NE(menuEntry(*menu, "Launch UI"), nullptr);

    // "Set node value" writes like the set button and unlocks.
    QSignalSpy byUser(ui.editBox, &QorStringEditBox::value_changed_by_user);
    // The second trigger above left the box locked, so the unlocked state checked below can only
    // come from this write.
    menuEntry(*menu, "Set node value")->trigger();
    EXPECT_TRUE(waitFor([&]() { return wasWritten("usr.var.string", "STRING text!"); }));
    EXPECT_FALSE(ui.editBox->get_lock_button()->isChecked());
    ASSERT_EQ(byUser.count(), 1);
    EXPECT_EQ(byUser.at(0).at(0).toString(), "text!");

    // On a node without modify the entry writes nothing.
    ui.plain->set_qor_node_name("usr.var.roString");
    ui.plain->re_connect_controller();
    // Counts every ND_Set and not just those for one node, so a write to a wrong node would show
    // too. Earlier writes are part of the starting number.
    const size_t before = argumentsOf("ND_Set").size();
    std::unique_ptr<QMenu> plainMenu(ui.plain->get_edit_box()->createNodeActionMenu());
    menuEntry(*plainMenu, "Set node value")->trigger();
    settle(100);
    EXPECT_EQ(argumentsOf("ND_Set").size(), before);
}

TEST_F(MultiLineTest, AppendKeepsTheLastLines)
{
    ui.editBox->setMaxLines(3);
    ui.editBox->clear();
    for (int i = 1; i <= 5; ++i)
        ui.editBox->append_text("line %d", i);
    EXPECT_EQ(ui.editBox->get_value_string(), "line 3\nline 4\nline 5");
    EXPECT_TRUE(ui.editBox->get_lock_button()->isChecked());
    ui.editBox->append_text("%s", "<b>%n</b>");
    EXPECT_EQ(ui.editBox->get_value_string(), "line 4\nline 5\n<b>%n</b>");
}

TEST_F(MultiLineTest, MissingNodeDisablesPlainAndLeavesEditBoxReadOnly)
{
    ui.plain->set_qor_node_name("usr.var.nothere");
    ui.editBox->set_qor_node_name("usr.var.nothere");
    connectForm();
    EXPECT_FALSE(ui.plain->get_edit_box()->isEnabled());
    EXPECT_TRUE(ui.editBox->get_edit_box()->isEnabled());
    EXPECT_TRUE(ui.editBox->get_edit_box()->isReadOnly());
    // The plain box stays silent about a missing node, unlike the single-line label, which reports
    // it at each connection.
    EXPECT_TRUE(errorsOf(ui.plain).isEmpty());
}

TEST_F(MultiLineTest, MarkupIsShownAndWrittenLiterally)
{
    sendText("usr.var.text", "<b>x</b>");
    // The cache has to hold the marked-up text before the form connects, so that the first display
    // is tested as well as the later change.
    ASSERT_TRUE(waitFor([&]() { return cacheHolds("usr.var.text", "<b>x</b>"); }));
    ui.editBox->set_qor_node_name("usr.var.text");
    connectForm();
    EXPECT_EQ(ui.editBox->get_value_string(), "<b>x</b>");
    sendText("usr.var.text", "a<br>b");
    // Read as rich text, the tag would turn into a line break and be lost. It has to survive both
    // the display and the write back.
    ASSERT_TRUE(waitFor([&]() { return ui.editBox->get_value_string() == "a<br>b"; }));
    ui.editBox->set_button_clicked();
    EXPECT_TRUE(waitFor([&]() { return wasWritten("usr.var.text", "STRING a<br>b"); }));
}

TEST_F(ClassicWidgetTest, NonAsciiValueRoundTripsThroughEveryTextWidget)
{
    // These are the UTF-8 bytes C3 BC and C3 9F inside ASCII letters. The literal is split because
    // a hex escape takes in all hex digits that follow, and the "e" would be read as part of \x9F.
    const std::string value = "Gr\xC3\xBC\xC3\x9F" "e";
    sendText("usr.var.string", value);
    ASSERT_TRUE(waitFor([&]() { return cacheHolds("usr.var.string", value); }));
    connectForm();
    const QString shown = QString::fromUtf8(value.c_str());
    EXPECT_EQ(ui.label->get_value_string(), shown);
    EXPECT_EQ(ui.lineEdit->get_value_string(), shown);
    EXPECT_EQ(ui.string->get_value_string(), shown);
    EXPECT_EQ(ui.plain->get_value_string(), shown);
    EXPECT_EQ(ui.editBox->get_value_string(), shown);
    ui.label->set_button_clicked();
    ui.lineEdit->set_button_clicked();
    ui.string->set_button_clicked();
    ui.plain->set_button_clicked();
    ui.editBox->set_button_clicked();
    // Five widgets share the node and each writes once, even though the text is unchanged.
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.string").size() == 5; }));
    for (const auto& items : setsOf("usr.var.string"))
        EXPECT_NE(std::find(items.begin(), items.end(), "STRING " + value), items.end());

    // The screenshot of the connected form.
    root.resize(420, 560);
    root.show();
    // Runs the event loop for a moment so that the widgets can be laid out and painted before the
    // picture is taken.
    QTest::qWait(50);
    root.grab().save(QStringLiteral("%1/classic_widgets.png").arg(QDir::tempPath()));
}

} // namespace
