#include "BoundWidgetFixture.h"

#include "QorWidgets/simple/QorSimpleUiContainer.h"

#include "TestSupport/TemporaryFolder.h"
#include "Veltrano3/tests/support/CapturedDebugOutput.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUiLoader>

#include <gtest/gtest.h>

using namespace FrameProxyTesting;

namespace {

std::string form(const char* name)
{
    QFile file(QStringLiteral(QORWIDGETS_TESTS_DIR "/simple/forms/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Top-level widgets of a built form still alive.
int alive(const QString& formName)
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        count += widget->objectName() == formName ? 1 : 0;
    return count;
}

class SimpleUiContainerTest : public BoundWidgetTest
{
protected:
    void SetUp() override
    {
        // A second TEXT node below another base path.
        nodes->tree().add("usr", "alt", "VAR:SET");
        nodes->tree().add("usr.alt", "Text", "VAR:TEXT", QorSim::CSimValue::string(form("SecondPanel.ui")));
        BoundWidgetTest::SetUp();
        QorSimpleUiContainer::setFormPluginFolder(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    }
    // A container in the proxy bound to "Text" below the base path; builds
    // counted by the refreshes they cause.
    QorSimpleUiContainer* container(const QString& basePath = QStringLiteral("usr.vars."))
    {
        settle();
        auto* widget = new QorSimpleUiContainer(&proxy);
        widget->process_basePathChanged(basePath);
        widget->set_qor_node_name(QStringLiteral("Text"));
        proxy.setWidgetHost(&host);
        announcements = std::make_unique<QSignalSpy>(&proxy, &CQorFrameProxy::connectionStateChanged);
        proxy.connectExternalController(ctrl);
        return widget;
    }
    // Refreshes caused by builds: every announcement of a valid handle beyond the connects.
    int builds(int connects = 1) const
    {
        int count = 0;
        for (const auto& arguments : *announcements)
            count += arguments.at(0).toInt() != -1 ? 1 : 0;
        return count - connects;
    }

    std::unique_ptr<QSignalSpy> announcements;
};

TEST_F(SimpleUiContainerTest, BuildsOnceAtConnectionAndBindsTheFormAtOnce)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    auto* edit = box->form()->findChild<QLineEdit*>("QorSimpleLineEdit_1");
    auto* led = box->form()->findChild<QLabel*>("QorSimpleLed_1");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(led, nullptr);
    EXPECT_TRUE(waitFor([&]() { return edit->text() == "text" && edit->isEnabled(); }));
    EXPECT_TRUE(led->styleSheet().contains("LED_green.png"));
    EXPECT_TRUE(box->isEnabled());
    // No rebuild loop while idle.
    QPointer<QWidget> built = box->form();
    settle(2000);
    EXPECT_EQ(builds(), 1);
    EXPECT_EQ(box->form(), built.data());

    // A disconnect keeps the form; a reconnect does not rebuild it.
    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return !edit->isEnabled(); }));
    EXPECT_EQ(box->form(), built.data());
    proxy.connectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return edit->isEnabled(); }));
    settle();
    EXPECT_EQ(builds(2), 1);
    EXPECT_EQ(box->form(), built.data());
}

TEST_F(SimpleUiContainerTest, NewTextRebuildsOnceAndEmptyTextRemovesTheForm)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    settle();
    QPointer<QWidget> first = box->form();

    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("SecondPanel.ui")));
    ASSERT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == "SecondPanel"; }));
    settle();
    EXPECT_EQ(builds(), 2);
    EXPECT_TRUE(first.isNull()); // deleted by the event loop
    EXPECT_EQ(alive("ControllerPanel"), 0);
    auto* led = box->form()->findChild<QLabel*>("QorSimpleLed_2");
    ASSERT_NE(led, nullptr);
    EXPECT_TRUE(waitFor([&]() { return led->styleSheet().contains("LED_green.png"); }));

    CapturedDebugOutput debug;
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(""));
    ASSERT_TRUE(waitFor([&]() { return box->form() == nullptr; }));
    settle();
    EXPECT_EQ(alive("SecondPanel"), 0);
    EXPECT_TRUE(box->findChildren<QWidget*>().isEmpty());
    for (const QString& line : debug.lines())
        EXPECT_FALSE(line.contains("QorSimpleUiContainer")) << line.toStdString();
}

TEST_F(SimpleUiContainerTest, InvalidFormWritesTheBuilderErrorAndStaysEmpty)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    settle();

    CapturedDebugOutput debug;
    controllerSets("usr.vars.Text", QorSim::CSimValue::string("<ui version=\"4.0\"><widget class=\"QWidget\""));
    ASSERT_TRUE(waitFor([&]() {
        const QStringList lines = debug.lines();
        return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains("QFORMBUILDER ERROR"); });
    }));
    settle();
    const QStringList lines = debug.lines();
    int at = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith("QorSimpleUiContainer::reloadUI QFORMBUILDER ERROR "))
            at = i;
    ASSERT_GT(at, 0) << lines.join('|').toStdString();
    ASSERT_LT(at + 1, lines.size());
    EXPECT_GT(lines[at].size(), QString("QorSimpleUiContainer::reloadUI QFORMBUILDER ERROR  ").size());
    EXPECT_TRUE(lines[at - 1].isEmpty());
    EXPECT_TRUE(lines[at + 1].isEmpty());
    EXPECT_TRUE(box->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(alive("ControllerPanel"), 0);
}

