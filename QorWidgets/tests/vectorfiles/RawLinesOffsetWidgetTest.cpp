/*
 * Shows the offset dialog on screen and drives it with simulated clicks and keys, then reads its
 * public m_canceled flag and its spin boxes. Widgets are reached from outside, spin boxes by
 * object name and buttons by caption. The cases cover the initial state, the ways to leave the
 * dialog, and what becomes of typed numbers that are too large or too precise.
 */
#include "QorWidgets/vectorfiles/RawLinesOffsetWidget.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives null when no child has that object name, so the first test asserts on the pointer while
// the later ones use it directly.
QDoubleSpinBox* spinBox(QWidget& dialog, const char* name)
{
    return dialog.findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
}

// The caption must match exactly: a button stored as "&Ok" would not be found by "Ok".
QPushButton* button(QWidget& dialog, const QString& text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST(RawLinesOffsetWidgetTest, ShowsThreeOffsetRowsAndTwoButtons)
{
    CRawLinesOffsetWidget dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add offset"));
    EXPECT_TRUE(dialog.isModal());
    // The flag starts as true, so a dialog that is never accepted counts as canceled.
    EXPECT_TRUE(dialog.m_canceled);
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    // Sorting makes the check independent of creation order; capitals sort before "mm".
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"X Offset", "Y Offset", "Z Offset", "mm", "mm", "mm"}));
    for (const char* name : {"sp_xOffset", "sp_yOffset", "sp_zOffset"}) {
        QDoubleSpinBox* box = spinBox(dialog, name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->value(), 0.0);
        EXPECT_EQ(box->decimals(), 3);
    }
    EXPECT_NE(button(dialog, "Ok"), nullptr);
    EXPECT_NE(button(dialog, "Cancel"), nullptr);
}

TEST(RawLinesOffsetWidgetTest, OnlyOkClearsTheCanceledFlag)
{
    const struct
    {
        // The text selects the steps below: "ok then cancel" both starts with "ok" and ends with
        // "cancel", so it runs two of them.
        const char* how;
        bool canceled;
    } cases[] = {{"ok", false}, {"cancel", true}, {"escape", true}, {"close button", true}, {"ok then cancel", true}};
    for (const auto& c : cases) {
        CRawLinesOffsetWidget dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QString how = QString::fromLatin1(c.how);
        if (how.startsWith("ok"))
            QTest::mouseClick(button(dialog, "Ok"), Qt::LeftButton);
        if (how.endsWith("cancel")) {
            // In the combined case Ok has already hidden the dialog, so it is shown again before
            // Cancel can be clicked. The flag must then return to true.
            dialog.show();
            QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
        }
        if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        if (how == "close button")
            dialog.close(); // what the window manager's close asks for
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(dialog.m_canceled, c.canceled) << c.how;
        if (!c.canceled) {
            EXPECT_EQ(spinBox(dialog, "sp_xOffset")->value(), 0.0);
            EXPECT_EQ(spinBox(dialog, "sp_yOffset")->value(), 0.0);
            EXPECT_EQ(spinBox(dialog, "sp_zOffset")->value(), 0.0);
        }
    }
}

TEST(RawLinesOffsetWidgetTest, TypedValuesAreLimitedAndRounded)
{
    // The limits are ±10000 and three decimals are kept, so 1.23456 becomes 1.235.
    const struct
    {
        const char* typed;
        double value;
    } cases[] = {{"12345", 10000.0}, {"-20000", -10000.0}, {"1.23456", 1.235}, {"-0.5", -0.5}};
    for (const auto& c : cases) {
        CRawLinesOffsetWidget dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Keyboard focus needs an active window, so activation comes before setFocus.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QDoubleSpinBox* box = spinBox(dialog, "sp_yOffset");
        QLineEdit* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        box->setFocus();
        // With the old text selected, the first key replaces it instead of being inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed)); // no keystroke refused
        QTest::mouseClick(button(dialog, "Ok"), Qt::LeftButton);
        EXPECT_FALSE(dialog.m_canceled) << c.typed;
        EXPECT_DOUBLE_EQ(box->value(), c.value) << c.typed << " shown as " << edit->text().toStdString();
    }
}
