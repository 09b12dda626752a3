/*
 * Presents a node consumer as a Qt widget with designer properties. Property access goes to the
 * widget's own CSimpleNodeConsumer; the setters for the base path proxy and node name also pass
 * the value to the table, which has a consumer of its own. Connection and base path changes update
 * the consumer first and the enabled state after it, while signals from the table's model and
 * selection refresh the buttons.
 */
#pragma once

#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"

#include <QWidget>

class QorPrecessionSpecWidget;
class QPushButton;

// The precession-drill table with a column of row buttons beside it.
class QORWIDGETS_EXPORT QorPrecessionDrill : public QWidget, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)

public:
    explicit QorPrecessionDrill(QWidget* parent = nullptr);
    ~QorPrecessionDrill() override;

    bool event(QEvent* e) override;

    // These accessors keep no copy of the values: the consumer holds them, so m_consumer must
    // exist before a property is read or written.
    QString get_proxy_name() override { return m_consumer->get_proxy_name(); }
    void set_proxy_name(const QString& name) override { m_consumer->set_proxy_name(name); }
    void reset_proxy_name() override { m_consumer->reset_proxy_name(); }
    QString getBasePathProxy() override { return m_consumer->getBasePathProxy(); }
    // Not a plain forward like its neighbours, as the table's consumer has to receive the name as
    // well.
    void setBasePathProxy(const QString& name) override;
    void resetBasePathProxy() override { m_consumer->resetBasePathProxy(); }
    QString get_qor_node_name() override { return m_consumer->get_qor_node_name(); }
    void set_qor_node_name(const QString& name) override;
    void reset_qor_node_name() override;
    bool is_read_only_designable() override { return m_consumer->is_read_only_designable(); }
    void set_read_only(bool readOnly) override { m_consumer->set_read_only(readOnly); }
    bool get_read_only() override { return m_consumer->get_read_only(); }
    void reset_read_only() override { m_consumer->reset_read_only(); }

    // The objects returned from here on stay owned by this widget; callers must not delete them.
    CSimpleNodeConsumer* consumer() const { return m_consumer; }
    QorPrecessionSpecWidget* table() const { return m_table; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* pasteButton() const { return m_paste; }

signals:
    // oldName is empty when sent on a new connection and holds the replaced name when the base
    // path changes.
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    // Nothing to do for values and flags: this widget shows no value itself, and the table has its
    // own slots of these names.
    void value_changed(QString) {}
    void flags_changed(uint) {}
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    void process_node_created_slot(QString varname) { m_consumer->process_node_created_slot(varname); }
    void process_node_deleted_slot(HNodeObject HNO) { m_consumer->process_node_deleted_slot(HNO); }
    void onAddPen(bool checked = false) { m_consumer->onAddPen(checked); }
    void onRemovePen(bool checked = false) { m_consumer->onRemovePen(checked); }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Pass an invalid index after row changes; the row is then looked up in the table's selection.
    void updateButtons(const QModelIndex& index);
    void updateEnabledFromController();

    // Created in the constructor and deleted in the destructor, unlike the widgets below, which Qt
    // frees as children.
    CSimpleNodeConsumer* m_consumer;
    QorPrecessionSpecWidget* m_table;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_copy;
    QPushButton* m_paste;
};
