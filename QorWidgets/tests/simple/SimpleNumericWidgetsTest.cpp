/*
 * Drives the numeric spin boxes and the slider against a simulated controller and checks what they
 * show, what they write and what is left when their node is lost. A test sets ranges and values on
 * the simulator, binds a widget, acts on it with key or mouse events and then compares two
 * records: the texts requested for writing and the sets that reached the simulator. The second
 * record lags behind the first, so it is read through waitFor, or after settle when nothing may
 * arrive. SimpleNumericTest repeats its cases per locale, SimpleNeutralTest runs one case per
 * table row.
 */
#include "support/SimpleWidgetTest.h"

#include "QorWidgets/simple/QorSimpleDoubleSpinBox.h"
#include "QorWidgets/simple/QorSimpleIntSpinBox.h"
#include "QorWidgets/simple/QorSimpleSlider.h"
#include "TLV_Common/validators/DoubleValidator.h"

#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

#include <array>
#include <functional>
#include <limits>

using namespace FrameProxyTesting;

namespace {

using Texts = std::vector<std::string>;

// Every test runs in the C locale and in a German one, whose decimal comma
// must never reach the controller nor show in the widgets.
class SimpleNumericTest : public CSimpleWidgetTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process. It is saved here and put back in
        // TearDown, or the German one would leak into later tests.
        m_savedLocale = QLocale();
        const QLocale locale(QString::fromLatin1(GetParam()));
        QLocale::setDefault(locale);
        // The form's widgets take the locale of their frame.
        proxy.setLocale(locale);
        // Runs after both locales are set, so that whatever the base class creates already starts
        // with the locale under test.
        CSimpleWidgetTest::SetUp();
    }
    void TearDown() override { QLocale::setDefault(m_savedLocale); }

    // QAbstractSpinBox keeps its lineEdit() protected, so the edit field is looked up as a child
    // object instead.
    static QLineEdit* editOf(QWidget* box) { return box->findChild<QLineEdit*>(); }
    // Replaces the whole text and finishes the edit. Qt::Key_Tab is played as a loss of focus, any
    // other key is really pressed.
    static void typeAndFinish(QWidget* box, const QString& text, Qt::Key key)
    {
        // Without the selection the typed characters would be inserted into the old text.
        editOf(box)->selectAll();
        QTest::keyClicks(box, text);
        if (key == Qt::Key_Tab)
            focus(box, QEvent::FocusOut);
        else
            QTest::keyClick(box, key);
    }
    // Reads the simulator's own tree and so bypasses the widget. A missing node gives -1, which
    // can't be told apart from a node that holds -1.
    int64_t simulatorInteger(const std::string& path) const
    {
        std::string type;
        QorSim::CSimValue value;
        return nodes->tree().nodeInfo(path, type, value) ? value.integer : -1;
    }

private:
    QLocale m_savedLocale;
};

// The locale name becomes the suffix of the test name. Both names consist of letters and an
// underscore, which GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Locales, SimpleNumericTest, ::testing::Values("C", "de_DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(SimpleNumericTest, DoubleSpinBoxWritesTypedAndSteppedValues)
{
    // Range and value are settled before the box is bound, so that its first text and tool tip are
    // formed from them.
    controllerRanges("usr.vars.Real32", 0.0f, 10.0f);
    controllerSets("usr.vars.Real32", QorSim::CSimValue::real32(1.0f));
    settle();
    auto* box = bound<QorSimpleDoubleSpinBox>("usr.vars.Real32");
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), "1.000");
    EXPECT_EQ(box->toolTip(), "usr.vars.Real32\nVAR:REAL32\nMin: 0.000\nMax: 10.000");

    // Passing through writes nothing, not even the rounded value.
    tabThrough(box);
    // That nothing is sent can't be waited for, so a stray write gets time to arrive before the
    // count is read.
    settle();
    EXPECT_EQ(sets(), 0u);

    // A step is written at once, without Return: 1.000 plus 1 is requested as 2.000.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(writtenTexts(), Texts{"2.000"});
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    EXPECT_TRUE(lastSetCarries("REAL32 2"));

    // 12.3456 lies above the maximum, so the write carries 10. A typed value goes out with six
    // decimals, a stepped one with the three that are shown.
    typeAndFinish(box, "12.3456", Qt::Key_Return);
    EXPECT_EQ(writtenTexts(), (Texts{"2.000", "10.000000"}));
    EXPECT_TRUE(waitFor([&]() { return box->text() == "10.000" && sets() == 2; })) << box->text().toStdString();
    EXPECT_TRUE(lastSetCarries("REAL32 10"));
    EXPECT_EQ(box->value(), 10.0);
    focus(box, QEvent::FocusOut);

    // Escape drops what was typed.
    editOf(box)->selectAll();
    QTest::keyClicks(box, "3.5");
    // The value follows the typing before the edit is finished, though nothing has been written
    // yet.
    EXPECT_EQ(box->value(), 3.5);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), "10.000");
    // Leaving the box after Escape must not bring the dropped 3.5 back: the counts below stay at
    // the two earlier writes.
    focus(box, QEvent::FocusOut);
    settle();
    EXPECT_EQ(host.stack.count(), 2);
    EXPECT_EQ(sets(), 2u);
}