TEST_F(SimpleUiContainerTest, BasePathChangeBuildsTwiceAndKeepsTheSecond)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    settle();
    const int before = builds();

    box->process_basePathChanged("usr.alt.");
    EXPECT_EQ(builds(), before + 2);
    ASSERT_NE(box->form(), nullptr);
    EXPECT_EQ(box->form()->objectName(), "SecondPanel");
    settle();
    EXPECT_EQ(alive("SecondPanel"), 1);
    EXPECT_EQ(alive("ControllerPanel"), 0);
    EXPECT_EQ(builds(), before + 2);

    // The new node's notifications reach the container, the old one's do not.
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(""));
    settle();
    EXPECT_NE(box->form(), nullptr);
    controllerSets("usr.alt.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    EXPECT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == "ControllerPanel"; }));
}

TEST_F(SimpleUiContainerTest, ProxiesInTheControllersFormNeverConnectThemselves)
{
    // The form names the simulator itself, so an own connection would show.
    std::string text = form("NestedProxyPanel.ui");
    text.replace(text.find("@ADDRESS@"), 9, simulator.address());
    const std::string noPort = "<number>0</number>";
    text.replace(text.find(noPort, text.find("controllerPort")), noPort.size(),
                 "<number>" + std::to_string(simulator.discoveryPort()) + "</number>");
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(text));
    const size_t sessions = countCommand("AppEnter");
    auto* box = container();
    proxy.show();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    auto* edit = box->form()->findChild<QLineEdit*>("QorSimpleLineEdit_1");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(waitFor([&]() { return edit->text() == "text"; }));
    settle(500);
    EXPECT_EQ(countCommand("AppEnter"), sessions);
    EXPECT_EQ(box->form()->findChild<QWidget*>("QorControllerProxy_2")->property("autoConnectDelayMs").toInt(), 0);
}

// The form is the controller's: a container in it that names a form on the
// user's disk shows nothing of it.
TEST_F(SimpleUiContainerTest, ContainersInTheControllersFormLoadNoLocalFiles)
{
    TestSupport::TemporaryFolder folder;
    const std::string customWidget = "<customwidgets><customwidget><class>QorUiContainer</class><extends>QFrame"
                                     "</extends><header>QorUiContainer.h</header></customwidget></customwidgets>";
    ASSERT_TRUE(TestSupport::writeFile(folder.file("local.ui"),
                                       "<ui version=\"4.0\"><class>L</class><widget class=\"QWidget\" name=\"L\">"
                                       "<widget class=\"QLabel\" name=\"localLabel\"/></widget></ui>\n"));
    controllerSets("usr.vars.Text",
                   QorSim::CSimValue::string("<ui version=\"4.0\"><class>P</class><widget class=\"QWidget\" name=\"P\">"
                                             "<widget class=\"QorUiContainer\" name=\"nested\"><property "
                                             "name=\"uiFilename\"><string>"
                                             + folder.file("local.ui") + "</string></property></widget></widget>"
                                             + customWidget + "</ui>\n"));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == "P"; }));
    EXPECT_NE(box->form()->findChild<QWidget*>("nested"), nullptr);
    EXPECT_EQ(box->form()->findChild<QLabel*>("localLabel"), nullptr);
}

TEST_F(SimpleUiContainerTest, OnlyKestruneHandsTheFormSheetToTheApplication)
{
    const QString name = QCoreApplication::applicationName();
    const QString sheet = qApp->styleSheet();
    const struct
    {
        const char* application;
        QString expected;
    } rows[] = {
        {"Veltrano", QStringLiteral("QToolTip { color: black; }")},
        {"Kestrune", QStringLiteral("QLineEdit { background-color: #fff8dc; }")},
    };
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.application);
        QCoreApplication::setApplicationName(row.application);
        qApp->setStyleSheet(QStringLiteral("QToolTip { color: black; }"));
        box->reloadUI();
        EXPECT_EQ(qApp->styleSheet(), row.expected);
    }
    QCoreApplication::setApplicationName(name);
    qApp->setStyleSheet(sheet);
}

TEST_F(SimpleUiContainerTest, ContainerInALoadedFormBuildsItsInnerForm)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    settle();
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    QFile file(QStringLiteral(QORWIDGETS_TESTS_DIR "/simple/forms/ContainerInFrame.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> outer(loader.load(&file));
    ASSERT_NE(outer, nullptr) << loader.errorString().toStdString();
    QWidget* frame = outer->findChild<QWidget*>("QorControllerProxy_1");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(frame, "connectExternalController", Q_ARG(HController, ctrl)));
    EXPECT_TRUE(waitFor([&]() {
        auto* edit = outer->findChild<QLineEdit*>("QorSimpleLineEdit_1");
        return edit && edit->text() == "text";
    }));
    QMetaObject::invokeMethod(frame, "disconnectExternalController", Q_ARG(HController, ctrl));
}

} // namespace
