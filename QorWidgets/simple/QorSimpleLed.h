/*
 * Declares a QLabel that displays a node's truth value in one of two configurable colours. The
 * colours are Qt properties whose setters refresh the lamp at once, while node access goes through
 * the binding member and its consumer. Slots take in connection, path, value and node events, and
 * register_node_name reports a changed name.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QLabel>

// A BOOLEAN node as a lamp; grey while unbound. Always enabled, no menu.
class QORWIDGETS_EXPORT QorSimpleLed : public QLabel, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(eLedColor trueLEDColor READ getTrueLedColor WRITE setTrueLedColor RESET resetTrueLedColor)
    Q_PROPERTY(eLedColor falseLEDColor READ getFalseLedColor WRITE setFalseLedColor RESET resetFalseLedColor)

public:
    // Q_ENUM lets Qt's property system read and write the two colour properties by these names.
    // Numbering starts at 1, so 0 is not a colour.
    enum eLedColor { GREY_LED = 1, GREEN_LED = 2, RED_LED = 3, YELLOW_LED = 4 };
    Q_ENUM(eLedColor)

    explicit QorSimpleLed(QWidget* parent = nullptr);
    ~QorSimpleLed() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    eLedColor getTrueLedColor() const { return m_trueColor; }
    void setTrueLedColor(eLedColor color);
    // Resets go through the setter so that the lamp is restyled too; the colour has to agree with
    // the initial value of m_trueColor.
    void resetTrueLedColor() { setTrueLedColor(GREEN_LED); }
    eLedColor getFalseLedColor() const { return m_falseColor; }
    void setFalseLedColor(eLedColor color);
    void resetFalseLedColor() { setFalseLedColor(RED_LED); }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    // The default argument lets one slot serve signals with a checked flag and signals without
    // one.
    void onAddPen(bool checked = false) { consumer()->onAddPen(checked); }
    void onRemovePen(bool checked = false) { consumer()->onRemovePen(checked); }

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const { return m_binding.isValidNodeType(); }
    void updateValueFromControllerValue();
    // Static, since the style depends on nothing but the colour passed in.
    static QString getCSSForColor(eLedColor color);

private:
    CSimpleWidgetBinding m_binding;
    eLedColor m_trueColor = GREEN_LED;
    eLedColor m_falseColor = RED_LED;
};
