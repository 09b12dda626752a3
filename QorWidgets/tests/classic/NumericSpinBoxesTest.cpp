/*
 * Drives the numeric fields with typed keys, focus changes and simulated node notifications, then
 * checks the shown text, the accepted range and the writes that arrive at the node. Node names and
 * designer ranges are set before connectNumeric(), because connecting is what fills a field with
 * the node's value, range and permission. After that sendReal() and sendInt() play the controller,
 * and typeAndEnter() plays the user. Notifications take effect with a delay, so their results are
 * awaited with waitFor(), and settle() gives an unwanted write time to show up before it is ruled
 * out.
 */
#include "NumericWidgetFixture.h"

#include "TLV_Common/validators/DoubleValidator.h"

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QTest>

using namespace ClassicTesting;

namespace {

class NumericSpinBoxTest : public NumericWidgetTest
{
protected:
    // Replaces the field's text by typing, then presses Enter.
    static void typeAndEnter(QLineEdit* edit, const QString& text)
    {
        // Without the selection the keys would be inserted into the present text, such as
        // "2.500000", instead of replacing it.
        edit->selectAll();
        // Key events pass through the validator, which setText() would bypass.
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // validate() takes its text by non-const reference, so the by-value parameter gives it a copy
    // it may change.
    static QValidator::State check(const QValidator* validator, QString text)
    {
        int position = 0;
        return validator->validate(text, position);
    }
};

TEST_F(NumericSpinBoxTest, FreshFloatSpinBoxIsDisabledAndAcceptsOnlyZero)
{
    QorFloatSpinBox fresh;
    EXPECT_EQ(fresh.get_edit_box()->text(), "---");
    EXPECT_FALSE(fresh.get_edit_box()->isEnabled());
    EXPECT_EQ(check(fresh.validator(), "0"), QValidator::Acceptable);
    // Out of range counts as Intermediate, not Invalid, so the text may still be typed but is not
    // accepted as a final entry.
    EXPECT_EQ(check(fresh.validator(), "1"), QValidator::Intermediate);
    QorIntSpinBox freshInt;
    EXPECT_EQ(freshInt.get_edit_box()->validator(), nullptr);
}

// The designer range 0 to 100 gives way to the node's own -10 to 10 on connection, which is why
// "-10" is acceptable and "10.5" is not.
TEST_F(NumericSpinBoxTest, ConnectionShowsSixDecimalsAndTakesTheNodeRange)
{
    num.floatSpin->set_min_value(0.0);
    num.floatSpin->set_max_value(100.0);
    connectNumeric();
    QLineEdit* edit = num.floatSpin->get_edit_box();
    EXPECT_EQ(edit->text(), "2.500000");
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(num.floatSpin->minValue(), -10.0);
    EXPECT_EQ(num.floatSpin->maxValue(), 10.0);
    EXPECT_EQ(check(edit->validator(), "-10"), QValidator::Acceptable);
    EXPECT_EQ(check(edit->validator(), "10.5"), QValidator::Intermediate);
    // A reported value is shown as reported.
    QSignalSpy byController(num.floatSpin, &QorNumberFieldBase::value_changed_by_controller);
    sendReal("usr.var.realLimited", 7.25);
    ASSERT_TRUE(waitFor([&]() { return byController.count() == 1; }));
    EXPECT_EQ(edit->text(), "7.250000");
    EXPECT_EQ(num.intSpin->get_edit_box()->text(), "42");
    settle(50);
    EXPECT_EQ(writesOf("usr.var.realLimited"), 0u);
}

struct FieldWriteCase
{
    // Object name in the form, by which findChild() looks the field up.
    const char* widget;
    const char* path;
    int designerMin; // minimum above maximum: no designer range
    int designerMax;
    QString typed;
    // Type and value as the simulator records them, for example "REAL64 10" for a typed "12" on a
    // node that ends at 10.
    const char* written; // empty: nothing is written
};

TEST_F(NumericSpinBoxTest, ConfirmedEntriesAreWrittenInTheNodesType)
{
    const std::vector<FieldWriteCase> cases = {
        // The fixup clamps an explicit entry into the range.
        {"floatSpin", "usr.vars.Real64", 0, -1, "12", "REAL64 10"},
        {"floatSpin", "usr.var.real32", 0, -1, "1.5", "REAL32 1.5"},
        // A rangeless node keeps the designer range, and without one any number goes.
        {"floatSpin", "usr.var.realFree", 0, 100, "50", "REAL64 50"},
        {"floatSpin", "usr.var.realFree", 0, -1, "-7.5", "REAL64 -7.5"},
        // Without any range the text goes as typed; with one, nothing outside it.
        {"intSpin", "usr.var.intFree", 0, -1, "-123456", "INT32 -123456"},
        {"intSpin", "usr.var.int", 0, -1, "150", ""},
        {"intSpin", "usr.var.int", 0, -1, "99", "INT32 99"},
    };
    for (const FieldWriteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.typed.toStdString());
        auto* widget = numericRoot.findChild<QorNumberFieldBase*>(c.widget);
        ASSERT_NE(widget, nullptr);
        widget->set_qor_node_name(c.path);
        // Setting the range by property name works through the base-class pointer for both kinds
        // of field. It has to happen before connecting, when the node's range and the designer's
        // are weighed against each other.
        widget->setProperty("minValue", c.designerMin);
        widget->setProperty("maxValue", c.designerMax);
        connectNumeric();
        // Two of the paths occur in more than one case, so the count is compared with its state
        // before this entry and not with zero.
        const size_t before = writesOf(c.path);
        typeAndEnter(widget->get_edit_box(), c.typed);
        if (*c.written) {
            EXPECT_TRUE(wasWritten(c.path, c.written))
                << (setsOf(c.path).empty() ? std::string("no write") : setsOf(c.path).back().back());
            EXPECT_EQ(writesOf(c.path), before + 1);
        } else {
            EXPECT_EQ(writesOf(c.path), before);
        }
        // Disconnecting ends the case, so that the next one sets its node name and range on an
        // unconnected form.
        disconnectNumeric();
    }
}

// Bases are destroyed in reverse order, so the default locale is put back only after the form is
// gone.
class GermanSpinBoxTest : private GermanDefaultLocale, public NumericSpinBoxTest
{
};

// The locale affects reading but not showing: "1,5" is understood as 1.5, while the field itself
// displays a decimal point.
TEST_F(GermanSpinBoxTest, DecimalCommaReachesARealThirtyTwoNodeAsANumber)
{
    num.floatSpin->set_qor_node_name("usr.var.real32");
    connectNumeric();
    EXPECT_EQ(num.floatSpin->get_edit_box()->text(), "1.000000"); // shown in the C locale
    typeAndEnter(num.floatSpin->get_edit_box(), "1,5");
    EXPECT_TRUE(wasWritten("usr.var.real32", "REAL32 1.5"));
}

TEST_F(NumericSpinBoxTest, FocusLossWritesOnlyWhatWasTyped)
{
    numericRoot.show();
    // Focus changes reach the fields only in an active window, and the writes under test hang on
    // them.
    numericRoot.activateWindow();
    num.floatSpin->set_qor_node_name("usr.var.realTiny");
    connectNumeric();
    QLineEdit* tiny = num.floatSpin->get_edit_box();
    QLineEdit* integer = num.intSpin->get_edit_box();
    // The text is all zeros at six decimals, so writing it back unedited would send 0 in place of
    // the node's value. Neither losing focus nor pressing Enter may do that.
    ASSERT_EQ(tiny->text(), "0.000000");
    tiny->setFocus();
    integer->setFocus();
    tiny->setFocus();
    QTest::keyClick(tiny, Qt::Key_Return);
    integer->setFocus();
    settle(50);
    EXPECT_EQ(writesOf("usr.var.realTiny"), 0u);
    EXPECT_EQ(writesOf("usr.var.int"), 0u);
    integer->selectAll();
    QTest::keyClicks(integer, "17");
    // Leaving the edited field is enough to write 17, without Enter, and it is written once.
    tiny->setFocus();
    EXPECT_TRUE(wasWritten("usr.var.int", "INT32 17"));
    EXPECT_EQ(writesOf("usr.var.int"), 1u);
}

// A reported 25 lies above the limit of 10, so the limit moves up to 25. With the old limit the
// shown text would not be acceptable, and Enter would have the fixup turn it into 10, as it does
// with a typed "12".
TEST_F(NumericSpinBoxTest, ValueOutsideTheRangeWidensItInsteadOfBeingClampedOnEnter)
{
    connectNumeric();
    sendReal("usr.var.realLimited", 25.0);
    sendInt("usr.var.int", 250);
    ASSERT_TRUE(waitFor([&]() { return num.intSpin->get_edit_box()->text() == "250"; }));
    ASSERT_TRUE(waitFor([&]() { return num.floatSpin->get_edit_box()->text() == "25.000000"; }));
    EXPECT_EQ(num.floatSpin->maxValue(), 25.0);
    EXPECT_EQ(num.intSpin->maxValue(), 250);
    EXPECT_TRUE(num.floatSpin->get_edit_box()->hasAcceptableInput());
    EXPECT_TRUE(num.intSpin->get_edit_box()->hasAcceptableInput());
    settle(50);
    // The counts are unsigned, so a sum of zero means that neither node was written.
    EXPECT_EQ(writesOf("usr.var.realLimited") + writesOf("usr.var.int"), 0u);
}

// 5000000000 is above 2147483647, the largest 32-bit value, so the field shows it but locks
// editing, and even the set button's handler sends nothing. Once -12 is reported the value fits
// again, and a typed 13 goes out in the node's own 64-bit type.
TEST_F(NumericSpinBoxTest, Int64BeyondThirtyTwoBitsIsShownReadOnlyAndNeverWritten)
{
    num.intSpin->set_qor_node_name("usr.var.int64Big");
    connectNumeric();
    QLineEdit* edit = num.intSpin->get_edit_box();
    EXPECT_EQ(edit->text(), "5000000000");
    EXPECT_TRUE(edit->isReadOnly());
    num.intSpin->set_button_clicked();
    settle(50);
    EXPECT_EQ(writesOf("usr.var.int64Big"), 0u);
    sendInt("usr.var.int64Big", -12);
    ASSERT_TRUE(waitFor([&]() { return edit->text() == "-12"; }));
    EXPECT_FALSE(edit->isReadOnly());
    typeAndEnter(edit, "13");
    EXPECT_TRUE(wasWritten("usr.var.int64Big", "INT64 13"));
}

// Editing needs both a writable node and a field that is not read-only, so a flag change
// re-enables the float field but not the integer one.
TEST_F(NumericSpinBoxTest, PermissionFollowsFlagsAndReadOnly)
{
    num.intSpin->set_read_only(true);
    connectNumeric();
    QLineEdit* edit = num.floatSpin->get_edit_box();
    ASSERT_TRUE(edit->isEnabled());
    EXPECT_FALSE(num.intSpin->get_edit_box()->isEnabled());
    nodes->notifyFlags("usr.var.realLimited", 0x2 | QorSim::CNodeTree::kWriteProtectFlag);
    EXPECT_TRUE(waitFor([&]() { return !edit->isEnabled(); }));
    // This notification goes out before the one that is awaited, so the closing check on the
    // integer field is not made ahead of it.
    nodes->notifyFlags("usr.var.int", 0x2);
    nodes->notifyFlags("usr.var.realLimited", 0x2);
    EXPECT_TRUE(waitFor([&]() { return edit->isEnabled(); }));
    EXPECT_FALSE(num.intSpin->get_edit_box()->isEnabled());
}

TEST_F(NumericSpinBoxTest, EnumPropertiesTakeTheKeysFormsStore)
{
    // setProperty() returns false for a key the enumeration does not know, so the key has to be
    // spelled exactly like this.
    ASSERT_TRUE(num.intSpin->setProperty("horizontalAlignment", "lignJustify"));
    EXPECT_EQ(num.intSpin->get_edit_box()->alignment(), Qt::AlignJustify | Qt::AlignVCenter);
    ASSERT_TRUE(num.floatSpin->setProperty("verticalAlignment", "AlignBottom"));
    // Resetting the horizontal part returns it to left and leaves the vertical part at the bottom.
    num.floatSpin->resetHalign();
    EXPECT_EQ(num.floatSpin->get_edit_box()->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    ASSERT_TRUE(num.floatSlider->setProperty("verticalAlignment", "AlignTop"));
    EXPECT_EQ(num.floatSlider->get_spin_box()->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    ASSERT_TRUE(num.intVSlider->setProperty("sliderTicksPosition", "TicksRight"));
    EXPECT_EQ(num.intVSlider->get_slider()->tickPosition(), QSlider::TicksRight);
    ASSERT_TRUE(num.floatSlider->setProperty("sliderTicksPosition", "TicksBelow"));
    EXPECT_EQ(num.floatSlider->get_slider()->tickPosition(), QSlider::TicksBelow);
}

TEST_F(NumericSpinBoxTest, WrongNodeTypeIsReportedAndDisables)
{
    num.floatSpin->set_qor_node_name("usr.var.int");
    num.intSpin->set_qor_node_name("usr.var.real");
    connectNumeric();
    // Comparing the whole list also proves that each field reports exactly one error.
    EXPECT_EQ(errorsOf(num.floatSpin), QStringList{"ERROR: node usr.var.int is not of VT_R32 or VT_R64 type !"});
    EXPECT_EQ(errorsOf(num.intSpin), QStringList{"ERROR: node usr.var.real is not of VT_I32 or VT_I64 type !"});
    EXPECT_FALSE(num.floatSpin->get_edit_box()->isEnabled());
    EXPECT_FALSE(num.intSpin->get_edit_box()->isEnabled());
}

} // namespace
