/*
 * Shows a node's text as a picture, being viewer, node consumer and connection listener at once.
 * The slots take controller events and hand them to m_binding, which calls back into the widget to
 * load or empty the picture. The class adds no field besides that binding, so node state is
 * reached through consumer().
 */
#pragma once

#include "QorWidgets/generic/GenericSvgViewer.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

// An SVG image whose text a STRING or TEXT node holds; never writes.
class QORWIDGETS_EXPORT QorSimpleSvgWidget : public CGenericSvgViewer, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)

public:
    explicit QorSimpleSvgWidget(QWidget* parent = nullptr);
    ~QorSimpleSvgWidget() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    // An hc of -1 means there is no controller.
    void process_connectionStateChanged(HController hc) override;
    // A path equal to the consumer's current one is ignored, so a repeated call changes and
    // announces nothing.
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);

protected:
    bool isValidNodeType() const { return m_binding.isValidNodeType(); }
    // Passes the node's text to load as UTF-8 bytes.
    void updateValueFromControllerValue();
    void updateEnabledFromController() { m_binding.updateEnabled(); }

private:
    CSimpleWidgetBinding m_binding;
};