TEST_P(SimpleNumericTest, DoubleSpinBoxTakesAWideRangeForAnInvertedOne)
{
    // The minimum 5 lies above the maximum 1, so the box falls back to plus and minus ten million.
    controllerRanges("usr.vars.Real32", 5.0f, 1.0f);
    auto* box = bound<QorSimpleDoubleSpinBox>("usr.vars.Real32");
    EXPECT_EQ(box->minimum(), -10000000.0);
    EXPECT_EQ(box->maximum(), 10000000.0);
    EXPECT_EQ(box->text(), "1.500");
    // Range updates replace the validator: exactly one, with the range in effect.
    controllerRanges("usr.vars.Real32", 0.0f, 2.0f);
    // Called directly, so the checks below need no waiting.
    box->flags_changed(0);
    // A validator left over from the first range would make this list longer than one.
    const auto validators = box->findChildren<TLV_Common::CDoubleValidator*>();
    ASSERT_EQ(validators.size(), 1);
    EXPECT_EQ(editOf(box)->validator(), validators.first());
    EXPECT_EQ(validators.first()->bottom(), 0.0);
    EXPECT_EQ(validators.first()->top(), 2.0);
}

// A node whose minimum equals its maximum has no range: its value shows and
// any value may be written.
TEST_P(SimpleNumericTest, DoubleSpinBoxShowsAndWritesTheValueOfANodeWithoutARange)
{
    // The value 20 lies outside 0 to 0, so a box that clamped to these limits would show 0.000.
    controllerRanges("usr.vars.Real32", 0.0f, 0.0f);
    controllerSets("usr.vars.Real32", QorSim::CSimValue::real32(20.0f));
    settle();
    auto* box = bound<QorSimpleDoubleSpinBox>("usr.vars.Real32");
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), "20.000");
    EXPECT_EQ(box->minimum(), -10000000.0);
    EXPECT_EQ(box->maximum(), 10000000.0);
    // The decimal point is typed in the German locale too and must still be read as -12.5.
    typeAndFinish(box, "-12.5", Qt::Key_Return);
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    EXPECT_TRUE(lastSetCarries("REAL32 -12.5"));
}

TEST_P(SimpleNumericTest, IntSpinBoxClampsWritesToTheNodeRange)
{
    auto* box = bound<QorSimpleIntSpinBox>("usr.vars.Int32");
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), "42");
    // The box itself stays open up to the largest int. The node's limits are applied to the write,
    // which is why 250 can be typed below and 100 is sent.
    EXPECT_EQ(box->maximum(), std::numeric_limits<int>::max());

    // Each write is shown once the controller announces it.
    const auto written = [&](const Texts& texts) {
        // Waits for three things together: the requested texts, as many sets on the simulator, and
        // the last text back in the box. The next step then starts from the announced value.
        return waitFor([&]() {
            return writtenTexts() == texts && sets() == texts.size() && box->text() == QString::fromStdString(texts.back());
        });
    };
    typeAndFinish(box, "250", Qt::Key_Tab);
    EXPECT_TRUE(written({"100"}));
    // One step up from 100 is 101, which is clamped to 100 and still written, hence the second
    // entry. The step down then gives 99.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_TRUE(written({"100", "100"}));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(written({"100", "100", "99"}));
    EXPECT_TRUE(lastSetCarries("INT32 99"));
    typeAndFinish(box, "-1234", Qt::Key_Return);
    // Return has already written the clamped 0, so losing the focus must not add another.
    focus(box, QEvent::FocusOut);
    EXPECT_TRUE(written({"100", "100", "99", "0"}));

    // Unlike the double box, this one takes equal limits as a real range: 77 and the step after it
    // are both written as 0.
    controllerRanges("usr.vars.Int32", 0.0f, 0.0f);
    typeAndFinish(box, "77", Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_TRUE(written({"100", "100", "99", "0", "0", "0"}));
}

