// The job-control view against a simulated controller, without the program's
// lifetime manager: the view is handed its controllers directly.
#include "ViewTestSupport.h"

#include "QorSim/JobRun.h"
#include "QorSim/PlcStateCommands.h"
#include "QorWidgets/jobs/QorJobStart.h"
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/simple/QorSimpleLabel.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/views/JobControlViewWidget.h"
#include "Veltrano3/views/PlcViewWidget.h"
#include "Veltrano3/widgets/ElidedLabel.h"
#include "TestSupport/WaitBounds.h"

#include <QDataStream>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// Goes through QPixmap and back to QImage because the view's pictures take the same way before
// they are compared. QImage compares by content, so two separately loaded copies of one logo are
// equal.
QImage logo(bool on)
{
    return QPixmap(on ? QStringLiteral(":/Veltrano/Resources/Application/Veltrano_logo_on.svg.png")
                      : QStringLiteral(":/Veltrano/Resources/Application/Veltrano_logo_off.svg.png"))
        .toImage();
}

// "on"/"off" for each logo the view announced.
QStringList logoSequence(const QSignalSpy& spy)
{
    QStringList sequence;
    for (const QList<QVariant>& arguments : spy) {
        const QImage image = arguments.at(0).value<QPixmap>().toImage();
        // A picture that is neither logo becomes "?", so an unexpected one fails the comparison of
        // the sequence instead of being dropped from it.
        sequence << (image == logo(true) ? "on" : image == logo(false) ? "off" : "?");
    }
    return sequence;
}

// Finds the label by its object name and gives null when there is none; the tests dereference the
// result directly, so a renamed label in the form breaks them here.
QLabel* label(const QWidget& view, const char* name)
{
    return view.findChild<QLabel*>(QLatin1String(name));
}

// Writes the fields in the order the view reads them: a qint32 1, the lock, the controller id and
// the panel flag. A null showPlc leaves the last field out. For the id "Qor#:1610", nine
// characters, that makes 4 + 1 + (4 + 18) = 27 bytes, or 28 with the flag.
QByteArray widgetData(bool locked, const QString& id, const bool* showPlc)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << qint32(1) << locked << id;
    if (showPlc)
        stream << *showPlc;
    return data;
}

TEST(JobControlViewWidgetTest, NamesTheDesiredControllerAndRestoresItsWidgetData)
{
    // A fresh view has neither a viewed nor a desired controller, hence the dashes and the
    // disabled name.
    CJobControlViewWidget view;
    QLabel* name = label(view, "lab_controllerName");
    EXPECT_EQ(name->text(), "---");
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(view.isPlcStatesShown());
    EXPECT_TRUE(view.findChild<CPlcViewWidget*>()->isCollapsed());

    // The controller list does not know it: the id is kept for later.
    view.showPlcStates();
    QSignalSpy locks(&view, &CJobControlViewWidget::viewLockStateChanged);
    // The panel was opened just before, so finding it collapsed afterwards shows that the data
    // without a flag closed it, not that it was closed from the start.
    ASSERT_TRUE(view.setWidgetData(widgetData(true, QStringLiteral("Qor#192.168.7.3:1610"), nullptr), 1));
    EXPECT_EQ(locks.count(), 1);
    EXPECT_TRUE(view.isViewLocked());
    EXPECT_EQ(name->text(), "192.168.7.3");
    EXPECT_EQ(view.getDesiredControllerId(), "Qor#192.168.7.3:1610");
    EXPECT_FALSE(view.isPlcStatesShown()) << "without the trailing flag the panel is collapsed";
    EXPECT_EQ(view.getViewedController(), nullptr);

    // A locked view without a controller stores the wanted id.
    CJobControlViewWidget copy;
    // A round trip through the view's own writer: what getWidgetData() stores has to be readable
    // by setWidgetData() in another view.
    ASSERT_TRUE(copy.setWidgetData(view.getWidgetData(), 1));
    EXPECT_EQ(copy.getDesiredControllerId(), "Qor#192.168.7.3:1610");

    const bool show = true;
    CJobControlViewWidget empty;
    // Between "#" and ":" there is nothing in this id, so the name falls back to the dashes. The
    // flag is present this time and opens the panel.
    ASSERT_TRUE(empty.setWidgetData(widgetData(false, QStringLiteral("Qor#:1610"), &show), 1));
    EXPECT_EQ(label(empty, "lab_controllerName")->text(), "---");
    EXPECT_TRUE(empty.isPlcStatesShown());
    EXPECT_FALSE(empty.findChild<CPlcViewWidget*>()->isCollapsed());
    // One byte is too short for the leading qint32, so the data is refused. The explicit length is
    // needed because a zero byte would otherwise end the literal at once.
    EXPECT_FALSE(empty.setWidgetData(QByteArray("\x00", 1), 1));
}

