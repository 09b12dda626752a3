/*
 * Draws the SVG text a node holds and loads it afresh on each value notification, with m_binding
 * calling back through hooks for the value, the empty picture and the name registration.
 */
#include "QorWidgets/simple/QorSimpleSvgWidget.h"

QorSimpleSvgWidget::QorSimpleSvgWidget(QWidget* parent)
    : CGenericSvgViewer(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { load(QByteArray()); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      }, {}})
{
    setEnabled(false);
}

QorSimpleSvgWidget::~QorSimpleSvgWidget() = default;

void QorSimpleSvgWidget::updateValueFromControllerValue() { load(consumer()->getNodeValue().toUtf8()); }

void QorSimpleSvgWidget::process_connectionStateChanged(HController hc)
{
    m_binding.connectionStateChanged(hc);
    // With hc at -1, or with an empty tooltip, no name is set here.
    if (hc != -1 && !toolTip().isEmpty())
        setToolTip(consumer()->full_node_name());
}

void QorSimpleSvgWidget::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == consumer()->getBasePath())
        return;
    m_binding.basePathChanged(newBasePath);
    // The full name depends on the base path, so it is read only after the binding has taken the
    // new one.
    setToolTip(consumer()->full_node_name());
}

// The argument is ignored: the consumer's current value is loaded, so two quick notifications may
// both draw the later text.
void QorSimpleSvgWidget::value_changed(QString) { updateValueFromControllerValue(); }
void QorSimpleSvgWidget::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleSvgWidget::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleSvgWidget::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
