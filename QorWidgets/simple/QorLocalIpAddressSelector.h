#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QComboBox>

// Offers the IPv4 addresses of this computer's network interfaces and writes
// the chosen one to a STRING or TEXT node, and its interface's hardware
// address to a second node when one is named.
class QORWIDGETS_EXPORT QorLocalIpAddressSelector : public QComboBox, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)
    Q_PROPERTY(bool reactToWheelEvents READ getReactToWheelEvents WRITE setReactToWheelEvents
                   RESET resetReactToWheelEvents)
    Q_PROPERTY(QString macNodeName READ getMacNodeName WRITE setMacNodeName RESET resetMacNodeName)

public:
    explicit QorLocalIpAddressSelector(QWidget* parent = nullptr);
    ~QorLocalIpAddressSelector() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    QString getMacNodeName() const { return m_macNodeName; }
    void setMacNodeName(const QString& name) { m_macNodeName = name; }
    void resetMacNodeName() { m_macNodeName.clear(); }
    bool getReactToWheelEvents() const { return m_reactToWheelEvents; }
    void setReactToWheelEvents(bool react) { m_reactToWheelEvents = react; }
    void resetReactToWheelEvents() { m_reactToWheelEvents = true; }
    void removeAllItems() { clear(); }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);
    void report_error(QObject* pSender, QString errstring);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void priv_changed(QString priv);
    void onTextActivated(QString newValue);

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void updateEntriesFromController();
    void showEntries();
    void showNeutral();
    HNodeObject macNode() const;
    void onWriteRefused(HController hc, HNodeObject hno, const QString& value);

    CSimpleWidgetBinding m_binding;
    bool m_reactToWheelEvents = true;
    QString m_macNodeName;
};
