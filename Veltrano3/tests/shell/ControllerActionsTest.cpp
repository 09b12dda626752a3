// The lifetime manager's controller and arrange commands against a simulated
// controller.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ManualContexts.h"
#include "support/StartupScenario.h"

#include "QorSim/FrameLog.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TestSupport/ModalAnswer.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/dialogs/IpParameterDialog.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IClipboardModifier.h"
#include "Veltrano3/interfaces/ISelectionModifier.h"
#include "Veltrano3/interfaces/ITreeNodeActionsByNodeHandle.h"
#include "Veltrano3/maintenance/WebServicesView.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionViewer.h"
#include "QorSim/DataCommands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>

using Manager = CVeltranoLifetimeManager;

namespace {

// Answers the address dialog with the four parts, or cancels it (empty list).
std::function<bool(QWidget*)> ipAnswer(QList<int> parts, QList<int>* shown)
{
    // The lambda copies the four parts but keeps only the pointer to the list, so the list passed
    // as shown must outlive the answer built from it.
    return [parts, shown](QWidget* widget) {
        auto* dialog = qobject_cast<IpParameterDialog*>(widget);
        // A widget that is not the address dialog is left untouched and reported as not handled.
        if (!dialog)
            return false;
        QSpinBox* const boxes[] = {dialog->spn_IpPart1, dialog->spn_IpPart2, dialog->spn_IpPart3, dialog->spn_IpPart4};
        // Each box is read before it is overwritten, so shown receives what the dialog opened with
        // and not the answer. A non-empty parts list needs four entries, because at(i) runs from 0
        // to 3.
        for (int i = 0; i < 4; ++i) {
            *shown << boxes[i]->value();
            if (!parts.isEmpty())
                boxes[i]->setValue(parts.at(i));
        }
        parts.isEmpty() ? dialog->reject() : dialog->accept();
        return true;
    };
}

// QDesktopServices calls its handler by method name through the meta-object system, which is why
// this needs Q_OBJECT and a slot. URLs are kept in the order they arrive.
class CUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// A tree view that records what it is asked to do.
class CFakeTreeView : public QWidget,
                      public ITreeNodeActionsByNodeHandle,
                      public IClipboardModifier,
                      public ISelectionModifier
{
    Q_OBJECT
    Q_INTERFACES(ITreeNodeActionsByNodeHandle IClipboardModifier ISelectionModifier)
public:
    // One entry per call, in call order. Tree commands include the node handle, so a test can tell
    // both which command arrived and for which node.
    QStringList calls;
    void expandNode(int handle) override { calls << QStringLiteral("expandNode %1").arg(handle); }
    void expandSubtree(int handle) override { calls << QStringLiteral("expandSubtree %1").arg(handle); }
    void collapseNode(int handle) override { calls << QStringLiteral("collapseNode %1").arg(handle); }
    void collapseSubtree(int handle) override { calls << QStringLiteral("collapseSubtree %1").arg(handle); }
    void cut() override { calls << QStringLiteral("cut"); }
    void copy() override { calls << QStringLiteral("copy"); }
    void paste() override { calls << QStringLiteral("paste"); }
    void resetSelection() override { calls << QStringLiteral("resetSelection"); }
    void selectAll() override { calls << QStringLiteral("selectAll"); }
    void deselectAll() override { calls << QStringLiteral("deselectAll"); }
    void invertSelection() override { calls << QStringLiteral("invertSelection"); }
    void selectNext() override { calls << QStringLiteral("selectNext"); }
    void selectPrevious() override { calls << QStringLiteral("selectPrevious"); }
    void deleteSelection() override { calls << QStringLiteral("deleteSelection"); }
};

// Waits up to five seconds for a recorded frame with this command and returns false when the time
// runs out. The wait is needed because a frame may reach the simulator after the triggering slot
// has returned.
bool received(TLV_CAL_Tests::CSimulatedController& sim, const char* command)
{
    return sim.simulator.frames()
        .waitFor([command](const QorSim::CRecordedFrame& frame) { return frame.command == command; },
                 std::chrono::milliseconds(5000))
        .has_value();
}

// Takes the hardware ids in list order, so one comparison covers both content and order.
QStringList identifiers(TLV_CAL::CSystemControllerList* list)
{
    QStringList ids;
    for (int i = 0; i < list->size(); ++i)
        ids << list->at(i)->getFriendlyHardwareId();
    return ids;
}

} // namespace

