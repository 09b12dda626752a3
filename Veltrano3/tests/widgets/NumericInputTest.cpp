/*
 * Checks the number entry of two line edits, which read a doubled sign as a relative entry, and of
 * two spin boxes. Text goes in as simulated keystrokes, which pass the widgets' typing checks, or
 * through setText(), which goes round them. A spin box takes edited text over when editing
 * finishes, so tests either move the focus away with FocusWindow or emit the signal by hand. The
 * 64-bit and int limits are tried as well, where clamping and overflow matter.
 */
#include "Veltrano3/widgets/DoubleLineEdit.h"
#include "Veltrano3/widgets/DoubleSpinBox.h"
#include "Veltrano3/widgets/Int64SpinBox.h"
#include "Veltrano3/widgets/IntLineEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A window holding the widget under test and a second field, so that focus
// can leave the widget as a user's Tab or click would.
class FocusWindow
{
public:
    explicit FocusWindow(QWidget* widget)
    {
        auto* layout = new QVBoxLayout(&m_window);
        // The layout makes the widget a child of m_window, which deletes it; callers therefore
        // create it with new and do not delete it.
        layout->addWidget(widget);
        layout->addWidget(m_other = new QLineEdit);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    void focus(QWidget* widget)
    {
        // QLineEdit selects its text when focus arrives by Tab, so the reason given here matters.
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void leave() { focus(m_other); }

private:
    QWidget m_window;
    QLineEdit* m_other;
};

// QAbstractSpinBox keeps lineEdit() protected, so the edit is looked up among the children; the
// result is null if there is none.
QLineEdit* editOf(QWidget* spinBox)
{
    return spinBox->findChild<QLineEdit*>();
}

// Makes the protected step test reachable.
class ProbedInt64SpinBox : public CInt64SpinBox
{
public:
    using CInt64SpinBox::stepEnabled;
};

} // namespace

TEST(RelativeLineEditTest, ReportsRelativeEntriesAndTheirNumbers)
{
    struct Case
    {
        const char* text;
        bool relative;
        double value;
    };
    // The second sign of a doubled one decides the number: "-+2.5" is relative with 2.5, "+-7"
    // relative with -7. A single sign belongs to an absolute number.
    const Case cases[] = {
        {"-+2.5", true, 2.5}, {"++5", true, 5.0}, {"--5", true, -5.0},
        {"+2.5", false, 2.5}, {"", false, 0.0},   {"+-7", true, -7.0},
    };
    CDoubleLineEdit doubleEdit;
    CIntLineEdit intEdit;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.text);
        // setText() is needed because "+-7" could not be typed: the next test shows a differing
        // second sign being refused.
        doubleEdit.setText(entry.text);
        EXPECT_EQ(doubleEdit.isRelative(), entry.relative);
        EXPECT_DOUBLE_EQ(doubleEdit.getValue(), entry.value);
        EXPECT_EQ(doubleEdit.isEmpty(), QString(entry.text).isEmpty());
        // The whole-number edit reads the same entries; "2.5" is not a whole number.
        intEdit.setText(QString(entry.text).remove(".5"));
        EXPECT_EQ(intEdit.isRelative(), entry.relative);
        EXPECT_EQ(intEdit.getValue(), static_cast<int>(entry.value));
    }
}

TEST(RelativeLineEditTest, ShowsValuesAndAcceptsOnlyDoubledSignsWhileTyping)
{
    CIntLineEdit intEdit;
    intEdit.setValue(-7);
    EXPECT_EQ(intEdit.text(), "-7");
    CDoubleLineEdit doubleEdit;
    doubleEdit.setValue(1.0 / 3.0);
    EXPECT_EQ(doubleEdit.text(), "0.333333");
    EXPECT_TRUE(doubleEdit.alignment() & Qt::AlignRight);

    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // A second sign is kept when it repeats the first. From "+-3" the minus is refused and the 3
    // still taken, which leaves "+3".
    const Case cases[] = {{"+-3", "+3"}, {"-+3", "-3"}, {"++3", "++3"}, {"--3", "--3"}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.typed);
        intEdit.clear();
        QTest::keyClicks(&intEdit, entry.typed);
        EXPECT_EQ(intEdit.text(), entry.shown);
        doubleEdit.setEmpty();
        QTest::keyClicks(&doubleEdit, entry.typed);
        EXPECT_EQ(doubleEdit.text(), entry.shown);
    }
}

