#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"

#include <QWidget>

// Base of every classic widget that shows or edits one controller node. It asks
// its proxy to bind its full node path (base path + node name) and receives the
// node's value and flags changes through the proxy's relay.
class QORWIDGETS_EXPORT QorNodeConsumerBase : public QWidget, public IConnectionStateChange, public INodeConsumer
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange INodeConsumer)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only
                   DESIGNABLE is_read_only_designable)
    Q_PROPERTY(QString tooltip READ get_qor_tooltip WRITE set_qor_tooltip RESET reset_qor_tooltip
                   DESIGNABLE is_qor_tooltip_designable)
    Q_PROPERTY(QString qorNodeLabel READ get_qor_node_label WRITE set_qor_node_label RESET reset_qor_node_label
                   DESIGNABLE is_node_label_designable)
    Q_PROPERTY(QString qorNodeUnit READ get_qor_node_unit WRITE set_qor_node_unit RESET reset_qor_node_unit
                   DESIGNABLE is_node_unit_designable)

public:
    explicit QorNodeConsumerBase(QWidget* parent = nullptr);
    ~QorNodeConsumerBase() override;

    virtual bool is_node_label_designable();
    virtual void set_qor_node_label(QString label);
    virtual QString get_qor_node_label();
    virtual void reset_qor_node_label();
    virtual bool is_node_unit_designable();
    virtual void set_qor_node_unit(QString unit);
    virtual QString get_qor_node_unit();
    virtual void reset_qor_node_unit();
    virtual void set_qor_tooltip(QString tooltip);
    virtual QString get_qor_tooltip();
    virtual bool is_qor_tooltip_designable();
    virtual void reset_qor_tooltip();

    // INodeConsumer; the setters only store, the next binding uses them.
    QString get_proxy_name() override;
    void set_proxy_name(const QString& name) override;
    void reset_proxy_name() override;
    QString getBasePathProxy() override;
    void setBasePathProxy(const QString& name) override;
    void resetBasePathProxy() override;
    QString get_qor_node_name() override;
    void set_qor_node_name(const QString& name) override;
    void reset_qor_node_name() override;
    bool is_read_only_designable() override;
    void set_read_only(bool readOnly) override;
    bool get_read_only() override;
    void reset_read_only() override;

    QString full_node_name() const;
    QString get_controller_proxy() const { return m_proxyName; }
    HController get_controller_handle() const { return m_controllerHandle; }
    QString get_value() const { return m_value; }
    // Depth first from start: the proxy object ("QorControllerProxy" or
    // "CQorFrameProxy") whose object name is the controllerProxy property.
    QObject* find_proxy(QObject* start) const;
    // The topmost ancestor; null without a parent.
    QObject* get_root_object() const;
    // The arguments fill the format printf-style; the text goes out as report_error.
    void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));

signals:
    void register_node_name(QObject* psender, QString newName, QString oldName);
    void report_error(QObject* psender, QString errstring);

public slots:
    virtual void process_basePathChanged(QString newBasePath);
    void process_connectionStateChanged(HController hc) override;
    virtual void value_changed(QString newval);
    virtual void flags_changed(uint flags);
    virtual void acceptPath(QString newval);
    virtual void variables_changed_slot(QString text);
    virtual void re_connect_controller();

protected:
    HController m_controllerHandle = -1;
    QString m_proxyName;
    QString m_nodeName;
    QString m_nodeLabel;
    QString m_nodeUnit;
    QString m_value;
    QString m_tooltip;
    QString m_basePathProxy;
    QString m_basePath;
    bool m_readOnly = false;
};