TEST_P(SimpleNumericTest, IntSpinBoxLeavesValuesBeyondThirtyTwoBitsAlone)
{
    // This node holds 2 to the power of 40, which doesn't fit an int, and the box shows 0.
    // Finishing without an edit must not write that 0 over the node's value.
    auto* box = bound<QorSimpleIntSpinBox>("usr.vars.Int64");
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), "0");
    tabThrough(box);
    QTest::keyClick(box, Qt::Key_Return);
    focus(box, QEvent::FocusOut);
    settle();
    EXPECT_EQ(sets(), 0u);
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_EQ(simulatorInteger("usr.vars.Int64"), int64_t(1) << 40);
}

// One row: band thresholds, a value the controller announces, the style sheet.
struct BandCase
{
    const char* name;
    // Lower bounds of bands one to five. A value falls in the band whose threshold it has reached
    // while it is still below the next: with 0, 10, 20, 30, 40 the value 25 is in the third. The
    // largest int puts a band out of reach.
    std::array<int, 5> thresholds;
    int value;
    const char* styleSheet;
};

const int g_Max = std::numeric_limits<int>::max();
const BandCase g_BandCases[] = {
    {"FirstBand", {0, 10, g_Max, g_Max, g_Max}, 5, "background : #ff7f7f; color: #000000"},
    {"SecondBandFromItsThreshold", {0, 10, g_Max, g_Max, g_Max}, 10, "background : #ffff7f; color: #000000"},
    {"ThirdBand", {0, 10, 20, 30, 40}, 25, "background : #aaff7f; color: #000000"},
    {"FifthBandOpenUpwards", {0, 10, 20, 30, 40}, 4000, "background : #ff7f7f; color: #000000"},
    {"BelowTheFirstThreshold", {0, 10, g_Max, g_Max, g_Max}, -1, ""},
    {"DescendingThresholds", {50, 40, 30, 20, 10}, 5, ""},
    {"DefaultThresholds", {g_Max, g_Max, g_Max, g_Max, g_Max}, 7, ""},
};

// Both spin boxes colour themselves by the same bands.
TEST_P(SimpleNumericTest, SpinBoxesColourThemselvesByValueBand)
{
    // Wide enough for each value in the table, from -1 to 4000.
    controllerRanges("usr.vars.Real64", -100000.0f, 100000.0f);
    auto* real = bound<QorSimpleDoubleSpinBox>("usr.vars.Real64");
    auto* integer = new QorSimpleIntSpinBox(&proxy);
    integer->set_qor_node_name("usr.vars.Int32");
    // The second box is created by hand, so the proxy has to connect it to the node name just set.
    proxy.refresh_connections(true);
    ASSERT_TRUE(waitFor([&]() { return integer->isEnabled() && real->isEnabled(); }));
    // The rows run in order on the same two boxes, so a row with an empty style sheet after a
    // coloured one also checks that the colour is taken away again.
    for (const BandCase& row : g_BandCases) {
        SCOPED_TRACE(row.name);
        for (int band = 1; band <= 5; ++band) {
            // Gives color1Threshold to color5Threshold. QObject accepts unknown names as dynamic
            // properties, so a misspelt one would show only as a wrong style sheet.
            const QByteArray property = "color" + QByteArray::number(band) + "Threshold";
            // The double box has thresholds of type double, so out of reach means the largest
            // double here.
            real->setProperty(property, row.thresholds[size_t(band - 1)] == g_Max
                                            ? std::numeric_limits<double>::max()
                                            : double(row.thresholds[size_t(band - 1)]));
            integer->setProperty(property, row.thresholds[size_t(band - 1)]);
        }
        controllerSets("usr.vars.Real64", QorSim::CSimValue::real64(row.value));
        controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(row.value));
        ASSERT_TRUE(waitFor([&]() { return integer->value() == row.value && real->value() == row.value; }));
        EXPECT_EQ(real->styleSheet(), row.styleSheet);
        EXPECT_EQ(integer->styleSheet(), row.styleSheet);
    }
    EXPECT_EQ(host.stack.count(), 0);

    // The band's colour is what the widget paints.
    real->setColor1Threshold(0.0);
    // The last row left the other four thresholds out of reach, so 1.25 can fall only into band
    // one, which now starts at 0.
    real->setBackgroundColor1(QColor(0, 0, 255));
    controllerSets("usr.vars.Real64", QorSim::CSimValue::real64(1.25));
    ASSERT_TRUE(waitFor([&]() { return real->value() == 1.25; }));
    real->resize(160, 30);
    const QImage image = real->grab().toImage();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            blue += QColor(image.pixel(x, y)) == QColor(0, 0, 255) ? 1 : 0;
    // A third of the area leaves room for the digits, the frame and the buttons.
    EXPECT_GT(blue, image.width() * image.height() / 3);
}

