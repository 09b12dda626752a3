/*
 * Tests sliders paired with a spin box against a simulated controller: how node and designer
 * ranges combine, how values map to slider positions, and which actions lead to a write. A typical
 * test sets the widget properties, calls connectNumeric(), then sends a controller value or
 * operates the child widgets and compares the writes counted for the node's path. Controller
 * values arrive asynchronously and are awaited with waitFor(). Before a check that nothing was
 * written, settle() usually gives a stray write time to arrive.
 */
#include "NumericWidgetFixture.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace ClassicTesting;

namespace {

class NumericSliderTest : public NumericWidgetTest
{
protected:
    NumericSliderTest()
    {
        // The node's range of 10 to 20 lies inside the 0 to 100 set in the range test, so taking
        // it over would narrow the slider.
        nodes->tree().add("usr.var", "realNarrow", "VAR:REAL64", QorSim::CSimValue::real64(15.0));
        nodes->tree().setRange("usr.var.realNarrow", 10.0f, 20.0f);
    }

    // A drag as the slider makes it: press, move through the positions, let go.
    static void drag(QSlider* slider, std::initializer_list<int> positions)
    {
        // Without tracking, positions set while the slider is down do not change its value.
        // Letting go takes over the last position, if it differs from the value.
        slider->setSliderDown(true);
        for (int position : positions)
            slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }
};

struct RangeCase
{
    const char* path;
    double minimum;
    double maximum;
    double resolution;
};

TEST_F(NumericSliderTest, NodeRangeIsTakenInOnlyWhereItWidensTheDesignerRange)
{
    // The slider keeps 100 steps, so the resolution is a hundredth of the range: -1000 to 1000
    // gives 20 per step, 0 to 100 gives 1.
    const std::vector<RangeCase> cases = {
        {"usr.var.real", -1000.0, 1000.0, 20.0},
        {"usr.var.realNarrow", 0.0, 100.0, 1.0},
        {"usr.var.realFree", 0.0, 100.0, 1.0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.path);
        num.floatSlider->set_qor_node_name(c.path);
        // The range is set anew in each round, because the connection before may have widened it:
        // after the first case it is -1000 to 1000.
        num.floatSlider->set_min_value(0.0);
        num.floatSlider->set_max_value(100.0);
        connectNumeric();
        EXPECT_EQ(num.floatSlider->minValue(), c.minimum);
        EXPECT_EQ(num.floatSlider->maxValue(), c.maximum);
        EXPECT_DOUBLE_EQ(num.floatSlider->sliderResolution(), c.resolution);
        EXPECT_EQ(num.floatSlider->get_slider()->maximum(), 100);
        EXPECT_EQ(num.floatSlider->get_spin_box()->minimum(), c.minimum);
        EXPECT_EQ(num.floatSlider->get_spin_box()->maximum(), c.maximum);
        disconnectNumeric();
    }
    EXPECT_EQ(writesOf("usr.var.real") + writesOf("usr.var.realNarrow") + writesOf("usr.var.realFree"), 0u);
}

struct MappingCase
{
    double minimum;
    double maximum;
    double value;
    int position;
};

TEST_F(NumericSliderTest, ControllerValueMovesSliderByTruncatedMappingAndWritesNothing)
{
    // The position is the value's share of the range times 100, cut to a whole number. For -0.5 in
    // -1 to 1 that is 0.5 / 2 * 100 = 25, and 99.99 gives 99 where rounding would give 100.
    const std::vector<MappingCase> cases = {
        {0.0, 100.0, 12.34, 12},
        {-1.0, 1.0, -0.5, 25},
        {0.0, 100.0, 99.99, 99},
    };
    QorFloatVerticalSlider* slider = num.floatVSlider; // the rangeless node keeps the designer range
    QSignalSpy byController(slider, &QorNumericSliderBase::value_changed_by_controller);
    connectNumeric();
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.value);
        // The range comes before the value: -0.5 sent while the range is still 0 to 100 would
        // widen it and shift the position.
        slider->set_min_value(c.minimum);
        slider->set_max_value(c.maximum);
        sendReal("usr.var.realFree", c.value);
        ASSERT_TRUE(waitFor([&]() { return slider->get_value_float() == c.value; }));
        EXPECT_EQ(slider->get_slider()->value(), c.position);
    }
    // The spy was attached before connecting, so the exact count also shows that the first read
    // and the range changes emit nothing.
    EXPECT_EQ(byController.count(), int(cases.size()));
    // The integer slider: the position is the value.
    sendInt("usr.var.int", 64);
    ASSERT_TRUE(waitFor([&]() { return num.intSlider->get_value_int() == 64; }));
    EXPECT_EQ(num.intSlider->get_slider()->value(), 64);
    settle(50);
    EXPECT_EQ(writesOf("usr.var.realFree") + writesOf("usr.var.int"), 0u);
}

