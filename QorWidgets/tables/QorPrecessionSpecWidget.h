/*
 * Declares a table view that is at the same time a node consumer. The proxy name, base path, node
 * name and read-only properties hold no value here: their accessors forward to m_consumer, which
 * is thus the one place where that state lives. Rows are reached through m_model, cell editors
 * come from m_delegate, and the slots take connection changes, new values and row commands from
 * outside.
 */
#pragma once

#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/tables/PrecessionDrillEditorDelegate.h"

#include <QList>
#include <QTableView>

// Just pointers to this class appear here, so a forward declaration is enough; code that calls
// through drillModel() must include the model's own header.
class CPrecessionDrillModel;
class QAction;

// The precession-drill specification of a string node as an editable table.
// Writes the whole spiro text straight to the node, without undo.
class QORWIDGETS_EXPORT QorPrecessionSpecWidget : public QTableView, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)

public:
    explicit QorPrecessionSpecWidget(QWidget* parent = nullptr);
    ~QorPrecessionSpecWidget() override;

    // Returning true tells Qt that the event is handled and ends its delivery, so events not dealt
    // with must go on to the base class.
    bool event(QEvent* e) override;
    virtual QSize sizeHintForIndex(const QModelIndex& index) const;

    QString get_proxy_name() override { return m_consumer->get_proxy_name(); }
    void set_proxy_name(const QString& name) override { m_consumer->set_proxy_name(name); }
    void reset_proxy_name() override { m_consumer->reset_proxy_name(); }
    QString getBasePathProxy() override { return m_consumer->getBasePathProxy(); }
    void setBasePathProxy(const QString& name) override { m_consumer->setBasePathProxy(name); }
    void resetBasePathProxy() override { m_consumer->resetBasePathProxy(); }
    QString get_qor_node_name() override { return m_consumer->get_qor_node_name(); }
    void set_qor_node_name(const QString& name) override { m_consumer->set_qor_node_name(name); }
    void reset_qor_node_name() override;
    bool is_read_only_designable() override { return m_consumer->is_read_only_designable(); }
    // Sets the flag in the consumer alone; this call does nothing to the table or its actions.
    void set_read_only(bool readOnly) override { m_consumer->set_read_only(readOnly); }
    bool get_read_only() override { return m_consumer->get_read_only(); }
    void reset_read_only() override { m_consumer->reset_read_only(); }

    CSimpleNodeConsumer* consumer() const { return m_consumer; }
    CPrecessionDrillModel* drillModel() const { return m_model; }
    // The reference points into this widget, so a caller that may outlive it must copy the list.
    const QList<QAction*>& actionList() const { return m_actions; }

    static const QList<int> g_validNodeTypes;

signals:
    // The new name comes before the old one. Both are QString, so swapped arguments would still
    // compile.
    void register_node_name(QObject* pSender, QString newName, QString oldName);
    void rowAdded();

public slots:
    // Overrides the view's own slot; hint says whether a neighbouring cell should be opened for
    // editing next.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void moveCurrentRowDown();
    void moveCurrentRowUp();
    void deleteCurrentRow();
    void deleteSelectedRows();
    void insertNewRow();
    void moveRowUp();
    void moveRowDown();
    void addRow();
    void copyRow();
    void pasteRow();
    void exportCsvFile();
    void importCsvFile();
    // Has the parameters of the model signal dataChanged; an empty roles list means in Qt that any
    // role may have changed.
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QVector<int>& roles = QVector<int>());
    void onCalculatePressed();
    void saveToVariable();
    void customMenuRequested(const QPoint& pos);
    // Has the parameters of QApplication::focusChanged, where either pointer can be null, for
    // instance when the focus goes to another application.
    void process_focusChanged(QWidget* old, QWidget* now);
    // This slot and the three after it let a connection made to the widget end in the consumer, so
    // the sender need not know the consumer.
    void process_node_created_slot(QString varname) { m_consumer->process_node_created_slot(varname); }
    void process_node_deleted_slot(HNodeObject HNO) { m_consumer->process_node_deleted_slot(HNO); }
    void onAddPen(bool checked = false) { m_consumer->onAddPen(checked); }
    void onRemovePen(bool checked = false) { m_consumer->onRemovePen(checked); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Qt calls this under the default context menu policy; under Qt::CustomContextMenu it emits
    // customContextMenuRequested instead.
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const;
    void updateValueFromControllerValue();
    void updateEnabledFromController();
    QAction* createCalculateAction(const QModelIndex& index);
    void enableActions();
    void disableActions();
    void enableContextMenu();

private:
    QModelIndex firstSelectedCell() const;
    void selectWholeRow(int row, int column);
    void moveSelectedRow(int offset);
    void moveCurrentRow(int offset);
    void setActionsEnabled(bool enabled, const char* caller);

    // The inline accessors use this pointer without a check, so it must be set before the first
    // property is read or written.
    CSimpleNodeConsumer* m_consumer;
    CPrecessionDrillModel* m_model;
    // Held by value, so it is destroyed with the widget, shortly before the QTableView base.
    CPrecessionDrillEditorDelegate m_delegate;
    // The list deletes nothing when it goes away; the actions need another owner, such as a
    // QObject parent.
    QList<QAction*> m_actions;
};
