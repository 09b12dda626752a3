#pragma once

#include "support/FrameProxyFixture.h"

#include "QorSim/PlcStateCommands.h"

#include <QStringList>

#include <memory>

class QorControllerProxy;
class QorJobAbort;
class QorJobAbortClassic;
class QorJobControl;
class QorJobDeviceStatus;
class QorJobLaserStatus;
class QorJobStart;
class QorJobStartClassic;
class QorJobStop;
class QorJobTeachIn;
class QorPlcConsumerBase;
class QorPlcStatusLamp;
class QorPluginErrorBox;
class QorState;

namespace JobTesting {

// How a form binds its job widgets: the controller proxy they name, or the
// frame proxy they sit in.
enum class Binding { ControllerProxy, FrameProxy };

// The widgets of either uic-compiled form.
struct JobWidgets
{
    QorJobStart* start = nullptr;
    QorJobAbort* abort = nullptr;
    QorJobStartClassic* startClassic = nullptr;
    QorJobAbortClassic* abortClassic = nullptr;
    QorJobStop* stop = nullptr;
    QorJobTeachIn* teachIn = nullptr;
    QorJobControl* control = nullptr;
    QorJobDeviceStatus* device = nullptr;
    QorJobLaserStatus* laser = nullptr;
    QorPlcStatusLamp* lamp = nullptr;
    QorState* state = nullptr;
    QorPluginErrorBox* errors = nullptr;
};

// A form of job widgets bound to the simulator, which moves its PLC word on
// the marking commands and has the teach-in node.
class JobWidgetTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    JobWidgetTest();
    ~JobWidgetTest() override;
    void TearDown() override;

    // Builds the form of that binding (the controller proxy's form by default).
    void makeForm(Binding binding);
    // Hands the controller handle to the form's proxy, as the program does.
    void connectForm();
    void disconnectForm();
    // The simulator sends the word; true once every widget of the form has it.
    bool sendState(uint32_t word);
    // The error box's lines.
    QStringList errorLines() const;

    std::shared_ptr<QorSim::CPlcStateCommands> plc;
    std::unique_ptr<QWidget> root;
    JobWidgets w;
    QorControllerProxy* controllerProxy = nullptr;
    CQorFrameProxy* frameProxy = nullptr;
    QList<QorPlcConsumerBase*> consumers;
};

} // namespace JobTesting
