/*
 * Declares an integer spin box bound to one node, with up to five colour bands set through
 * properties. The binding handles the node and the bands turn its value into a style sheet. Typing
 * and stepping are held back by m_edited until they are written, and the update methods show what
 * the consumer holds without writing.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"
#include "QorWidgets/simple/ValueBands.h"

#include <QSpinBox>

// An INT32 or INT64 node as an integer spin box, coloured by value band.
class QORWIDGETS_EXPORT QorSimpleIntSpinBox : public QSpinBox, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)
    Q_PROPERTY(int color1Threshold READ color1Threshold WRITE setColor1Threshold RESET resetColor1Threshold)
    Q_PROPERTY(QColor foregroundColor1 READ foregroundColor1 WRITE setForegroundColor1 RESET resetForegroundColor1)
    Q_PROPERTY(QColor backgroundColor1 READ backgroundColor1 WRITE setBackgroundColor1 RESET resetBackgroundColor1)
    Q_PROPERTY(int color2Threshold READ color2Threshold WRITE setColor2Threshold RESET resetColor2Threshold)
    Q_PROPERTY(QColor foregroundColor2 READ foregroundColor2 WRITE setForegroundColor2 RESET resetForegroundColor2)
    Q_PROPERTY(QColor backgroundColor2 READ backgroundColor2 WRITE setBackgroundColor2 RESET resetBackgroundColor2)
    Q_PROPERTY(int color3Threshold READ color3Threshold WRITE setColor3Threshold RESET resetColor3Threshold)
    Q_PROPERTY(QColor foregroundColor3 READ foregroundColor3 WRITE setForegroundColor3 RESET resetForegroundColor3)
    Q_PROPERTY(QColor backgroundColor3 READ backgroundColor3 WRITE setBackgroundColor3 RESET resetBackgroundColor3)
    Q_PROPERTY(int color4Threshold READ color4Threshold WRITE setColor4Threshold RESET resetColor4Threshold)
    Q_PROPERTY(QColor foregroundColor4 READ foregroundColor4 WRITE setForegroundColor4 RESET resetForegroundColor4)
    Q_PROPERTY(QColor backgroundColor4 READ backgroundColor4 WRITE setBackgroundColor4 RESET resetBackgroundColor4)
    Q_PROPERTY(int color5Threshold READ color5Threshold WRITE setColor5Threshold RESET resetColor5Threshold)
    Q_PROPERTY(QColor foregroundColor5 READ foregroundColor5 WRITE setForegroundColor5 RESET resetForegroundColor5)
    Q_PROPERTY(QColor backgroundColor5 READ backgroundColor5 WRITE setBackgroundColor5 RESET resetBackgroundColor5)

public:
    // The box starts disabled and keeps Qt's default range of 0 to 99 until
    // updateMinMaxFromController first runs.
    explicit QorSimpleIntSpinBox(QWidget* parent = nullptr);
    ~QorSimpleIntSpinBox() override;

    // The binding is handed over by name here although it is declared further down; member
    // function bodies in a class may use later members.
    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    QOR_VALUE_BANDS_ACCESSORS(int, m_bands)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }
    // Writes to the node at once, within its limits, where the base class would only change the
    // number shown.
    void stepBy(int steps) override;

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    // Ignores newval and reads the consumer again, which also discards an edit in progress.
    void value_changed(QString newval);
    // Ignores newFlags; the binding is told of the change, then range and colours are renewed.
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    // Can be called at any time: without an edit it writes nothing and just shows the node's value
    // again.
    void onEditingFinished();

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The cancel key restores the node's value and gives up the focus; the base class still
    // receives the key.
    void keyPressEvent(QKeyEvent* e) override;
    bool isValidNodeType() const { return m_binding.isValidNodeType(); }
    void updateValueFromControllerValue();
    void updateEnabledFromController() { m_binding.updateEnabled(); }
    // Despite its name it sets the whole int range, not the node's limits, which onEditingFinished
    // reads for itself. It renews the colours too.
    void updateMinMaxFromController();
    // Uses the consumer's value, so the colours do not follow the digits while the user types.
    void updateStylesheet();

private:
    // Shows 0 and clears m_edited, so this 0 is not written to a node.
    void showNeutral();

    CSimpleWidgetBinding m_binding;
    // Thresholds are int, like the number integerOf gives for the node's value, so both are
    // compared in the same type.
    CValueBands<int> m_bands;
    // A user edit or step since the value was last shown; only then does
    // finishing the edit write (the shown 0 of a value beyond 32 bits must
    // never overwrite it).
    bool m_edited = false;
};
