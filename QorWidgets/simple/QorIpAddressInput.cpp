#include "QorWidgets/simple/QorIpAddressInput.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>

QorIpAddressInput::QorIpAddressInput(QWidget* parent)
    : QWidget(parent)
    , m_binding(this, {[this]() { updateValue(); }, []() {},
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* field = new QSpinBox(this);
        field->setRange(0, 255);
        field->setValue(0);
        field->setAlignment(Qt::AlignRight);
        layout->addWidget(field);
        connect(field, QOverload<int>::of(&QSpinBox::valueChanged), this, [this]() { m_edited = true; });
        connect(field, &QSpinBox::editingFinished, this, &QorIpAddressInput::writeValue);
        m_fields << field;
    }
    setEnabled(false);
}

QorIpAddressInput::~QorIpAddressInput() = default;

void QorIpAddressInput::writeValue()
{
    QStringList parts;
    for (const QSpinBox* field : m_fields)
        parts << QString::number(field->value());
    m_binding.acceptEditedValue(m_edited, parts.join(QLatin1Char('.')));
}

void QorIpAddressInput::updateValue()
{
    const QStringList parts = consumer()->getNodeValue().split(QLatin1Char('.'));
    for (int i = 0; i < m_fields.size(); ++i) {
        const QSignalBlocker quiet(m_fields[i]);
        // Text that is no number shows 0; the range clamps the rest.
        m_fields[i]->setValue(parts.size() == m_fields.size() ? parts[i].toInt() : 0);
    }
    m_edited = false;
    setToolTip(consumer()->getToolTip());
}

// The disabled widget disables its fields; they keep the last value shown.
void QorIpAddressInput::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }

void QorIpAddressInput::value_changed(QString newval)
{
    qDebug() << "New value from controller: " << newval;
    updateValue();
}

void QorIpAddressInput::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
void QorIpAddressInput::flags_changed(uint) { m_binding.flagsChanged(); }
void QorIpAddressInput::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorIpAddressInput::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
void QorIpAddressInput::onAddPen(bool checked) { consumer()->onAddPen(checked); }
void QorIpAddressInput::onRemovePen(bool checked) { consumer()->onRemovePen(checked); }
