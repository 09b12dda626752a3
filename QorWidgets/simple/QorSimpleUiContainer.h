#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLayout;

// Builds a Designer form from the text of a STRING or TEXT node and lets the
// frame proxy bind the form's widgets, so a controller can carry its own
// panels.
class QORWIDGETS_EXPORT QorSimpleUiContainer : public QWidget, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)

public:
    explicit QorSimpleUiContainer(QWidget* parent = nullptr);
    ~QorSimpleUiContainer() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    // The form built last; none before the first build or after a removal.
    QWidget* form() const { return m_form; }

    // The only folder the form builder loads custom widgets from: the
    // library's own Designer plug-in folder unless set. Form text comes from
    // the controller, so other folders, such as the executable's, are never
    // searched.
    static QString formPluginFolder();
    static void setFormPluginFolder(const QString& folder);

    static const QList<int> g_validNodeTypes;

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void reloadUI();
    void clearUI();
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void onAddPen(bool checked) { consumer()->onAddPen(checked); }
    void onAddPen() { consumer()->onAddPen(false); }
    void onRemovePen(bool checked) { consumer()->onRemovePen(checked); }
    void onRemovePen() { consumer()->onRemovePen(false); }

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const;
    void updateValueFromControllerValue() { value_changed(QString()); }
    void updateEnabledFromController() {}

private:
    void handOverController(QWidget* form);

    CSimpleWidgetBinding m_binding;
    QPointer<QWidget> m_form;
    QLayout* m_layout = nullptr;
    // The text the current form was built from.
    QString m_builtText;
    // The text whose form was refused last.
    QString m_refusedText;
    // Set while a build refreshes the frame proxy, whose connection
    // announcement comes back here.
    bool m_building = false;
    // The value notification that follows our own registration repeats the
    // text already built; it must not build again.
    bool m_expectEcho = false;
};