// A step count of -1000 marks the cases that set the resolution instead. It is far from -5, which
// is itself a step count under test.
struct StepsCase
{
    double minimum;
    double maximum;
    int steps;          // set when > -1000
    double resolution;  // set when steps is -1000
    int expectedSteps;
    double expectedResolution;
};

TEST_F(NumericSliderTest, StepsAndResolutionKeepAtLeastOneStep)
{
    // A resolution that does not divide the range is adjusted: 1.0 / 0.3 = 3.33 gives 3 steps, and
    // the resolution becomes 1/3. Zero, negative and oversized input ends at one step that spans
    // the whole range, so a division by the step count stays possible.
    const std::vector<StepsCase> cases = {
        {0.0, 1.0, -1000, 0.3, 3, 1.0 / 3.0},
        {0.0, 100.0, 0, 0.0, 1, 100.0},
        {0.0, 100.0, -5, 0.0, 1, 100.0},
        {0.0, 100.0, -1000, 0.0, 1, 100.0},
        {0.0, 100.0, -1000, -2.0, 1, 100.0},
        {0.0, 100.0, -1000, 250.0, 1, 100.0},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " / " << c.resolution);
        QorFloatHorizontalSlider slider;
        slider.set_min_value(c.minimum);
        slider.set_max_value(c.maximum);
        if (c.steps > -1000)
            slider.set_slider_steps(c.steps);
        else
            slider.set_slider_resolution(c.resolution);
        EXPECT_EQ(slider.sliderSteps(), c.expectedSteps);
        EXPECT_DOUBLE_EQ(slider.sliderResolution(), c.expectedResolution);
        EXPECT_EQ(slider.get_slider()->maximum(), c.expectedSteps);
        EXPECT_DOUBLE_EQ(slider.get_spin_box()->singleStep(), c.expectedResolution);
    }
}

TEST_F(NumericSliderTest, WithoutTrackingOnlyReleaseElsewhereWritesThePositionValue)
{
    connectNumeric();
    QSlider* slider = num.floatSlider->get_slider();
    sendReal("usr.var.real", -800.0); // position 10 at 20 per step
    ASSERT_TRUE(waitFor([&]() { return slider->value() == 10; }));
    QSignalSpy byUser(num.floatSlider, &QorNumericSliderBase::value_changed_by_user);
    // Position 40 stands for -1000 + 40 * 20 = -200. The positions 20 and 30 on the way are not
    // written.
    drag(slider, {20, 30, 40});
    EXPECT_EQ(num.floatSlider->get_value_float(), -200.0); // shown while dragging, written once
    ASSERT_EQ(writesOf("usr.var.real"), 1u);
    EXPECT_TRUE(wasWritten("usr.var.real", "REAL64 -200"));
    ASSERT_EQ(byUser.count(), 1);
    EXPECT_EQ(byUser.at(0).at(0).toString(), "-200.000000");
    // Letting go where the drag began writes nothing, whether the slider stayed at 40 or went to
    // 45 and back, because the released position equals the current value.
    drag(slider, {40});
    drag(slider, {45, 40});
    EXPECT_EQ(writesOf("usr.var.real"), 1u);
    // A key step is a slider action: written at once.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(wasWritten("usr.var.real", "REAL64 -180"));
    EXPECT_EQ(writesOf("usr.var.real"), 2u);
}

