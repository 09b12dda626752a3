/*
 * Couples a slider to a numeric node in both directions. User moves reach the node through
 * valueChanged and onInternalValueChanged, while node events set range and value from the
 * controller. The two update methods cut the valueChanged connection while they work, so that a
 * value coming from the node, or clamped by a new range, is not written back.
 */
#include "QorWidgets/simple/QorSimpleSlider.h"

#include "QorWidgets/simple/NumericText.h"

#include "TLV_Common/util/MathUtil.h"

#include <QContextMenuEvent>

#include <cmath>
#include <limits>

namespace {

// Nearest integer, halves upwards (2.5 gives 3, -2.5 gives -2).
int roundedHalfUp(double value) { return QorWidgets::clampedToInt(std::floor(value + 0.5)); }

} // namespace

QorSimpleSlider::QorSimpleSlider(QWidget* parent)
    : QSlider(parent)
    , m_binding(this, {[this]() {
                           // The range goes first because QSlider clamps to the range in force:
                           // with the initial 0..99, a node value of 150 would become 99.
                           updateMinMaxFromController();
                           updateValueFromControllerValue();
                       },
                       // Disconnected, the slider keeps its value and tool tip.
                       []() {},
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    setEnabled(false);
    connectWrites();
}

QorSimpleSlider::~QorSimpleSlider() = default;

void QorSimpleSlider::connectWrites()
{
    // The connection is unique, so repeated calls do not cause double writes. It is not counted
    // either: the first connectWrites ends the block, so the update methods must not be nested.
    connect(this, &QAbstractSlider::valueChanged, this, &QorSimpleSlider::onInternalValueChanged, Qt::UniqueConnection);
}

void QorSimpleSlider::disconnectWrites()
{
    disconnect(this, &QAbstractSlider::valueChanged, this, &QorSimpleSlider::onInternalValueChanged);
}

void QorSimpleSlider::onInternalValueChanged(int value) { consumer()->acceptLocalValue(QString::number(value)); }

void QorSimpleSlider::updateMinMaxFromController()
{
    disconnectWrites();
    const float nodeMinimum = consumer()->getNodeMinimum();
    const float nodeMaximum = consumer()->getNodeMaximum();
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
    // Crossed limits select the full int range. Otherwise both are rounded: -2.5 and 7.5 give -2
    // and 8, with a page step of 10 / 10 = 1.
    if (!(nodeMinimum > nodeMaximum)) {
        minimum = roundedHalfUp(double(nodeMinimum));
        maximum = roundedHalfUp(double(nodeMaximum));
    }
    setRange(minimum, maximum);
    // The subtraction needs 64 bits: the full range spans 4294967295, and a tenth of it,
    // 429496729, fits an int again.
    setPageStep(int((qint64(maximum) - qint64(minimum)) / 10));
    connectWrites();
}

void QorSimpleSlider::updateValueFromControllerValue()
{
    disconnectWrites();
    const HController hc = consumer()->getControllerHandle();
    // Has to precede getNodeObjectHandle, so that the type is read from the refreshed handle.
    consumer()->updateNodeObject();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    const int type = hc == -1 || hno == -1 ? -1 : GetNodeType(hc, hno);
    const QString text = consumer()->getNodeValue();
    // The type decides how the text is parsed. For any other type, or without a node, the slider
    // keeps its position and just the tool tip is renewed.
    if (type == 1 || type == 2) {
        setValue(QorWidgets::integerOf(text));
    } else if (type == 3 || type == 4) {
        // Parsed with the C locale, so the decimal sign is a point on every system; "2.5" puts the
        // slider at 3.
        setValue(roundedHalfUp(TLV_Common::CMathUtil::stringToDouble(text, QLocale::c())));
    }
    // Passing all three texts to one arg call replaces them in a single pass, so a "%2" within a
    // node name stays as it is.
    setToolTip(QStringLiteral("%1\nMin: %2\nMax: %3")
                   .arg(consumer()->full_node_name(), QString::number(double(consumer()->getNodeMinimum())),
                        QString::number(double(consumer()->getNodeMaximum()))));
    connectWrites();
}

void QorSimpleSlider::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorSimpleSlider::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
void QorSimpleSlider::value_changed(QString) { updateValueFromControllerValue(); }
void QorSimpleSlider::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleSlider::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleSlider::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleSlider::event(QEvent* e)
{
    // Asked before QSlider, since a disabled widget's own event() discards menu requests.
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QSlider::event(e);
}

void QorSimpleSlider::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
