/*
 * Drives the job buttons of a whole form against a simulated controller. The fixture builds the
 * form for one of two proxy bindings, connectForm links it, and sendState sends a state word that
 * decides which buttons are enabled. Presses are judged by the commands the simulation has
 * counted, so a test first waits for a command and then for the state word it causes. Every test
 * runs once per binding.
 */
#include "JobWidgetFixture.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/jobs/QorJobAbort.h"
#include "QorWidgets/jobs/QorJobAbortClassic.h"
#include "QorWidgets/jobs/QorJobControl.h"
#include "QorWidgets/jobs/QorJobStart.h"
#include "QorWidgets/jobs/QorJobStartClassic.h"
#include "QorWidgets/jobs/QorJobStop.h"
#include "QorWidgets/jobs/QorJobTeachIn.h"

#include <QPushButton>

using namespace JobTesting;

namespace {

class JobButtonsTest : public JobWidgetTest, public ::testing::WithParamInterface<Binding>
{
protected:
    // The base set-up has to come first; the form is then built for the binding of this run.
    void SetUp() override
    {
        JobWidgetTest::SetUp();
        makeForm(GetParam());
    }
    // Enabled buttons as letters: start, abort, start classic, abort classic,
    // stop, teach-in, control start, control abort, control stop.
    std::string enabledButtons() const
    {
        const QPushButton* buttons[] = {w.start->get_start_button(),    w.abort->get_abort_button(),
                                        w.startClassic->get_start_button(), w.abortClassic->get_abort_button(),
                                        w.stop->get_stop_button(),      w.teachIn->get_start_button(),
                                        w.control->get_start_button(),  w.control->get_abort_button(),
                                        w.control->get_stop_button()};
        // One string for all nine buttons shows the whole pattern in a failure, not just the first
        // button that differs.
        std::string text;
        for (const QPushButton* button : buttons)
            text += button->isEnabled() ? 'x' : '.';
        return text;
    }
    // Sums the four job commands, so a result of 0 shows that none of them was sent.
    size_t jobCommands() const
    {
        size_t count = 0;
        for (const char* command : {"MarkStart", "MarkStop", "MarkAbort", "PilotStart"})
            count += countCommand(command);
        return count;
    }
};

TEST_P(JobButtonsTest, EnabledButtonsFollowTheStateWord)
{
    connectForm();
    // Right after connecting, on a ready word, the whole job control row is enabled.
    EXPECT_EQ(enabledButtons(), "x.x.xxxxx");
    // Word 0x20 gives ".x.xxxxxx": both single start buttons are off, and both aborts, stop,
    // teach-in and the control row are on. In 0x30 the 0x10 bit wins over 0x20, so the pattern is
    // that of 0x10.
    const struct
    {
        uint32_t word;
        const char* enabled;
    } cases[] = {
        {0x0, "........."},  {0x2, "....xx..."},  {0x10, "x.x..xx.."},
        {0x12, "x.x..xx.."}, {0x20, ".x.xxxxxx"}, {0x30, "x.x..xx.."},
    };
    const QString pause = QorWidgets::jobControlSheet(QorWidgets::JobSheet::Pause);
    for (const auto& c : cases) {
        ASSERT_TRUE(sendState(c.word)) << std::hex << c.word;
        EXPECT_EQ(enabledButtons(), c.enabled) << std::hex << c.word;
        // The start button of the control row wears the pause face for 0x20 alone, not for 0x30.
        EXPECT_EQ(w.control->get_start_button()->styleSheet() == pause, c.word == 0x20) << std::hex << c.word;
    }
    // Following the state word must not send anything by itself.
    EXPECT_EQ(jobCommands(), 0u);
}

TEST_P(JobButtonsTest, PressesSendTheJobCommands)
{
    // Without a controller nothing is sent, whatever the word.
    w.start->process_controllerPlcStateChanged(0x10);
    w.control->process_controllerPlcStateChanged(0x20);
    w.start->job_start_clicked();
    w.control->job_start_clicked();
    w.abort->job_abort_clicked();
    w.teachIn->job_pilot_clicked();
    w.stop->job_stop_clicked();
    // That nothing comes cannot be waited for, so a wrongly sent command gets 100 ms to show up
    // before the count.
    settle(100);
    EXPECT_EQ(jobCommands(), 0u);

    connectForm();
    ASSERT_TRUE(sendState(0x10));
    w.start->get_start_button()->click();
    ASSERT_TRUE(waitFor([&]() { return countCommand("MarkStart") == 1; }));
    // The simulated controller starts the job and reports it.
    ASSERT_TRUE(waitFor([&]() { return w.start->get_last_state() == 0x20; }));
    // The same slot acts by the last state: in 0x10 it sent MarkStart, now in 0x20 it sends
    // MarkStop. Waiting for the state above is therefore essential, or a second start could go
    // out.
    w.start->job_start_clicked();
    ASSERT_TRUE(waitFor([&]() { return countCommand("MarkStop") == 1; }));
    ASSERT_TRUE(waitFor([&]() { return w.start->get_last_state() == 0x10; }));

    ASSERT_TRUE(sendState(0x20));
    // In 0x20 the start button of the control row sends MarkAbort, where the single start button
    // sends MarkStop. The one MarkStart counted is still that of the first click.
    w.control->get_start_button()->click();
    ASSERT_TRUE(waitFor([&]() { return countCommand("MarkAbort") == 1; }));
    EXPECT_EQ(countCommand("MarkStart"), 1u);
}

TEST_P(JobButtonsTest, TeachInNeedsThePilotPen)
{
    connectForm();
    ASSERT_TRUE(sendState(0x10));
    // The button is enabled in 0x10 even without the pen; the press then writes an error line and
    // sends no command.
    w.teachIn->get_start_button()->click();
    EXPECT_TRUE(errorLines().contains("teachIn   ERROR  Teach-In:  no 'pilot'-pen found !"))
        << errorLines().join('|').toStdString();
    settle(100);
    EXPECT_EQ(jobCommands(), 0u);

    QorSim::setPilotPen(*nodes, true);
    settle(100);
    w.teachIn->get_start_button()->click();
    const QString handle = QString::number(ctrl);
    EXPECT_TRUE(errorLines().contains("teachIn   JobPilot  HC=" + handle)) << errorLines().join('|').toStdString();
    ASSERT_TRUE(waitFor([&]() { return countCommand("PilotStart") == 1; }));
    EXPECT_EQ(argumentsOf("PilotStart").front(), (std::vector<std::string>{"NAME PilotStart", "INT32 1"}));
    ASSERT_TRUE(waitFor([&]() { return w.teachIn->get_last_state() == 0x20; }));

    // With teach-in active the same button aborts instead of starting, although the word is 0x10
    // again.
    QorSim::setTeachInActive(*nodes, true);
    ASSERT_TRUE(sendState(0x10));
    w.teachIn->get_start_button()->click();
    EXPECT_TRUE(errorLines().contains("teachIn   JobAbort  HC=" + handle)) << errorLines().join('|').toStdString();
    ASSERT_TRUE(waitFor([&]() { return countCommand("MarkAbort") == 1; }));
    EXPECT_EQ(countCommand("PilotStart"), 1u);

    // The pen goes away again.
    QorSim::setPilotPen(*nodes, false);
    settle(100);
    ASSERT_TRUE(sendState(0x10));
    w.teachIn->get_start_button()->click();
    settle(100);
    // One PilotStart and one MarkAbort from before: without the pen, this last press added
    // neither, even though teach-in is still marked active.
    EXPECT_EQ(countCommand("PilotStart") + countCommand("MarkAbort"), 2u);
}

TEST_P(JobButtonsTest, ToolTipPropertyReachesTheButtons)
{
    // Set by property name, the way a form file does it. The control row passes its text to start
    // and abort but not to stop, and the separate stop button keeps its own default.
    w.start->setProperty("tooltip", "Go");
    w.control->setProperty("tooltip", "Row");
    EXPECT_EQ(w.start->get_start_button()->toolTip(), "Go");
    EXPECT_EQ(w.start->toolTip(), "Go");
    EXPECT_EQ(w.control->get_start_button()->toolTip(), "Row");
    EXPECT_EQ(w.control->get_abort_button()->toolTip(), "Row");
    EXPECT_EQ(w.control->get_stop_button()->toolTip(), "");
    EXPECT_EQ(w.stop->get_stop_button()->toolTip(), "Stop marking");
}

INSTANTIATE_TEST_SUITE_P(BothProxies, JobButtonsTest, ::testing::Values(Binding::ControllerProxy, Binding::FrameProxy),
                         [](const ::testing::TestParamInfo<Binding>& info) {
                             return info.param == Binding::ControllerProxy ? "ControllerProxy" : "FrameProxy";
                         });

} // namespace
