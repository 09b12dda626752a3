#include "QorWidgets/simple/QorMacAddressInput.h"

#include "QorWidgets/simple/FocusLineEdit.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStringList>

namespace {
// Six groups of hexadecimal digits; a value of another form shows zeros.
QStringList hardwareAddressGroups(const QString& value)
{
    static const QRegularExpression group(QStringLiteral("^[0-9A-Fa-f]{1,2}$"));
    const QStringList parts = value.split(QLatin1Char(':'));
    if (parts.size() != 6)
        return {};
    for (const QString& part : parts) {
        if (!group.match(part).hasMatch())
            return {};
    }
    return parts;
}
} // namespace

QorMacAddressInput::QorMacAddressInput(QWidget* parent)
    : QWidget(parent)
    , m_binding(this, {[this]() { updateValue(); }, []() {},
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        auto* field = new CFocusLineEdit(this);
        field->setMaxLength(2);
        field->setInputMask(QStringLiteral(">HH"));
        field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        layout->addWidget(field);
        connect(field, &QLineEdit::textEdited, this, [this]() { m_edited = true; });
        connect(field, &QLineEdit::editingFinished, this, &QorMacAddressInput::writeValue);
        connect(field, &CFocusLineEdit::focusOut, this, &QorMacAddressInput::writeValue);
        m_fields << field;
    }
    setEnabled(false);
}

QorMacAddressInput::~QorMacAddressInput() = default;

void QorMacAddressInput::writeValue()
{
    QStringList groups;
    for (const CFocusLineEdit* field : m_fields)
        groups << field->text().rightJustified(2, QLatin1Char('0'));
    m_binding.acceptEditedValue(m_edited, groups.join(QLatin1Char(':')));
}

void QorMacAddressInput::updateValue()
{
    const QStringList groups = hardwareAddressGroups(consumer()->getNodeValue());
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString text = groups.isEmpty() ? QStringLiteral("00") : groups[i];
        if (m_fields[i]->text() == text)
            continue;
        const QSignalBlocker quiet(m_fields[i]);
        m_fields[i]->setText(text);
    }
    m_edited = false;
    setToolTip(consumer()->getToolTip());
}

void QorMacAddressInput::value_changed(QString newval)
{
    qDebug() << "New value from controller: " << newval;
    updateValue();
}

void QorMacAddressInput::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorMacAddressInput::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
void QorMacAddressInput::flags_changed(uint) { m_binding.flagsChanged(); }
void QorMacAddressInput::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorMacAddressInput::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
void QorMacAddressInput::onAddPen(bool checked) { consumer()->onAddPen(checked); }
void QorMacAddressInput::onRemovePen(bool checked) { consumer()->onRemovePen(checked); }
bool QorMacAddressInput::event(QEvent* e) { return QWidget::event(e); }
void QorMacAddressInput::contextMenuEvent(QContextMenuEvent*) {}