// The body runs as one long sequence: the list, the contexts and the connection state left by one
// section are the starting point of the next. Moving a section changes what the later ones see.
STARTUP_SCENARIO(ControllerActions)
{
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    // The viewer fetches the correction grid when it opens: a 2 x 2 grid of zeros.
    sim.commands.data->setCorrectionGrid({2, 2, 1, 3}, {-10.f, -10.f, 0.f, 10.f, 10.f, 0.f},
                                         std::vector<uint16_t>(2 * 2 * 3 * 2, 0), false);
    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    setContextsByHand();
    CVeltranoOptions* options = Manager::getOptions();

    // Adding by address: the dialog starts at the stored address; a second
    // accept of the same address adds nothing; cancel changes nothing.
    QList<int> shown;
    {
        // The answer has to exist before the slot is triggered, since the modal dialog blocks
        // inside that call. The braces end its life before the checks and before the next answer
        // is set up.
        TestSupport::ModalAnswer answer(ipAnswer({10, 0, 0, 7}, &shown));
        manager->on_action_controllerAdd_triggered();
    }
    EXPECT_EQ(shown, (QList<int>{192, 168, 1, 42}));
    // The id joins the parts 10, 0, 0 and 7 with the port option, 1610, which the dialog answer
    // never touches.
    const QString added = QStringLiteral("QOR#10.0.0.7:1610");
    EXPECT_EQ(identifiers(list), QStringList{added});
    EXPECT_EQ(options->getIPConnectionDialogAddressPart1()->getValue(), 10);
    EXPECT_EQ(options->getIPConnectionDialogAddressPart4()->getValue(), 7);
    EXPECT_EQ(options->getIPConnectionDialogPort()->getValue(), 1610);
    // ipAnswer appends, so without this the list would hold eight values after the second dialog.
    shown.clear();
    {
        TestSupport::ModalAnswer answer(ipAnswer({10, 0, 0, 7}, &shown));
        manager->on_action_controllerAdd_triggered();
    }
    EXPECT_EQ(shown, (QList<int>{10, 0, 0, 7}));
    EXPECT_EQ(list->size(), 1);
    {
        TestSupport::ModalAnswer answer(ipAnswer({}, &shown));
        // With 9 as the last part the address is not in the list yet, so a cancel that added it
        // anyway would give a size of 2. The 9 also differs from the 7 stored by the last accept,
        // which would expose a cancel that wrote old values back.
        options->getIPConnectionDialogAddressPart4()->setValue(9);
        manager->on_action_controllerAdd_triggered();
    }
    EXPECT_EQ(list->size(), 1);
    EXPECT_EQ(options->getIPConnectionDialogAddressPart4()->getValue(), 9);

    // Controllers move in the list, not undoably.
    list->add(sim.identifier());
    // The list now holds the address added by dialog at 0, the simulated controller at 1 and this
    // one at 2. Only the simulated one is ever connected.
    list->add(QStringLiteral("QOR#10.0.0.8:1610"));
    TLV_CAL::CAbstractSystemController* first = list->at(0);
    TLV_CAL::CAbstractSystemController* live = list->at(1);
    CContextManager* contexts = Manager::getContextManager();
    contexts->setControllerContext(first);
    // Index of first through the four commands: make first keeps 0, make last gives 2, move down
    // stays at 2 because it is the end, and move up gives 1.
    manager->on_action_editMakeFirst_triggered();
    EXPECT_EQ(list->indexOf(first), 0);
    manager->on_action_editMakeLast_triggered();
    EXPECT_EQ(list->indexOf(first), 2);
    manager->on_action_editMoveDown_triggered();
    EXPECT_EQ(list->indexOf(first), 2);
    manager->on_action_editMoveUp_triggered();
    EXPECT_EQ(list->indexOf(first), 1);
    EXPECT_EQ(Manager::getUndoStack()->count(), 0);

    // The context menu's controller is acted on once; selection commands keep it.
    contexts->setControllerContext(first);
    // The two candidates now differ: first is the context controller and live is the one under the
    // menu. Connecting must pick live, and the select command in between must not use it up.
    manager->process_requestContextMenu(nullptr, live, QPoint());
    manager->on_action_editSelectAll_triggered();
    EXPECT_EQ(manager->getContextMenuObject(), live);
    manager->on_action_controllerConnect_triggered();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    // Connecting finishes after the slot returns, so the state is polled up to a bound. Everything
    // below that talks to the simulator needs this connection.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([live] { return live->getConnectionState() == TLV_CAL::Connected; },
        TestSupport::WaitBoundMs));
    // From the main menu the context controller is meant again.
    manager->on_action_controllerRemove_triggered();
    EXPECT_EQ(list->indexOf(first), -1);
    // Remove and connect only from Disconnected.
    contexts->setControllerContext(live);
    manager->on_action_controllerRemove_triggered();
    manager->on_action_controllerConnect_triggered();
    EXPECT_GE(list->indexOf(live), 0);
    EXPECT_EQ(live->getConnectionState(), TLV_CAL::Connected);

    // The start frame is awaited before the abort is triggered, so the two commands are checked
    // one at a time.
    manager->on_action_controllerJobStart_triggered();
    EXPECT_TRUE(received(sim, "MarkStart"));
    manager->on_action_controllerJobAbort_triggered();
    EXPECT_TRUE(received(sim, "MarkAbort"));

    // The web interface and the file share go to the desktop's handlers.
    CUrlCatcher catcher;
    // URL handlers are registered for the whole process, so each one is unset again after use.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("smb"), &catcher, "open");
    manager->on_action_controllerOpenWebInterface_triggered();
    manager->on_action_controllerOpenSmbPath_triggered();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("smb"));
    // Cuts the host out of the id: the part after '#' is host and port, and the part before ':' is
    // the host alone.
    const QString address = sim.identifier().section(QLatin1Char('#'), 1).section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl(QStringLiteral("http://") + address),
                                         QUrl(QStringLiteral("smb://%1/").arg(address))}));

    // A refused open is reported; a Pvx controller has no web interface.
    QSignalSpy refusals(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    // A handler without that method makes the desktop services answer false.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "refuse");
    manager->on_action_controllerOpenWebInterface_triggered();
    // Stops here if nothing was reported, because first() on an empty spy is invalid.
    ASSERT_EQ(refusals.count(), 1);
    EXPECT_EQ(refusals.first().at(4).toString(), QStringLiteral("VT_APIFunctionCallFailed"));
    EXPECT_EQ(refusals.first().at(0).value<QObject*>(), manager);
    EXPECT_EQ(refusals.first().at(5).toString(),
              QStringLiteral("CVeltranoLifetimeManager::on_action_controllerOpenWebInterface_triggered"));
    EXPECT_EQ(refusals.first().at(6).value<TLV_Common::TMessageParameters>().value(QStringLiteral("NAME")).toString(),
              QStringLiteral("QDesktopServices::openUrl"));
    // The working handler is put back so that a URL opened for the Pvx controller would be caught.
    // With the refusing one, the empty list checked below would prove nothing.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    list->add(QStringLiteral("PVX#1"));
    // Guards the next line, where an index of -1 would be out of range.
    ASSERT_GE(list->indexOf(QStringLiteral("PVX#1")), 0);
    TLV_CAL::CAbstractSystemController* pvx = list->at(list->indexOf(QStringLiteral("PVX#1")));
    catcher.urls.clear();
    manager->process_requestContextMenu(nullptr, pvx, QPoint());
    manager->on_action_controllerOpenWebInterface_triggered();
    // Requested again because the previous command used up the menu's controller. Without it the
    // web services command would fall back to live, the context controller.
    manager->process_requestContextMenu(nullptr, pvx, QPoint());
    manager->on_action_controllerOpenWebservices_triggered();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_TRUE(catcher.urls.isEmpty());
    // Still the one refusal from before: the Pvx commands open nothing and report nothing either.
    EXPECT_EQ(refusals.count(), 1);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<CWebServicesView*>(window), nullptr);
    list->remove(pvx);

    // With the correction grid the viewer is shown modally.
    ASSERT_TRUE(live->hasFeature(QStringLiteral("CorrectionGrid")));
    // The help engine, made a second after start, reports its missing help
    // file here; made now, its report stays out of the viewer's count.
    Manager::getHelpManager();
    // A fresh spy starts at zero, independent of the refusal counted above.
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    {
        // Rejecting the viewer ends its modal loop, which lets the triggering slot return.
        TestSupport::ModalAnswer answer([](QWidget* widget) {
            auto* viewer = qobject_cast<CScanfieldCorrectionViewer*>(widget);
            if (viewer)
                viewer->reject();
            return viewer != nullptr;
        });
        manager->on_action_controllerViewScanfieldCorrection_triggered();
        EXPECT_TRUE(answer.wasAnswered());
    }
    EXPECT_EQ(messages.count(), 0);
    // A viewer that was merely hidden would still be listed among the top-level widgets, so this
    // checks that it is gone.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<CScanfieldCorrectionViewer*>(window), nullptr);

    // Tree and clipboard commands go to the active view, the one a dock hosts.
    using Slot = void (Manager::*)();
    // Pairs each slot with the call the view should record. The %1 stands for the node handle, and
    // entries without it come through arg() unchanged.
    const std::pair<Slot, QString> viewCases[] = {
        {&Manager::on_action_editExpandNode_triggered, QStringLiteral("expandNode %1")},
        {&Manager::on_action_editExpandSubtree_triggered, QStringLiteral("expandSubtree %1")},
        {&Manager::on_action_editCollapseNode_triggered, QStringLiteral("collapseNode %1")},
        {&Manager::on_action_editCollapseSubtree_triggered, QStringLiteral("collapseSubtree %1")},
        {&Manager::on_action_editCut_triggered, QStringLiteral("cut")},
        {&Manager::on_action_editCopy_triggered, QStringLiteral("copy")},
        {&Manager::on_action_editPaste_triggered, QStringLiteral("paste")},
        {&Manager::on_action_editDelete_triggered, QStringLiteral("deleteSelection")},
        {&Manager::on_action_editSelectAll_triggered, QStringLiteral("selectAll")},
        {&Manager::on_action_editDeselectAll_triggered, QStringLiteral("deselectAll")},
        {&Manager::on_action_editInvertSelection_triggered, QStringLiteral("invertSelection")},
        {&Manager::on_action_editSelectNext_triggered, QStringLiteral("selectNext")},
        {&Manager::on_action_editSelectPrev_triggered, QStringLiteral("selectPrevious")},
    };
    TLV_CAL::CAbstractNode* dev = live->getSubNode_Dev();
    ASSERT_NE(dev, nullptr);
    CDockWidgetView dock;
    auto* view = new CFakeTreeView;
    dock.setView(view);
    QWidget plain;
    for (const auto& c : viewCases) {
        SCOPED_TRACE(c.second.toStdString());
        // Set in every round, because the previous round ended with the plain widget as the view
        // context.
        contexts->setViewContext(&dock);
        manager->process_requestContextMenu(nullptr, dev, QPoint());
        view->calls.clear();
        (manager->*c.first)();
        EXPECT_EQ(view->calls, QStringList{c.second.arg(dev->getNodeHandle())});
        // A view without the interface gets nothing.
        contexts->setViewContext(&plain);
        (manager->*c.first)();
        // The list is not cleared after the first trigger, so a size of 1 means that the second
        // trigger added nothing.
        EXPECT_EQ(view->calls.size(), 1);
    }
    // Without a node under the menu the tree commands do nothing.
    contexts->setViewContext(&dock);
    // The menu object is now a controller and not a node, so there is no handle to expand although
    // the active view could do it.
    manager->process_requestContextMenu(nullptr, live, QPoint());
    view->calls.clear();
    manager->on_action_editExpandNode_triggered();
    EXPECT_TRUE(view->calls.isEmpty());
    // dock and plain are locals of this scenario, so the context must stop pointing at a view
    // before they are destroyed.
    contexts->setViewContext(nullptr);

    // Disconnect from Connected only; then the controller can go.
    manager->on_action_controllerDisconnect_triggered();
    // Removal works only from Disconnected, so triggering it before this state is reached would
    // leave live in the list.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([live] { return live->getConnectionState() == TLV_CAL::Disconnected; },
        TestSupport::WaitBoundMs));
    manager->on_action_controllerRemove_triggered();
    EXPECT_EQ(list->indexOf(live), -1);
    Manager::instance()->process_mainWindowDestroying(Manager::instance()->getMainWindow());
}

TEST(LifetimeManagerControllerActions, AddConnectArrangeAndOpenTheControllersServices)
{
    QTemporaryDir home;
    // The name must match the one given to STARTUP_SCENARIO. The temporary directory serves as the
    // scenario's home and is deleted when the test ends.
    const auto result = StartupScenario::run("ControllerActions", home.path());
    // The result comes back as an exit code, so the captured output is printed to show which check
    // failed.
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "ControllerActionsTest.moc"