TEST_P(SimpleNumericTest, SliderRoundsTheRangeAndShowsItsOwnToolTip)
{
    controllerRanges("usr.vars.Real64", -2.5f, 7.5f);
    auto* slider = bound<QorSimpleSlider>("usr.vars.Real64");
    ASSERT_TRUE(slider->isEnabled());
    // Both halves go up: -2.5 becomes -2 and 7.5 becomes 8. The tool tip keeps the unrounded
    // limits.
    EXPECT_EQ(slider->minimum(), -2);
    EXPECT_EQ(slider->maximum(), 8);
    EXPECT_EQ(slider->pageStep(), 1);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(slider->toolTip(), "usr.vars.Real64\nMin: -2.5\nMax: 7.5");

    controllerRanges("usr.vars.Real64", 5.0f, 1.0f);
    proxy.refresh_connections(true);
    // An inverted range opens the slider to all ints.
    ASSERT_TRUE(waitFor([&]() { return slider->minimum() == std::numeric_limits<int>::min(); }));
    EXPECT_EQ(slider->maximum(), std::numeric_limits<int>::max());

    // A narrower range clamps what is shown and writes nothing.
    controllerRanges("usr.vars.Real64", 0.0f, 1.0f);
    proxy.refresh_connections(true);
    ASSERT_TRUE(waitFor([&]() { return slider->maximum() == 1; }));
    // The shown 2 is clamped to 1. QSlider reports this as a value change just as it does a user's
    // move, so the zero counts below show that the two are told apart.
    EXPECT_EQ(slider->value(), 1);
    settle();
    EXPECT_EQ(sets(), 0u);
    EXPECT_EQ(host.stack.count(), 0);
}

TEST_P(SimpleNumericTest, DraggingTheSliderWritesEveryPosition)
{
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(0));
    settle();
    auto* slider = bound<QorSimpleSlider>("usr.vars.Int32");
    slider->setOrientation(Qt::Horizontal);
    proxy.resize(420, 60);
    // With values from 0 to 100 over about 400 pixels, a move of 15 pixels is nearly four values,
    // so ten moves give ten different positions.
    slider->setGeometry(10, 10, 400, 30);
    proxy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&proxy));
    ASSERT_EQ(slider->value(), 0);

    // QSlider's own initStyleOption is protected, so the option is filled by hand to ask the style
    // where the handle lies.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_SliderHandle;
    const QPoint handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    // Through the window, as the window system delivers them, so that the
    // moves carry the held button and drag.
    QWindow* window = slider->window()->windowHandle();
    // The events go to the window, so points inside the slider are converted to window
    // coordinates.
    const auto at = [&](const QPoint& point) { return slider->mapTo(slider->window(), point); };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(handle));
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, at(handle + QPoint(step * 15, 0)));
    // Released where the last move ended, so the release adds no eleventh write.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(handle + QPoint(150, 0)));

    EXPECT_EQ(host.stack.count(), 10);
    EXPECT_TRUE(waitFor([&]() { return sets() == 10; })) << sets();
    // The echoes of the earlier positions may still be arriving; the last one
    // leaves the slider where the drag ended.
    EXPECT_TRUE(waitFor([&]() { return writtenTexts().back() == std::to_string(slider->value()); }))
        << writtenTexts().back() << " vs " << slider->value();
}

