#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/tables/QorEditWalkTableView.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/interfaces/WidgetHost.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QAbstractItemDelegate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

class CSimpleNodeConsumer;
class QAction;
class QorRawLinesTableDelegate;
class QorRawLinesTableModel;

// The table editor of a raw-lines job node: the points and dots of its line
// data with editing actions, hotkeys and vector-file import and export. Its
// row selection is kept in step with the job's "opt.selectedOpcodeIndices"
// string on the controller, so that the vector editor and other instances
// select the same points.
class QORWIDGETS_EXPORT QorRawLinesTableWidget : public QorEditWalkTableView,
                                                 public INodeConsumer,
                                                 public IConnectionStateChange,
                                                 public IWidgetHost
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange IWidgetHost)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only DESIGNABLE true)

public:
    explicit QorRawLinesTableWidget(QWidget* parent = nullptr);
    ~QorRawLinesTableWidget() override;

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

    void setWidgetHost(QObject* host) override;
    QObject* getWidgetHost() override { return m_widgetHost; }

    void initializeActions();
    void initializeHeader();
    void selectCurrentPath();
    void onSelectedIndizesChanged();
    // True when at least one row is selected.
    bool hasMultipleSelection() const;

    CSimpleNodeConsumer* consumer() const { return m_consumer; }
    QorRawLinesTableModel* tableModel() const { return m_model; }
    const QList<QAction*>& tableActions() const { return m_allActions; }
    // Full name of the selection node; empty while the selection is not shared.
    QString selectionNodeName() const { return m_selectionNodeName; }
    HNodeObject selectionNodeHandle() const { return m_selectionNodeHandle; }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);
    void rawLinesInfoChanged(QString info);
    void selectedIndizesChanged();

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void addDot();
    void addVertex();
    void addPath();
    void deleteCurrent();
    void deletePath();
    void clearData();
    void createFromSubnodes();
    void optimize();
    void shuffle();
    void addOffset();
    void setPenId();
    void copyValueFromCell();
    void pasteValueToCell();
    void loadFromFile();
    void saveToFile();
    void copyHelpToClipboard();
    void process_focusChanged(QWidget* old, QWidget* now);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    int getCurrentRow() const;
    QList<QPair<QString, QString>> getHotkeyDescriptions() const;
    QString getToolTip() const;
    void setCustomStyleSheet();
    void resetCustomStyleSheet();
    void disableActions();
    void enableActions();
    void fireSelectedIndizesChanged();
    void updateEnabledFromController();
    void updateValueFromControllerValue();

private:
    QAction* makeAction(const char* text, const QKeySequence& key, const QString& icon,
                        void (QorRawLinesTableWidget::*slot)());
    // One index per selected row (column 0), in row order.
    QModelIndexList selectedRowIndexes() const;
    // The selected cell of the first selected row in a visible column.
    QModelIndex firstSelectedIndex() const;
    void makeCurrent(const QModelIndex& index);
    HNodeObject rawLinesNode(HController hc, HNodeObject dataNode) const;
    void bindSelectionNode();
    void unbindSelectionNode();
    HNodeObject createSelectionNode(HController hc, const QByteArray& path) const;
    void writeSelection();

    CSimpleNodeConsumer* m_consumer;
    QorRawLinesTableModel* m_model;
    QorRawLinesTableDelegate* m_delegate;
    QPointer<QObject> m_widgetHost;
    bool m_applyingSelection = false;
    HController m_controllerHandle = -1;
    HNodeObject m_dataNodeHandle = -1;
    QString m_selectionNodeName;
    HNodeObject m_selectionNodeHandle = -1;
    // The subscription of this binding to the selection node's value.
    quintptr m_selectionToken = 0;
    // A creation that timed out is not tried again for the same binding.
    QString m_selectionCreationFailed;
    // Texts written and not yet seen coming back, oldest first: an older one
    // coming back is stale and not applied.
    QStringList m_unconfirmedWrites;
    HController m_selectionCreationController = -1;

    QAction* m_copyValue = nullptr;
    QAction* m_pasteValue = nullptr;
    QAction* m_loadFile = nullptr;
    QAction* m_saveFile = nullptr;
    QAction* m_copyHelp = nullptr;
    QAction* m_addDot = nullptr;
    QAction* m_addVertex = nullptr;
    QAction* m_addPath = nullptr;
    QAction* m_deleteCurrent = nullptr;
    QAction* m_deletePath = nullptr;
    QAction* m_clearData = nullptr;
    QAction* m_createFromSubnodes = nullptr;
    QAction* m_optimize = nullptr;
    QAction* m_shuffle = nullptr;
    QAction* m_addOffset = nullptr;
    QAction* m_setPenId = nullptr;
    QAction* m_selectPath = nullptr;
    QList<QAction*> m_allActions;
    QList<QAction*> m_singleRowActions;
    QList<QAction*> m_multiRowActions;
    QList<QPair<QString, QString>> m_hotkeys;
    QList<QPair<QAction*, void (QorRawLinesTableWidget::*)()>> m_slots;
    QList<QPair<QAction*, QKeySequence>> m_shortcuts;
};