TEST_F(NumericSliderTest, WithTrackingEveryPositionIsWritten)
{
    num.floatSlider->setSliderTracking(true);
    num.intSlider->setSliderTracking(true);
    connectNumeric();
    // The value 12.5 puts the slider at position 50, so 51 is already a change. The three
    // positions stand for 20, 40 and 60. Letting go at 53 adds no fourth write, since that value
    // is already set.
    drag(num.floatSlider->get_slider(), {51, 52, 53});
    drag(num.intSlider->get_slider(), {43, 44, 45});
    for (const char* item : {"REAL64 20", "REAL64 40", "REAL64 60"})
        EXPECT_TRUE(wasWritten("usr.var.real", item)) << item;
    for (const char* item : {"INT32 43", "INT32 44", "INT32 45"})
        EXPECT_TRUE(wasWritten("usr.var.int", item)) << item;
    EXPECT_EQ(writesOf("usr.var.real"), 3u);
    EXPECT_EQ(writesOf("usr.var.int"), 3u);
}

TEST_F(NumericSliderTest, ReadOnlyDisablesSliderAndSliderEventsWriteNothing)
{
    QorNumericSliderBase* widgets[] = {num.floatSlider, num.intSlider};
    for (QorNumericSliderBase* widget : widgets) {
        widget->set_read_only(true);
        widget->setSliderTracking(true);
    }
    connectNumeric();
    for (QorNumericSliderBase* widget : widgets) {
        SCOPED_TRACE(widget->objectName().toStdString());
        QSlider* slider = widget->get_slider();
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_TRUE(widget->findChild<QAbstractSpinBox*>()->isReadOnly());
        EXPECT_TRUE(widget->findChild<QAbstractSpinBox*>()->isEnabled());
        // Disabling a widget blocks user input but not calls from code, so these calls still make
        // the slider emit its signals. The zero count at the end shows that the widget's own
        // handling refuses the write.
        drag(slider, {70, 80});
        slider->triggerAction(QAbstractSlider::SliderToMaximum);
    }
    // A node without "modify" behaves alike.
    nodes->notifyFlags("usr.var.realFree", 0x2 | QorSim::CNodeTree::kWriteProtectFlag);
    settle(50);
    // The changed flags are checked after the widget has been connected anew.
    num.floatVSlider->re_connect_controller();
    EXPECT_FALSE(num.floatVSlider->get_slider()->isEnabled());
    EXPECT_TRUE(num.floatVSlider->get_spin_box()->isReadOnly());
    settle(50);
    EXPECT_EQ(writesOf("usr.var.real") + writesOf("usr.var.int"), 0u);
}

TEST_F(NumericSliderTest, TypedValueConfirmedWithEnterIsWrittenTwiceAndFocusLossWritesOnlyEdits)
{
    // Focus events need a visible, active window; without these two calls setFocus() would not
    // trigger the handling under test.
    numericRoot.show();
    numericRoot.activateWindow();
    connectNumeric();
    QDoubleSpinBox* spin = num.floatSlider->get_spin_box();
    spin->setFocus();
    // With the old text selected, the typed digits replace it instead of being inserted into it.
    spin->selectAll();
    QTest::keyClicks(spin, "250");
    QTest::keyClick(spin, Qt::Key_Return);
    // (250 + 1000) / 20 = 62.5 is cut to 62. That position alone would stand for 240, so the 250
    // written below shows that the typed value is not pulled back to the slider's steps.
    EXPECT_EQ(num.floatSlider->get_slider()->value(), 62);
    ASSERT_EQ(writesOf("usr.var.real"), 2u);
    EXPECT_TRUE(wasWritten("usr.var.real", "REAL64 250"));
    // Leaving the field now, or tabbing through fields the operator did not
    // touch, writes nothing: 1e-7 shows as 0.000000 and must stay 1e-7.
    num.floatSpin->get_edit_box()->setFocus();
    num.floatVSlider->set_qor_node_name("usr.var.realTiny");
    num.floatVSlider->re_connect_controller();
    // Each setFocus() takes the focus from the field before it, and a Qt spin box then emits
    // editingFinished even if nothing was typed. The widget has to tell such a visit from an edit.
    num.floatVSlider->get_spin_box()->setFocus();
    num.intSlider->get_spin_box()->setFocus();
    num.floatSpin->get_edit_box()->setFocus();
    settle(50);
    EXPECT_EQ(writesOf("usr.var.real"), 2u);
    EXPECT_EQ(writesOf("usr.var.realTiny"), 0u);
    EXPECT_EQ(writesOf("usr.var.int"), 0u);
}

