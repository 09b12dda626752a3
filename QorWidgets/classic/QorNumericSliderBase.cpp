/*
 * Builds the label, spin box and slider of a numeric node widget and keeps them in step with the
 * controller. A connection change looks up the node, checks its type, applies its range, shows its
 * value and unit, and then settles whether the operator may edit. Later values arrive through
 * value_changed and are shown without a write. In the other direction, typing sets m_edited, and
 * editingFinished calls set_button_clicked only while that flag is set. How a value is ranged,
 * shown and turned into text is left to virtual methods of the derived class.
 */
#include "QorWidgets/classic/QorNumericSliderBase.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QGridLayout>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace QorClassic;

// The derived class creates the spin box and passes it in; it must not be null, since the body
// uses it at once. Virtual calls made here reach this class's versions, as the derived part does
// not exist yet, so setDefaultValueString, which needs the pure virtual showDefaultValue, has to
// be left to the derived constructor.
QorNumericSliderBase::QorNumericSliderBase(QWidget* parent, Qt::Orientation orientation, QAbstractSpinBox* spin,
                                           const QString& prefix, const QString& sliderName)
    : QorNodeConsumerBase(parent)
    , m_label(new QLabel(this))
    , m_spin(spin)
    , m_slider(new QSlider(orientation, this))
{
    m_spin->setParent(this);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    grid->addLayout(column, 0, 0);
    m_label->setObjectName(prefix + QStringLiteral("_label"));
    m_label->setText(m_nodeLabel);
    m_spin->setObjectName(prefix + QStringLiteral("_spinbox"));
    m_spin->setKeyboardTracking(false); // a typed value counts on Enter, focus loss or a step
    m_slider->setObjectName(sliderName);
    // setSliderTracking only stores m_tracking and leaves this setting alone, so the slider
    // reports positions during a drag whatever that property says.
    m_slider->setTracking(true);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    if (orientation == Qt::Horizontal) {
        m_spin->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(m_label);
        row->addWidget(m_spin);
        column->addLayout(row);
        column->addWidget(m_slider);
    } else {
        m_spin->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        column->addWidget(m_label);
        column->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
        row->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Fixed));
        row->addWidget(m_slider);
        row->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Fixed));
        column->addLayout(row);
        column->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
        column->addWidget(m_spin);
    }
    resize(200, 200);
    setGeometry(60, 50, 270, 80);

    connect(m_spin, &QAbstractSpinBox::editingFinished, this, &QorNumericSliderBase::editingFinished);
    // The spin box's inner line edit raises textEdited for typing but not for text set by code,
    // which keeps shown controller values from counting as edits.
    if (auto* edit = m_spin->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this]() { m_edited = true; });
    m_label->setEnabled(false);
    m_spin->setEnabled(false);
    m_slider->setEnabled(false);

    set_proxy_name(QStringLiteral("QorControllerProxy_1"));
    setBasePathProxy(QString());
    set_read_only(false);
    set_qor_tooltip(QString());
    set_qor_node_unit(QString());
    set_qor_node_label(QStringLiteral("node_label"));
    // The members already hold these defaults; the setters push them into the child widgets.
    setHalign(AlignHCenter);
    setValign(AlignVCenter);
    setLabelHalign(AlignHCenter);
    setLabelValign(AlignVCenter);
    setButtonSymbols(UpDownArrows);
    setTicksPosition(TicksAbove);
    setTickInterval(0);
    setValueFrame(true);
}

void QorNumericSliderBase::set_qor_node_label(QString label)
{
    QorNodeConsumerBase::set_qor_node_label(label);
    m_label->setVisible(m_labelVisible && !label.isEmpty());
    m_label->setText(label);
}

void QorNumericSliderBase::set_qor_node_unit(QString unit)
{
    QorNodeConsumerBase::set_qor_node_unit(unit);
    setUnitSuffix(unit);
}

