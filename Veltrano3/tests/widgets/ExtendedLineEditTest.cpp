/*
 * Checks a line edit whose clear button slides in when text appears and out when the text is gone.
 * The tests find the inner state machine and button as child objects, then compare the active
 * state and the button's position with positions computed from the widget's size. The fixture
 * switches animation off and waits for the machine to run, since a QStateMachine starts only in
 * the event loop. The last test removes the program's resources and must register them again.
 */
#include "Veltrano3/widgets/ExtendedLineEdit.h"

#include "Veltrano3/resources/ResourceManager.h"

#include "support/CapturedDebugOutput.h"
#include "TestSupport/WaitBounds.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QStateMachine>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ExtendedLineEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the program's resources, as the start-up does.
        CResourceManager::instance();
        // Without animation a change of state moves the button at once; tests that need the
        // movement turn it on themselves.
        edit.setAnimated(false);
        edit.resize(200, 30);
        edit.show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return machine()->isRunning(); }, TestSupport::WaitBoundMs));
    }

    QStateMachine* machine() { return edit.findChild<QStateMachine*>(); }
    QPushButton* button() { return edit.findChild<QPushButton*>(); }
    // The machine's states in the order they were made: shown, hidden.
    QState* shownState() { return machine()->findChildren<QState*>().value(0); }
    // Relies on the order of creation, as the states are told apart by their place among the
    // children only.
    QState* hiddenState() { return machine()->findChildren<QState*>().value(1); }
    // rect().right() is the width minus one: at width 200 and a button 20 wide, x is 179.
    // hiddenPosition() gives 199, which leaves the button clipped at the right edge.
    QPoint shownPosition()
    {
        const QSize hint = button()->minimumSizeHint();
        return {edit.rect().right() - hint.width(), (edit.height() - hint.height()) / 2};
    }
    QPoint hiddenPosition()
    {
        const QSize hint = button()->minimumSizeHint();
        return {edit.rect().right(), (edit.height() - hint.height()) / 2};
    }
    bool waitForButtonAt(const QPoint& position)
    {
        return QTest::qWaitFor([&] { return button()->pos() == position; }, 2000);
    }

    CExtendedLineEdit edit;
};

} // namespace

TEST_F(ExtendedLineEditTest, SlidesTheClearButtonInAndOutWithTheText)
{
    QSignalSpy toggled(&edit, &CExtendedLineEdit::textEmptyToggled);
    EXPECT_TRUE(machine()->configuration().contains(hiddenState()));
    EXPECT_EQ(button()->pos(), hiddenPosition());
    // The margin is there even while the button is hidden, so the text does not shift when it
    // slides in.
    EXPECT_EQ(edit.textMargins().right(), button()->minimumSizeHint().width() + 4);
    EXPECT_EQ(button()->focusPolicy(), Qt::NoFocus);

    QTest::keyClicks(&edit, "ab");
    // Two letters but one signal: it reports the change between empty and filled, not each edit.
    // Removing the "b" below adds none either.
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_TRUE(machine()->configuration().contains(shownState()));
    EXPECT_TRUE(waitForButtonAt(shownPosition()));

    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(toggled.count(), 1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_TRUE(machine()->configuration().contains(hiddenState()));
    EXPECT_TRUE(waitForButtonAt(hiddenPosition()));

    // The button follows the widget's width.
    QTest::keyClicks(&edit, "x");
    edit.resize(300, 30);
    EXPECT_TRUE(waitForButtonAt(shownPosition()));
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_TRUE(edit.text().isEmpty());
    // Two signals from before, one for typing "x" and one for the click that clears it.
    EXPECT_EQ(toggled.count(), 4);
    EXPECT_TRUE(waitForButtonAt(hiddenPosition()));
}

TEST_F(ExtendedLineEditTest, StartsInTheShownStateForATextSetBeforeTheFirstResize)
{
    // The fixture's edit is already running in the hidden state, so a new one is needed. It is
    // animated by default, yet the position is compared without a wait: the first placement must
    // not slide.
    CExtendedLineEdit filled;
    filled.setText("preset");
    filled.resize(200, 30);
    filled.show();
    QStateMachine* filledMachine = filled.findChild<QStateMachine*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filledMachine->isRunning(); }, TestSupport::WaitBoundMs));
    const QSize hint = filled.findChild<QPushButton*>()->minimumSizeHint();
    EXPECT_EQ(filled.findChild<QPushButton*>()->pos(), QPoint(filled.rect().right() - hint.width(),
                                                               (filled.height() - hint.height()) / 2));
}

TEST_F(ExtendedLineEditTest, AnimatesWithTheConfiguredDurationOnlyWhenAnimated)
{
    CExtendedLineEdit other;
    EXPECT_TRUE(other.animated());
    EXPECT_EQ(other.animationDuration(), 500);

    // The animations have no parent; they show through the running transition.
    edit.setAnimated(true);
    edit.setAnimationDuration(300);
    QTest::keyClicks(&edit, "a");
    // Straight after the key press the slide of 300 ms has not reached its end.
    EXPECT_NE(button()->pos(), shownPosition());
    EXPECT_TRUE(waitForButtonAt(shownPosition()));

    edit.setAnimated(false);
    edit.setAnimationDuration(5000);
    EXPECT_EQ(edit.animationDuration(), 5000);
    edit.clear();
    // The limit of one second is far below the set 5000 ms, so arriving in time shows that the
    // duration is ignored.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button()->pos() == hiddenPosition(); }, 1000));
}

TEST(ExtendedLineEditResourceTest, ReportsAMissingRedCross)
{
    CResourceManager::instance();
    // The resource manager is created first, so that its registration cannot come after this
    // removal and undo it.
    Q_CLEANUP_RESOURCE(Veltrano3Resources);
    {
        CapturedDebugOutput output;
        CExtendedLineEdit edit;
        EXPECT_TRUE(edit.findChild<QPushButton*>()->icon().isNull());
        EXPECT_EQ(output.lines(), QStringList{"Error loading resource :/Resources/Icons/RedX_16.png"});
    }
    // Resources are shared by the whole process, so later tests need them back; the second edit
    // proves that they are.
    Q_INIT_RESOURCE(Veltrano3Resources);
    CExtendedLineEdit edit;
    EXPECT_FALSE(edit.findChild<QPushButton*>()->icon().isNull());
}