TEST_F(NumericSliderTest, ControllerValueOutsideTheRangeWidensItInsteadOfBeingClamped)
{
    numericRoot.show();
    numericRoot.activateWindow();
    connectNumeric();
    sendInt("usr.var.int", 150);
    sendReal("usr.var.realFree", -20.0);
    ASSERT_TRUE(waitFor([&]() { return num.intSlider->get_value_int() == 150; }));
    ASSERT_TRUE(waitFor([&]() { return num.floatVSlider->get_value_float() == -20.0; }));
    // The upper end moves out to 150 and the lower one to -20, so both sliders stand at an end of
    // their new range.
    EXPECT_EQ(num.intSlider->maxValue(), 150);
    EXPECT_EQ(num.intSlider->get_slider()->value(), 150);
    EXPECT_EQ(num.floatVSlider->minValue(), -20.0);
    EXPECT_EQ(num.floatVSlider->get_slider()->value(), 0);
    // The focus passes through both fields because a clamped display would be written back on
    // leaving and overwrite the controller's value.
    num.intSlider->get_spin_box()->setFocus();
    num.floatVSlider->get_spin_box()->setFocus();
    num.floatSpin->get_edit_box()->setFocus();
    settle(50);
    EXPECT_EQ(writesOf("usr.var.int") + writesOf("usr.var.realFree"), 0u);
}

// Base classes are constructed in the order listed, so the German locale is the default before the
// fixture creates its widgets, and it stays so until they are destroyed.
class GermanSliderTest : private GermanDefaultLocale, public NumericSliderTest
{
};

TEST_F(GermanSliderTest, DecimalCommaLocaleStillSendsAPoint)
{
    QorFloatVerticalSlider* slider = num.floatVSlider;
    connectNumeric();
    QDoubleSpinBox* spin = slider->get_spin_box();
    ASSERT_EQ(spin->text(), "3,000000");
    QSignalSpy byUser(slider, &QorNumericSliderBase::value_changed_by_user);
    spin->selectAll();
    QTest::keyClicks(spin, "1,5");
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_TRUE(wasWritten("usr.var.realFree", "REAL64 1.5"));
    ASSERT_FALSE(byUser.isEmpty());
    // The signal carries the text in the display format with its comma, while the node receives
    // the number with a point.
    EXPECT_EQ(byUser.at(0).at(0).toString(), "1,500000");
}

struct UnitCase
{
    QString nodeUnit;
    bool visible;
    QString suffix;
};

TEST_F(NumericSliderTest, UnitSuffixComesFromTheWidgetOrTheController)
{
    // An empty widget unit leaves the one from the controller, " mm". A unit set on the widget
    // takes precedence, and hiding the unit removes the suffix altogether.
    const std::vector<UnitCase> cases = {
        {"", true, " mm"},
        {"um", true, " um"},
        {"", false, ""},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.nodeUnit.toStdString());
        num.floatSlider->set_qor_node_unit(c.nodeUnit);
        num.floatSlider->setUnitVisible(c.visible);
        // The form is connected anew for each case, after the unit properties have been set.
        connectNumeric();
        EXPECT_EQ(num.floatSlider->get_spin_box()->suffix(), c.suffix);
        disconnectNumeric();
    }
}

struct WrongTypeCase
{
    const char* widget;
    const char* path;
    const char* message;
};

