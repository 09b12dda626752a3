#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QComboBox>
#include <QStringList>

class QState;
class QStateMachine;

// The fonts the controller can use, bound to a node holding a font name. A
// small state machine reloads the list each time the controller comes back.
class QORWIDGETS_EXPORT QorFontChooser : public QComboBox, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)

public:
    explicit QorFontChooser(QWidget* parent = nullptr);
    ~QorFontChooser() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS_BUT_NAME_RESET(m_binding)
    void reset_qor_node_name() override { consumer()->set_qor_node_name(QStringLiteral("font")); }
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    QStringList fontList() const { return m_fontList; }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);
    void connected();
    void finishedFontLoading();
    void unconnected();

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void onTextActivated(const QString& text);
    void onInitializedEntered();

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void reloadFonts();
    bool nodeReadable() const;

    CSimpleWidgetBinding m_binding;
    QStringList m_fontList;
    QStateMachine* m_machine;
    QState* m_disconnected;
    QState* m_loading;
    QState* m_loaded;
};