TEST(RelativeLineEditTest, WholeNumberEditRefusesNumbersBeyondItsResult)
{
    CIntLineEdit edit;
    QTest::keyClicks(&edit, "2147483647");
    EXPECT_EQ(edit.getValue(), std::numeric_limits<int>::max());
    edit.clear();
    // The last digit would leave the int range; it is refused rather than read as 0.
    QTest::keyClicks(&edit, "2147483648");
    EXPECT_EQ(edit.text(), "214748364");
    EXPECT_EQ(edit.getValue(), 214748364);
}

TEST(DoubleSpinBoxTest, TakesLooselyTypedNumbersWhenLeavingTheField)
{
    auto* spinBox = new CDoubleSpinBox;
    spinBox->setRange(-1000.0, 1000.0);
    spinBox->setValue(3.0);
    FocusWindow window(spinBox);

    window.focus(spinBox);
    window.leave();
    EXPECT_DOUBLE_EQ(spinBox->value(), 3.0);

    window.focus(spinBox);
    // Selecting the old text lets the keys replace it. The comma counts as the decimal point and
    // the unit is dropped, so "12,5 mm" becomes 12.5 and is shown with two decimals.
    editOf(spinBox)->selectAll();
    QTest::keyClicks(editOf(spinBox), "12,5 mm");
    window.leave();
    EXPECT_DOUBLE_EQ(spinBox->value(), 12.5);
    EXPECT_EQ(editOf(spinBox)->text(), "12.50");
}

TEST(DoubleSpinBoxTest, CommitsPastedTextWithLettersAndCommas)
{
    CDoubleSpinBox spinBox;
    spinBox.setRange(-1000.0, 1000.0);
    // Text set by a program (or a suffix) bypasses the typing check.
    editOf(&spinBox)->setText(" -7,25 mm ");
    // The spin box is not shown and has no focus to lose, so the signal that ends editing is sent
    // by hand.
    emit spinBox.editingFinished();
    EXPECT_DOUBLE_EQ(spinBox.value(), -7.25);
    // Nothing edited since: the value stays.
    spinBox.setValue(4.0);
    emit spinBox.editingFinished();
    EXPECT_DOUBLE_EQ(spinBox.value(), 4.0);
}

TEST(DoubleSpinBoxTest, ShowsNumbersInTheCLocaleWhateverTheDefault)
{
    // A default-constructed QLocale copies the current default, which is put back at the end for
    // the tests that follow. In German the text would be "1,50".
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CDoubleSpinBox spinBox;
    spinBox.setValue(1.5);
    EXPECT_EQ(editOf(&spinBox)->text(), "1.50");
    QLocale::setDefault(previous);
}

TEST(Int64SpinBoxTest, ClampsStepsAndLimits)
{
    const qlonglong lowest = std::numeric_limits<qlonglong>::min();
    const qlonglong highest = std::numeric_limits<qlonglong>::max();
    struct Case
    {
        const char* name;
        qlonglong minimum;
        qlonglong maximum;
        qlonglong start;
        int steps;
        qlonglong expected;
    };
    // Steps count in ones although the step size is set to 5. 9 plus 3 is held at 10, and highest
    // - 1 plus 10 must end at highest, so the limit has to be checked before the sum can overflow.
    const Case cases[] = {
        {"step within range", 0, 10, 5, 1, 6},
        {"step clamped at maximum", 0, 10, 9, 3, 10},
        {"step clamped at minimum", 0, 10, 1, -3, 0},
        {"steps of one whatever the step size", 0, 100, 0, 10, 10},
        {"up at the 64-bit maximum", lowest, highest, highest, 10, highest},
        {"down at the 64-bit minimum", lowest, highest, lowest, -10, lowest},
        {"up below the 64-bit maximum", lowest, highest, highest - 1, 10, highest},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        CInt64SpinBox spinBox;
        spinBox.setSingleStep(5);
        spinBox.setRange(entry.minimum, entry.maximum);
        spinBox.setValue(entry.start);
        spinBox.stepBy(entry.steps);
        EXPECT_EQ(spinBox.value(), entry.expected);
        EXPECT_EQ(editOf(&spinBox)->text(), QString::number(entry.expected));
    }

    // Wrapping allows both directions but never wraps.
    CInt64SpinBox wrapping;
    wrapping.setWrapping(true);
    // No range was set, so keeping this value also shows that the default maximum is the 64-bit
    // one.
    wrapping.setValue(highest);
    wrapping.stepBy(1);
    EXPECT_EQ(wrapping.value(), highest);
}

