#include "QorWidgets/simple/QorPushButton.h"

#include "QorWidgets/helpers/NodeWriteNotifier.h"

QorPushButton::QorPushButton(QWidget* parent)
    : QPushButton(parent)
    , m_binding(this, {[this]() { updateValue(); }, [this]() { showNeutral(); },
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       [this]() { updateEnabled(); }})
{
    m_binding.setShowsNodeNameAsToolTip(true);
    setCheckable(true);
    setEnabled(false);
    emit enabledChanged(false);
    m_trueText = text();
    m_falseText = text();
    connect(this, &QPushButton::clicked, this, &QorPushButton::onClicked);
    connect(CNodeWriteNotifier::instance(), &CNodeWriteNotifier::writeRefused, this, &QorPushButton::onWriteRefused);
}

QorPushButton::~QorPushButton() = default;

void QorPushButton::setTrueText(const QString& text)
{
    m_trueText = text;
    update();
}

void QorPushButton::resetTrueText() { setTrueText(text()); }

void QorPushButton::setFalseText(const QString& text)
{
    m_falseText = text;
    update();
}

void QorPushButton::resetFalseText() { setFalseText(text()); }

void QorPushButton::showValue(const QString& value)
{
    // Programmatic checking raises no clicked: showing never writes.
    setChecked(value.toUpper() == QLatin1String("TRUE"));
    if (!m_trueText.isEmpty() && !m_falseText.isEmpty())
        setText(isChecked() ? m_trueText : m_falseText);
}

void QorPushButton::updateEnabled()
{
    m_binding.applyEnablementRule();
    emit enabledChanged(isEnabled());
}

void QorPushButton::showNeutral()
{
    setChecked(false);
    emit enabledChanged(false);
}

void QorPushButton::onClicked(bool checked)
{
    consumer()->acceptLocalValue(checked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void QorPushButton::onWriteRefused(HController hc, HNodeObject hno, const QString& value)
{
    if (hc != consumer()->getControllerHandle() || hno != consumer()->getNodeObjectHandle())
        return;
    emit report_error(this, QStringLiteral("ERROR: Can not write node %1").arg(consumer()->full_node_name()));
    showValue(value);
}

void QorPushButton::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorPushButton::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
void QorPushButton::value_changed(QString) { updateValue(); }
void QorPushButton::flags_changed(uint) { m_binding.flagsChanged(); }
void QorPushButton::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorPushButton::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
void QorPushButton::onAddPen(bool checked) { consumer()->onAddPen(checked); }
void QorPushButton::onRemovePen(bool checked) { consumer()->onRemovePen(checked); }
bool QorPushButton::event(QEvent* e) { return QPushButton::event(e); }
// The node menu belongs to the consumer; the button offers none of its own.
void QorPushButton::contextMenuEvent(QContextMenuEvent*) {}
