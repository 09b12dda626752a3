/*
 * Shows a boolean node by swapping the style sheet of an empty label. Value notifications and
 * colour changes meet in updateValueFromControllerValue, which asks the consumer for the current
 * value and picks one of two colours; getCSSForColor turns the colour into an image rule. Losing
 * the controller leads straight to grey without a look at the node.
 */
#include "QorWidgets/simple/QorSimpleLed.h"

QorSimpleLed::QorSimpleLed(QWidget* parent)
    : QLabel(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { setStyleSheet(getCSSForColor(GREY_LED)); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      },
                      [this]() { setEnabled(true); }})
{
    setMinimumSize(32, 32);
    setText(QString());
    setStyleSheet(getCSSForColor(GREY_LED));
    setEnabled(true);
}

QorSimpleLed::~QorSimpleLed() = default;

void QorSimpleLed::setTrueLedColor(eLedColor color)
{
    m_trueColor = color;
    updateValueFromControllerValue();
}

void QorSimpleLed::setFalseLedColor(eLedColor color)
{
    m_falseColor = color;
    updateValueFromControllerValue();
}

QString QorSimpleLed::getCSSForColor(eLedColor color)
{
    // Grey is the starting choice, so a number outside the enum still gives the grey image.
    const char* image = "LED_grey";
    switch (color) {
    case GREEN_LED:
        image = "LED_green";
        break;
    case RED_LED:
        image = "LED_red";
        break;
    case YELLOW_LED:
        image = "LED_yellow";
        break;
    case GREY_LED:
        break;
    }
    // GREEN_LED gives ":/LED_green.png", a path into the Qt resources. The type selector keeps the
    // rule off child widgets of other classes.
    return QStringLiteral("QorSimpleLed {  border-image: url(:/%1.png);  background-repeat: no-repeat;  "
                          "background-position: center;  border: none;}")
        .arg(QLatin1String(image));
}

void QorSimpleLed::updateValueFromControllerValue()
{
    setStyleSheet(getCSSForColor(consumer()->getNodeValueBool() ? m_trueColor : m_falseColor));
}

void QorSimpleLed::process_connectionStateChanged(HController hc)
{
    if (hc == -1) {
        consumer()->process_connectionStateChanged(hc);
        setStyleSheet(getCSSForColor(GREY_LED));
        return;
    }
    // The shared binding, with "enabled" as the whole enablement rule.
    m_binding.connectionStateChanged(hc);
    setEnabled(true);
}

void QorSimpleLed::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == consumer()->getBasePath())
        return;
    // Taken before setBasePath, because receivers of register_node_name need the name that was
    // valid under the previous path.
    const QString oldName = consumer()->full_node_name();
    consumer()->setBasePath(newBasePath);
    updateValueFromControllerValue();
    setToolTip(consumer()->getToolTip());
    emit register_node_name(this, consumer()->full_node_name(), oldName);
}

void QorSimpleLed::value_changed(QString) { updateValueFromControllerValue(); }
// Flags change nothing here, as the lamp stays enabled whatever they are.
void QorSimpleLed::flags_changed(uint) {}
void QorSimpleLed::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleLed::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

// The lamp offers no menu.
bool QorSimpleLed::event(QEvent* e) { return QLabel::event(e); }
// The empty body leaves the event accepted, so a right-click is not passed on to the parent
// widget.
void QorSimpleLed::contextMenuEvent(QContextMenuEvent*) {}
