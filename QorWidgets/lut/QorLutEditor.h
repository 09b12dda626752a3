#pragma once

#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/interfaces/WidgetHost.h"
#include "QorWidgets/lut/LutModel.h"

#include <QItemEditorFactory>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class QorLutEditorClass;
}

// Cell editor of the look-up-table view: percentages with two decimals.
class QORWIDGETS_EXPORT CItemEditorFactory : public QItemEditorFactory
{
public:
    QWidget* createEditor(int userType, QWidget* parent) const override;
};

// Edits one FPGA look-up table held in a text node of the controller, with
// its grid-size and hide-option nodes, ".lut" files and two curve views.
// Writes its nodes directly; edits stay local until committed.
class QORWIDGETS_EXPORT QorLutEditor : public QWidget, public INodeConsumer, public IConnectionStateChange,
                                       public IWidgetHost
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange IWidgetHost)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(QString csvSeparator READ csvSeparator WRITE setCsvSeparator RESET resetCsvSeparator)

public:
    // The largest table file read: a table of 64 by 64 values as text holds
    // some 30 KB.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    explicit QorLutEditor(QWidget* parent = nullptr);
    ~QorLutEditor() override;

    QString get_proxy_name() override { return m_consumer->get_proxy_name(); }
    void set_proxy_name(const QString& name) override { m_consumer->set_proxy_name(name); }
    void reset_proxy_name() override { m_consumer->reset_proxy_name(); }
    QString getBasePathProxy() override { return m_consumer->getBasePathProxy(); }
    void setBasePathProxy(const QString& name) override { m_consumer->setBasePathProxy(name); }
    void resetBasePathProxy() override { m_consumer->resetBasePathProxy(); }
    QString get_qor_node_name() override { return m_consumer->get_qor_node_name(); }
    void set_qor_node_name(const QString& name) override { m_consumer->set_qor_node_name(name); }
    void reset_qor_node_name() override { m_consumer->set_qor_node_name(QString()); }
    bool is_read_only_designable() override { return m_consumer->is_read_only_designable(); }
    void set_read_only(bool readOnly) override { m_consumer->set_read_only(readOnly); }
    bool get_read_only() override { return m_consumer->get_read_only(); }
    void reset_read_only() override { m_consumer->reset_read_only(); }

    void setWidgetHost(QObject* host) override { m_widgetHost = host; }
    QObject* getWidgetHost() override { return m_widgetHost; }

    QString csvSeparator() const { return m_model.separator(); }
    void setCsvSeparator(const QString& separator) { m_model.setSeparator(separator); }
    void resetCsvSeparator() { m_model.setSeparator(CLutModel::defaultSeparator()); }

    CSimpleNodeConsumer* consumer() const { return m_consumer; }
    CLutModel* model() { return &m_model; }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);
    void newNodeName(QString nodename);
    void newControllerHandle(HController HC);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_node_created_slot(QString varname) { m_consumer->process_node_created_slot(varname); }
    void process_node_deleted_slot(HNodeObject HNO) { m_consumer->process_node_deleted_slot(HNO); }
    void onAddPen(bool checked) { m_consumer->onAddPen(checked); }
    void onAddPen() { m_consumer->onAddPen(false); }
    void onRemovePen(bool checked) { m_consumer->onRemovePen(checked); }
    void onRemovePen() { m_consumer->onRemovePen(false); }
    void process_basePathChanged(QString newBasePath);
    void setTabName();
    void updateCbModulo();
    void updateHideFields();
    void value_changed(QString newval);
    void flags_changed(unsigned newFlags);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString fullNodeName() const { return m_consumer->full_node_name(); }
    QString gridSizeNodeName() const;
    QString hideNodeName() const;
    HNodeObject nodeHandle(const QString& path) const;
    void updateValueFromControllerValue();
    void updateEnabledFromController();
    bool hasTableNode() const;
    void updateVisibility();
    void gridSizeChanged(const QString& text);
    void hideChanged();
    void nameEntered();
    void loadFile();
    void saveFile();
    void autoInterpolate(const QModelIndex& index);
    bool ask(const QString& title, const QString& text);
    void connectGridSizeBox();

    CSimpleNodeConsumer* m_consumer;
    CLutModel m_model;
    std::unique_ptr<Ui::QorLutEditorClass> m_ui;
    QPointer<QObject> m_widgetHost;
};
