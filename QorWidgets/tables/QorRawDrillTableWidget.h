/*
 * Declares the table view that binds one controller node to an editable list of drill points. Its
 * properties configure the node consumer, its slots receive controller events and hotkeys, and the
 * protected helpers carry the result into the model and the enabled state. Forward declarations
 * keep the model, delegate and consumer headers out of the files that include this one.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/tables/QorEditWalkTableView.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>
#include <QPair>

class CSimpleNodeConsumer;
class QAction;
class QorRawDrillTableDelegate;
class QorRawDrillTableModel;

// The drill points of one raw-drill node as an editable table with hotkeys.
class QORWIDGETS_EXPORT QorRawDrillTableWidget : public QorEditWalkTableView, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only DESIGNABLE true)

public:
    explicit QorRawDrillTableWidget(QWidget* parent = nullptr);
    // Ends the focus connection and deletes the consumer before the base classes go.
    ~QorRawDrillTableWidget() override;

    QString get_proxy_name() override;
    void set_proxy_name(const QString& name) override;
    void reset_proxy_name() override;
    QString getBasePathProxy() override;
    void setBasePathProxy(const QString& name) override;
    void resetBasePathProxy() override;
    QString get_qor_node_name() override;
    void set_qor_node_name(const QString& name) override;
    void reset_qor_node_name() override;
    bool is_read_only_designable() override { return true; }
    void set_read_only(bool readOnly) override;
    bool get_read_only() override;
    void reset_read_only() override;

    // These three accessors lend out objects that the view owns; a caller must not delete them or
    // use them after the view is gone.
    CSimpleNodeConsumer* consumer() const { return m_consumer; }
    QorRawDrillTableModel* tableModel() const { return m_model; }
    const QList<QAction*>& tableActions() const { return m_actions; }

signals:
    // Tells listeners under which name the node is now used; an empty oldName means there is no
    // earlier registration to replace.
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    // A handle of -1 reports a lost connection.
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    // The parameter is ignored: the slot reads the binary value from the controller again.
    void value_changed(QString newval);
    // The new flags are ignored as well, since the permission is asked for afresh.
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void appendLineAfterCurrent();
    void deleteCurrrentLine();
    void appendPathAfterCurrent();
    void deleteCurrrentPath();
    void copyValueFromCell();
    void pasteValueToCell();
    void importData();
    void exportData();
    void copyHelpToClipboard();
    // Connected to the application and therefore called for focus changes between other widgets
    // too.
    void process_focusChanged(QWidget* old, QWidget* now);

protected:
    // The enabled state and the rows are refreshed separately, because a flag change leaves the
    // value as it was.
    void updateValueFromControllerValue();
    void updateEnabledFromController();
    QList<QPair<QString, QString>> getHotkeyDescriptions() const;
    QString getToolTip() const;
    void enableActions();
    void disableActions();

private:
    QModelIndex selectedCell() const;
    void makeCurrent(int row, int column);

    // Deleted by hand in the destructor; the model and the delegate are left to the parent-child
    // deletion.
    CSimpleNodeConsumer* m_consumer;
    QorRawDrillTableModel* m_model;
    QorRawDrillTableDelegate* m_delegate;
    // Filled once in the constructor in the order of the hotkey table, and walked on focus
    // changes.
    QList<QAction*> m_actions;
};
