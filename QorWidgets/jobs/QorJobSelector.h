#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QContextMenuEvent;
class QHBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QorJobSelectorComboBox;

// A combo box of the controller's jobs that follows the selected job
// ("stat.job.SelectedNode"). Choosing an entry selects that job, the blank
// first entry deselects it. Its context menu loads job files, uploads a
// designer form into the selected job, deselects, deletes all jobs, starts or
// stops the job and shows the job's node tree.
class QORWIDGETS_EXPORT QorJobSelector : public QorPlcConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE set_current_index RESET reset_current_index)
    Q_PROPERTY(bool contextMenuLoad READ get_context_menu_load WRITE set_context_menu_load
                   RESET reset_context_menu_load)
    Q_PROPERTY(bool contextMenuUpload_ui READ get_context_menu_upload_ui WRITE set_context_menu_upload_ui
                   RESET reset_context_menu_upload_ui)
    Q_PROPERTY(bool contextMenuDeselect READ get_context_menu_deselect WRITE set_context_menu_deselect
                   RESET reset_context_menu_deselect)
    Q_PROPERTY(bool contextMenuDelete_all READ get_context_menu_delete_all WRITE set_context_menu_delete_all
                   RESET reset_context_menu_delete_all)
    Q_PROPERTY(bool contextMenuStart READ get_context_menu_start WRITE set_context_menu_start
                   RESET reset_context_menu_start)
    Q_PROPERTY(bool contextMenuStop READ get_context_menu_stop WRITE set_context_menu_stop
                   RESET reset_context_menu_stop)
    Q_PROPERTY(bool contextMenuInspect READ get_context_menu_inspect WRITE set_context_menu_inspect
                   RESET reset_context_menu_inspect)

public:
    // Bits of the context-menu flags word.
    enum MenuFlag : quint32 {
        MenuLoad = 0x01,
        MenuDeselect = 0x02,
        MenuDeleteAll = 0x08,
        MenuStart = 0x10,
        MenuStop = 0x20,
        MenuInspect = 0x40,
        MenuUploadUi = 0x80,
        MenuAll = 0xFB
    };

    explicit QorJobSelector(QWidget* parent = nullptr);
    ~QorJobSelector() override;

    void set_qor_tooltip(QString tooltip) override;

    int currentIndex() const { return m_currentIndex; }
    void set_current_index(int index);
    void reset_current_index();

    bool get_context_menu_load() const { return hasMenuFlag(MenuLoad); }
    void set_context_menu_load(bool on) { setMenuFlag(MenuLoad, on); }
    void reset_context_menu_load() { setMenuFlag(MenuLoad, true); }
    bool get_context_menu_upload_ui() const { return hasMenuFlag(MenuUploadUi); }
    void set_context_menu_upload_ui(bool on) { setMenuFlag(MenuUploadUi, on); }
    void reset_context_menu_upload_ui() { setMenuFlag(MenuUploadUi, true); }
    bool get_context_menu_deselect() const { return hasMenuFlag(MenuDeselect); }
    void set_context_menu_deselect(bool on) { setMenuFlag(MenuDeselect, on); }
    void reset_context_menu_deselect() { setMenuFlag(MenuDeselect, true); }
    bool get_context_menu_delete_all() const { return hasMenuFlag(MenuDeleteAll); }
    void set_context_menu_delete_all(bool on) { setMenuFlag(MenuDeleteAll, on); }
    void reset_context_menu_delete_all() { setMenuFlag(MenuDeleteAll, true); }
    bool get_context_menu_start() const { return hasMenuFlag(MenuStart); }
    void set_context_menu_start(bool on) { setMenuFlag(MenuStart, on); }
    void reset_context_menu_start() { setMenuFlag(MenuStart, true); }
    bool get_context_menu_stop() const { return hasMenuFlag(MenuStop); }
    void set_context_menu_stop(bool on) { setMenuFlag(MenuStop, on); }
    void reset_context_menu_stop() { setMenuFlag(MenuStop, true); }
    bool get_context_menu_inspect() const { return hasMenuFlag(MenuInspect); }
    void set_context_menu_inspect(bool on) { setMenuFlag(MenuInspect, on); }
    void reset_context_menu_inspect() { setMenuFlag(MenuInspect, true); }

    QorJobSelectorComboBox* get_combo() const { return m_combo; }
    QStringList get_job_list() const { return m_jobList; }
    // The selected job's node name, or its last part; empty when none.
    QString get_selected_job_name(bool full);
    void load_job(QString path, int clearFirst, int dependencyFlag);
    void upload_job_ui(QString path);
    void select_job(QString name);
    // The inspector's dialog while it exists (one, reused for every inspection).
    QDialog* inspector() const { return m_inspector; }

    // "[5]VT_BOOLEAN": the Type column's text of a value type code.
    static QString typeText(int code);

signals:
    void value_changed_by_user(QString sval);
    void value_changed_by_controller(QString sval);
    void register_node_name(QObject* psender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_internalPlcStateChanged() override;
    virtual void load_job();
    virtual void upload_job_ui();
    virtual void requestContextMenu_slot(QContextMenuEvent* event);
    virtual void log_text(QString text);
    virtual void deselect_job();
    virtual void delete_job();
    virtual void delete_all_jobs();
    virtual void inspect_job();
    virtual void start_job();
    virtual void stop_job();
    virtual void value_changed(QString seljob);
    virtual void job_changed(int index);
    virtual void treeitemDoubleClicked_slot(QTreeWidgetItem* item, int column);

protected:
    bool event(QEvent* event) override;

    void updateJobList();
    void populate_tree_node(QTreeWidget* tree, QTreeWidgetItem* parent, QString nodeName);
    void set_enabled(bool enabled);

private:
    enum class SelectedRead { Ok, NoNode, BadLength };
    // The value of "stat.job.SelectedNode"; length is what Kovlink reported.
    SelectedRead readSelectedNode(QString& value, int& length);
    bool hasMenuFlag(quint32 flag) const { return (m_menuFlags & flag) != 0; }
    void setMenuFlag(quint32 flag, bool on);
    QTreeWidget* prepareInspector();

    int m_currentIndex = -1;
    QorJobSelectorComboBox* m_combo;
    QHBoxLayout* m_layout;
    QStringList m_jobList;
    quint32 m_menuFlags = MenuAll;
    QPointer<QDialog> m_inspector;
};
