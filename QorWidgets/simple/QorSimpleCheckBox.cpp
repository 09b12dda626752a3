#include "QorWidgets/simple/QorSimpleCheckBox.h"

#include <QContextMenuEvent>

QorSimpleCheckBox::QorSimpleCheckBox(QWidget* parent)
    : QCheckBox(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { showNeutral(); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      }, {}})
{
    setText(QStringLiteral("###"));
    setEnabled(false);
    connect(this, &QCheckBox::stateChanged, this, &QorSimpleCheckBox::onStateChanged);
}

QorSimpleCheckBox::~QorSimpleCheckBox() = default;

void QorSimpleCheckBox::updateValueFromControllerValue()
{
    // Showing a value must not write it back.
    disconnect(this, &QCheckBox::stateChanged, this, &QorSimpleCheckBox::onStateChanged);
    setChecked(consumer()->getNodeValue().toUpper() == QLatin1String("TRUE"));
    connect(this, &QCheckBox::stateChanged, this, &QorSimpleCheckBox::onStateChanged);
}

void QorSimpleCheckBox::showNeutral()
{
    disconnect(this, &QCheckBox::stateChanged, this, &QorSimpleCheckBox::onStateChanged);
    setChecked(false);
    connect(this, &QCheckBox::stateChanged, this, &QorSimpleCheckBox::onStateChanged);
}

void QorSimpleCheckBox::onStateChanged(int state)
{
    consumer()->acceptLocalValue(state == Qt::Checked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void QorSimpleCheckBox::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorSimpleCheckBox::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
void QorSimpleCheckBox::value_changed(QString) { updateValueFromControllerValue(); }
void QorSimpleCheckBox::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleCheckBox::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleCheckBox::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleCheckBox::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QCheckBox::event(e);
}

void QorSimpleCheckBox::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
