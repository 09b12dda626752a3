/*
 * Declares a colour button tied to one node by a binding it owns. The binding supplies the
 * consumer that reads and writes the node, while the slots receive changes from outside and pass
 * them on. Name changes leave through register_node_name.
 */
#pragma once

#include "QorWidgets/generic/GenericColorSelectButton.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

// A colour kept in an INT32 node (red in the high byte, alpha in the low one).
class QORWIDGETS_EXPORT QorSimpleColorSelectButton : public CGenericColorSelectButton,
                                                     public INodeConsumer,
                                                     public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)

public:
    explicit QorSimpleColorSelectButton(QWidget* parent = nullptr);
    ~QorSimpleColorSelectButton() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

signals:
    // Emitted from the binding's rename callback, with this button as the sender and the new name
    // before the old.
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    // The text passed in is ignored; the value is read again from the consumer.
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    // Reads getColor() rather than its argument.
    void onColorChanged(QColor newColor);

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const { return m_binding.isValidNodeType(); }
    void updateValueFromControllerValue();
    void updateEnabledFromController() { m_binding.updateEnabled(); }

private:
    // Its callbacks capture this. As a member it is destroyed before the widget base, so it never
    // outlives the button they point to.
    CSimpleWidgetBinding m_binding;
};
