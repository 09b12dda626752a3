/*
 * Exercises TlvTextEdit the way an embedding widget uses it: its context menu, the launching of Qt
 * form text as a window, and its place inside QorPluginErrorBox. Menu tests compare the node
 * action menu with a standard menu built from the same edit, so that just the added entries are
 * judged. Launch tests put text into the edit, call launch_ui and then look at the application's
 * top-level widgets and at the names caught from the message handler. That handler is a shared
 * instance, so each launching test creates its listener before it launches anything.
 */
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/text/TlvTextEdit.h"
#include "QorWidgets/widgets/QorPluginErrorBox.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The entries the text edit adds after the standard menu, with their state:
// "Clear content-" is disabled, "Lock update*" checked.
QStringList addedEntries(TlvTextEdit& edit)
{
    const std::unique_ptr<QMenu> menu(edit.createNodeActionMenu());
    std::unique_ptr<QMenu> standard(edit.createStandardContextMenu());
    QStringList entries;
    const QList<QAction*> actions = menu->actions();
    // The added entries follow the standard ones, so the standard menu's action count is the index
    // of the first added entry. Both menus must come from the same state of the edit.
    for (int i = standard->actions().size(); i < actions.size(); ++i) {
        QString entry = actions[i]->text();
        if (!actions[i]->isEnabled())
            entry += '-';
        if (actions[i]->isChecked())
            entry += '*';
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not
        // compile in a function that returns a list.
        EXPECT_TRUE(actions[i]->shortcut().isEmpty());
        entries << entry;
    }
    return entries;
}

// Matches the whole text and returns the first hit. Null means that the menu lacks the entry,
// which the error box test uses as its proof of absence.
QAction* entry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Reports of the library's message handler while it lives.
class Reports : public QObject
{
public:
    Reports()
    {
        // With "this" as context the connection ends with the object, so the lambda cannot run on
        // a dead list. The filter on the caller keeps reports of other widgets out of the count.
        connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, this,
                [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString name, QString caller,
                       TLV_Common::TMessageParameters) {
                    if (caller.startsWith("TlvTextEdit"))
                        names << name;
                });
    }
    QStringList names;
};

QWidgetList windowsNamed(const QString& name)
{
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            found << window;
    }
    return found;
}

// The button text uses character references, which keeps this source ASCII and also tests that the
// XML is decoded. The name of the outer widget is what windowsNamed() searches for.
const char* const kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>LaunchedForm</class>
 <widget class="QWidget" name="LaunchedForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>80</height></rect></property>
  <layout class="QVBoxLayout" name="layout">
   <item><widget class="QPushButton" name="probeButton"><property name="text"><string>Gr&#xfc;&#xdf;e</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

TEST(TlvTextEditTest, MenuOffersWhatTheEmbeddingWidgetSwitchedOn)
{
    TlvTextEdit edit;
    EXPECT_EQ(addedEntries(edit), QStringList{"Clear content-"});
    edit.setPlainText("x");
    EXPECT_EQ(addedEntries(edit), QStringList{"Clear content"});
    // The menu is built anew on each call, so a changed flag shows in the next one.
    edit.m_launchUiOffered = true;
    edit.m_lockUpdateOffered = true;
    edit.m_setNodeValueOffered = true;
    EXPECT_EQ(addedEntries(edit), (QStringList{"Clear content", "Launch UI", "Lock update", "Set node value"}));
    edit.m_lockUpdate = true;
    EXPECT_EQ(addedEntries(edit), (QStringList{"Clear content", "Launch UI", "Lock update*", "Set node value"}));

    // "Lock update" only tells; the state stays the embedding widget's.
    QSignalSpy lock(&edit, &TlvTextEdit::lock_update);
    QSignalSpy finished(&edit, &TlvTextEdit::editingFinished);
    std::unique_ptr<QMenu> menu(edit.createNodeActionMenu());
    entry(*menu, "Lock update")->trigger();
    EXPECT_EQ(lock.count(), 1);
    EXPECT_TRUE(edit.m_lockUpdate);
    entry(*menu, "Set node value")->trigger();
    EXPECT_EQ(finished.count(), 1);
    entry(*menu, "Clear content")->trigger();
    EXPECT_TRUE(edit.toPlainText().isEmpty());
}

TEST(TlvTextEditTest, LaunchUiShowsAValidFormAsAWindowOfItsOwn)
{
    Reports reports;
    TlvTextEdit edit;
    edit.setPlainText(kForm);
    edit.launch_ui();
    const QWidgetList windows = windowsNamed("LaunchedForm");
    ASSERT_EQ(windows.size(), 1);
    // The window has no parent to delete it, so the test takes ownership. Left open, it would be
    // found by later searches for the same name.
    std::unique_ptr<QWidget> window(windows.front());
    EXPECT_EQ(window->parentWidget(), nullptr);
    auto* probe = window->findChild<QPushButton*>("probeButton");
    ASSERT_NE(probe, nullptr);
    // The literal is split before "e" because a hex escape takes in every hex digit that follows:
    // "\x9Fe" would be read as one escape.
    EXPECT_EQ(probe->text(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_TRUE(reports.names.isEmpty());
}

TEST(TlvTextEditTest, LaunchUiOnOtherTextShowsAndReportsNothing)
{
    Reports reports;
    // Counted before the edit exists. The edit has no parent and so counts as a top-level widget
    // even while hidden, hence the "+ 1" below.
    const int before = QApplication::topLevelWidgets().size();
    TlvTextEdit edit;
    for (const char* text : {"", "not a form", "<ui version=\"4.0\"><widget class=\"NoSuchClass\"/></ui>",
                             "<ui version=\"4.0\"><widget"}) {
        edit.setPlainText(text);
        edit.launch_ui();
    }
    QApplication::processEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before + 1); // the edit itself
    EXPECT_TRUE(reports.names.isEmpty());
}

TEST(TlvTextEditTest, LaunchUiRefusesHugeTexts)
{
    Reports reports;
    TlvTextEdit edit;
    // A valid form padded beyond the limit with a comment.
    QString form = QString::fromLatin1(kForm);
    // The padding goes behind the XML declaration, which must stay at the very start of the text.
    // The run of x alone is as long as the limit, so the form around it takes the text beyond.
    form.insert(form.indexOf("<ui"), "<!--" + QString(TlvTextEdit::kMaxFormTextBytes, 'x') + "-->\n");
    edit.setPlainText(form);
    edit.launch_ui();
    QApplication::processEvents();
    EXPECT_TRUE(windowsNamed("LaunchedForm").isEmpty());
    EXPECT_EQ(reports.names, QStringList{QWL_OperationAborted});
}

TEST(TlvTextEditTest, ErrorBoxListsItsMessagesInTheTextEdit)
{
    QorPluginErrorBox box;
    auto* edit = qobject_cast<TlvTextEdit*>(box.get_text_edit());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    box.show_error(nullptr, "first");
    const std::unique_ptr<QMenu> menu(edit->createNodeActionMenu());
    // Clearing stays possible although the edit is read-only.
    EXPECT_TRUE(entry(*menu, "Clear content")->isEnabled());
    EXPECT_EQ(entry(*menu, "Launch UI"), nullptr);
}

} // namespace
