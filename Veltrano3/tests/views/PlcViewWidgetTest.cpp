// The PLC lamps against the PLC word of a simulated controller.
#include "ViewTestSupport.h"

#include "Veltrano3/views/PlcViewWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <gtest/gtest.h>

using ViewTesting::lampColour;

namespace {

// The order matters: entry i belongs to bits[i] and expected[i] in the controller test, and the
// device lamps come before the job lamps, so the two lamps of the collapsed view read as {devices,
// job}.
const char* const g_Leds[] = {"lab_devReadyLED",  "lab_devFailureLED",   "lab_devSetupLED",   "lab_devAwakeLED",
                              "lab_jobReadyLED",  "lab_jobActiveLED",    "lab_jobCompletedLED", "lab_jobFailedLED"};

QLabel* child(const QWidget& widget, const char* name)
{
    return widget.findChild<QLabel*>(QLatin1String(name));
}

// Asks isHidden() because the panel is never shown here: isVisible() would be false for each
// child, while isHidden() tells which lamps the panel itself took away. The length of the result
// therefore counts the lamps in the current view.
QStringList visibleLampColours(const CPlcViewWidget& panel)
{
    QStringList colours;
    for (const char* name : g_Leds) {
        if (!child(panel, name)->isHidden())
            colours << lampColour(child(panel, name));
    }
    return colours;
}

TEST(PlcViewWidgetTest, WithoutControllerShowsGreyLampsAndTheCollapsedTextsSurviveALanguageChange)
{
    CPlcViewWidget panel;
    panel.setController(nullptr);
    EXPECT_EQ(visibleLampColours(panel), ViewTesting::repeated(8, QStringLiteral("grey")));
    // Taken before the collapse, since the hint changes with the view.
    const int expandedHeight = panel.minimumSizeHint().height();

    panel.setCollapsedView();
    EXPECT_EQ(visibleLampColours(panel), ViewTesting::repeated(2, QStringLiteral("grey")));
    EXPECT_EQ(panel.minimumSizeHint().height(), child(panel, "lab_devReadyLED")->minimumHeight());
    EXPECT_LT(panel.minimumSizeHint().height(), expandedHeight);

    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the texts can be read without running the event loop. A
    // retranslation that forgot the collapsed state would put back "Devices ready".
    QCoreApplication::sendEvent(&panel, &change);
    EXPECT_EQ(child(panel, "lab_devReady")->text(), "Devices");
    EXPECT_EQ(child(panel, "lab_jobReady")->text(), "Job");
    panel.setUncollapsedView();
    EXPECT_EQ(child(panel, "lab_devReady")->text(), "Devices ready");
    EXPECT_EQ(child(panel, "lab_jobFailed")->text(), "Last job failed");
}

class PlcViewWidgetControllerTest : public TLV_CAL_Tests::CControllerTest
{
};

TEST_F(PlcViewWidgetControllerTest, EachBitDrivesItsLampAndTheCollapsedLampsSummarise)
{
    TLV_CAL::CAbstractSystemController* controller = addController();
    ASSERT_TRUE(controller && connectThreaded(controller));
    CPlcViewWidget panel;
    panel.setController(controller);

    // Expanded: one lamp per bit, in the order of g_Leds.
    const QString expected[] = {"green", "red", "yellow", "green", "green", "yellow", "green", "red"};
    // Paired with expected[] by index, not by bit value: 0x4 at index 0 turns lab_devReadyLED
    // green, and 0x1 at index 3 turns lab_devAwakeLED green. Each word holds a single bit, so the
    // lamp of the round before must also go out.
    const uint32_t bits[] = {0x4, 0x2, 0x8, 0x1, 0x10, 0x20, 0x40, 0x80};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(g_Leds[i]);
        ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, bits[i]));
        QStringList colours = ViewTesting::repeated(8, QStringLiteral("grey"));
        colours[i] = expected[i];
        EXPECT_EQ(visibleLampColours(panel), colours);
    }
    // 0x30 is 0x10 | 0x20: expanded lamps do not exclude each other, whereas the collapsed job
    // lamp shows just green for the same bits.
    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, 0x30));
    EXPECT_EQ(lampColour(child(panel, "lab_jobReadyLED")), "green");
    EXPECT_EQ(lampColour(child(panel, "lab_jobActiveLED")), "yellow");

    panel.setCollapsedView();
    struct Case
    {
        uint32_t word;
        const char* devices;
        const char* job;
    };
    // The collapsed colours are not those of the single lamps: 0x1 alone makes the devices lamp
    // red, though the awake lamp itself is green.
    const Case cases[] = {
        {0x1, "red", "grey"},       // awake, not ready
        {0x4 | 0x2 | 0x1, "green", "grey"}, // ready wins over failure and awake
        {0x8, "yellow", "grey"},
        {0x80, "grey", "red"},      // the failed last job alone
        {0x30 | 0x80, "grey", "green"}, // ready wins over active and failed
        {0x20, "grey", "yellow"},
        {0x40 | 0x2, "grey", "grey"}, // completed and failure do not show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, c.word));
        EXPECT_EQ(visibleLampColours(panel), (QStringList{c.devices, c.job}));
    }

    // Without a controller every lamp goes grey and later words change nothing.
    panel.setController(nullptr);
    panel.setUncollapsedView();
    // 0xff sets all eight bits, so a connection left over from the old controller would colour the
    // lamps.
    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, 0xff));
    EXPECT_EQ(visibleLampColours(panel), ViewTesting::repeated(8, QStringLiteral("grey")));
}

} // namespace
