/*
 * Drives the script editor with synthetic key, wheel, focus and menu events, first alone in a
 * window, then bound to a script node of a simulated controller. The local fixture binds no node
 * and covers completion, search, gutter, zoom and paste, while path conversion runs on a bare
 * editor. The bound fixture fills the node tree before it connects the proxy, then waits until the
 * editor is enabled, so the script text is loaded when a test begins. Writes show in the host's
 * undo stack at once and as ND_Set commands later.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/script/LineNumberArea.h"
#include "QorWidgets/script/QorSimpleScriptEditor.h"

#include "TestSupport/ModalAnswer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

using namespace FrameProxyTesting;

namespace {

const char* const ScriptNode = "usr.job.JobA..Script";

// The editor shown in a window, with the keyboard focus and nothing bound.
class ScriptEditorLocalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both children belong to window, which deletes them with the fixture; the raw pointers
        // own nothing.
        editor = new QorSimpleScriptEditor(&window);
        other = new QLineEdit(&window);
        other->move(0, 300);
        editor->resize(400, 280);
        // A disabled widget cannot take the focus, and no controller is connected here that would
        // enable the editor.
        editor->setEnabled(true);
        window.resize(400, 340);
        window.show();
        // A widget gets the keyboard focus only inside the active window, so the window is
        // activated and waited for before setFocus.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&]() { return editor->hasFocus(); }, TestSupport::WaitBoundMs));
    }
    void type(const QString& text)
    {
        // Replaces the whole text without key events. setPlainText leaves the cursor at the start,
        // so it is moved behind the last word, where the completion looks for its prefix.
        editor->setPlainText(text);
        editor->moveCursor(QTextCursor::End);
    }
    QCompleter* completer() const { return editor->findChild<QCompleter*>(); }
    QStringList candidates() const
    {
        QStringList all;
        // Reads the completer's source model and not its filtered completionModel, so the result
        // does not depend on the typed prefix.
        const QAbstractItemModel* model = completer()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            all << model->index(row, 0).data().toString();
        return all;
    }
    bool sendWheel(int angle, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWheelEvent event(QPointF(20, 20), editor->viewport()->mapToGlobal(QPoint(20, 20)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // A new event starts out accepted. Clearing the flag makes a true result mean that a
        // widget really took the wheel.
        event.setAccepted(false);
        QApplication::sendEvent(editor->viewport(), &event);
        return event.isAccepted();
    }

    QWidget window;
    QorSimpleScriptEditor* editor = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(ScriptEditorLocalTest, CompletesASingleCandidateWithoutPopup)
{
    // Only sqrt starts with "sq", so Ctrl+Space inserts it directly and "x = " stays as it was.
    type("x = sq");
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), "x = sqrt");
    EXPECT_FALSE(completer()->popup()->isVisible());

    // A word that is already complete stays unchanged, and the candidates then leave it out while
    // still holding words with other beginnings, such as sqrt.
    type("for");
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), "for");
    EXPECT_FALSE(candidates().contains("for"));
    EXPECT_TRUE(candidates().contains("function"));
    EXPECT_TRUE(candidates().contains("sqrt"));
    // Case-insensitive order, each word once.
    QStringList sorted = candidates();
    // Sorts a copy by the order the candidates must already have. std::sort is not stable, so the
    // comparison relies on no two candidates differing in case alone.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(candidates(), sorted);
    // The sum is 184. A change to the words the editor offers has to be followed here.
    EXPECT_EQ(candidates().size(), 27 + 158 - 1);
}

TEST_F(ScriptEditorLocalTest, OpenPopupTakesNavigationKeysAndTypingHidesIt)
{
    // One letter matches several words, so the popup opens instead of a direct insertion.
    type("s");
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(completer()->popup()->isVisible());
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // The event is built by hand because keyClick would not give back its accepted flag. The
        // editor must ignore these keys while the popup is open, since the completer's popup acts
        // on them only if the editor did not take them. Return, for example, must not break the
        // line.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
        EXPECT_EQ(editor->toPlainText(), "s") << key;
        EXPECT_TRUE(completer()->popup()->isVisible()) << key;
    }
    // An ordinary character is still inserted, and it closes the popup although "sq" has a match.
    QTest::keyClick(editor, Qt::Key_Q);
    EXPECT_FALSE(completer()->popup()->isVisible());
    EXPECT_EQ(editor->toPlainText(), "sq");
}

TEST_F(ScriptEditorLocalTest, ChosenCompletionReplacesTheWord)
{
    type("x = str");
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(completer()->popup()->isVisible());
    EXPECT_EQ(completer()->completionCount(), 8);
    // Emitting the signal stands for a choice in the popup. The connected editor must replace the
    // typed "str" rather than append to it, which would give "x = strstrlen".
    emit completer()->activated(QStringLiteral("strlen"));
    EXPECT_EQ(editor->toPlainText(), "x = strlen");
    // Return right after a completion: the cursor stays behind the word.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->toPlainText(), "x = strlen\n");
}

TEST_F(ScriptEditorLocalTest, ActionsFollowTheFocus)
{
    const QList<QAction*> actions = editor->actions();
    // The order of the list matters as well as its size, because the search test picks an action
    // by index.
    ASSERT_EQ(actions.size(), 7);
    for (QAction* action : actions) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut);
    }
    other->setFocus();
    // Focus changes are waited for before the action states are read, as the actions switch
    // together with the focus.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return other->hasFocus(); }, TestSupport::WaitBoundMs));
    for (QAction* action : actions)
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return editor->hasFocus(); }, TestSupport::WaitBoundMs));
    for (QAction* action : actions)
        EXPECT_TRUE(action->isEnabled());

    // This editor is not shown and so has no focus; its actions must be disabled from the start,
    // not just after a first focus loss.
    QorSimpleScriptEditor unfocused;
    for (QAction* action : unfocused.actions())
        EXPECT_FALSE(action->isEnabled());
}

TEST_F(ScriptEditorLocalTest, FindSearchesForwardAndBackWithoutWrapping)
{
    // The three matches start at 0, 9 and 18, which are the selection starts expected below.
    type("needle a needle b needle");
    editor->moveCursor(QTextCursor::Start);
    QString title;
    QString label;
    {
        // The answer must be in place before the key is sent: the dialog is modal, so keyClick
        // does not return until the dialog has been closed.
        TestSupport::ModalAnswer answer([&](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            if (!dialog)
                return false;
            title = dialog->windowTitle();
            label = dialog->labelText();
            dialog->setTextValue("needle");
            dialog->accept();
            return true;
        });
        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    }
    // The offscreen platform does not give the window back its activation.
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    // Focus alone is not enough here. The shortcuts work through actions, so the wait also covers
    // an action being enabled again before F3 is sent.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return editor->hasFocus() && editor->actions().at(2)->isEnabled(); },
                                TestSupport::WaitBoundMs));
    EXPECT_EQ(title, "Search");
    EXPECT_EQ(label, "Text to find:");
    // Accepting the dialog already selects the first match. If it merely stored the text, the
    // first F3 would find 0 and not 9.
    EXPECT_EQ(editor->textCursor().selectionStart(), 0);
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(editor->textCursor().selectionStart(), 9);
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(editor->textCursor().selectionStart(), 18);
    // There is no match behind 18, so the selection stays there instead of jumping back to 0.
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(editor->textCursor().selectionStart(), 18);
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(editor->textCursor().selectionStart(), 9);
    {
        // Cancel keeps the search text.
        TestSupport::ModalAnswer answer([&](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            if (!dialog)
                return false;
            // The dialog must open with the last search text. The variable label is reused to
            // carry that text out of the callback.
            label = dialog->textValue();
            dialog->reject();
            return true;
        });
        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    }
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(label, "needle");
    // A cancelled dialog does not search either: the selection is still the one that Shift+F3
    // made.
    EXPECT_EQ(editor->textCursor().selectionStart(), 9);
}

TEST_F(ScriptEditorLocalTest, GutterGrowsByADigitFromThousandLines)
{
    auto* gutter = editor->findChild<CLineNumberArea*>();
    ASSERT_NE(gutter, nullptr);
    // The expected width is a number of digits times this advance, plus 3 pixels. With an advance
    // of 7, 999 lines need 3 * 7 + 3 = 24 pixels and 1000 lines need 31. Below 1000 lines the room
    // stays at three digits.
    const int digit = editor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    const struct
    {
        int lines;
        int digits;
    } cases[] = {{1, 3}, {999, 3}, {1000, 4}, {10000, 5}};
    for (const auto& c : cases) {
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << "x";
        // Joining without a trailing newline gives exactly c.lines blocks; one more newline would
        // turn the 999 case into 1000.
        editor->setPlainText(lines.join('\n'));
        // The viewport's offset is the margin kept free for the gutter. It must agree with
        // calculateWidth, or the numbers would overlap the text or leave a gap.
        EXPECT_EQ(editor->viewport()->x() - editor->contentsRect().left(), c.digits * digit + 3) << c.lines;
        EXPECT_EQ(gutter->calculateWidth(), c.digits * digit + 3) << c.lines;
    }
    // The gutter widget's own width is checked after a resize, with the 10000 lines of the last
    // case still set, hence five digits.
    editor->resize(420, 280);
    EXPECT_EQ(gutter->width(), 5 * digit + 3);
}

TEST_F(ScriptEditorLocalTest, CtrlWheelZoomsFromHalfAStepAndIsAlwaysTaken)
{
    auto* gutter = editor->findChild<CLineNumberArea*>();
    QFont start = editor->font();
    // A point size is set explicitly because pointSize returns -1 for a font that was sized in
    // pixels.
    start.setPointSize(10);
    editor->setFont(start);
    EXPECT_EQ(gutter->font().pointSize(), 10);

    // The thresholds are not symmetric: 4 enlarges the font, -4 leaves it and -5 is the first to
    // shrink it. A full notch of 120 also gives one point, so a larger turn does not zoom further.
    // The cases build on each other, from 10 points to 11, back to 10 at -5, then 11 and 10 again.
    const struct
    {
        int angle;
        int change;
    } cases[] = {{4, 1}, {3, 0}, {0, 0}, {-3, 0}, {-4, 0}, {-5, -1}, {120, 1}, {-120, -1}};
    for (const auto& c : cases) {
        const int before = editor->font().pointSize();
        const int gutterBefore = gutter->font().pointSize();
        // The event must be taken even when the font stays the same, as for an angle of 0.
        EXPECT_TRUE(sendWheel(c.angle)) << c.angle;
        EXPECT_EQ(editor->font().pointSize(), before + c.change) << c.angle;
        EXPECT_EQ(gutter->font().pointSize(), gutterBefore + c.change) << c.angle;
    }
    // Without Ctrl the wheel scrolls and leaves the font.
    const int before = editor->font().pointSize();
    sendWheel(120, Qt::NoModifier);
    EXPECT_EQ(editor->font().pointSize(), before);

    // Thirty steps down from 10 points would pass zero, so this reaches the lower limit of one
    // point. The direct zoomOut call then tries the same limit with one large step.
    for (int i = 0; i < 30; ++i)
        sendWheel(-120);
    EXPECT_GE(gutter->font().pointSize(), 1);
    gutter->zoomOut(50);
    EXPECT_GE(gutter->font().pointSize(), 1);
}

TEST_F(ScriptEditorLocalTest, PasteWrapsNodeNamesOnlyAndDropsMarkup)
{
    // Without a controller no text is a node: inserted as it comes.
    QMimeData rich;
    rich.setText("plain words");
    rich.setHtml("<b>bold</b> words");
    // The data offers both text and markup with different words, which shows that the plain text
    // is the one inserted.
    editor->insertFromMimeData(&rich);
    EXPECT_EQ(editor->toPlainText(), "plain words");
    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    // Data that holds just an image has no text to offer and must leave the document as it is.
    editor->insertFromMimeData(&image);
    EXPECT_EQ(editor->toPlainText(), "plain words");
}

TEST(ScriptEditorPathsTest, RelativeNamesClimbFromTheScriptsJob)
{
    // The editor is neither shown nor bound; the script's name is passed to both conversions as an
    // argument.
    QorSimpleScriptEditor editor;
    const QString script = QStringLiteral("usr.job.JobA..Script");
    // The job of this script is usr.job.JobA, and each "<" climbs one level from there. One step
    // reaches usr.job, so usr.job.JobB.speed becomes <.JobB.speed; two steps reach usr, which
    // gives <<.var.x for usr.var.x.
    const struct
    {
        const char* absolute;
        const char* relative;
    } roundTrips[] = {{"usr.job.JobB.speed", "<.JobB.speed"}, {"usr.var.x", "<<.var.x"}};
    for (const auto& c : roundTrips) {
        EXPECT_EQ(editor.makeRelative(c.absolute, script).toStdString(), c.relative);
        EXPECT_EQ(editor.makeAbsolute(c.relative, script).toStdString(), c.absolute);
    }
    // Nothing in common, a path inside the job, empty arguments: unchanged.
    for (const char* name : {"dbg.x", "usr.job.JobA.x", "usr.job"})
        EXPECT_EQ(editor.makeRelative(name, script).toStdString(), name);
    // Without a script name there is no job to climb from, so both directions return the name as
    // it came.
    EXPECT_EQ(editor.makeRelative("usr.x", ""), "usr.x");
    EXPECT_EQ(editor.makeAbsolute("<.x", ""), "<.x");
    EXPECT_EQ(editor.makeAbsolute("usr.x", script), "usr.x");
    // The cut is made at the last "..", so in a nested path the inner job remains. A name without
    // ".." has nothing to cut and stays whole.
    EXPECT_EQ(QorSimpleScriptEditor::cutToLastJobNode("usr.job.A..B..C"), "usr.job.A..B");
    EXPECT_EQ(QorSimpleScriptEditor::cutToLastJobNode("usr.var.x"), "usr.var.x");
}

// The editor bound to the simulator's script node inside a frame proxy.
class ScriptEditorTest : public FrameProxyTest
{
protected:
    void SetUp() override
    {
        // Values, units and ranges are complete before the controller connects at the end of this
        // method, so the tests find them from the start.
        auto& tree = nodes->tree();
        tree.loadScriptFixture();
        tree.setUnit("usr.vars.Real32", "mm/s");
        tree.setRange("usr.vars.Real32", 0.0f, 100.0f);
        // These 25 characters are longer than a tool tip shows. The two nodes after it carry
        // markup in the value and in the unit, to show that both are escaped.
        tree.add("usr.vars", "Long", "VAR:STRING", QorSim::CSimValue::string("abcdefghijklmnopqrstuvwxy"));
        tree.add("usr.vars", "Markup", "VAR:STRING", QorSim::CSimValue::string("<img src=x>"));
        tree.add("usr.vars", "Unit", "VAR:INT32", QorSim::CSimValue::int32(3));
        tree.setUnit("usr.vars.Unit", "<i>");
        FrameProxyTest::SetUp();
        editor = new QorSimpleScriptEditor(&proxy);
        editor->set_qor_node_name(ScriptNode);
        editor->resize(500, 300);
        other = new QLineEdit(&proxy);
        other->move(0, 310);
        proxy.resize(500, 350);
        proxy.setWidgetHost(&host);
        proxy.show();
        QApplication::setActiveWindow(&proxy);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&proxy));
        // Connecting is asynchronous. The editor becomes enabled when its node has been read, so
        // the tests may use the text without waiting again.
        proxy.connectExternalController(ctrl);
        ASSERT_TRUE(waitFor([&]() { return editor->isEnabled(); }));
    }

    size_t sets() const { return countCommand("ND_Set"); }
    // Searches the arguments of the recorded ND_Set commands for an exact match. The value needs
    // its type in front, as in "STRING var x = 1;".
    bool wasSet(const std::string& value) const
    {
        for (const auto& items : argumentsOf("ND_Set")) {
            if (std::find(items.begin(), items.end(), value) != items.end())
                return true;
        }
        return false;
    }
    void focusEditor()
    {
        editor->setFocus();
        // A failed ASSERT leaves just this helper, not the calling test, which goes on after the
        // recorded failure.
        ASSERT_TRUE(waitFor([&]() { return editor->hasFocus(); }));
    }
    void focusOther()
    {
        other->setFocus();
        ASSERT_TRUE(waitFor([&]() { return other->hasFocus(); }));
    }
    // A viewport point inside the middle character of the first occurrence of `part`.
    QPoint pointInside(const QString& part)
    {
        const int index = editor->toPlainText().indexOf(part);
        EXPECT_GE(index, 0) << part.toStdString();
        // Takes the x halfway between the left edges of two neighbouring characters. For "foo" at
        // index 5 these are positions 6 and 7, so the point lies inside the middle letter. Both
        // must be on the same displayed line for the average to make sense.
        const int middle = index + part.length() / 2;
        QTextCursor cursor(editor->document());
        cursor.setPosition(middle);
        const QRect left = editor->cursorRect(cursor);
        cursor.setPosition(middle + 1);
        const QRect right = editor->cursorRect(cursor);
        return QPoint((left.left() + right.left()) / 2, left.center().y());
    }
    // The tool tip shown for a QHelpEvent over `part`.
    QString toolTipOver(const QString& part)
    {
        QToolTip::hideText();
        const QPoint inViewport = pointInside(part);
        // The help event goes to the editor and not to its viewport, so the point has to be
        // shifted by the gutter's margin. The global position is the same spot on the screen.
        const QPoint inEditor = editor->viewport()->mapTo(editor, inViewport);
        QHelpEvent event(QEvent::ToolTip, inEditor, editor->viewport()->mapToGlobal(inViewport));
        EXPECT_TRUE(QApplication::sendEvent(editor, &event));
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // Opens the context menu over `part`; the menu or none.
    QMenu* contextMenuOver(const QString& part)
    {
        const QPoint inViewport = pointInside(part);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport, editor->viewport()->mapToGlobal(inViewport));
        QApplication::sendEvent(editor->viewport(), &event);
        // The menu is still open on return, and the callers close it before they trigger an entry
        // or open the next one. Null means that no menu appeared.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    QAction* menuEntry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    CQorFrameProxy proxy;
    TestHost host;
    QorSimpleScriptEditor* editor = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(ScriptEditorTest, ToolTipsDescribeTheNamedNodes)
{
    // Covers a number with unit and range, a selection, an unknown name, a long text, markup in
    // value and unit, and a job-relative path.
    editor->setPlainText("x = $usr.vars.Real32$ + $usr.vars.Select$;\n"
                         "$foo$ $usr.vars.Long$ $usr.vars.Markup$ $usr.vars.Unit$\n"
                         "$<.JobB.speed$");
    // The markup is compared as a whole, so a changed row, order or number format fails here. The
    // unit and range rows come from the values set in SetUp.
    EXPECT_EQ(toolTipOver("usr.vars.Real32").toStdString(),
              "<table><tr><td>Variablename</td><td><b>usr.vars.Real32</b></td><tr><td>Value</td><td><b>1.500000"
              "</b></td><tr><td>Type</td><td><b>REAL32</b></td><tr><td>Unit</td><td><b>mm/s</b></td><tr><td>Minimum"
              "</td><td><b>0.000000</b></td><tr><td>Maximum</td><td><b>100.000000</b></td</tr></table>");
    EXPECT_EQ(toolTipOver("usr.vars.Select").toStdString(),
              "<table><tr><td>Variablename</td><td><b>usr.vars.Select</b></td><tr><td>Value</td><td><b>b</b></td>"
              "<tr><td>Type</td><td><b>SELECT</b></td><tr><td>Possible values</td><td><b>a<br/>b<br/>c</b></td"
              "</tr></table>");
    // A name without a dot is also looked up below usr.var, so the message names both places.
    EXPECT_EQ(toolTipOver("foo"), "<b>foo</b> or <b>usr.var.foo</b> do not exist.");
    // The first 20 of the 25 characters are shown, followed by three dots.
    EXPECT_TRUE(toolTipOver("usr.vars.Long").contains("<td><b>abcdefghijklmnopqrst...</b>"));
    const QString markup = toolTipOver("usr.vars.Markup");
    EXPECT_TRUE(markup.contains("<td><b>&lt;img src=x&gt;</b>")) << markup.toStdString();
    EXPECT_FALSE(markup.contains("<img"));
    EXPECT_TRUE(toolTipOver("usr.vars.Unit").contains("<td>Unit</td><td><b>&lt;i&gt;</b>"));
    // A job-relative name is shown as the node it stands for.
    EXPECT_TRUE(toolTipOver("<.JobB.speed").contains("<b>usr.job.JobB.speed</b>"));
    // getVarnameForPos takes viewport coordinates, as pointInside returns them. Between two
    // variables there is no name to find.
    EXPECT_TRUE(editor->getVarnameForPos(pointInside(" = ")).isEmpty());
}

TEST_F(ScriptEditorTest, PathsConvertBetweenAbsoluteAndJobRelative)
{
    editor->setPlainText("a = $usr.job.JobB.speed$;");
    QMenu* menu = contextMenuOver("usr.job.JobB.speed");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menuEntry(menu, "Nodepath to clipboard"), nullptr);
    QAction* toRelative = menuEntry(menu, "To relative path");
    QAction* toAbsolute = menuEntry(menu, "To absolute path");
    ASSERT_TRUE(toRelative && toAbsolute);
    // Just the direction that would change the path is enabled: an absolute path can become
    // relative, and the other way round.
    EXPECT_TRUE(toRelative->isEnabled());
    EXPECT_FALSE(toAbsolute->isEnabled());
    menu->close();
    toRelative->trigger();
    EXPECT_EQ(editor->toPlainText(), "a = $<.JobB.speed$;");

    menu = contextMenuOver("<.JobB.speed");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menuEntry(menu, "To relative path")->isEnabled());
    EXPECT_TRUE(menuEntry(menu, "To absolute path")->isEnabled());
    menu->close();
    // The action comes from the first menu, yet it must work on the name under the second one. It
    // therefore has to outlive its menu and use the latest position.
    toAbsolute->trigger();
    EXPECT_EQ(editor->toPlainText(), "a = $usr.job.JobB.speed$;");
    // The conversions are the editor's own edits; the node is not written.
    EXPECT_EQ(host.stack.count(), 0);

    editor->setPlainText("$usr.vars.Real32$ $usr.job.JobA..Script$ plain");
    menu = contextMenuOver("usr.vars.Real32");
    ASSERT_NE(menu, nullptr);
    // The menu is stricter than makeRelative, which would turn usr.var.x into <<.var.x; here no
    // relative path is offered for a node under usr.vars.
    EXPECT_FALSE(menuEntry(menu, "To relative path")->isEnabled());
    menu->close();
    menu = contextMenuOver("usr.job.JobA..Script");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menuEntry(menu, "To relative path")->isEnabled());
    menu->close();
    // The entry is enabled for this path, but triggering it changes nothing because the node lies
    // inside the script's own job.
    toRelative->trigger();
    EXPECT_EQ(editor->toPlainText(), "$usr.vars.Real32$ $usr.job.JobA..Script$ plain");

    menu = contextMenuOver("usr.vars.Real32");
    ASSERT_NE(menu, nullptr);
    QAction* copy = menuEntry(menu, "Nodepath to clipboard");
    menu->close();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "usr.vars.Real32");

    EXPECT_EQ(contextMenuOver("plain"), nullptr);
}

TEST_F(ScriptEditorTest, PastedNodeNamesBecomeVariables)
{
    editor->clear();
    QMimeData node;
    // This text names a node of the connected tree, so it is put between dollar signs on
    // insertion.
    node.setText("usr.vars.Real32");
    editor->insertFromMimeData(&node);
    EXPECT_EQ(editor->toPlainText(), "$usr.vars.Real32$");
    QMimeData text;
    // No such node exists, so the text goes in unchanged, including its leading space.
    text.setText(" usr.vars.Nothing");
    editor->insertFromMimeData(&text);
    EXPECT_EQ(editor->toPlainText(), "$usr.vars.Real32$ usr.vars.Nothing");
}

TEST_F(ScriptEditorTest, SaveWritesTheWholeTextAsOneUndoStep)
{
    EXPECT_EQ(editor->toPlainText(), "var x = 1;");
    focusEditor();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "x = 2;");
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // The undo step must be there as soon as the key has been handled, whereas the command needs a
    // wait to reach the controller.
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.text(0), "Valuechange of usr.job.JobA..Script");
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    EXPECT_TRUE(wasSet("STRING var x = 1;\nx = 2;"));
    // Saved: leaving the editor writes nothing more.
    focusOther();
    // A write that must not happen cannot be waited for, so settle gives a wrong one time to show
    // up before the counts are read.
    settle();
    EXPECT_EQ(host.stack.count(), 1);
    // Ctrl+S writes even an unchanged text.
    focusEditor();
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(host.stack.count(), 2);
}

TEST_F(ScriptEditorTest, FocusLossWritesOnlyAnEditedText)
{
    // Two rounds of entering and leaving without an edit make sure that gaining or losing the
    // focus does not count as a change.
    focusEditor();
    focusOther();
    focusEditor();
    focusOther();
    settle();
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_EQ(sets(), 0u);

    focusEditor();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " y = 3;");
    focusOther();
    ASSERT_EQ(host.stack.count(), 1);
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    EXPECT_TRUE(wasSet("STRING var x = 1; y = 3;"));
    // The write on leaving resets the edited state, so a further round must add neither an undo
    // step nor a command.
    focusEditor();
    focusOther();
    settle();
    EXPECT_EQ(host.stack.count(), 1);
    EXPECT_EQ(sets(), 1u);
}

TEST_F(ScriptEditorTest, NotificationsLeaveTheTextAndReconnectReloads)
{
    // The node changes in the controller while the editor is open. The shown text must stay, or a
    // notification would overwrite what the user is typing.
    nodes->tree().setValue(ScriptNode, QorSim::CSimValue::string("from elsewhere"));
    nodes->notifyModified(ScriptNode);
    settle(300);
    EXPECT_EQ(editor->toPlainText(), "var x = 1;");
    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return !editor->isEnabled(); }));
    // Disconnecting clears the text, so what appears after the reconnect has really been read from
    // the node again.
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    proxy.connectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return editor->isEnabled(); }));
    EXPECT_EQ(editor->toPlainText(), "from elsewhere");
    EXPECT_EQ(sets(), 0u);
    // No tool tip on the editor itself.
    EXPECT_TRUE(editor->toolTip().isEmpty());
}

TEST_F(ScriptEditorTest, OtherNodeTypesLeaveItEmptyAndDisabled)
{
    auto* wrong = new QorSimpleScriptEditor(&proxy);
    wrong->set_qor_node_name("usr.vars.Real32");
    auto* text = new QorSimpleScriptEditor(&proxy);
    text->set_qor_node_name("usr.vars.Text");
    // SetUp has already connected the proxy, so editors added later are bound by this refresh.
    proxy.refresh_connections(true);
    settle();
    // An editor is also disabled before it is bound, so the state is read after settle rather than
    // waited for.
    EXPECT_FALSE(wrong->isEnabled());
    EXPECT_TRUE(wrong->toPlainText().isEmpty());
    // A TEXT node is read, but may not be modified here.
    EXPECT_EQ(text->toPlainText(), "a long text");
    EXPECT_FALSE(text->isEnabled());
}

} // namespace
