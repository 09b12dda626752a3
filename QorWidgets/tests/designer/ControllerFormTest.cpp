/*
 * Loads a Designer form through the plug-in library, connects its two proxies to the simulated
 * controller and checks that the widgets react to controller state and node values. Both fixture
 * tests fill the same form member, by QUiLoader or by QFormBuilder, and then call connectForm.
 * TearDown undoes this in reverse before the base fixture shuts down. A last test, without a
 * controller, builds a form from the code uic wrote for it.
 */
#include "support/FrameProxyFixture.h"

#include "QorSim/PlcStateCommands.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QUiLoader>
#include <QtDesigner/QFormBuilder>

#include <gtest/gtest.h>

#include <memory>

using namespace FrameProxyTesting;

namespace {

const QString g_Form = QStringLiteral(QORWIDGETS_TESTS_DIR "/designer/forms/ControllerForm.ui");
const QString g_PluginDir = QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer");

// A form written for Designer, built at run time from the plug-in library and
// handed the simulator's controller as the program does. Its widgets come
// from the plug-in, so they are reached by class and object name only.
class ControllerFormTest : public FrameProxyTest
{
protected:
    ControllerFormTest()
        : plc(QorSim::installPlcStateCommands(simulator, commands))
    {
        nodes->tree().loadFrameWidgetFixture();
        nodes->tree().loadJobFormFixture();
        writes->setEchoNodeModified(true);
        // The aliasing shared_ptr points at the tree but shares ownership with nodes, so the tree
        // lives as long as the store is in use.
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        commands.session->setPlcState(0x0, 0x0);
    }

    // The proxies must let go of the controller while the form still exists, and pending events
    // get 50 to run before the widgets are destroyed. The base fixture goes last because ctrl is
    // still needed here.
    void TearDown() override
    {
        for (QObject* proxy : proxies())
            QMetaObject::invokeMethod(proxy, "disconnectExternalController", Q_ARG(HController, ctrl));
        settle(50);
        form.reset();
        FrameProxyTest::TearDown();
    }

    // Without a form the list is empty, so TearDown also works after a failed load. A name that is
    // not found gives a null entry, which connectForm asserts against.
    QList<QObject*> proxies() const
    {
        if (!form)
            return {};
        return {form->findChild<QObject*>("QorControllerProxy_1"), form->findChild<QObject*>("frame")};
    }

    void connectForm()
    {
        for (QObject* proxy : proxies()) {
            ASSERT_NE(proxy, nullptr);
            // The call goes by name through the meta-object, so it returns false if the proxy has
            // no invokable method of that name and argument type.
            ASSERT_TRUE(QMetaObject::invokeMethod(proxy, "connectExternalController", Q_ARG(HController, ctrl)));
        }
        settle(100);
    }

    std::shared_ptr<QorSim::CPlcStateCommands> plc;
    std::unique_ptr<QWidget> form;
};

TEST_F(ControllerFormTest, DesignerFormWorksAgainstTheController)
{
    QUiLoader loader;
    // Dropping the default paths leaves the build's own plug-in folder as the one source of custom
    // widgets.
    loader.clearPluginPaths();
    loader.addPluginPath(g_PluginDir);
    QFile file(g_Form);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    form.reset(loader.load(&file));
    ASSERT_TRUE(form) << loader.errorString().toStdString();
    connectForm();

    QWidget* start = form->findChild<QWidget*>("QorJobStart_1");
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->metaObject()->className(), "QorJobStart");
    auto* startButton = start->findChild<QPushButton*>();
    ASSERT_NE(startButton, nullptr);
    // The button is first seen disabled, so that the later enabled state must come from the second
    // announcement.
    plc->announce(0x0);
    ASSERT_TRUE(waitFor([&]() { return !startButton->isEnabled(); }));
    plc->announce(0x10);
    EXPECT_TRUE(waitFor([&]() { return startButton->isEnabled(); }));

    auto* button = form->findChild<QPushButton*>("button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(waitFor([&]() { return button->isEnabled(); }));
    // Counting just before the click leaves out earlier commands: with 3 so far, the wait is for
    // 4.
    const size_t sets = countCommand("ND_Set");
    button->click();
    EXPECT_TRUE(waitFor([&]() { return countCommand("ND_Set") == sets + 1; }));

    auto* jobs = form->findChild<QWidget*>("QorJobSelector_1")->findChild<QComboBox*>();
    ASSERT_NE(jobs, nullptr);
    EXPECT_TRUE(waitFor([&]() { return jobs->findText("Weld") >= 0; }));

    auto* unit = form->findChild<QLabel*>("unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(waitFor([&]() { return unit->text() == "mm"; })) << unit->text().toStdString();
}

TEST_F(ControllerFormTest, FormBuilderBuildsTheSameForm)
{
    QFormBuilder builder;
    builder.setPluginPath({g_PluginDir});
    QFile file(g_Form);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    form.reset(builder.load(&file));
    ASSERT_TRUE(form);
    for (const char* name : {"QorJobStart_1", "QorJobControl_1", "QorJobSelector_1", "QorJobDeviceStatus_1",
                             "QorJobLaserStatus_1", "button", "unit", "ip", "mac", "localIp", "fonts", "loader"}) {
        QWidget* widget = form->findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name;
        // The form builder can fall back to the base class for a widget it cannot create, so
        // finding the name alone would not prove that the plug-in supplied it.
        EXPECT_TRUE(QString(widget->metaObject()->className()).startsWith("Qor")) << name;
    }
    connectForm();
    auto* unit = form->findChild<QLabel*>("unit");
    EXPECT_TRUE(waitFor([&]() { return unit->text() == "mm"; })) << unit->text().toStdString();
}

} // namespace

#include "ui_AllWidgetsForm.h"

namespace {

// The code uic writes for a form of every plug-in widget (each named by its
// bare header) builds against the library's headers.
TEST(CompiledFormTest, UicCodeOfEveryPluginWidgetBuildsTheForm)
{
    QWidget root;
    Ui::AllWidgetsForm ui;
    ui.setupUi(&root);
    EXPECT_EQ(ui.QorUiContainer_1->get_form(), nullptr);
    EXPECT_STREQ(ui.QorJobTeachIn_1->metaObject()->className(), "QorJobTeachIn");
    // Direct children only, since the widgets may have child widgets of their own that would raise
    // the count.
    EXPECT_EQ(root.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 18);
}

} // namespace
