#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QVector>
#include <QWidget>

class QSpinBox;

// A dotted IPv4 address in a STRING node, as four number fields.
class QORWIDGETS_EXPORT QorIpAddressInput : public QWidget, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)

public:
    explicit QorIpAddressInput(QWidget* parent = nullptr);
    ~QorIpAddressInput() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS_BUT_NAME_RESET(m_binding)
    void reset_qor_node_name() override { consumer()->set_qor_node_name(QString()); }
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    const QVector<QSpinBox*>& fields() const { return m_fields; }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void onAddPen(bool checked = false);
    void onRemovePen(bool checked = false);

private:
    void updateValue();
    void writeValue();

    CSimpleWidgetBinding m_binding;
    QVector<QSpinBox*> m_fields;
    // Only what the operator typed is written: tabbing through the fields, or
    // a shown value the fields had to clamp, writes nothing.
    bool m_edited = false;
};
