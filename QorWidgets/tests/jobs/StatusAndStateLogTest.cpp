#include "JobWidgetFixture.h"

#include "QorWidgets/jobs/QorJobDeviceStatus.h"
#include "QorWidgets/jobs/QorJobLaserStatus.h"
#include "QorWidgets/jobs/QorPlcStatusLamp.h"
#include "QorWidgets/jobs/QorState.h"
#include "QorWidgets/text/TlvTextEdit.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace JobTesting;

namespace {

// "green", "grey" or "red": the image a fixed-image lamp shows.
std::string lampImage(const QLabel* label)
{
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    for (const char* colour : {"green", "grey", "red"}) {
        if (QPixmap(QStringLiteral(":/LED_%1.png").arg(colour)).toImage() == shown)
            return colour;
    }
    return "other";
}

// The same for the skinned lamp's built-in sheets.
std::string lampSheet(const QorPlcStatusLamp* lamp)
{
    const QString sheet = lamp->get_lamp_label()->styleSheet();
    for (const char* colour : {"green", "grey", "red"}) {
        if (sheet.contains(QStringLiteral("url(:/LED_%1.png)").arg(colour)))
            return colour;
    }
    return "other";
}

class StatusLampTest : public JobWidgetTest
{
protected:
    void SetUp() override
    {
        JobWidgetTest::SetUp();
        makeForm(Binding::ControllerProxy);
    }
};

TEST_F(StatusLampTest, LampsFollowTheStateWord)
{
    QorPlcStatusLamp deviceLamp(w.lamp->parentWidget());
    deviceLamp.setProperty("plcState", QorPlcStatusLamp::DeviceStatus);
    consumers << &deviceLamp;
    connectForm();
    const struct
    {
        uint32_t word;
        const char* device; // QorJobDeviceStatus, QorJobLaserStatus, lamp (laser), lamp (device)
        const char* laser;
        const char* lampLaser;
        const char* lampDevice;
    } cases[] = {
        {0x12, "green", "grey", "grey", "green"}, {0x2, "grey", "grey", "grey", "red"},
        {0x20, "green", "green", "green", "green"}, {0x30, "green", "grey", "grey", "green"},
        {0x0, "grey", "grey", "grey", "grey"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sendState(c.word)) << std::hex << c.word;
        EXPECT_EQ(lampImage(w.device->get_lamp_label()), c.device) << std::hex << c.word;
        EXPECT_EQ(lampImage(w.laser->get_lamp_label()), c.laser) << std::hex << c.word;
        EXPECT_EQ(lampSheet(w.lamp), c.lampLaser) << std::hex << c.word;
        EXPECT_EQ(lampSheet(&deviceLamp), c.lampDevice) << std::hex << c.word;
    }

    // Switching what the lamp shows swaps the icon and the lamp at once.
    ASSERT_TRUE(sendState(0x2));
    EXPECT_TRUE(w.lamp->get_icon_label()->styleSheet().contains("url(:/laser.png)"));
    w.lamp->setProperty("plcState", QorPlcStatusLamp::DeviceStatus);
    EXPECT_TRUE(w.lamp->get_icon_label()->styleSheet().contains("url(:/devices.png)"));
    EXPECT_EQ(lampSheet(w.lamp), "red");
    EXPECT_TRUE(w.device->get_lamp_label()->isEnabled());

    // Losing the controller greys and disables every lamp.
    ASSERT_TRUE(sendState(0x20));
    disconnectForm();
    EXPECT_EQ(lampImage(w.device->get_lamp_label()), "grey");
    EXPECT_EQ(lampImage(w.laser->get_lamp_label()), "grey");
    EXPECT_EQ(lampSheet(w.lamp), "grey");
    EXPECT_EQ(lampSheet(&deviceLamp), "grey");
    for (QLabel* label : {w.device->get_lamp_label(), w.device->get_icon_label(), w.laser->get_lamp_label(),
                          w.laser->get_icon_label(), w.lamp->get_lamp_label(), w.lamp->get_icon_label()})
        EXPECT_FALSE(label->isEnabled()) << label->objectName().toStdString();
}

TEST_F(StatusLampTest, StateLogWritesOneStampedLinePerWord)
{
    connectForm();
    // The connection's own read writes nothing.
    EXPECT_TRUE(w.state->get_edit_box()->toPlainText().isEmpty());
    QSignalSpy received(w.state, &QorState::new_state_received);
    ASSERT_TRUE(sendState(0x30));
    const QStringList lines = w.state->get_edit_box()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString(93, '-'));
    EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d\d  \d\d:\d\d:\d\d \(0x30\)  JOB_READY JOB_ACTIVE$)")
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toInt(), 0x30);
    // A bit without a name travels too and shows only in the value.
    ASSERT_TRUE(sendState(0x100010));
    EXPECT_TRUE(w.state->get_edit_box()->toPlainText().endsWith(" (0x100010)  JOB_READY"));
}

