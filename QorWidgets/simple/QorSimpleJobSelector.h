#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/VariableTreeChange.h"

#include <QComboBox>
#include <QList>
#include <QStringList>

class CJobSelectorModel;

// Lists the controller's jobs and makes the chosen one the selected job. It
// binds to no node: the frame proxy's tree and selection signals keep it
// current, and it shows only what the controller reports as selected.
class QORWIDGETS_EXPORT QorSimpleJobSelector : public QComboBox, public IVariableTreeChange, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(IVariableTreeChange IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only DESIGNABLE false)
    Q_PROPERTY(QString placeHolderText READ getPlaceHolderText WRITE setPlaceHolderText RESET resetPlaceHolderText)

public:
    explicit QorSimpleJobSelector(QWidget* parent = nullptr);
    ~QorSimpleJobSelector() override;

    QString get_proxy_name() override { return m_proxyName; }
    void set_proxy_name(QString name) override { m_proxyName = name; }
    void reset_proxy_name() override;
    bool is_read_only_designable() override { return true; }
    // Stored and reported only: choosing a job is never restricted by it.
    void set_read_only(bool readOnly) override { m_readOnly = readOnly; }
    bool get_read_only() override { return m_readOnly; }
    void reset_read_only() override { m_readOnly = false; }

    bool isConnected() const { return m_controllerHandle != -1; }
    QString getPlaceHolderText() const { return m_placeHolderText; }
    void updateContents();
    CJobSelectorModel* jobModel() const { return m_model; }

signals:
    void selectedJobChanged(QString jobname);
    void placeHolderTextChanged(QString newText);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_node_created_slot(const QString& path) override;
    void process_node_deleted_slot(HNodeObject node) override;
    void process_selected_job_changed_slot(QString value) override;
    void process_node_renamed_slot(HNodeObject node) override;
    void setPlaceHolderText(QString text);
    void resetPlaceHolderText();
    void onActivated(QString text);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    // The short name of a selected job's full name, or the place-holder.
    QString shownSelection(const QString& fullName) const;
    void announceSelection(const QString& shown);

    HController m_controllerHandle = -1;
    QString m_proxyName;
    bool m_readOnly = false;
    QStringList m_entries;
    QList<HNodeObject> m_jobHandles;
    QString m_currentSelection;
    QString m_placeHolderText;
    CJobSelectorModel* m_model;
};