// At the view's narrowest the controller's name is cut in the middle: the
// address stays whole at the front and the state at the end.
TEST(JobControlViewWidgetTest, ALongControllerNameKeepsItsAddressAndItsState)
{
    CJobControlViewWidget view;
    view.show();
    auto* name = view.findChild<CElidedLabel*>(QStringLiteral("lab_controllerName"));
    ASSERT_NE(name, nullptr);
    const QString text = QStringLiteral("127.0.0.71 (QorSim) - does not answer");
    name->setText(text);
    // The width is measured in the label's own font, so the test does not depend on the fonts of
    // the machine: a text 240 pixels wide gets 160 and has to be shortened.
    name->setFixedWidth(name->fontMetrics().horizontalAdvance(text) * 2 / 3);
    const QString shown = name->shownText();
    EXPECT_NE(shown, text);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("127.0"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("answer"))) << shown.toStdString();
    // With 20 pixels to spare the whole text fits again, which shows that the shortening affects
    // the shown text and not the stored one.
    name->setFixedWidth(name->fontMetrics().horizontalAdvance(text) + 20);
    EXPECT_EQ(name->shownText(), text);
}

// Adds a view to the simulated controller of the base fixture. The list that the base provides is
// not connected to the view, so a test that needs its signals has to connect them itself.
class JobControlViewControllerTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void TearDown() override
    {
        // The view may still hold a controller. As a member it would otherwise be destroyed after
        // TearDown, so it is released before the base class takes its part down.
        view.reset();
        CControllerTest::TearDown();
    }

    // Adds a controller and connects it. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value; after a failure the test goes on with whatever
    // addController() gave.
    TLV_CAL::CAbstractSystemController* connected()
    {
        TLV_CAL::CAbstractSystemController* controller = addController();
        EXPECT_TRUE(controller && connectThreaded(controller));
        return controller;
    }

    std::unique_ptr<CJobControlViewWidget> view = std::make_unique<CJobControlViewWidget>();
};

TEST_F(JobControlViewControllerTest, LogoIsLitForAReadyJobAndBlinksWhileAJobRuns)
{
    TLV_CAL::CAbstractSystemController* controller = connected();
    // The word is sent before the view gets the controller, so the view has to derive its first
    // logo from a state that is already there and not from a change.
    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, 0x30));
    view->setBlinkInterval(40);
    QSignalSpy logos(view.get(), &CJobControlViewWidget::pixmapChanged);

    // Ready and active at once starts in ready: lit, no blinking. Locked, the
    // view shows no controller, but its logo follows the context.
    view->setViewLocked(true);
    view->onControllerContextChanged(controller, nullptr);
    ASSERT_TRUE(logos.wait(TestSupport::WaitBoundMs));
    // At 40 ms a running blink timer would fire three times within 150 ms, so a single "on" in the
    // spy means that it was not started.
    QTest::qWait(150);
    EXPECT_EQ(logoSequence(logos), QStringList{"on"});
    EXPECT_EQ(view->getViewedController(), nullptr);

    // The next change emits jobActive: lit at once, then alternating.
    logos.clear();
    // 0x31 differs from 0x30 in the lowest bit alone: the word changes while the ready and active
    // bits stay set, and that is enough to start the blinking.
    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, 0x31));
    // The first picture comes at once and the other four from the timer, so this takes about 4 *
    // 40 = 160 ms.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return logos.count() >= 5; }));
    // More pictures may have arrived since the wait ended, so the comparison is limited to the
    // first five.
    const QStringList blinking = logoSequence(logos).mid(0, 5);
    EXPECT_EQ(blinking, (QStringList{"on", "off", "on", "off", "on"}));

    // A repeated active state changes nothing; leaving it stops the timer.
    for (uint32_t word : {0x20u, 0x10u}) {
        // 0x20 keeps the active bit and drops the ready bit; 0x10 is the reverse and ends the
        // blinking. The pause of 60 ms is longer than one blink interval, so the view meets each
        // word while its timer could fire.
        ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, word));
        QTest::qWait(60);
    }
    // Cleared after the last word was handled, so a picture that arrives during the next 150 ms
    // could come only from a timer that still runs.
    logos.clear();
    QTest::qWait(150);
    EXPECT_TRUE(logos.isEmpty()) << logoSequence(logos).join(' ').toStdString();
    // The blinking may stop in its dark phase; with the job still ready, the label has to be left
    // with the lit logo.
    EXPECT_EQ(label(*view, "lab_telvorHead")->pixmap(Qt::ReturnByValue).toImage(), logo(true));

    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, 0x0));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !logos.isEmpty(); }));
    EXPECT_EQ(logoSequence(logos), QStringList{"off"});
    logos.clear();
    // Calls the slot by hand with an unchanged word: without a difference the view must not
    // announce its logo again.
    view->process_plcStateChanged(controller);
    QTest::qWait(60);
    EXPECT_TRUE(logos.isEmpty());
    EXPECT_TRUE(label(*view, "lab_telvorHead")->toolTip().isEmpty()) << "no tool tip without \"support\"";

    // With "support" the tool tip explains the word.
    QString error;
    // The options are reached through a static accessor and outlive this test, which is why its
    // last statement parses a command line without the switch.
    CCommandLineOptions* options = CVeltranoLifetimeManager::getCommandLineOptions();
    ASSERT_EQ(options->parse({QStringLiteral("Veltrano"), QStringLiteral("--support")}, error), CCommandLineOptions::Continue);
    // A new word is needed after the switch was parsed, because the tool tip is rebuilt when the
    // view handles a state change.
    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, 0x14));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !label(*view, "lab_telvorHead")->toolTip().isEmpty(); }));
    const TLV_CAL::CPLCState* plc = controller->getPLCState();
    EXPECT_EQ(label(*view, "lab_telvorHead")->toolTip(), plc->getStateAsString() + ":\r\n\r\n" + plc->toString());
    options->parse({QStringLiteral("Veltrano")}, error);
}

