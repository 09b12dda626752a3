/*
 * Declares a read-only text display for one node, built on QLabel. The class reaches the node
 * through a binding member and its consumer, to which pen actions, enabling and the node type
 * check are passed on. News of the connection, base path, value, flags and node creation or
 * deletion comes in through slots; a changed node name goes out through register_node_name.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QLabel>

// Any scalar node as read-only text; reals with a chosen number of decimals.
class QORWIDGETS_EXPORT QorSimpleLabel : public QLabel, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(uint decimals READ getDecimals WRITE setDecimals RESET resetDecimals)

public:
    explicit QorSimpleLabel(QWidget* parent = nullptr);
    ~QorSimpleLabel() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }
    uint getDecimals() const { return m_decimals; }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void setDecimals(int decimals);
    // Uses the setter, so a reset takes the same path as any other change. The 3 must stay equal
    // to the initial value of m_decimals.
    void resetDecimals() { setDecimals(3); }
    void onAddPen() { consumer()->onAddPen(); }
    void onAddPen(bool checked) { consumer()->onAddPen(checked); }
    void onRemovePen() { consumer()->onRemovePen(); }
    void onRemovePen(bool checked) { consumer()->onRemovePen(checked); }

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const { return m_binding.isValidNodeType(); }
    void updateValueFromControllerValue();
    void updateEnabledFromController() { m_binding.updateEnabled(); }

private:
    void showNeutral();

    // Members are initialised in declaration order, so m_decimals has no value yet while the
    // binding is constructed. A callback handed to the binding must not run that early.
    CSimpleWidgetBinding m_binding;
    uint m_decimals = 3;
};
