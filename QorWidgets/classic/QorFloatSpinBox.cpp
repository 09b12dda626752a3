/*
 * Shows and edits a REAL32 or REAL64 node as text in a line edit with a range validator. Numbers
 * are formatted and parsed in the C locale throughout, so text produced by readShownText can be
 * read back by the other methods. The validator's range comes from the node if it has one,
 * otherwise from the configured bounds, and is widened when a shown value lies outside it. An
 * edited text goes back through setPending, which picks the setter by node type.
 */
#include "QorWidgets/classic/QorFloatSpinBox.h"

#include "TLV_Common/util/MathUtil.h"
#include "TLV_Common/validators/DoubleValidator.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

using TLV_Common::CDoubleValidator;
using TLV_Common::CMathUtil;

QorFloatSpinBox::QorFloatSpinBox(QWidget* parent)
    : QorNumberFieldBase(parent, QStringLiteral("floatspinbox_lineedit"))
    , m_validator(new CDoubleValidator(0.0, 0.0, this))
{
    m_nodeName = QStringLiteral("usr.var.real");
    setWindowTitle(QStringLiteral("QorFloatSpinBox"));
    m_edit->setValidator(m_validator);
    setHalign(AlignLeft);
    setValign(AlignVCenter);
    setValueFrame(true);
    setDefaultValueString(QStringLiteral("---"));
    // A maximum below the minimum stands for no configured range; applyNodeRange then opens the
    // validator unless the node brings its own.
    set_max_value(-1.0);
    set_min_value(0.0);
    m_decimals = 6;
}

QorFloatSpinBox::~QorFloatSpinBox() = default;

void QorFloatSpinBox::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.real");
}

void QorFloatSpinBox::set_max_value(double value)
{
    m_max = value;
    applyValidatorRange();
}

void QorFloatSpinBox::set_min_value(double value)
{
    m_min = value;
    applyValidatorRange();
}

// The open state is remembered in m_open, because takeShownValue has nothing to widen while every
// finite value is accepted.
void QorFloatSpinBox::applyValidatorRange(bool open)
{
    m_open = open;
    if (open)
        m_validator->setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    else
        m_validator->setRange(m_min, m_max);
    m_edit->setValidator(m_validator);
}

double QorFloatSpinBox::get_value_float() const
{
    return CMathUtil::stringToDouble(m_edit->text(), QLocale::c());
}

void QorFloatSpinBox::reportWrongType(const QString& path)
{
    reportError("ERROR: node %s is not of VT_R32 or VT_R64 type !", path.toUtf8().constData());
}

void QorFloatSpinBox::applyNodeRange(bool ranged, float minimum, float maximum)
{
    if (ranged) {
        // The node's range replaces the configured bounds, unlike in the float slider, where the
        // two are merged.
        m_min = minimum;
        m_max = maximum;
    }
    // Neither node nor designer gives a range: a single allowed value would
    // clamp every input to it.
    applyValidatorRange(!ranged && !(m_max > m_min));
}

bool QorFloatSpinBox::readShownText(HController hc, HNodeObject node, QString& text)
{
    double value = 0.0;
    if (GetNodeType(hc, node) == 3) {
        // The REAL32 call needs a float to write into; the result is then widened to double
        // without loss.
        float single = 0.0f;
        GetNodeValueReal32(hc, node, &single);
        value = single;
    } else {
        GetNodeValueReal64(hc, node, &value);
    }
    text = CMathUtil::doubleToString(value, 6, QLocale::c());
    return true;
}

// A shown 12.5 in a range of 0..10 raises the maximum to 12.5. A value that is not finite leaves
// the range unchanged, as it would make a bound unusable.
void QorFloatSpinBox::takeShownValue(const QString& text)
{
    if (m_open)
        return;
    const double value = CMathUtil::stringToDouble(text, QLocale::c());
    if (!std::isfinite(value) || (value >= m_min && value <= m_max))
        return;
    // Clamped by the fixup, the shown value would be written back changed.
    m_min = std::min(m_min, value);
    m_max = std::max(m_max, value);
    applyValidatorRange();
}

// Returns the status of the setter that was called. For REAL32 the value is rounded to the nearest
// float, so 0.1 is stored with single precision; any type other than 3 or 4 receives the text
// itself as UTF-8.
int QorFloatSpinBox::setPending(HController hc, HNodeObject node, const QString& text)
{
    const double value = CMathUtil::stringToDouble(text, QLocale::c());
    switch (GetNodeType(hc, node)) {
    case 3: return SetNodeValueReal32(hc, node, float(value));
    case 4: return SetNodeValueReal64(hc, node, value);
    default: return SetNodeValueString(hc, node, text.toUtf8().constData());
    }
}
