#include "JobWidgetFixture.h"

#include "QorWidgets/jobs/QorJobAbort.h"
#include "QorWidgets/jobs/QorJobAbortClassic.h"
#include "QorWidgets/jobs/QorJobControl.h"
#include "QorWidgets/jobs/QorJobDeviceStatus.h"
#include "QorWidgets/jobs/QorJobLaserStatus.h"
#include "QorWidgets/jobs/QorJobStart.h"
#include "QorWidgets/jobs/QorJobStartClassic.h"
#include "QorWidgets/jobs/QorJobStop.h"
#include "QorWidgets/jobs/QorJobTeachIn.h"
#include "QorWidgets/jobs/QorPlcStatusLamp.h"
#include "QorWidgets/jobs/QorState.h"
#include "QorWidgets/proxies/QorControllerProxy.h"
#include "QorWidgets/widgets/QorPluginErrorBox.h"

#include "ui_JobFrameForm.h"
#include "ui_JobProxyForm.h"

#include <QTextEdit>

namespace JobTesting {

namespace {
template <class Ui>
JobWidgets widgetsOf(const Ui& ui)
{
    return {ui.start, ui.abort,  ui.startClassic, ui.abortClassic, ui.stop,  ui.teachIn,
            ui.control, ui.device, ui.laser,      ui.lamp,         ui.state, ui.errors};
}
} // namespace

JobWidgetTest::JobWidgetTest()
    : plc(QorSim::installPlcStateCommands(simulator, commands))
{
    QorSim::addTeachInNode(nodes->tree());
    // The word at connection time: ready.
    commands.session->setPlcState(0x10, 0x10);
}

JobWidgetTest::~JobWidgetTest() = default;

void JobWidgetTest::TearDown()
{
    disconnectForm();
    root.reset();
    FrameProxyTest::TearDown();
}

void JobWidgetTest::makeForm(Binding binding)
{
    root = std::make_unique<QWidget>();
    if (binding == Binding::ControllerProxy) {
        Ui::JobProxyForm ui;
        ui.setupUi(root.get());
        w = widgetsOf(ui);
        controllerProxy = ui.QorControllerProxy_1;
    } else {
        Ui::JobFrameForm ui;
        ui.setupUi(root.get());
        w = widgetsOf(ui);
        frameProxy = ui.frame;
    }
    consumers = root->findChildren<QorPlcConsumerBase*>();
    w.errors->makeConnections();
}

void JobWidgetTest::connectForm()
{
    if (controllerProxy)
        controllerProxy->connectExternalController(ctrl);
    else
        frameProxy->connectExternalController(ctrl);
    settle(50);
}

void JobWidgetTest::disconnectForm()
{
    if (controllerProxy && controllerProxy->get_controller_handle() != -1)
        controllerProxy->disconnectExternalController(ctrl);
    if (frameProxy && frameProxy->getControllerHandle() != -1)
        frameProxy->disconnectExternalController(ctrl);
}

bool JobWidgetTest::sendState(uint32_t word)
{
    plc->announce(word);
    return waitFor([&]() {
        for (QorPlcConsumerBase* consumer : consumers) {
            if (consumer->get_last_state() != int(word))
                return false;
        }
        return true;
    });
}

QStringList JobWidgetTest::errorLines() const
{
    return w.errors->get_text_edit()->toPlainText().split(QLatin1Char('\n'));
}

} // namespace JobTesting