TEST_F(JobControlViewControllerTest, ForgetsADisconnectedControllerAndShowsItAgainWhenItReconnects)
{
    TLV_CAL::CAbstractSystemController* controller = connected();
    // As the program's controller list would be.
    QObject::connect(list.get(), &TLV_CAL::CSystemControllerList::connectionStateChanged, view.get(),
                     &CJobControlViewWidget::process_systemControllerConnectionStateChanged);
    QSignalSpy viewed(view.get(), &CJobControlViewWidget::viewedControllerChanged);
    view->setViewedController(controller);
    // Setting the same controller twice is deliberate: the second call must not signal again, so
    // the count stays at 1.
    view->setViewedController(controller);
    EXPECT_EQ(viewed.count(), 1);
    auto* proxy = view->findChild<CQorFrameProxy*>(QStringLiteral("QorControllerProxy_1"));
    // The proxy, the panel and the name are separate parts of the view that have to move to the
    // new controller together; they are checked again after the disconnect.
    EXPECT_EQ(proxy->getControllerHandle(), controller->getControllerHandle());
    EXPECT_EQ(view->findChild<CPlcViewWidget*>()->getController(), controller);
    EXPECT_EQ(label(*view, "lab_controllerName")->text(), controller->getName());
    EXPECT_FALSE(label(*view, "lab_controllerName")->isHidden());
    EXPECT_TRUE(label(*view, "lab_duration1")->isHidden()) << "the last durations are off by default";

    view->setViewLocked(true);
    // Another context leaves a locked view alone.
    view->onControllerContextChanged(nullptr, nullptr);
    EXPECT_EQ(view->getViewedController(), controller);

    controller->disconnectDevice();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; },
        TestSupport::WaitBoundMs));
    // The lock holds off a change of context but not the loss of the controller: the view lets go
    // of it and keeps its id as the desired one.
    EXPECT_EQ(view->getViewedController(), nullptr);
    EXPECT_EQ(view->getDesiredControllerId(), controller->getFriendlyHardwareId());
    // A handle of -1 means that the proxy has no controller.
    EXPECT_EQ(proxy->getControllerHandle(), -1);
    EXPECT_EQ(view->findChild<CPlcViewWidget*>()->getController(), nullptr);
    EXPECT_TRUE(label(*view, "lab_controllerName")->isHidden());
    EXPECT_EQ(viewed.count(), 1) << "forgotten without a signal";

    // Nobody calls setViewedController() this time. The connection signal alone has to bring the
    // controller back, matched by the id the view kept.
    ASSERT_TRUE(connectThreaded(controller));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return view->getViewedController() == controller; }));
    // Unlike the silent loss, the return is announced: one signal for the first setting and one
    // for this.
    EXPECT_EQ(viewed.count(), 2);
    EXPECT_EQ(proxy->getControllerHandle(), controller->getControllerHandle());
    EXPECT_TRUE(view->isViewLocked());

    // The widget data of a locked view names its controller.
    CJobControlViewWidget copy;
    ASSERT_TRUE(copy.setWidgetData(view->getWidgetData(), 1));
    EXPECT_EQ(copy.getDesiredControllerId(), controller->getFriendlyHardwareId());
}

