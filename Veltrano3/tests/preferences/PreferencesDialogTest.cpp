// The preferences dialog with pages of the test's own: the form, how pages
// are added and grouped, the search, Apply, OK, Cancel and reset.
#include "preferences/support/PreferencesDialogDriver.h"

#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/interfaces/IPreferencesWidget.h"
#include "Veltrano3/preferences/PreferencesDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <memory>

using namespace PreferencesDriver;

namespace {

class CTestPage : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    CTestPage(const QString& name, const QString& category, const QStringList& keywords, QStringList* journal = nullptr)
        : m_Journal(journal)
    {
        setName(name);
        setCategory(category);
        m_Keywords << name << keywords;
    }

    void apply() override
    {
        note(QStringLiteral("apply"));
        setRestartRequired(restartOnApply);
    }
    bool checkModified() override
    {
        note(QStringLiteral("check"));
        m_Modified = false;
        return m_Modified;
    }
    void restoreDefaults() override { note(QStringLiteral("reset")); }

    bool restartOnApply = false;

private:
    void note(const QString& what)
    {
        if (m_Journal)
            m_Journal->append(name() + QLatin1Char(' ') + what);
    }

    QStringList* m_Journal;
};

QWidget* shownTabs(const CPreferencesDialog& dialog)
{
    return child<QStackedWidget>(dialog, "stackedWidget")->currentWidget();
}

} // namespace

TEST(PreferencesInterface, MatchesKeywordsLiterallyIgnoringCase)
{
    CTestPage page(QStringLiteral("GUI"), QStringLiteral("Veltrano"),
                   {QStringLiteral("Show toasts"), QStringLiteral("Pattern a*b"), QStringLiteral("Version 1.5?")});
    const struct
    {
        const char* filter;
        bool matches;
    } cases[] = {{"toast", true},  {"TOAST", true},   {"sHoW tOaStS", true}, {"a*b", true},  {"*", true},
                 {"1.5", true},    {"5?", true},      {"t.a", false},        {"o*t", false}, {"1x5", false},
                 {"gui.", false},  {"[Sh]ow", false}, {"toasts!", false}};
    for (const auto& test : cases)
        EXPECT_EQ(page.matches(QLatin1String(test.filter)), test.matches) << test.filter;
    CTestPage plain(QStringLiteral("Common"), QStringLiteral("Veltrano"), {QStringLiteral("Confirm exit")});
    for (const char* wildcard : {"*", "?", ".", ".*", "Confirm.exit"})
        EXPECT_FALSE(plain.matches(QLatin1String(wildcard))) << wildcard;
    EXPECT_TRUE(plain.qt_metacast("IPreferencesWidget"));
    EXPECT_EQ(plain.qt_metacast("telvor.widgets.IPreferencesWidget/1.0"), plain.qt_metacast("IPreferencesWidget"));
}

