/*
 * Shows an integer node in a line edit and limits typing by a QIntValidator while minimum lies
 * below maximum. Limits come from the properties and the node, and takeShownValue() widens them
 * when the node holds a number outside. Writing passes the typed text on without converting it.
 */
#include "QorWidgets/classic/QorIntSpinBox.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"

#include <QIntValidator>
#include <QLineEdit>

#include <algorithm>
#include <climits>

// The line edit already exists, as the base constructor creates it, and becomes the validator's
// owner. The limits 0 and -1 mean that no range is set.
QorIntSpinBox::QorIntSpinBox(QWidget* parent)
    : QorNumberFieldBase(parent, QStringLiteral("intspinbox_lineedit"))
    , m_validator(new QIntValidator(0, -1, m_edit))
{
    m_nodeName = QStringLiteral("usr.var.int");
    setWindowTitle(QStringLiteral("QorIntSpinBox"));
    setHalign(AlignLeft);
    setValign(AlignVCenter);
    setValueFrame(true);
    setDefaultValueString(QStringLiteral("---"));
    set_max_value(-1);
    set_min_value(0);
}

void QorIntSpinBox::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.int");
}

void QorIntSpinBox::set_max_value(int value)
{
    m_max = value;
    applyValidatorRange();
}

void QorIntSpinBox::set_min_value(int value)
{
    m_min = value;
    applyValidatorRange();
}

void QorIntSpinBox::applyValidatorRange()
{
    m_validator->setRange(m_min, m_max);
    // Without a range the line edit takes any text; the controller decides.
    m_edit->setValidator(m_min < m_max ? m_validator : nullptr);
}

// Gives 0 for text that is no 32-bit integer, such as "---", an empty field or 3000000000.
int QorIntSpinBox::get_value_int() const
{
    bool ok = false;
    const int value = m_edit->text().toInt(&ok, 10);
    return ok ? value : 0;
}

void QorIntSpinBox::reportWrongType(const QString& path)
{
    reportError("ERROR: node %s is not of VT_I32 or VT_I64 type !", path.toUtf8().constData());
}

void QorIntSpinBox::applyNodeRange(bool ranged, float minimum, float maximum)
{
    if (ranged)
        QorClassic::widenIntRange(minimum, maximum, m_min, m_max);
    applyValidatorRange();
}

bool QorIntSpinBox::readShownText(HController hc, HNodeObject node, QString& text)
{
    return QorClassic::readValueText(hc, node, text);
}

void QorIntSpinBox::takeShownValue(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    // Beyond 32 bits: shown, not editable, never written.
    m_foreign = ok && (value < INT_MIN || value > INT_MAX);
    // Nothing to widen without a number, without a range, or with the value inside it. Otherwise
    // 15 with limits 0 to 10 gives 0 to 15; left outside, it would be unacceptable input, for
    // which QLineEdit withholds editingFinished.
    if (!ok || m_foreign || !(m_min < m_max) || (value >= m_min && value <= m_max))
        return;
    m_min = std::min(m_min, int(value));
    m_max = std::max(m_max, int(value));
    applyValidatorRange();
}

int QorIntSpinBox::setPending(HController hc, HNodeObject node, const QString& text)
{
    // The temporary UTF-8 buffer lives until the call returns, so the pointer must not be kept
    // beyond it.
    return SetNodeValueString(hc, node, text.toUtf8().constData());
}
