#pragma once

#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "QorWidgets/proxies/QorFrameProxy.h"

#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "api/ApiFixture.h"
#include "TestSupport/WaitBounds.h"

#include <QUndoStack>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace FrameProxyTesting {

// A small simple widget: owns a CSimpleNodeConsumer and binds its node as the
// simple widgets do; records what it is told.
class TestNodeWidget : public QWidget, public IConnectionStateChange, public INodeConsumer
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange INodeConsumer)

public:
    explicit TestNodeWidget(QWidget* parent, const QString& nodeName = QString());

    QString get_proxy_name() override { return consumer->get_proxy_name(); }
    void set_proxy_name(const QString& name) override { consumer->set_proxy_name(name); }
    void reset_proxy_name() override { consumer->reset_proxy_name(); }
    QString getBasePathProxy() override { return consumer->getBasePathProxy(); }
    void setBasePathProxy(const QString& name) override { consumer->setBasePathProxy(name); }
    void resetBasePathProxy() override { consumer->resetBasePathProxy(); }
    QString get_qor_node_name() override { return consumer->get_qor_node_name(); }
    void set_qor_node_name(const QString& name) override { consumer->set_qor_node_name(name); }
    void reset_qor_node_name() override { consumer->reset_qor_node_name(); }
    bool is_read_only_designable() override { return true; }
    void set_read_only(bool readOnly) override { consumer->set_read_only(readOnly); }
    bool get_read_only() override { return consumer->get_read_only(); }
    void reset_read_only() override { consumer->reset_read_only(); }

    // Binds another node, as a changed node-name property does.
    void bindTo(const QString& nodeName);

    CSimpleNodeConsumer* consumer;
    QStringList values;
    QList<HController> handles;

signals:
    void register_node_name(QObject* psender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void value_changed(QString value) { values << value; }
    void flags_changed(uint) {}
    void process_node_created_slot(QString path) { consumer->process_node_created_slot(path); }
    void process_node_deleted_slot(HNodeObject node) { consumer->process_node_deleted_slot(node); }
};

// The host program's object: answers IUndoStack with its stack.
class TestHost : public QObject, public IUndoStack
{
    Q_OBJECT
    Q_INTERFACES(IUndoStack)

public:
    QUndoStack* getUndoStack() override { return &stack; }
    QUndoStack stack;
};

// A controller with its node cache, talking to a simulator that serves the
// node-tree fixture with a few additions: Real64 limits, "usr.pens.default",
// a penable device variable "dev.Laser0.power" and a node that may not be
// modified ("usr.vars.Text"). Reaches Kovlink only through its C interface.
class FrameProxyTest : public ApiTesting::ApiTest
{
protected:
    FrameProxyTest();
    ~FrameProxyTest() override;
    void SetUp() override;

    size_t countCommand(const std::string& command) const;
    // The described arguments ("REAL32 1.5", "NAME usr.x") of the recorded frames of a command.
    std::vector<std::vector<std::string>> argumentsOf(const std::string& command) const;
    // The ND_Set frames that name the node by path or by identifier.
    std::vector<std::vector<std::string>> setsOf(const std::string& path) const;
    // Runs the event loop until the condition holds; false on time-out.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = TestSupport::WaitBoundMs);
    // Lets queued deliveries arrive.
    static void settle(int ms = 150);
    // After a proxy connected to ctrl: its tree-change callbacks are
    // registered in the background, so a controller change made before that
    // would reach no widget. Waits for them, then lets the binding settle.
    void settleBound(int ms = 50) const;
    HNodeObject node(const char* path) const { return GetNodeFromCache(ctrl, path); }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::shared_ptr<QorSim::CNodeSetCommands> writes;
    HController ctrl = -1;
};

} // namespace FrameProxyTesting