void QorNumericSliderBase::setUnitSuffix(const QString& unit)
{
    // A visible unit "mm" becomes the suffix " mm"; a hidden or empty unit clears the suffix.
    const QString suffix = m_unitVisible && !unit.isEmpty() ? QStringLiteral(" ") + unit : QString();
    // The suffix changes the text, not the value: nothing to write.
    const QSignalBlocker quiet(m_spin);
    if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(m_spin))
        doubleSpin->setSuffix(suffix);
    else if (auto* intSpin = qobject_cast<QSpinBox*>(m_spin))
        intSpin->setSuffix(suffix);
}

void QorNumericSliderBase::set_qor_tooltip(QString tooltip)
{
    QorNodeConsumerBase::set_qor_tooltip(tooltip);
    m_spin->setToolTip(tooltip);
    m_slider->setToolTip(tooltip);
    m_label->setToolTip(tooltip);
}

void QorNumericSliderBase::setTicksPosition(HorzTicksAlign position)
{
    m_ticks = position;
    m_slider->setTickPosition(QSlider::TickPosition(position));
}

void QorNumericSliderBase::setHalign(HorzAlign align)
{
    m_hAlign = align;
    // Qt keeps both directions in one value, so the two halves are joined each time: AlignHCenter
    // 0x04 and AlignVCenter 0x80 give 0x84. Setting one alone would drop the other.
    m_spin->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
}

void QorNumericSliderBase::setValign(VertAlign align)
{
    m_vAlign = align;
    m_spin->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
}

void QorNumericSliderBase::setLabelHalign(HorzAlign align)
{
    m_labelHAlign = align;
    m_label->setAlignment(Qt::Alignment(int(m_labelHAlign) | int(m_labelVAlign)));
}

void QorNumericSliderBase::setLabelValign(VertAlign align)
{
    m_labelVAlign = align;
    m_label->setAlignment(Qt::Alignment(int(m_labelHAlign) | int(m_labelVAlign)));
}

void QorNumericSliderBase::setButtonSymbols(ButtonSymbols symbols)
{
    m_symbols = symbols;
    m_spin->setButtonSymbols(QAbstractSpinBox::ButtonSymbols(symbols));
}

int QorNumericSliderBase::tickInterval() const
{
    return m_slider->tickInterval();
}

void QorNumericSliderBase::setTickInterval(int interval)
{
    m_slider->setTickInterval(interval);
}

void QorNumericSliderBase::setDefaultValueString(QString text)
{
    m_defaultValue = text;
    showDefaultValue();
}

void QorNumericSliderBase::setValueFrame(bool frame)
{
    m_frame = frame;
    m_spin->setFrame(frame);
}

void QorNumericSliderBase::setLabelVisible(bool visible)
{
    m_labelVisible = visible;
    m_label->setVisible(visible && !m_nodeLabel.isEmpty());
}

void QorNumericSliderBase::setValueVisible(bool visible)
{
    m_valueVisible = visible;
    m_spin->setVisible(visible);
}

void QorNumericSliderBase::setUnitVisible(bool visible)
{
    m_unitVisible = visible;
    setUnitSuffix(m_nodeUnit);
}

void QorNumericSliderBase::setSliderVisible(bool visible)
{
    m_sliderVisible = visible;
    m_slider->setVisible(visible);
}

// applyEditable locks the spin box by making it read-only and showUnreadable by disabling it, so
// both are tested. isEnabled is also false while a parent widget is disabled.
bool QorNumericSliderBase::spinLocked() const
{
    return m_spin->isReadOnly() || !m_spin->isEnabled();
}

// The spin box turns read-only, which leaves its value legible; a slider has no such mode and is
// disabled instead.
void QorNumericSliderBase::applyEditable()
{
    const bool editable = m_editable && !holdsForeignValue();
    m_spin->setReadOnly(!editable);
    m_slider->setEnabled(editable);
}

void QorNumericSliderBase::showUnreadable()
{
    m_label->setEnabled(labelStaysOnReadFailure());
    m_spin->setEnabled(false);
    m_slider->setEnabled(false);
}