// What a widget shows once it lost its node, by cause.
struct NeutralCase
{
    const char* name;
    // Takes the fixture as an argument, because the table is built before a test object exists.
    std::function<QWidget*(CSimpleWidgetTest&)> bind;
    bool disconnect; // else: rebound to a STRING node
    bool showsZero;  // else: keeps its value
    bool keepsToolTip;
};

// GoogleTest finds this by the argument type. Without it a failing row would be printed as raw
// bytes.
void PrintTo(const NeutralCase& row, std::ostream* out) { *out << row.name; }

class SimpleNeutralTest : public CSimpleWidgetTest, public ::testing::WithParamInterface<NeutralCase>
{
public:
    template <class W>
    static std::function<QWidget*(CSimpleWidgetTest&)> binder(const char* node)
    {
        // The cast is unchecked and holds only because the test passes its own fixture, which
        // derives from SimpleNeutralTest.
        return [node](CSimpleWidgetTest& t) { return static_cast<SimpleNeutralTest&>(t).bound<W>(node); };
    }
    using CSimpleWidgetTest::proxy;
    using CSimpleWidgetTest::ctrl;
};

double shownValue(QWidget* widget)
{
    if (auto* box = qobject_cast<QDoubleSpinBox*>(widget))
        return box->value();
    if (auto* box = qobject_cast<QSpinBox*>(widget))
        return box->value();
    // A widget that is neither spin box must be a QSlider, as this cast isn't checked.
    return static_cast<QSlider*>(widget)->value();
}

TEST_P(SimpleNeutralTest, ShowsWhatTheWidgetShowsWithoutANode)
{
    const NeutralCase& row = GetParam();
    QWidget* widget = row.bind(*this);
    ASSERT_TRUE(widget->isEnabled());
    const double value = shownValue(widget);
    // With a value of 0, showing zero and keeping the value would look the same. The tool tip must
    // be non-empty for the same reason.
    ASSERT_NE(value, 0.0);
    const QString toolTip = widget->toolTip();
    ASSERT_FALSE(toolTip.isEmpty());

    if (row.disconnect) {
        proxy.disconnectExternalController(ctrl);
    } else {
        // Gets from the QWidget to its INodeConsumer interface. qt_metacast returns a pointer
        // already adjusted to that interface, so the cast from void* is valid.
        static_cast<INodeConsumer*>(widget->qt_metacast(INodeConsumer_iid))->set_qor_node_name("usr.vars.String");
        proxy.refresh_connections(true);
    }
    ASSERT_TRUE(waitFor([&]() { return !widget->isEnabled(); }));
    EXPECT_EQ(shownValue(widget), row.showsZero ? 0.0 : value);
    EXPECT_EQ(widget->toolTip(), row.keepsToolTip ? toolTip : QString());
}

// The spin boxes fall back to 0 and the slider keeps its position. The slider is also the one
// whose tool tip depends on the cause: it survives a disconnect but not a node of the wrong type.
const NeutralCase g_NeutralCases[] = {
    {"DoubleSpinBoxDisconnected", SimpleNeutralTest::binder<QorSimpleDoubleSpinBox>("usr.vars.Real64"), true, true, false},
    {"DoubleSpinBoxOnString", SimpleNeutralTest::binder<QorSimpleDoubleSpinBox>("usr.vars.Real64"), false, true, false},
    {"IntSpinBoxDisconnected", SimpleNeutralTest::binder<QorSimpleIntSpinBox>("usr.vars.Int32"), true, true, true},
    {"IntSpinBoxOnString", SimpleNeutralTest::binder<QorSimpleIntSpinBox>("usr.vars.Int32"), false, true, true},
    {"SliderDisconnected", SimpleNeutralTest::binder<QorSimpleSlider>("usr.vars.Int32"), true, false, true},
    {"SliderOnString", SimpleNeutralTest::binder<QorSimpleSlider>("usr.vars.Int32"), false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, SimpleNeutralTest, ::testing::ValuesIn(g_NeutralCases),
                         [](const ::testing::TestParamInfo<NeutralCase>& info) { return info.param.name; });

} // namespace