TEST(PreferencesDialog, FormShowsItsTextsDefaultButtonAndTabOrder)
{
    CPreferencesDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.focusPolicy(), Qt::NoFocus);
    const struct
    {
        const char* name;
        const char* text;
        const char* toolTip;
    } buttons[] = {
        {"btn_resetToDefault", "Reset page to default", "<p>Resets the made changes to default in the active page.</p>"},
        {"btn_Apply", "Apply", "<p>Accepts changes made without closing the Preferences window.</p>"},
        {"btn_Ok", "OK", "<p>Accepts changes made and closes the Preferences window</p>"},
        {"btn_Cancel", "Cancel", "<p>Dismisses changes made and closes the Preferences window.</p>"}};
    for (const auto& button : buttons) {
        auto* widget = child<QPushButton>(dialog, button.name);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->text(), QLatin1String(button.text)) << button.name;
        EXPECT_EQ(widget->toolTip(), QLatin1String(button.toolTip)) << button.name;
    }
    EXPECT_TRUE(child<QPushButton>(dialog, "btn_Apply")->isDefault());
    EXPECT_FALSE(child<QPushButton>(dialog, "btn_Ok")->isDefault());
    EXPECT_FALSE(child<QPushButton>(dialog, "btn_Ok")->autoDefault());

    auto* search = child<QLineEdit>(dialog, "txt_Search");
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->inherits("CExtendedLineEdit"));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Filter"));
    EXPECT_EQ(search->toolTip(),
              QStringLiteral("<p>Filters the categories and respective pages for a term given here.</p><p>Categories not "
                             "matching the term will behidden in the category list and pages not matching the term "
                             "will be disabled. </p><p>To remove the filter again click the red symbol in the text "
                             "box.</p>"));
    ASSERT_TRUE(search->completer());
    EXPECT_EQ(search->completer()->caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(child<QListView>(dialog, "lv_Groups")->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Tab moves the focus in the form's order.
    const QStringList order{"lv_Groups", "txt_Search", "btn_resetToDefault", "btn_Apply", "btn_Ok", "btn_Cancel"};
    QStringList chain;
    QWidget* widget = child<QWidget>(dialog, "lv_Groups");
    do {
        if (order.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget && widget != child<QWidget>(dialog, "lv_Groups"));
    EXPECT_EQ(chain, order);
}

TEST(PreferencesDialog, GroupsPagesByCategoryInOrderOfFirstAppearance)
{
    CPreferencesDialog dialog;
    auto* a1 = new CTestPage(QStringLiteral("A1"), QStringLiteral("Alpha"), {});
    auto* b1 = new CTestPage(QStringLiteral("B1"), QStringLiteral("Beta"), {});
    auto* a2 = new CTestPage(QStringLiteral("A2"), QStringLiteral("Alpha"), {});
    auto* c1 = new CTestPage(QStringLiteral("C1"), QStringLiteral("Gamma"), {});
    auto plain = std::make_unique<QWidget>();
    dialog.addPreferencesWidget(plain.get());
    dialog.addPreferencesWidget(nullptr);
    EXPECT_TRUE(dialog.getPreferencesWidgets().isEmpty());
    EXPECT_TRUE(groups(dialog).isEmpty());
    EXPECT_EQ(plain->parent(), nullptr);

    dialog.addPreferencesWidget(a1);
    ASSERT_TRUE(tabsOf(a1));
    EXPECT_EQ(tabsOf(a1)->focusPolicy(), Qt::NoFocus);
    dialog.addPreferencesWidget(b1);
    dialog.addPreferencesWidget(a2);
    EXPECT_EQ(tabsOf(a2), tabsOf(a1));
    EXPECT_EQ(tabsOf(a1)->tabText(0), QStringLiteral("A1"));
    EXPECT_EQ(tabsOf(a1)->tabText(1), QStringLiteral("A2"));
    EXPECT_EQ(tabsOf(a1)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(tabsOf(b1)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(a1->focusPolicy(), Qt::NoFocus);

    // The user picks the second category; a new category selects the first again.
    auto* list = child<QListView>(dialog, "lv_Groups");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QModelIndex beta = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(beta).center());
    EXPECT_EQ(shownTabs(dialog), tabsOf(b1));
    dialog.addPreferencesWidget(c1);
    EXPECT_EQ(groups(dialog), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(shownTabs(dialog), tabsOf(a1));
    EXPECT_EQ(dialog.getPreferencesWidgets(), (QList<QWidget*>{a1, b1, a2, c1}));
    // The form's two empty pages stay behind the categories.
    auto* stack = child<QStackedWidget>(dialog, "stackedWidget");
    EXPECT_EQ(stack->indexOf(tabsOf(c1)), 2);
    EXPECT_EQ(stack->widget(3)->objectName(), QStringLiteral("page"));
}

TEST(PreferencesDialog, SearchDisablesPagesAndHidesCategoriesWithoutAMatch)
{
    CPreferencesDialog dialog;
    auto* common = new CTestPage(QStringLiteral("Common"), QStringLiteral("Veltrano"), {QStringLiteral("Confirm exit")});
    auto* gui = new CTestPage(QStringLiteral("GUI"), QStringLiteral("Veltrano"),
                              {QStringLiteral("Show toasts"), QStringLiteral("Show CPU-Load")});
    auto* fonts = new CTestPage(QStringLiteral("Fonts"), QStringLiteral("Fonts"), {QStringLiteral("Search")});
    for (QWidget* page : {static_cast<QWidget*>(common), static_cast<QWidget*>(gui), static_cast<QWidget*>(fonts)})
        dialog.addPreferencesWidget(page);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* search = child<QLineEdit>(dialog, "txt_Search");

    QTest::keyClicks(search, QStringLiteral("toasts"));
    EXPECT_TRUE(tabEnabled(gui));
    EXPECT_FALSE(tabEnabled(common));
    EXPECT_FALSE(tabEnabled(fonts));
    EXPECT_EQ(groups(dialog), QStringList{"Veltrano"});

    // Nothing matches: no category is left, the page shown stays shown, disabled.
    QWidget* shown = tabsOf(common)->currentWidget();
    QTest::keyClicks(search, QStringLiteral("!"));
    EXPECT_TRUE(groups(dialog).isEmpty());
    EXPECT_EQ(shownTabs(dialog), tabsOf(common));
    EXPECT_EQ(tabsOf(common)->currentWidget(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isEnabled());

    // Back to a match from no match: the category of the matching page returns.
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(groups(dialog), QStringList{"Veltrano"});
    EXPECT_TRUE(tabEnabled(gui));

    search->clear();
    EXPECT_EQ(groups(dialog), (QStringList{"Veltrano", "Fonts"}));
    for (QWidget* page : dialog.getPreferencesWidgets())
        EXPECT_TRUE(tabEnabled(page)) << page->objectName().toStdString();

    // The completer offers the keywords' words without their punctuation.
    QCompleter* completer = search->completer();
    QTest::keyClicks(search, QStringLiteral("cpul"));
    ASSERT_TRUE(completer->popup()->isVisible());
    EXPECT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("CPULoad"));
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
}

TEST(PreferencesDialog, ApplyRunsEveryPageAndAsksForARestartOnlyWhenAPageSaysSo)
{
    QStringList journal;
    CPreferencesDialog dialog;
    auto* first = new CTestPage(QStringLiteral("First"), QStringLiteral("One"), {}, &journal);
    auto* second = new CTestPage(QStringLiteral("Second"), QStringLiteral("One"), {}, &journal);
    auto* third = new CTestPage(QStringLiteral("Third"), QStringLiteral("Two"), {}, &journal);
    for (QWidget* page : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(third)})
        dialog.addPreferencesWidget(page);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    second->restartOnApply = true;
    QString title;
    QString text;
    TestSupport::ModalAnswer restart([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    click(dialog, "btn_Apply");
    EXPECT_TRUE(restart.wasAnswered());
    EXPECT_EQ(title, QStringLiteral("Veltrano restart required"));
    EXPECT_EQ(text, QStringLiteral("Some changes made require a restart of Veltrano in order to take effect."));
    EXPECT_EQ(journal, (QStringList{"First check", "First apply", "Second check", "Second apply", "Third check",
                                    "Third apply"}));
    EXPECT_TRUE(dialog.isVisible());

    // A pass in which no page asks for a restart shows no box.
    second->restartOnApply = false;
    journal.clear();
    {
        UnexpectedBoxes boxes;
        click(dialog, "btn_Ok");
        EXPECT_EQ(boxes.count, 0);
    }
    EXPECT_EQ(journal.size(), 6);
    EXPECT_FALSE(dialog.isVisible());

    // Reset reaches the shown page only; Cancel applies nothing.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    tabsOf(second)->setCurrentWidget(second);
    journal.clear();
    click(dialog, "btn_resetToDefault");
    click(dialog, "btn_Cancel");
    EXPECT_EQ(journal, QStringList{"Second reset"});
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PreferencesDialog, ResetWithoutAPageDoesNothing)
{
    CPreferencesDialog dialog;
    click(dialog, "btn_resetToDefault");
    click(dialog, "btn_Apply");
    EXPECT_TRUE(groups(dialog).isEmpty());
}

#include "PreferencesDialogTest.moc"