void QorNumericSliderBase::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorNumericSliderBase::process_connectionStateChanged()", [&]() {
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        // Cleared first, so the early returns below for no controller, an unreadable node or a
        // wrong type leave editing off.
        m_editable = false;
        if (hc == -1) {
            m_label->setEnabled(false);
            m_spin->setEnabled(false);
            m_slider->setEnabled(false);
            return;
        }
        relabelOnConnection();
        m_label->setEnabled(true);
        m_spin->setEnabled(true);
        m_slider->setEnabled(true);
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        // Stays false when the node is not found, so the spin box ends up enabled but read-only
        // and the slider disabled.
        bool allowed = false;
        if (node != -1) {
            if (ReadNode(hc, node) != 0) {
                reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
                showUnreadable();
                return;
            }
            allowed = modifyAllowed(hc, node);
            if (!isNodeType(GetNodeType(hc, node))) {
                reportWrongType(path);
                m_spin->setEnabled(false);
                m_slider->setEnabled(false);
                return;
            }
            float minimum = 0.0f;
            float maximum = 0.0f;
            const bool ranged = nodeRange(hc, node, minimum, maximum);
            // The range goes in before the value because a Qt spin box clamps what it is given: at
            // 0 to 99, a value of 250 would become 99.
            applyNodeRange(ranged, minimum, maximum);
            QString text;
            if (readValueText(hc, node, text)) {
                showValueText(text);
                m_edited = false;
            }
            QString unit;
            if (readUnit(hc, node, unit)) {
                // A unit configured on the widget wins over the node's: "mm" set here and "m" in
                // the node show "mm".
                m_unit = m_nodeUnit.isEmpty() ? unit : m_nodeUnit;
                setUnitSuffix(m_unit);
            }
        }
        m_editable = allowed && !m_readOnly;
        applyEditable();
    });
}

void QorNumericSliderBase::value_changed(QString newval)
{
    QorWidgets::runGuarded(this, "QorNumericSliderBase::value_changed()", [&]() {
        QorNodeConsumerBase::value_changed(newval);
        // Taken before showValueText, which can change the answer; only a change needs the lock
        // settled again.
        const bool foreign = holdsForeignValue();
        showValueText(newval);
        m_edited = false;
        // A disabled spin box is skipped, because showUnreadable may have run during a write while
        // m_editable is still true, and applyEditable could then switch the slider back on.
        if (foreign != holdsForeignValue() && m_spin->isEnabled())
            applyEditable();
        update();
        emit value_changed_by_controller(newval);
    });
}

void QorNumericSliderBase::editingFinished()
{
    // Leaving the field writes only what the operator typed: a shown value
    // (6 decimals) would otherwise overwrite a more precise node value.
    if (!m_edited)
        return;
    // Cleared before the write, so a second editingFinished, as when focus leaves after Enter,
    // writes nothing more.
    m_edited = false;
    set_button_clicked();
}

void QorNumericSliderBase::set_button_clicked()
{
    QorWidgets::runGuarded(this, "QorNumericSliderBase::set_button_clicked()", [&]() {
        if (holdsForeignValue())
            return;
        m_value = cleanSpinText();
        bool unreadable = false;
        const HController hc = m_controllerHandle;
        const HNodeObject node = nodeToWrite(this, unreadable);
        if (unreadable)
            showUnreadable();
        if (node == -1)
            return;
        // The signal goes out before the write, so listeners hear of a value even if the write
        // then fails. The local copy keeps the written text in line with the announced one should
        // a listener change m_value.
        const QString clean = m_value;
        emit value_changed_by_user(clean);
        QString current;
        if (!writeText(this, hc, node, writtenText(clean), current)) {
            // After a failed write the display takes the text left in current, and the rejected
            // input no longer counts as typed.
            showValueText(current);
            m_edited = false;
        }
    });
}
