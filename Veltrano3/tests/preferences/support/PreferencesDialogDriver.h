#pragma once

// Drives the program's preferences dialog as a user does: opens it through
// the lifetime manager, finds its pages and controls, clicks tabs and buttons.
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/preferences/PreferencesDialog.h"

#include <QAbstractItemModel>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QCheckBox>
#include <QRadioButton>
#include <QListView>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace PreferencesDriver {

template <typename T>
T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Closes and counts the message boxes that open while it lives.
class UnexpectedBoxes : public QObject
{
public:
    UnexpectedBoxes()
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++count;
                box->done(QMessageBox::Ok);
            }
        });
        m_Timer.start(20);
    }
    int count = 0;

private:
    QTimer m_Timer;
};

inline QTabWidget* tabsOf(QWidget* page)
{
    for (QWidget* parent = page ? page->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(parent))
            return tabs;
    return nullptr;
}

inline bool tabEnabled(QWidget* page)
{
    QTabWidget* tabs = tabsOf(page);
    return tabs && tabs->isTabEnabled(tabs->indexOf(page));
}

inline QStringList tabTexts(QTabWidget* tabs)
{
    QStringList texts;
    for (int tab = 0; tabs && tab < tabs->count(); ++tab)
        texts << tabs->tabText(tab);
    return texts;
}

// The rows of the category list.
inline QStringList groups(const CPreferencesDialog& dialog)
{
    QStringList rows;
    QAbstractItemModel* model = child<QListView>(dialog, "lv_Groups")->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// Check boxes and radio buttons take clicks on their indicator and text
// only, not on the empty rest of their row: they are clicked at the indicator.
inline void click(QAbstractButton* button)
{
    ASSERT_TRUE(button);
    const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = indicator ? QPoint(qMin(8, button->width() / 2), button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

inline void click(const QObject& parent, const char* button)
{
    click(child<QAbstractButton>(parent, button));
}

// Clicks the category's row in the category list.
inline void selectGroup(const CPreferencesDialog& dialog, const QString& category)
{
    auto* list = child<QListView>(dialog, "lv_Groups");
    ASSERT_TRUE(list && list->model());
    const int row = groups(dialog).indexOf(category);
    ASSERT_GE(row, 0) << category.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

// Clicks the page's tab.
inline void showTab(QWidget* page)
{
    QTabWidget* tabs = tabsOf(page);
    ASSERT_TRUE(tabs);
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
    ASSERT_EQ(tabs->currentWidget(), page);
}

// Runs `open` (which runs the dialog modally) and `body` on the dialog while
// it is shown; a dialog still open afterwards is cancelled.
inline void withDialog(const std::function<void()>& open, const std::function<void(CPreferencesDialog&)>& body)
{
    TestSupport::ModalAnswer answer(
        [&](QWidget* widget) {
            auto* dialog = qobject_cast<CPreferencesDialog*>(widget);
            if (!dialog)
                return false;
            body(*dialog);
            if (dialog->isVisible())
                dialog->reject();
            return true;
        },
        30000);
    open();
    EXPECT_TRUE(answer.wasAnswered());
}

} // namespace PreferencesDriver