TEST_F(NumericSliderTest, WrongNodeTypeIsReportedAndLeavesTheChildrenDisabled)
{
    // There is no conversion between number kinds: a float slider rejects an integer node just as
    // an integer slider rejects a REAL32 one.
    const std::vector<WrongTypeCase> cases = {
        {"intSlider", "usr.var.real32", "ERROR: node usr.var.real32 is not of VT_I32 or VT_I64 type !"},
        {"intVSlider", "usr.var.string", "ERROR: node usr.var.string is not of VT_I32 or VT_I64 type !"},
        {"floatSlider", "usr.var.int", "ERROR: node usr.var.int is not of VT_R32 or VT_R64 type !"},
        {"floatVSlider", "usr.var.bool", "ERROR: node usr.var.bool is not of VT_R32 or VT_R64 type !"},
    };
    for (const WrongTypeCase& c : cases) {
        // The widgets are looked up by object name. All of them get their wrong node before the
        // single connect, so each must report its own error exactly once.
        auto* widget = numericRoot.findChild<QorNumericSliderBase*>(c.widget);
        ASSERT_NE(widget, nullptr);
        widget->set_qor_node_name(c.path);
    }
    connectNumeric();
    for (const WrongTypeCase& c : cases) {
        SCOPED_TRACE(c.widget);
        auto* widget = numericRoot.findChild<QorNumericSliderBase*>(c.widget);
        EXPECT_EQ(errorsOf(widget), QStringList{c.message});
        EXPECT_FALSE(widget->findChild<QAbstractSpinBox*>()->isEnabled());
        EXPECT_FALSE(widget->get_slider()->isEnabled());
        // The label follows the connection, not the node type: it stays enabled here and is
        // disabled after disconnecting.
        EXPECT_TRUE(widget->get_label()->isEnabled());
    }
    disconnectNumeric();
    EXPECT_FALSE(num.intSlider->get_label()->isEnabled());
}

TEST_F(NumericSliderTest, Int64BeyondThirtyTwoBitsIsShownReadOnlyAndNeverWritten)
{
    connectNumeric();
    QSpinBox* spin = num.intVSlider->get_spin_box();
    // 5000000000 is above 2147483647, the largest value a QSpinBox can hold, yet the text must
    // show the full number.
    EXPECT_EQ(spin->text(), "5000000000");
    EXPECT_TRUE(spin->isReadOnly());
    EXPECT_FALSE(num.intVSlider->get_slider()->isEnabled());
    // Neither the set action nor a slider action may write now, because the int-based children
    // cannot represent the node's value and would replace it with a smaller one.
    num.intVSlider->set_button_clicked();
    num.intVSlider->get_slider()->triggerAction(QAbstractSlider::SliderToMaximum);
    settle(50);
    EXPECT_EQ(writesOf("usr.var.int64Big"), 0u);
    // Back inside 32 bits the widget works as usual.
    sendInt("usr.var.int64Big", 5);
    ASSERT_TRUE(waitFor([&]() { return spin->text() == "5"; }));
    EXPECT_FALSE(spin->isReadOnly());
    EXPECT_TRUE(num.intVSlider->get_slider()->isEnabled());
    num.intVSlider->get_slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The step from 5 to 6 is written as INT64, so the node's own type is kept although the value
    // fits into 32 bits.
    EXPECT_TRUE(wasWritten("usr.var.int64Big", "INT64 6"));
}

TEST_F(NumericSliderTest, UnconnectedSlidersAreDisabledAndShowTheDefault)
{
    QorNumericSliderBase* widgets[] = {num.floatSlider, num.floatVSlider, num.intSlider, num.intVSlider};
    for (QorNumericSliderBase* widget : widgets) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_FALSE(widget->get_label()->isEnabled());
        EXPECT_FALSE(widget->findChild<QAbstractSpinBox*>()->isEnabled());
        EXPECT_FALSE(widget->get_slider()->isEnabled());
    }
    // Before the first connection the numeric getters return 0, while the default text is "---".
    EXPECT_EQ(num.floatSlider->get_value_float(), 0.0);
    EXPECT_EQ(num.intSlider->get_value_int(), 0);
    EXPECT_EQ(num.intSlider->defaultValueString(), "---");
    connectNumeric();
    EXPECT_EQ(num.floatSlider->get_value_float(), 12.5);
    EXPECT_TRUE(num.floatSlider->get_slider()->isEnabled());
    disconnectNumeric();
    EXPECT_FALSE(num.floatSlider->get_slider()->isEnabled());
    // Disconnecting disables the children but keeps the last value received.
    EXPECT_EQ(num.floatSlider->get_value_float(), 12.5);
}

} // namespace