TEST(Int64SpinBoxTest, KeepsTheRangeOrdered)
{
    CInt64SpinBox spinBox;
    spinBox.setMaximum(10);
    // A minimum above the maximum is cut down to it, while setRange(5, 3) below lifts the maximum
    // to 5. Either way the range shrinks to one number and stays ordered.
    spinBox.setMinimum(20);
    EXPECT_EQ(spinBox.minimum(), 10);
    EXPECT_EQ(spinBox.maximum(), 10);

    CInt64SpinBox ranged;
    ranged.setRange(5, 3);
    EXPECT_EQ(ranged.minimum(), 5);
    EXPECT_EQ(ranged.maximum(), 5);
    ranged.setValue(-100);
    EXPECT_EQ(ranged.value(), 5);

    EXPECT_EQ(spinBox.singleStep(), 1);
    // A negative step size is ignored and the old one stays; 0 is accepted.
    spinBox.setSingleStep(-4);
    EXPECT_EQ(spinBox.singleStep(), 1);
    spinBox.setSingleStep(0);
    EXPECT_EQ(spinBox.singleStep(), 0);
}

TEST(Int64SpinBoxTest, NormalisesTheTextWhenEditingFinishes)
{
    CInt64SpinBox spinBox;
    spinBox.setRange(0, 10);
    editOf(&spinBox)->setText("15");
    // Emitted by the inner edit, not the spin box: 15 must be limited to 10 in the text as well as
    // in the value.
    emit editOf(&spinBox)->editingFinished();
    EXPECT_EQ(editOf(&spinBox)->text(), "10");
    EXPECT_EQ(spinBox.value(), 10);
}

TEST(Int64SpinBoxTest, AcceptsTheWholeSixtyFourBitRangeFromTheKeyboard)
{
    auto* spinBox = new CInt64SpinBox;
    // valueChanged has two overloads, one with the number and one with the text. Both spies must
    // stay at 0 through typed entries and setValue() alike.
    QSignalSpy numbers(spinBox, qOverload<qlonglong>(&CInt64SpinBox::valueChanged));
    QSignalSpy texts(spinBox, qOverload<const QString&>(&CInt64SpinBox::valueChanged));
    FocusWindow window(spinBox);
    for (const char* typed : {"9223372036854775807", "-9223372036854775808", "0042"}) {
        SCOPED_TRACE(typed);
        window.focus(spinBox);
        editOf(spinBox)->clear();
        QTest::keyClicks(spinBox, typed);
        window.leave();
        // Going through toLongLong() drops leading zeros, so "0042" is expected as "42".
        EXPECT_EQ(editOf(spinBox)->text(), QString::number(QString(typed).toLongLong()));
    }
    EXPECT_EQ(spinBox->value(), 42);
    spinBox->setValue(7);
    EXPECT_EQ(numbers.count(), 0);
    EXPECT_EQ(texts.count(), 0);
}

TEST(Int64SpinBoxTest, StepsOnlyWhereItCanAndSelectsAllOnFocus)
{
    auto* spinBox = new ProbedInt64SpinBox;
    spinBox->setRange(0, 10);
    spinBox->setValue(10);
    FocusWindow window(spinBox);
    EXPECT_EQ(spinBox->stepEnabled(), QAbstractSpinBox::StepDownEnabled);
    spinBox->setValue(0);
    EXPECT_EQ(spinBox->stepEnabled(), QAbstractSpinBox::StepUpEnabled);
    spinBox->setWrapping(true);
    EXPECT_EQ(spinBox->stepEnabled(), QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled);
    // Read-only outranks wrapping, which is still on here.
    spinBox->setReadOnly(true);
    EXPECT_EQ(spinBox->stepEnabled(), QAbstractSpinBox::StepNone);
    spinBox->setReadOnly(false);
    spinBox->setWrapping(false);

    spinBox->setValue(4);
    // The focus has to leave first and the selection be cleared, so that the selection found
    // afterwards comes from the focus returning.
    window.leave();
    editOf(spinBox)->deselect();
    window.focus(spinBox);
    EXPECT_EQ(editOf(spinBox)->selectedText(), "4");
    QTest::keyClick(spinBox, Qt::Key_Up);
    EXPECT_EQ(spinBox->value(), 5);
}