TEST(QorStateTest, LineTextsAndLineLimit)
{
    const struct
    {
        int word;
        const char* text;
    } cases[] = {
        {0x0, " (0x0) "},
        {0x100010, " (0x100010)  JOB_READY"},
        {0x3ffff,
         " (0x3ffff)  DEVICES_AWAKE DEVICES_FAILURE DEVICES_READY DEVICES_SETUP JOB_READY JOB_ACTIVE JOB_COMPLETED "
         "JOB_FAILED SYS_SAFE JOB_PAUSED JOB_PILOTED JOB_PRELOADED JOB_STOPPING READY_FOR_POWER_OFF SYSTEM_READY "
         "ATTENTION SYS_SAFE_REQUEST JOB_PRELOAD"},
        {int(0x80000000u), " (0x80000000) "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QorState::describeState(c.word).toStdString(), c.text);

    QorState state;
    state.set_max_lines(3);
    state.process_controllerPlcStateChanged(0x10);
    state.process_controllerPlcStateChanged(0x20);
    const QStringList lines = state.get_edit_box()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(" (0x10)  JOB_READY")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString(93, '-'));
    EXPECT_TRUE(lines[2].endsWith(" (0x20)  JOB_ACTIVE")) << lines[2].toStdString();

    // Free text is taken literally; without a separator a word is one line.
    state.set_max_lines(-1);
    state.clear();
    state.set_separator_line(QString());
    state.log_text("<b>%s</b>");
    state.insert_text("%s", "<i>x</i>");
    state.process_controllerPlcStateChanged(0x2);
    const QStringList free = state.get_edit_box()->toPlainText().split('\n');
    ASSERT_EQ(free.size(), 3);
    EXPECT_EQ(free[0], "<b>%s</b>");
    EXPECT_EQ(free[1], "<i>x</i>");
    EXPECT_TRUE(free[2].endsWith(" (0x2)  DEVICES_FAILURE"));
}

TEST(QorStateTest, HeaderAndCollapseButton)
{
    QorState state;
    state.show();
    QWidget* button = state.get_button();
    QWidget* view = state.get_edit_box();
    EXPECT_EQ(state.get_label()->text(), "PLC State");
    EXPECT_EQ(button->toolTip(), "Collapse/Expand Textbox");

    state.collapse();
    EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(button->styleSheet().contains("arrow_down.png"));
    // No collapse button: the view comes back.
    state.set_collapse_button(false);
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(button->isHidden());
    // A header shows the button again, an empty one hides it.
    state.set_header_text("Log");
    EXPECT_FALSE(button->isHidden());
    state.set_collapse_button(true);
    state.set_header_text(QString());
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(state.get_label()->isHidden());
    state.set_resize_on_collapse(true);
    state.set_header_text("PLC State");
    const QSize size = state.size();
    state.collapse_clicked();
    EXPECT_EQ(state.size(), size);
    state.expand();
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(button->styleSheet().contains("arrow_up.png"));
}

} // namespace
