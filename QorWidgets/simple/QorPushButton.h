#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QPushButton>

// A BOOLEAN node as a checkable button; with both texts set it names the state.
class QORWIDGETS_EXPORT QorPushButton : public QPushButton, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)
    Q_PROPERTY(QString trueText READ getTrueText WRITE setTrueText RESET resetTrueText)
    Q_PROPERTY(QString falseText READ getFalseText WRITE setFalseText RESET resetFalseText)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible DESIGNABLE true STORED true)

public:
    explicit QorPushButton(QWidget* parent = nullptr);
    ~QorPushButton() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    QString getTrueText() const { return m_trueText; }
    void setTrueText(const QString& text);
    void resetTrueText();
    QString getFalseText() const { return m_falseText; }
    void setFalseText(const QString& text);
    void resetFalseText();

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);
    void enabledChanged(bool enabledState);
    void report_error(QObject* pSender, QString errstring);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void onAddPen(bool checked = false);
    void onRemovePen(bool checked = false);
    void onClicked(bool checked);

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void updateValue() { showValue(consumer()->getNodeValue()); }
    void showValue(const QString& value);
    void updateEnabled();
    void showNeutral();
    void onWriteRefused(HController hc, HNodeObject hno, const QString& value);

    CSimpleWidgetBinding m_binding;
    QString m_trueText;
    QString m_falseText;
};
