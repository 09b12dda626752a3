/*
 * Runs QorControllerProxy against a simulated controller and checks both ways of connecting: its
 * own connection, opened from an address and a port, and a handle handed over by the host. The
 * fixture collects the proxy's reports as text, so many tests read the outcome from the exact
 * messages. Node widgets are wired by two signals, one that registers their node name with the
 * proxy and one that tells them of a connection, and changes made in the simulator must come back
 * to them. The later tests need no controller: they load skins from temporary folders and look up
 * proxies by name.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/consumers/MessageConsumerBase.h"
#include "QorWidgets/consumers/MsgXmlPool.h"
#include "QorWidgets/consumers/NodeConsumerBase.h"
#include "QorWidgets/consumers/PlcConsumerBase.h"
#include "QorWidgets/proxies/QorControllerProxy.h"

#include "QorSim/LoopbackAddress.h"
#include "QorSim/SystemMessages.h"
#include "support/ErrorTables.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/WaitBounds.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

using namespace FrameProxyTesting;

namespace {

// A classic node widget that reads its node itself after binding.
class ClassicNodeWidget : public QorNodeConsumerBase
{
public:
    explicit ClassicNodeWidget(const QString& node) { set_qor_node_name(node); }
    // The base class goes first, so the node is registered before the widget reads the cache
    // itself. An unknown node (-1) or a failed read adds nothing, so the list holds only texts
    // that were really read or delivered.
    void process_connectionStateChanged(HController hc) override
    {
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        const QByteArray path = full_node_name().toUtf8();
        const HNodeObject node = GetNodeFromCache(hc, path.constData());
        char buffer[256] = {};
        if (node != -1 && GetNodeValueString(hc, node, buffer, sizeof buffer) == 0)
            values << QString::fromUtf8(buffer);
    }
    void value_changed(QString value) override
    {
        QorNodeConsumerBase::value_changed(value);
        values << value;
    }
    // First the cached value, then each delivered change, in order. Tests use this to tell whether
    // a value came from the cache or from a later change.
    QStringList values;
};

// A classic widget with a hook run once, right after it bound and read its node.
class HookedNodeWidget : public ClassicNodeWidget
{
public:
    using ClassicNodeWidget::ClassicNodeWidget;
    void process_connectionStateChanged(HController hc) override
    {
        ClassicNodeWidget::process_connectionStateChanged(hc);
        // The hook is taken out before it runs, so it fires for one connection only, and a
        // disconnection (-1) doesn't use it up.
        if (hc != -1 && afterBinding)
            std::exchange(afterBinding, nullptr)();
    }
    std::function<void()> afterBinding;
};

// Atomic, since the waiting test sleeps without running events and the count can go up only on
// another thread.
std::atomic<int> g_ValueChanges{0};
void countValueChange(HController, HNodeObject, void*) { ++g_ValueChanges; }

class ControllerProxyTest : public FrameProxyTest
{
protected:
    void SetUp() override
    {
        nodes->tree().addBulkVariables(50);
        FrameProxyTest::SetUp();
        proxy = std::make_unique<QorControllerProxy>(&form);
        QObject::connect(proxy.get(), &QorControllerProxy::report_error, proxy.get(),
                         [this](QObject*, QString text) { reports << text; });
        proxy->set_controller_ip(QString::fromStdString(simulator.address()));
        proxy->set_controller_port(simulator.discoveryPort());
        proxy->set_enable_cache(true);
    }
    void TearDown() override
    {
        // The proxy must go while reports still exists: its error signal appends to that list, and
        // reports is declared after proxy, so the members' own destruction would remove the list
        // first.
        proxy.reset();
        // Ends a flood that a failed assertion left running.
        nodes->stopFlood();
    }
    bool reported(const QString& text) const { return reports.contains(text); }
    int countReports(const QString& prefix) const
    {
        int count = 0;
        for (const QString& report : reports)
            count += report.startsWith(prefix) ? 1 : 0;
        return count;
    }
    void modify(const char* path, int value)
    {
        const TLV_Kovlink::TOBJ_INT32 tag(value);
        nodes->notifyModified(path, &tag);
    }

    // Declared before proxy, which has it as Qt parent. If the form were destroyed first it would
    // delete the proxy, and the unique_ptr would then delete it again.
    QWidget form;
    std::unique_ptr<QorControllerProxy> proxy;
    QStringList reports;
};

TEST_F(ControllerProxyTest, InternalConnectAndDisconnect)
{
    proxy->set_hide_when_connected(true);
    proxy->set_port_visible(true);
    form.show();
    QSignalSpy connected(proxy.get(), &QorControllerProxy::controller_connected);
    proxy->get_connect_button()->click();
    ASSERT_TRUE(proxy->isConnected());
    const HController hc = proxy->get_controller_handle();
    const QString address = QString::fromStdString(simulator.address());
    EXPECT_TRUE(reported(QString("QOR-Controller %1 connected to proxy (handle: %2)").arg(address).arg(hc)))
        << reports.join("|").toStdString();
    EXPECT_FALSE(proxy->get_connect_button()->isEnabled());
    EXPECT_FALSE(proxy->get_edit_box()->isEnabled());
    EXPECT_FALSE(proxy->get_spin_box()->isEnabled());
    EXPECT_TRUE(proxy->get_disconnect_button()->isEnabled());
    const QList<QWidget*> controls = {proxy->get_label(), proxy->get_edit_box(), proxy->get_spin_box(),
                                      proxy->get_connect_button(), proxy->get_disconnect_button()};
    for (QWidget* control : controls)
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();

    // A second connect is refused with a report and leaves the first connection in place.
    proxy->process_connectionStateChanged();
    EXPECT_TRUE(reported(QString("ERROR: Already connected to internal controller %1").arg(hc)));

    // Drops the signal of the connect, so the count of 1 belongs to the disconnect, which is
    // announced as handle -1.
    connected.clear();
    proxy->disprocess_connectionStateChanged();
    EXPECT_TRUE(reported(QString("QOR-Controller %1 disconnected from proxy (handle: %2)").arg(address).arg(hc)));
    ASSERT_EQ(connected.count(), 1);
    EXPECT_EQ(connected.at(0).at(0).toInt(), -1);
    // A connection the proxy opened itself is also closed by it, so the controller must see
    // AppLeave. The external mode test expects none.
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", TestSupport::WaitBound));
    EXPECT_TRUE(proxy->get_connect_button()->isEnabled());
    // The controls stay hidden after the disconnect too; only their enabled state has changed
    // back.
    for (QWidget* control : controls)
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
}

TEST_F(ControllerProxyTest, UnreachableAddressReEnablesTheControls)
{
    const QString address = QString::fromStdString(QorSim::uniqueLoopbackAddress());
    proxy->set_controller_ip(address);
    proxy->process_connectionStateChanged();
    EXPECT_TRUE(reported("ERROR: Can not connect to controller " + address)) << reports.join("|").toStdString();
    EXPECT_TRUE(proxy->get_connect_button()->isEnabled());
    EXPECT_TRUE(proxy->get_edit_box()->isEnabled());
    EXPECT_TRUE(proxy->get_spin_box()->isEnabled());
    EXPECT_FALSE(proxy->get_disconnect_button()->isEnabled());
    EXPECT_EQ(proxy->get_controller_handle(), -1);
    // The port field never offers a port that discovery would take as 0.
    EXPECT_EQ(proxy->get_spin_box()->minimum(), 1);
    EXPECT_EQ(proxy->get_spin_box()->maximum(), 65535);
}

// The delay is 500 ms, so after 300 nothing may have happened yet. The second show is followed by
// 800 ms, long enough for another delayed connect to show itself, and the client count must have
// grown by one only.
TEST_F(ControllerProxyTest, AutoConnectOnlyAfterTheFirstShow)
{
    const size_t before = simulator.clientCount();
    proxy->set_auto_connect_delay(500);
    form.show();
    QTest::qWait(300);
    EXPECT_FALSE(proxy->isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return proxy->isConnected(); }, TestSupport::WaitBoundMs));
    proxy->disprocess_connectionStateChanged();
    form.hide();
    form.show();
    QTest::qWait(800);
    EXPECT_FALSE(proxy->isConnected());
    EXPECT_EQ(simulator.clientCount(), before + 1);

    // No delay was set on this one, so showing it must not connect.
    QorControllerProxy idle(&form);
    idle.set_controller_ip(QString::fromStdString(simulator.address()));
    idle.show();
    QTest::qWait(300);
    EXPECT_FALSE(idle.isConnected());
}

TEST_F(ControllerProxyTest, BindsTheConsumersThatNameIt)
{
    auto* messages = new QorMessageConsumerBase(proxy.get());
    auto* foreign = new QorMessageConsumerBase(proxy.get());
    foreign->set_proxy_name("OtherProxy");
    auto* plc = new QorPlcConsumerBase(proxy.get());
    // Joined with the base path this is usr.vars.Int32, the same node that b names in full.
    ClassicNodeWidget a("Int32");
    a.acceptPath("usr.vars.");
    ClassicNodeWidget b("usr.vars.Int32");
    for (ClassicNodeWidget* widget : {&a, &b}) {
        QObject::connect(widget, &QorNodeConsumerBase::register_node_name, proxy.get(),
                         &QorControllerProxy::register_node_name_slot);
        QObject::connect(proxy.get(), &QorControllerProxy::controller_connected, widget,
                         &QorNodeConsumerBase::process_connectionStateChanged);
    }
    // Without a controller nothing can be bound.
    proxy->register_node_name_slot(&a, "usr.vars.Int32", "");
    EXPECT_TRUE(reported("ERROR: CONTROLLER NOT CONNECTED !"));

    QSignalSpy selected(proxy.get(), &QorControllerProxy::selected_job_changed);
    proxy->process_connectionStateChanged();
    ASSERT_TRUE(proxy->isConnected());
    // Exactly one entry, the read from the cache. A delivery made just because the node was
    // registered would add a second 42.
    EXPECT_EQ(a.values, QStringList{"42"});
    EXPECT_EQ(plc->get_controller_handle(), proxy->get_controller_handle());
    EXPECT_EQ(foreign->get_controller_handle(), -1);
    // Two widgets on one node give a single bound path. The proxy adds stat.job.SelectedNode on
    // its own, for selected_job_changed.
    EXPECT_EQ(proxy->boundNodePaths(), (QStringList{"stat.job.SelectedNode", "usr.vars.Int32"}));

    nodes->sendPlcState(0x14, 0x14);
    ASSERT_TRUE(waitFor([&]() { return plc->get_last_state() == 0x14; }));

    auto request = QorSim::CSimulator::makeRequest("SysMsg");
    request->addChild<TLV_Kovlink::TOBJ_NAME>("MSG_Probe");
    request->addChild<TLV_Kovlink::TOBJ_INT16>(0);
    request->addChild<TLV_Kovlink::TOBJ_INT16>(0);
    simulator.sendRequest(*request);
    ASSERT_TRUE(waitFor([&]() { return !messages->get_last_text().isEmpty(); }));
    EXPECT_TRUE(messages->get_last_text().contains("NAME=MSG_Probe")) << messages->get_last_text().toStdString();
    // foreign is a child of the proxy like messages, but it names another proxy, so neither handle
    // nor text may reach it.
    EXPECT_TRUE(foreign->get_last_text().isEmpty());

    modify("usr.vars.Int32", 5);
    ASSERT_TRUE(waitFor([&]() { return a.values.contains("5") && b.values.contains("5"); }));
    // One rebinds; the other stays on the shared relay.
    a.process_basePathChanged("usr.other.");
    modify("usr.vars.Int32", 6);
    // Waiting for b first shows that the change went out; the settle then gives a wrong delivery
    // to a time to arrive.
    ASSERT_TRUE(waitFor([&]() { return b.values.contains("6"); }));
    settle();
    EXPECT_FALSE(a.values.contains("6"));

    const TLV_Kovlink::TOBJ_STRING job("usr.job.J1");
    nodes->notifyModified("stat.job.SelectedNode", &job);
    ASSERT_TRUE(waitFor([&]() { return selected.count() >= 1; }));
    EXPECT_EQ(selected.last().at(0).toString(), "usr.job.J1");

    // From here on b must get no more changes; the 300 ms below are there to catch a late one.
    proxy->unregister_nodes();
    const int before = b.values.size();
    modify("usr.vars.Int32", 7);
    settle(300);
    EXPECT_EQ(b.values.size(), before);
}

TEST_F(ControllerProxyTest, NodeChangedWhileTheConnectionIsMadeIsShown)
{
    const std::vector<std::pair<const char*, std::function<void(QorControllerProxy&)>>> paths = {
        {"internal", [](QorControllerProxy& proxy) { proxy.process_connectionStateChanged(); }},
        {"external", [this](QorControllerProxy& proxy) { proxy.connectExternalController(ctrl); }},
    };
    // The proxy's own connection is not the simulator's first client.
    simulator.setNotifyAllClients(true);
    int value = 100;
    for (const auto& [name, connect] : paths) {
        SCOPED_TRACE(name);
        QorControllerProxy classic(&form);
        classic.set_controller_ip(QString::fromStdString(simulator.address()));
        classic.set_controller_port(simulator.discoveryPort());
        classic.set_enable_cache(true);
        HookedNodeWidget widget("usr.vars.Int32");
        QObject::connect(&widget, &QorNodeConsumerBase::register_node_name, &classic,
                         &QorControllerProxy::register_node_name_slot);
        QObject::connect(&classic, &QorControllerProxy::controller_connected, &widget,
                         &QorNodeConsumerBase::process_connectionStateChanged);
        // 101 for the first path and 102 for the second, so a value left from the first round
        // can't be taken for the new change.
        const QString changed = QString::number(++value);
        // The controller's change is handled after the widget read the cache but
        // before the proxy has finished connecting.
        widget.afterBinding = [&] {
            const HController hc = classic.get_controller_handle();
            // Registering calls the listener at once; count from after that.
            ASSERT_EQ(RegisterOnValueChangedExt(hc, "usr.vars.Int32", &countValueChange, nullptr), 0);
            const int before = g_ValueChanges.load();
            modify("usr.vars.Int32", value);
            // Listeners run in order of registration: the proxy's has run when this one has.
            const auto end = std::chrono::steady_clock::now() + TestSupport::WaitBound;
            // Sleeps without running events, so a change queued to this thread is still
            // undelivered when the hook returns.
            while (g_ValueChanges.load() == before && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            UnregisterOnValueChangedSingleExt(hc, "usr.vars.Int32", &countValueChange);
            EXPECT_GT(g_ValueChanges.load(), before);
        };
        QSignalSpy selected(&classic, &QorControllerProxy::selected_job_changed);
        connect(classic);
        ASSERT_TRUE(classic.isConnected());
        // Connecting announces no job selection of its own.
        EXPECT_EQ(selected.count(), 0);
        ASSERT_FALSE(widget.values.isEmpty());
        // The first entry is the old value from the cache, which proves that the change came after
        // the read. Without this the test could pass on a cache that was already up to date.
        EXPECT_NE(widget.values.first(), changed);
        EXPECT_TRUE(waitFor([&]() { return widget.values.contains(changed); })) << widget.values.join("|").toStdString();
    }
}

TEST_F(ControllerProxyTest, SystemMessageWithParametersBecomesOneFormattedLine)
{
    TestSupport::TemporaryFolder plugins;
    ASSERT_TRUE(ErrorTables::write(plugins.path() + "/designer"));
    // Kept to be put back at the end, because the variable is shared by the whole process.
    const QByteArray previous = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(plugins.path()));
    // The process-wide tables may have been read by an earlier test in this
    // process, without these; the connect below reads them again.
    QorMsgXmlPool::instance()->unload_tables();
    auto* log = new QorMessageConsumerBase(proxy.get());
    proxy->process_connectionStateChanged();
    ASSERT_TRUE(proxy->isConnected());
    // Two parts, SYM and SUB, must be joined into one line. A and B appear in the text as 7 and
    // 2.5, while C is sent but doesn't appear in it.
    QorSim::sendSystemMessage(simulator, {{"SYM", 0, {{"A", int32_t(7)}, {"B", 2.5}, {"C", std::string("unused")}}},
                                          {"SUB", 1, {}}});
    ASSERT_TRUE(waitFor([&]() { return !log->get_last_text().isEmpty(); }));
    const QString stamp = "\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d:\\d\\d";
    EXPECT_TRUE(QRegularExpression("^" + stamp + " Warning: Scanner - Mirror hot - 7 and 2\\.50* " + stamp
                                   + " Error: Scanner - c2 - second$")
                    .match(log->get_last_text())
                    .hasMatch())
        << log->get_last_text().toStdString();
    qputenv("QT_PLUGIN_PATH", previous);
    proxy.reset();
    // Later tests must not see this test's tables.
    QorMsgXmlPool::instance()->unload_tables();
}

TEST_F(ControllerProxyTest, ExternalModeLeavesTheHostsConnection)
{
    form.show();
    proxy->connectExternalController(ctrl);
    ASSERT_TRUE(proxy->isConnected());
    EXPECT_TRUE(proxy->isHidden());
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(QRegularExpression(QString("^\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d:\\d\\d "
                                           "QorControllerProxy::connectExternalController %1$")
                                       .arg(ctrl))
                    .match(reports.first())
                    .hasMatch())
        << reports.first().toStdString();
    EXPECT_TRUE(reported(QString("External QOR-Controller connected to proxy (handle: %1)").arg(ctrl)));

    // A handle other than the registered one is refused with a report, and the proxy stays
    // connected to ctrl.
    proxy->disconnectExternalController(ctrl + 1);
    EXPECT_TRUE(reported(QString("ERROR: Attempt to disconnect external controller (handle: %1), but proxy has "
                                 "registered a different one (handle: %2).")
                             .arg(ctrl + 1)
                             .arg(ctrl)));
    EXPECT_TRUE(proxy->isConnected());

    proxy->disconnectExternalController(ctrl);
    EXPECT_FALSE(proxy->isConnected());
    // The host owns ctrl: no AppLeave may have been sent, and the node must still be found.
    EXPECT_EQ(countCommand("AppLeave"), 0u);
    EXPECT_NE(node("usr.vars.Int32"), -1);
    // The proxy stays in external mode after letting go of the handle, so its own connect is
    // refused; the message shows -1 as the current handle.
    proxy->process_connectionStateChanged();
    EXPECT_TRUE(reported("ERROR: Already connected to external controller -1"));
}

TEST_F(ControllerProxyTest, DroppedConnectionIsReportedOnce)
{
    QObject receiver;
    QList<int> errors;
    QObject::connect(proxy.get(), &QorControllerProxy::connection_error, &receiver,
                     [&](int cause) { errors << cause; });
    proxy->process_connectionStateChanged();
    ASSERT_TRUE(proxy->isConnected());
    simulator.closeClientConnection();
    ASSERT_TRUE(waitFor([&]() { return errors.count() >= 1; }));
    settle(500);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0), 1);
    EXPECT_EQ(countReports("ERROR 1"), 1) << reports.join("|").toStdString();
}

TEST_F(ControllerProxyTest, DestroyedWhileNodesChange)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i)
        paths.push_back("usr.bulk.G0.V" + std::to_string(i));
    // Even rounds use the host's connection and odd rounds one of the proxy's own, so both kinds
    // of teardown are run twice.
    for (int round = 0; round < 4; ++round) {
        auto classic = std::make_unique<QorControllerProxy>(&form);
        classic->set_controller_ip(QString::fromStdString(simulator.address()));
        classic->set_controller_port(simulator.discoveryPort());
        classic->set_enable_cache(true);
        std::vector<std::unique_ptr<ClassicNodeWidget>> widgets;
        for (const std::string& path : paths) {
            widgets.push_back(std::make_unique<ClassicNodeWidget>(QString::fromStdString(path)));
            QObject::connect(widgets.back().get(), &QorNodeConsumerBase::register_node_name, classic.get(),
                             &QorControllerProxy::register_node_name_slot);
            QObject::connect(classic.get(), &QorControllerProxy::controller_connected, widgets.back().get(),
                             &QorNodeConsumerBase::process_connectionStateChanged);
        }
        if (round % 2 == 0)
            classic->connectExternalController(ctrl);
        else
            classic->process_connectionStateChanged();
        ASSERT_TRUE(classic->isConnected());
        nodes->startModifiedFlood(paths, 500, 200);
        // Runs the event loop, so changes are being delivered when the proxy is destroyed.
        QTest::qWait(60);
        // The proxy must go before the flood stops and while the widgets are still alive; swapping
        // these two lines would leave nothing to test. There is no check after it: a late callback
        // into the deleted proxy would typically show as a crash.
        classic.reset();
        nodes->stopFlood();
    }
}

// Skins come from the plug-in path's "skins" folders.
class ControllerProxySkinTest : public ::testing::Test
{
protected:
    ControllerProxySkinTest()
    {
        m_previous = qgetenv("QT_PLUGIN_PATH");
        // Two folders joined with a colon: blue is in the first and default only in the second, so
        // finding both takes a search of the whole list.
        qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(first.path() + ":" + second.path()));
        QDir().mkpath(QString::fromStdString(first.path()) + "/skins/blue/images");
        QDir().mkpath(QString::fromStdString(second.path()) + "/skins/default");
        write(first.path() + "/skins/blue/a.css", "QLabel { color: red; }");
        // b.css has 53 bytes against 22 in a.css, so it is the largest sheet of the blue skin and
        // the one to be loaded.
        write(first.path() + "/skins/blue/b.css", "QLabel#probe { background-image: url(images/x.png); }");
        write(second.path() + "/skins/default/default.css", "QLabel { color: blue; }");
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(QString::fromStdString(first.path()) + "/skins/blue/images/x.png");
    }
    ~ControllerProxySkinTest() override { qputenv("QT_PLUGIN_PATH", m_previous); }
    static void write(const std::string& path, const std::string& text) { TestSupport::writeFile(path, text); }

    TestSupport::TemporaryFolder first;
    TestSupport::TemporaryFolder second;
    QByteArray m_previous;
};

TEST_F(ControllerProxySkinTest, LargestSheetOfTheNamedSkinStylesTheDialog)
{
    const QString workingDirectory = QDir::currentPath();
    QDialog dialog;
    auto* panel = new QWidget(&dialog);
    auto* proxy = new QorControllerProxy(panel);
    const struct
    {
        const char* name;
        QString expectedStart;
    } cases[] = {
        {"blue", "QLabel#probe { background-image: url(\"" + QString::fromStdString(first.path())},
        {"unknown", "QLabel { color: blue; }"},
        {"../skins/blue", "QLabel { color: blue; }"},
        {"", "QLabel { color: blue; }"},
    };
    // A name without a folder, an empty one and one containing a path all fall back to the default
    // skin; ../skins/blue would lead to the blue folder if it were simply appended. The return
    // value is 0 for the fallback too.
    for (const auto& c : cases) {
        EXPECT_EQ(proxy->load_skin(c.name), 0) << c.name;
        EXPECT_TRUE(dialog.styleSheet().startsWith(c.expectedStart)) << c.name << ": " << dialog.styleSheet().toStdString();
        // The sheet's relative files must be resolved without leaving the process in another
        // working directory.
        EXPECT_EQ(QDir::currentPath(), workingDirectory) << c.name;
    }

    // The sheet's relative image is shown.
    proxy->load_skin("blue");
    auto* probe = new QLabel(&dialog);
    probe->setObjectName("probe");
    probe->setGeometry(0, 0, 16, 16);
    dialog.resize(100, 100);
    dialog.show();
    QTest::qWait(50);
    const QImage shot = probe->grab().toImage();
    // The image is 8 by 8 and is painted from the label's corner, so pixel (4, 4) lies in the
    // middle of its first tile.
    EXPECT_EQ(QColor(shot.pixel(4, 4)), QColor(Qt::red));
}

TEST_F(ControllerProxySkinTest, MissingFoldersAndDialog)
{
    QStringList reports;
    QWidget loose;
    auto* proxy = new QorControllerProxy(&loose);
    QObject::connect(proxy, &QorControllerProxy::report_error, proxy,
                     [&](QObject*, QString text) { reports << text; });
    // Without a QDialog above the proxy the skin has no place to go: this is reported, yet the
    // result is 0.
    EXPECT_EQ(proxy->load_skin("blue"), 0);
    EXPECT_TRUE(reports.contains("ERROR: there is no root dialog-form for skins !"));

    TestSupport::TemporaryFolder empty;
    qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(empty.path()));
    // 1 means that no sheet was found, not even the default one that unknown names fall back to.
    EXPECT_EQ(proxy->load_skin("blue"), 1);
    EXPECT_EQ(proxy->load_skin("default"), 1);
}

TEST(ControllerProxyFindTest, ConsumersFindTheirProxyByClassAndName)
{
    QWidget form;
    auto* holder = new QWidget(&form);
    auto* frame = new CQorFrameProxy(holder);
    frame->setObjectName("FrameA");
    auto* classic = new QorControllerProxy(&form);
    classic->setObjectName("ProxyB");
    // Has the name of the classic proxy but the wrong class, so a search by name alone could
    // return it.
    auto* decoy = new QWidget(&form);
    decoy->setObjectName("ProxyB");
    auto* consumer = new QorNodeConsumerBase(holder);
    const struct
    {
        const char* name;
        QObject* expected;
    } cases[] = {{"FrameA", frame}, {"ProxyB", classic}, {"QorControllerProxy_1", nullptr}};
    // The search starts at the root, so it finds a proxy in the consumer's own holder and one
    // outside it. A name that no proxy carries gives a null pointer, not just some other proxy of
    // the form.
    for (const auto& c : cases) {
        consumer->set_proxy_name(c.name);
        EXPECT_EQ(consumer->find_proxy(consumer->get_root_object()), c.expected) << c.name;
    }
}

} // namespace
