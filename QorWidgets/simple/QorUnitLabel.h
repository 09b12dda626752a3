/*
 * Presents a node's unit as a label that takes no input for the node. The slots refresh the text
 * from consumer() and leave the delivered value or flags unused. m_binding supplies the consumer
 * and calls back through the hooks set in the constructor.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QLabel>

// The unit of any node, as text.
class QORWIDGETS_EXPORT QorUnitLabel : public QLabel, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)

public:
    explicit QorUnitLabel(QWidget* parent = nullptr);
    ~QorUnitLabel() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

signals:
    // On connecting, oldName is a null string; after a base path change it is the full name used
    // before.
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    // Sets the enabled state again from the controller handle; newFlags has no influence.
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    // The default argument makes moc register the slot both with and without the bool, so signals
    // of either form can be connected.
    void onAddPen(bool checked = false);
    void onRemovePen(bool checked = false);

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // A unit is shown whenever there is a controller, whatever the node's rights.
    void updateEnabled() { setEnabled(consumer()->getControllerHandle() != -1); }

    CSimpleWidgetBinding m_binding;
};