TEST_F(JobControlViewControllerTest, DropWithoutAControllerHandleDoesNothing)
{
    TLV_CAL::CAbstractSystemController* controller = connected();
    // getNode() is dereferenced next, so the node tree has to be there.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([controller] { return controller->createNodeTreeIsFinished(); },
        TestSupport::WaitBoundMs));
    std::unique_ptr<QMimeData> data(controller->getNode(QStringLiteral("usr"))->getNodeInfoMimeData());
    ASSERT_TRUE(data);
    // The data still describes the node "usr" but no longer says which controller it belongs to,
    // so the drop has to be refused although a node is named.
    data->removeFormat(TLV_CAL::CAbstractSystemController::getMimeType());
    QSignalSpy viewed(view.get(), &CJobControlViewWidget::viewedControllerChanged);
    EXPECT_FALSE(view->viewDroppedController(data.get()));
    // Plain text that happens to be a node name must not count as a drop of that node.
    QMimeData other;
    other.setText(QStringLiteral("usr"));
    EXPECT_FALSE(view->viewDroppedController(&other));
    EXPECT_TRUE(viewed.isEmpty());
}

TEST_F(JobControlViewControllerTest, StartButtonRunsAJobWhoseDurationTheViewShows)
{
    std::shared_ptr<QorSim::CPlcStateCommands> plc = QorSim::installPlcStateCommands(sim.simulator, sim.commands);
    QorSim::CJobRun run(sim.simulator, sim.commands, sim.nodes, plc);
    // The duration nodes are added before the controller connects, so that they are part of the
    // tree it reads.
    QorSim::CJobRun::addDurationNodes(sim.nodes->tree());
    // The job runs until the view was seen blinking, however slowly the
    // machine lets it blink, and then for at least 400 ms.
    run.setDuration(TestSupport::WaitBound);
    // The state is set before the connection, so the controller finds it when it connects and the
    // start button can become enabled.
    sim.commands.session->setPlcState(0x10, 0x10);
    TLV_CAL::CAbstractSystemController* controller = connected();
    view->setBlinkInterval(40);
    view->onControllerContextChanged(controller, nullptr);
    ASSERT_EQ(view->getViewedController(), controller);

    QPushButton* start = view->findChild<QorJobStart*>(QStringLiteral("btn_QorJobStart"))->get_start_button();
    // click() on a disabled button does nothing, so the test waits until the button has taken over
    // the controller's state.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([start] { return start->isEnabled(); }));
    QSignalSpy logos(view.get(), &CJobControlViewWidget::pixmapChanged);
    start->click();
    // Shows that the click reached the simulator as a command, before the test looks at anything
    // that follows from it.
    EXPECT_TRUE(sim.simulator.frames().waitForCommand("MarkStart", TestSupport::WaitBound).has_value());
    // One "off" could be a single change to dark; a second one needs the logo to have been lit in
    // between, so the timer is really alternating.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return logoSequence(logos).count("off") >= 2; }));
    // Shortens the job that is already running. Starting with this value could end the job before
    // a slow machine had shown two dark phases.
    run.setDuration(std::chrono::milliseconds(400));

    // This reads the simulator's own word, which changes before the controller has heard of it;
    // the controller's copy gets a wait of its own below.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return (plc->word() & QorSim::CJobRun::kJobCompleted) != 0; }));
    std::string type;
    QorSim::CSimValue markTime;
    ASSERT_TRUE(sim.nodes->tree().nodeInfo("stat.job.MarkTime", type, markTime));
    // The measured time depends on the machine, so just its lower limit is fixed; the label is
    // then compared with the exact value read here.
    EXPECT_GE(markTime.integer, 400);
    auto* shown = view->findChild<QorSimpleLabel*>(QStringLiteral("qsl_marktime"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return shown->text() == QString::number(markTime.integer); }))
        << shown->text().toStdString();
    // Completed alone is not enough, since the blinking ends with the active state: both have to
    // be seen in the controller's copy.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([controller] {
        const TLV_CAL::CPLCState* state = controller->getPLCState();
        return state->isJobCompleted() && !state->isJobActive();
    }));
    // Gives the view time to handle the last word. Pictures from that step are cleared before the
    // silent period of 150 ms is measured.
    QTest::qWait(100);
    logos.clear();
    QTest::qWait(150);
    EXPECT_TRUE(logos.isEmpty()) << "the blinking ended";
    EXPECT_EQ(label(*view, "lab_telvorHead")->pixmap(Qt::ReturnByValue).toImage(), logo(true));
}

} // namespace
