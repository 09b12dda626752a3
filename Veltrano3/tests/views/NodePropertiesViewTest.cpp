// The node-properties view inside the program: the page and the controller's
// own editor form for each kind of node, bound through the frame proxy; the
// options for the form's widgets; drops and the lock. Runs in child processes.
#include "PropertiesFixture.h"
#include "support/StartupScenario.h"

#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/widgets/QorBasePath.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FontOption.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/DeviceRootNodeWidget.h"
#include "Veltrano3/views/JobRootNodeWidget.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/views/PensRootNodeWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtDesigner/QFormBuilder>

#include <memory>

using PropertiesTesting::CMessages;
using PropertiesTesting::CPropertiesSetup;
using PropertiesTesting::resource;
using TLV_CAL::CAbstractNode;
using TLV_CAL_Tests::waitUntil;
using Manager = CVeltranoLifetimeManager;

namespace {

// The text a bound label of the form shows.
QString labelText(CNodePropertiesViewWidget& view, const char* name)
{
    // With no form or no such label, a placeholder text comes back instead of a crash. That lets
    // callers poll this function while a form is being exchanged: the comparison simply fails
    // until the label is there.
    QWidget* form = view.getUiFileContainer()->getForm();
    auto* label = form ? form->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Screenshots for a look by hand, when a folder is named.
void saveShot(QWidget& widget, const char* name)
{
    // Without the variable nothing is drawn or written, so ordinary runs neither resize nor show
    // the widget here.
    const QString folder = qEnvironmentVariable("VELTRANO_VIEW_SHOTS");
    if (folder.isEmpty())
        return;
    widget.resize(640, 360);
    widget.show();
    QApplication::processEvents();
    widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// A wheel turn over the widget; true when the widget took it.
bool turnWheel(QWidget* widget)
{
    // The event aims at the middle of the widget and carries an angle of -120, which is one notch
    // towards the user on a common wheel.
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(centre, widget->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivery is immediate, so callers can check the widget's value right after the call.
    QApplication::sendEvent(widget, &wheel);
    return wheel.isAccepted();
}

} // namespace

// Runs in a child process started by the matching test at the end. One view first walks through a
// table of nodes, then shows live values of a job and a device, and finally switches its form when
// the device is deactivated.
STARTUP_SCENARIO(NodePropertiesChoosesPagesAndBindsForms)
{
    CPropertiesSetup setup;
    ASSERT_TRUE(setup.start());
    // Custom widgets come from the widget library's plug-in folder of the build alone.
    EXPECT_EQ(Manager::getFormBuilder()->pluginPaths(),
              QStringList{qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/plugins/designer")});

    auto* device = qobject_cast<TLV_CAL::CDeviceNode*>(setup.node("drv.Laser1.L1"));
    ASSERT_TRUE(device && device->isActive());
    CNodePropertiesViewWidget view;
    CUiFileContainerViewWidget* container = view.getUiFileContainer();
    // Each row names a node, whether its configuration is wanted, and the expected page: 0 without
    // a form, 1 for a form, 2 for jobs, 3 for pens, 4 for devices and 5 for the controller root or
    // no node. Rows with a form also name the node it is bound to, which can differ from the
    // viewed one: the active device is viewed as "drv.Laser1.L1", but its form is bound to
    // "dev.L1". The base path goes in front of the names used in the form, so a job's
    // "usr.job.A.." plus "description" gives "usr.job.A..description".
    const struct
    {
        const char* what;
        CAbstractNode* node;
        bool configuration;
        int page;
        const char* form;
        const char* boundTo;
        const char* basePath;
    } cases[] = {
        {"job node", setup.node("usr.job.A"), false, 1, "dialogs/jobnodes/Job.ui", "usr.job.A", "usr.job.A.."},
        {"active device", device, false, 1, "dialogs/devices/Laser1_vp.ui", "dev.L1", "dev.L1."},
        {"device configuration", device, true, 1, "dialogs/devices/Laser1_cfg.ui", "drv.Laser1.L1",
         "drv.Laser1.L1."},
        {"inactive device", setup.node("drv.Laser1.L2"), false, 1, "dialogs/devices/Laser1_cfg.ui", "drv.Laser1.L2",
         "drv.Laser1.L2."},
        {"pen section of a device", setup.node("usr.pens.Pen0.L1"), false, 1, "dialogs/devices/Laser1_pen.ui",
         "usr.pens.Pen0.L1", "usr.pens.Pen0.L1."},
        {"jobs", setup.node("usr.job"), false, 2, nullptr, nullptr, nullptr},
        {"pens", setup.node("usr.pens"), false, 3, nullptr, nullptr, nullptr},
        {"devices", setup.node("dev"), false, 4, nullptr, nullptr, nullptr},
        // A node without a form says so, never with another node's page.
        {"job element without editor", setup.node("usr.job.A.x"), false, 0, nullptr, nullptr, nullptr},
        {"pen section of no device", setup.node("usr.pens.zeta.s1"), false, 0, nullptr, nullptr, nullptr},
        {"plain set", setup.node("usr.data"), false, 0, nullptr, nullptr, nullptr},
        {"controller root", setup.node("usr")->parentNode(), false, 5, nullptr, nullptr, nullptr},
        {"no node", nullptr, false, 5, nullptr, nullptr, nullptr},
    };
    // Collects messages from here on, so the check after the loop covers all rows.
    CMessages messages;
    // The rows share one view, so their order matters. The step from the pen section to the jobs,
    // for example, goes from page 1 to page 2 and must release the node the form was bound to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.setViewedNode(c.node, c.configuration);
        EXPECT_EQ(view.currentPage(), c.page);
        EXPECT_EQ(view.getViewedNode(), c.node);
        EXPECT_EQ(view.isShowingDeviceConfiguration(), c.configuration);
        if (c.form) {
            EXPECT_EQ(container->getUiFileName(), resource(c.form));
            // These two are assertions because the lines below use the bound node directly.
            ASSERT_NE(container->getForm(), nullptr);
            ASSERT_NE(container->getViewedNode(), nullptr);
            EXPECT_EQ(container->getViewedNode()->getFullName(), QLatin1String(c.boundTo));
            EXPECT_EQ(container->getBasePath()->getPathName(), QLatin1String(c.basePath));
            EXPECT_TRUE(container->getFrameProxy()->isConnected());
        } else {
            // Leaving the form page lets go of the form's node.
            EXPECT_EQ(container->getViewedNode(), nullptr);
        }
    }
    // The last row sets no node, so the view must not keep a name or controller to look for later.
    EXPECT_TRUE(view.getDesiredNodeName().isNull());
    EXPECT_TRUE(view.getDesiredControllerId().isNull());
    EXPECT_EQ(view.getStack()->currentWidget(), view.getControllerRootNodeWidget());
    // Missing editors lead to the page without a form, without a message.
    EXPECT_TRUE(messages.names().isEmpty()) << messages.names().join(QLatin1Char(',')).toStdString();

    // The job form's label shows the value below the job node and follows the controller.
    view.setViewedNode(setup.node("usr.job.A"));
    ASSERT_EQ(view.currentPage(), 1);
    QWidget* form = container->getForm();
    ASSERT_NE(form->findChild<QObject*>(QStringLiteral("description")), nullptr);
    // If the plug-in for a custom widget is not found, QFormBuilder falls back to the base class.
    // The label would still be found as a QLabel, so the class name is compared to prove that the
    // real widget was made.
    EXPECT_STREQ(form->findChild<QObject*>(QStringLiteral("description"))->metaObject()->className(),
                 "QorSimpleLabel");
    // Values arrive from the controller some time after the form is bound, so the label is polled
    // instead of read once.
    EXPECT_TRUE(waitUntil([&] { return labelText(view, "description") == QStringLiteral("first job"); }))
        << labelText(view, "description").toStdString();
    // The change is made on the controller's side and not in the form, so it reaches the label
    // only through the binding.
    setup.changeText("usr.job.A..description", "changed on the controller");
    EXPECT_TRUE(waitUntil([&] { return labelText(view, "description") == QStringLiteral("changed on the controller"); }))
        << labelText(view, "description").toStdString();
    saveShot(view, "node-properties-job-form");

    // Deactivating the viewed device switches the form without a new node.
    view.setViewedNode(device);
    EXPECT_TRUE(waitUntil([&] { return labelText(view, "errorState") == QStringLiteral("ok"); }))
        << labelText(view, "errorState").toStdString();
    saveShot(view, "node-properties-device-parameters");
    // The spy starts after the device was set, so it counts only what the deactivation causes.
    QSignalSpy viewed(&view, &CNodePropertiesViewWidget::viewedNodeChanged);
    setup.changeText("drv.Laser1.L1.states.activation.currentState", "inactive");
    // The node's state and the view's form are waited for separately, because the form may follow
    // later than the state.
    ASSERT_TRUE(waitUntil([&] { return !device->isActive(); }));
    EXPECT_TRUE(waitUntil([&] { return container->getUiFileName() == resource("dialogs/devices/Laser1_cfg.ui"); }));
    ASSERT_NE(container->getViewedNode(), nullptr);
    // The form's node moves from "dev.L1" to "drv.Laser1.L1" while the view's own node stays the
    // same device. That is why no change of the viewed node may be reported.
    EXPECT_EQ(container->getViewedNode()->getFullName(), QStringLiteral("drv.Laser1.L1"));
    EXPECT_EQ(viewed.count(), 0);
    EXPECT_EQ(view.getViewedNode(), device);
    EXPECT_TRUE(waitUntil([&] { return labelText(view, "activation") == QStringLiteral("inactive"); }))
        << labelText(view, "activation").toStdString();

    // The device overview for the page of the device container.
    view.setViewedNode(setup.node("dev"));
    saveShot(view, "node-properties-devices");
    view.setViewedNode(setup.node("usr.pens"));
    // The list gives null for a missing row, so an empty pen list just leaves nothing selected in
    // the picture.
    if (QListWidgetItem* zeta = view.getPensRootNodeWidget()->getPenList()->item(0))
        zeta->setSelected(true);
    saveShot(view, "node-properties-pens");
    view.setViewedNode(setup.node("usr.job"));
    saveShot(view, "node-properties-jobs");
    CNodePropertiesDockWidget dock;
    dock.getNodePropertiesViewWidget()->setViewedNode(setup.node("usr.job.A"));
    saveShot(dock, "node-properties-dock-job-form");
}

// Checks the controller page twice: present and following the current controller, then left out by
// the option.
STARTUP_SCENARIO(NodePropertiesControllerPageFollowsTheOption)
{
    CPropertiesSetup setup;
    ASSERT_TRUE(setup.start());
    CContextManager* contexts = Manager::getContextManager();
    ASSERT_NE(contexts, nullptr);
    const QString address = QString::fromStdString(setup.sim.simulator.address());
    {
        // A view made while a controller is current starts with its address.
        contexts->setControllerContext(setup.controller);
        CNodePropertiesViewWidget view;
        CControllerRootNodeWidget* maintenance = view.getControllerRootNodeWidget();
        ASSERT_NE(maintenance, nullptr);
        EXPECT_EQ(maintenance->hostAddress(), address);
        view.setViewedNode(setup.node("usr")->parentNode());
        EXPECT_EQ(view.getStack()->currentWidget(), maintenance);
        // Losing the controller must empty the address, and setting it again must bring it back,
        // both in the same view.
        contexts->setControllerContext(nullptr);
        EXPECT_EQ(maintenance->hostAddress(), QString());
        contexts->setControllerContext(setup.controller);
        EXPECT_EQ(maintenance->hostAddress(), address);
    }
    // Without the page the stack keeps its page and names no widget.
    Manager::getOptions()->getPreferencesEnableCsNodeProperties()->setValue(false);
    // The option is switched off before this second view is built, and the view therefore has no
    // controller page at all.
    CNodePropertiesViewWidget view;
    EXPECT_EQ(view.getControllerRootNodeWidget(), nullptr);
    QSignalSpy switched(&view, &CNodePropertiesViewWidget::stackedWidgetChanged);
    view.setViewedNode(setup.node("usr")->parentNode());
    // The controller root would lead to page 5 if the page existed. Here a new view stays on its
    // starting page 0, yet still reports one switch, with a null widget.
    EXPECT_EQ(view.currentPage(), 0);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.first().at(0).value<QWidget*>(), nullptr);
    contexts->setControllerContext(setup.controller);
}

// Follows one view from being locked by a drop, through the loss and return of the controller, to
// being unlocked again. A second, unlocked view serves as the contrast.
STARTUP_SCENARIO(NodePropertiesDropsLockAndReconnection)
{
    CPropertiesSetup setup;
    ASSERT_TRUE(setup.start());
    CNodePropertiesViewWidget view;
    CAbstractNode* job = setup.node("usr.job.A");
    CAbstractNode* other = setup.node("usr.job.Single");

    // A drop on an unlocked view locks it with one message and one toast.
    CMessages messages;
    // The caller owns the data a node hands out. The view gets only a plain pointer, so the object
    // has to live until the drop has been handled.
    std::unique_ptr<QMimeData> first(job->getNodeInfoMimeData());
    EXPECT_TRUE(view.viewDroppedNode(first.get()));
    EXPECT_TRUE(view.isViewLocked());
    EXPECT_EQ(view.getViewedNode(), job);
    // The lock is announced twice over: once as a message in the list and once as a toast with an
    // added hint on how to undo it.
    ASSERT_EQ(messages.names(), QStringList{QStringLiteral("VT_Information")});
    EXPECT_EQ(messages.parameters(0).value(QStringLiteral("INFORMATION")).toString(),
              QStringLiteral("The view was locked for the NodeProperties view automatically."));
    ASSERT_TRUE(CToast::sharedToast());
    EXPECT_EQ(CToast::sharedToast()->message(),
              QStringLiteral("The view was locked for the NodeProperties view automatically.\nYou may switch it "
                             "back by the help of the context menu or the caption buttons of the view."));
    std::unique_ptr<QMimeData> second(other->getNodeInfoMimeData());
    EXPECT_TRUE(view.viewDroppedNode(second.get()));
    EXPECT_EQ(view.getViewedNode(), other);
    // The second drop replaces the node, but the view is already locked, so the count of messages
    // stays at 1.
    EXPECT_EQ(messages.names().size(), 1);

    // A locked view lets go of its controller and binds the node again by its path.
    view.setViewedNode(job);
    CNodePropertiesViewWidget unlocked;
    unlocked.setViewedNode(job);
    ASSERT_EQ(view.currentPage(), 1);
    CUiFileContainerViewWidget* container = view.getUiFileContainer();
    EXPECT_TRUE(waitUntil([&] { return labelText(view, "description") == QStringLiteral("first job"); }));
    ASSERT_TRUE(setup.disconnect());
    // Nothing may keep a pointer to a node of the lost controller, neither the view nor the form.
    // Only the path "usr.job.A" remains, and it is enough to find the node again.
    EXPECT_EQ(view.getViewedNode(), nullptr);
    EXPECT_EQ(container->getViewedNode(), nullptr);
    EXPECT_FALSE(container->getFrameProxy()->isConnected());
    EXPECT_EQ(view.getDesiredNodeName(), QStringLiteral("usr.job.A"));
    ASSERT_TRUE(setup.reconnect());
    // The nodes come back some time after the connection does. The result is compared by full
    // name, not with the pointer taken before the disconnection.
    ASSERT_TRUE(waitUntil([&] { return view.getViewedNode() != nullptr; }));
    EXPECT_EQ(view.getViewedNode()->getFullName(), QStringLiteral("usr.job.A"));
    EXPECT_EQ(view.currentPage(), 1);
    // Finding the node again is not enough: the form must also be bound to it and its proxy
    // connected, or the label would never be filled.
    ASSERT_NE(container->getViewedNode(), nullptr);
    EXPECT_TRUE(container->getFrameProxy()->isConnected());
    EXPECT_TRUE(waitUntil([&] { return labelText(view, "description") == QStringLiteral("first job"); }))
        << labelText(view, "description").toStdString();
    // The unlocked view showed the same job before but stays empty, so the return is an effect of
    // the lock.
    EXPECT_EQ(unlocked.getViewedNode(), nullptr);
    EXPECT_EQ(unlocked.getUiFileContainer()->getViewedNode(), nullptr);

    // Unlocking follows the node context at once.
    Manager::getContextManager()->setNodeContext(setup.node("usr.pens"));
    view.setViewLocked(false);
    EXPECT_EQ(view.currentPage(), 3);
    EXPECT_EQ(container->getViewedNode(), nullptr);
}

// Changes options while a form is on screen and checks the widgets inside it, then loads the form
// again to see that the settings are applied to the new widgets too.
STARTUP_SCENARIO(NodePropertiesOptionsReachTheFormsWidgets)
{
    CPropertiesSetup setup;
    ASSERT_TRUE(setup.start());
    CVeltranoOptions* options = Manager::getOptions();
    // The fraction is cut off, not rounded: 13.7 gives a font of 13 points, where rounding would
    // give 14.
    options->getScriptEditorFontsize()->setValue(13.7);
    CNodePropertiesViewWidget view;
    view.setViewedNode(setup.node("drv.Laser1.L1"));
    ASSERT_EQ(view.currentPage(), 1);
    view.resize(640, 480);
    view.show();
    QWidget* form = view.getUiFileContainer()->getForm();
    ASSERT_NE(form, nullptr);
    auto* spinBox = form->findChild<QSpinBox*>(QStringLiteral("power"));
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("mode"));
    QWidget* script = form->findChild<QWidget*>(QStringLiteral("script"));
    ASSERT_TRUE(spinBox && combo && script);
    ASSERT_STREQ(combo->metaObject()->className(), "QorSimpleComboBox");
    // As a combo bound to a node is.
    combo->setEnabled(true);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The middle of three entries leaves room on both sides, so a turn of the wheel can change the
    // index whichever way it counts.
    combo->setCurrentIndex(1);

    // Script editors get the option's font at the whole size.
    EXPECT_EQ(script->font().family(), options->getScriptEditorFont()->getValue().family());
    EXPECT_EQ(script->font().pointSize(), 13);

    // Without "Mousewheel" the wheel changes nothing; switching it on acts at once.
    EXPECT_EQ(spinBox->buttonSymbols(), QAbstractSpinBox::NoButtons);
    // With the option off, the spin box must keep the form's value of 50 and the combo box index
    // 1.
    turnWheel(spinBox);
    turnWheel(combo);
    EXPECT_EQ(spinBox->value(), 50);
    EXPECT_EQ(combo->currentIndex(), 1);
    // Neither the form nor the view is loaded again here, so the widgets already on screen have to
    // follow the option themselves.
    options->getGUIMousewheel()->setValue(true);
    turnWheel(spinBox);
    turnWheel(combo);
    EXPECT_NE(spinBox->value(), 50);
    EXPECT_NE(combo->currentIndex(), 1);
    options->getGUIMousewheel()->setValue(false);
    // The size of a wheel step is not fixed by this test, so the value reached is remembered and
    // compared after the option is off again.
    const int value = spinBox->value();
    turnWheel(spinBox);
    EXPECT_EQ(spinBox->value(), value);

    options->getGUISpinboxArrows()->setValue(true);
    EXPECT_EQ(spinBox->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    options->getGUISpinboxArrows()->setValue(false);
    EXPECT_EQ(spinBox->buttonSymbols(), QAbstractSpinBox::NoButtons);

    // A form loaded again (as after a language change) keeps the settings.
    view.retranslateUi();
    // Reloading replaces the form, so the old pointers to it and its widgets must not be used any
    // more; both are looked up again.
    form = view.getUiFileContainer()->getForm();
    spinBox = form->findChild<QSpinBox*>(QStringLiteral("power"));
    ASSERT_NE(spinBox, nullptr);
    EXPECT_EQ(spinBox->buttonSymbols(), QAbstractSpinBox::NoButtons);
    turnWheel(spinBox);
    // The new spin box starts from the form's value of 50, not from the value the wheel had left
    // in the old one. It stays there because the option is still off.
    EXPECT_EQ(spinBox->value(), 50);
}

// The scenario is found by its name as text, so it has to match the name given to the macro above.
// The temporary home folder lives until the child process has ended, and a failed check inside it
// shows up here as a non-zero exit code, with the child's output as the explanation.
TEST(NodePropertiesViewTest, ChoosesPagesAndBindsTheControllersForms)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodePropertiesChoosesPagesAndBindsForms", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// A separate process and home folder keep the option switched off in this scenario from reaching
// the other ones.
TEST(NodePropertiesViewTest, ControllerPageExistsOnlyWithTheOptionAndTakesTheHostAddress)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodePropertiesControllerPageFollowsTheOption", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(NodePropertiesViewTest, DropLocksOnceAndALockedViewComesBackAfterReconnection)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodePropertiesDropsLockAndReconnection", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// The scenario stores font, wheel and arrow options, so it too starts from a fresh home folder.
TEST(NodePropertiesViewTest, WheelArrowsAndScriptFontFollowTheOptions)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodePropertiesOptionsReachTheFormsWidgets", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
