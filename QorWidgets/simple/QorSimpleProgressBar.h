/*
 * Declares a progress bar tied to one node. Range, value and tool tip come from the indicator
 * member, so the class adds no properties of its own beyond those that name the node. Slots take
 * in events and the two protected update methods push the results into QProgressBar, which keeps
 * the actual state.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleIndicatorBinding.h"

#include <QProgressBar>

// An integer node as a progress bar over the node's range. Display only.
class QORWIDGETS_EXPORT QorSimpleProgressBar : public QProgressBar, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)

public:
    explicit QorSimpleProgressBar(QWidget* parent = nullptr);
    ~QorSimpleProgressBar() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_indicator.binding())
    CSimpleNodeConsumer* consumer() const { return m_indicator.consumer(); }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const { return m_indicator.binding().isValidNodeType(); }
    void updateValueFromControllerValue();
    // Also called by updateValueFromControllerValue, so a changed node range is picked up with
    // each value update.
    void updateMinMaxFromController();

private:
    // The single data member; the binding and the consumer are both reached through it.
    CSimpleIndicatorBinding m_indicator;
};
