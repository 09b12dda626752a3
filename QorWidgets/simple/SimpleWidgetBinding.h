#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/consumers/SimpleNodeConsumer.h"

#include <QString>

#include <functional>

class QContextMenuEvent;
class QEvent;
class QWidget;

// What every simple widget does with its one node, written once: binding on a
// connection or base-path change, the enablement rule, the tool tip and the
// context menu. The widget supplies how it shows a value and its neutral
// state; it owns this object and forwards its slots here.
class QORWIDGETS_EXPORT CSimpleWidgetBinding
{
public:
    struct Hooks
    {
        std::function<void()> showValue;
        std::function<void()> showNeutral;
        // Emits the widget's register_node_name(widget, newName, oldName).
        std::function<void(const QString&, const QString&)> registerName;
        // Empty: the shared enablement rule.
        std::function<void()> updateEnabled;
    };

    CSimpleWidgetBinding(QWidget* widget, Hooks hooks);
    ~CSimpleWidgetBinding();
    CSimpleWidgetBinding(const CSimpleWidgetBinding&) = delete;
    CSimpleWidgetBinding& operator=(const CSimpleWidgetBinding&) = delete;

    CSimpleNodeConsumer* consumer() const { return m_consumer; }

    // The node's type is one the widget's class accepts.
    bool isValidNodeType() const;
    void connectionStateChanged(HController hc);
    void basePathChanged(const QString& newBasePath);
    void flagsChanged();
    // Enabled exactly when the node may be modified and readOnly is off.
    void applyEnablementRule();
    void updateEnabled();
    void updateToolTip();
    // Writes what the operator typed (edited set) as an undoable command, and
    // only from a writable widget; a field merely left writes nothing.
    void acceptEditedValue(bool& edited, const QString& value);
    // Some widgets keep their last tool tip when their node turns out invalid.
    void setKeepsToolTipWhenInvalid(bool keep) { m_keepsToolTipWhenInvalid = keep; }
    // Widgets that show any node (a unit, a font name) make no type test.
    void setTestsNodeType(bool test) { m_testsNodeType = test; }
    // The tool tip is the full node name instead of the consumer's description.
    void setShowsNodeNameAsToolTip(bool show) { m_showsNodeNameAsToolTip = show; }
    // Context-menu events are the widget's own; true when `event` was one.
    // With the default policy `contextMenu` (the widget's handler) runs.
    bool handleEvent(QEvent* event, const std::function<void(QContextMenuEvent*)>& contextMenu);
    void openContextMenu(QContextMenuEvent* event);

private:
    QWidget* m_widget;
    CSimpleNodeConsumer* m_consumer;
    Hooks m_hooks;
    bool m_keepsToolTipWhenInvalid = false;
    bool m_testsNodeType = true;
    bool m_showsNodeNameAsToolTip = false;
};

// The INodeConsumer operations of a simple widget, forwarded to its consumer.
#define QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(binding)                                                   \
    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS_BUT_NAME_RESET(binding)                                        \
    void reset_qor_node_name() override { (binding).consumer()->reset_qor_node_name(); }

// The same for widgets whose node name resets to a name of their own.
#define QOR_SIMPLE_NODE_CONSUMER_FORWARDERS_BUT_NAME_RESET(binding)                                    \
    QString get_proxy_name() override { return (binding).consumer()->get_proxy_name(); }              \
    void set_proxy_name(const QString& name) override { (binding).consumer()->set_proxy_name(name); } \
    void reset_proxy_name() override { (binding).consumer()->reset_proxy_name(); }                    \
    QString getBasePathProxy() override { return (binding).consumer()->getBasePathProxy(); }          \
    void setBasePathProxy(const QString& name) override { (binding).consumer()->setBasePathProxy(name); } \
    void resetBasePathProxy() override { (binding).consumer()->resetBasePathProxy(); }                \
    QString get_qor_node_name() override { return (binding).consumer()->get_qor_node_name(); }        \
    void set_qor_node_name(const QString& name) override { (binding).consumer()->set_qor_node_name(name); } \
    bool is_read_only_designable() override { return (binding).consumer()->is_read_only_designable(); } \
    void set_read_only(bool readOnly) override { (binding).consumer()->set_read_only(readOnly); }     \
    bool get_read_only() override { return (binding).consumer()->get_read_only(); }                   \
    void reset_read_only() override { (binding).consumer()->reset_read_only(); }
