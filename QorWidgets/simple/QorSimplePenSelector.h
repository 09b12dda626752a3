/*
 * Declares an editable combo box for choosing a pen name. It combines three parts: the binding for
 * node access, a list that showPopup refreshes, and the edit text that stands for the node's
 * value. Slots receive node, flag and privilege events, and onTextActivated carries the user's
 * choice back. List and text are handled separately, so the list can be emptied while the value
 * stays visible.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QComboBox>

// A STRING or TEXT node holding a pen name, edited in a list of the
// controller's pens (read each time the list opens); any name may be typed.
class QORWIDGETS_EXPORT QorSimplePenSelector : public QComboBox, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)
    Q_PROPERTY(bool filterBitmapPen READ getFilterBitmapPen WRITE setFilterBitmapPen RESET resetFilterBitmapPen)
    Q_PROPERTY(bool filterDefaultPen READ getFilterDefaultPen WRITE setFilterDefaultPen RESET resetFilterDefaultPen)

public:
    explicit QorSimplePenSelector(QWidget* parent = nullptr);
    ~QorSimplePenSelector() override;

    // The accessors behind the proxy, node name and readOnly properties are not written out in
    // this class; the macro is given the binding to forward to.
    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }
    // Stored and reported only: the list always holds every pen.
    bool getFilterBitmapPen() const { return m_filterBitmapPen; }
    bool getFilterDefaultPen() const { return m_filterDefaultPen; }
    // Overridden because opening the list is the moment at which the pens are read.
    void showPopup() override;

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    // The argument is not used; the slot fetches the node's value again.
    void priv_changed(QString priv);
    void onTextActivated(QString text);
    void setFilterBitmapPen(bool filter) { m_filterBitmapPen = filter; }
    void setFilterDefaultPen(bool filter) { m_filterDefaultPen = filter; }
    void resetFilterBitmapPen() { m_filterBitmapPen = true; }
    void resetFilterDefaultPen() { m_filterDefaultPen = false; }

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const { return m_binding.isValidNodeType(); }
    QStringList getAllPenNames();
    void updateEntriesFromController();
    // Empties the list but keeps the edit text, unlike showNeutral, which clears both.
    void removeAllItems();
    void updateValueFromControllerValue();
    void updateEnabledFromController() { m_binding.updateEnabled(); }

private:
    void showBoundNode();
    void showNeutral();

    // Holds callbacks that use this widget. As a member it is destroyed before the QComboBox base,
    // which therefore still exists while the binding is torn down.
    CSimpleWidgetBinding m_binding;
    bool m_filterBitmapPen = true;
    bool m_filterDefaultPen = false;
};
