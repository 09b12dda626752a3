// The frame proxy against the simulator: re-binding a form of 200 widgets
// (refresh_connections), and the GUI thread's cost per node change delivered
// while the controller sends 500 changes a second over 50 nodes.
#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/proxies/QorFrameProxy.h"

#include "BenchSession.h"

#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

using namespace QorWidgetsBench;

// A simple widget bound to one node, counting the values it gets.
class BoundWidget : public QWidget, public IConnectionStateChange, public INodeConsumer
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange INodeConsumer)

public:
    // The consumer is made as a child of the widget and does the name handling; most overrides
    // below only forward to it.
    BoundWidget(QWidget* parent, const QString& node)
        : QWidget(parent), consumer(new CSimpleNodeConsumer(this))
    {
        consumer->setOwner(this);
        consumer->set_qor_node_name(node);
    }
    QString get_proxy_name() override { return consumer->get_proxy_name(); }
    void set_proxy_name(const QString& name) override { consumer->set_proxy_name(name); }
    void reset_proxy_name() override {}
    QString getBasePathProxy() override { return QString(); }
    void setBasePathProxy(const QString&) override {}
    void resetBasePathProxy() override {}
    QString get_qor_node_name() override { return consumer->get_qor_node_name(); }
    void set_qor_node_name(const QString& name) override { consumer->set_qor_node_name(name); }
    void reset_qor_node_name() override {}
    bool is_read_only_designable() override { return true; }
    void set_read_only(bool) override {}
    bool get_read_only() override { return false; }
    void reset_read_only() override {}

    CSimpleNodeConsumer* consumer;
    // One total for all widgets, so that a benchmark can wait on a single number. It has to be set
    // to zero before each flood.
    static int received;

signals:
    void register_node_name(QObject* psender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override
    {
        // The consumer gets the new handle before it updates its node object, and only then is its
        // full name announced. The old name is passed empty on each change.
        consumer->process_connectionStateChanged(hc);
        consumer->updateNodeObject();
        emit register_node_name(this, consumer->full_node_name(), QString());
    }
    void value_changed(QString) { ++received; }
    // Flag changes are taken but not counted, so received stands for value changes alone.
    void flags_changed(uint) {}
};
int BoundWidget::received = 0;

void BM_RefreshConnections200Widgets(benchmark::State& state)
{
    application();
    Session session;
    if (!session.start(200)) {
        state.SkipWithError("simulator");
        return;
    }
    CQorFrameProxy proxy;
    // The proxy owns the widgets as their parent. They exist before the controller is connected,
    // and their 200 paths match the 200 variables the session was started with.
    for (int i = 0; i < 200; ++i)
        new BoundWidget(&proxy, bulkPath(i));
    proxy.connectExternalController(session.ctrl);
    for (auto _ : state) {
        proxy.refresh_connections(true);
        benchmark::DoNotOptimize(proxy.getAllNodePrimitives().size());
    }
    state.counters["relays"] = double(proxy.getAllNodePrimitives().size());
    // The proxy lets go of the controller while the handle is still valid; the session closes it
    // later, in its destructor.
    proxy.disconnectExternalController(session.ctrl);
}
BENCHMARK(BM_RefreshConnections200Widgets)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GuiTimePerNotification(benchmark::State& state)
{
    application();
    Session session;
    if (!session.start(50)) {
        state.SkipWithError("simulator");
        return;
    }
    CQorFrameProxy proxy;
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i) {
        new BoundWidget(&proxy, bulkPath(i));
        // The same 50 paths bind the widgets and drive the flood, so each change has one widget
        // waiting for it.
        paths.push_back(bulkPath(i).toStdString());
    }
    proxy.connectExternalController(session.ctrl);
    for (auto _ : state) {
        BoundWidget::received = 0;
        const int count = 1000;
        // 1,000 changes at 500 a second take about 2 s, 20 for each node. The 5 s limit below ends
        // the wait if some never arrive.
        session.nodes->startModifiedFlood(paths, 500, count);
        qint64 busy = 0;
        QElapsedTimer total;
        total.start();
        while (BoundWidget::received < count && total.elapsed() < 5000) {
            QElapsedTimer slice;
            slice.start();
            QCoreApplication::processEvents();
            // Only time spent inside processEvents is added up; the 200 µs sleeps are left out.
            // Passes that find nothing to do count too.
            busy += slice.nsecsElapsed();
            QThread::usleep(200);
        }
        session.nodes->stopFlood();
        // Manual time is given in seconds: 50,000,000 ns busy becomes 0.05 s, or 50 µs for each of
        // 1,000 notifications.
        state.SetIterationTime(double(busy) / 1e9);
        state.counters["delivered"] = BoundWidget::received;
        state.counters["us_per_notification"] =
            BoundWidget::received ? double(busy) / 1e3 / BoundWidget::received : 0.0;
    }
    proxy.disconnectExternalController(session.ctrl);
}
BENCHMARK(BM_GuiTimePerNotification)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

#include "FrameProxy.moc"
