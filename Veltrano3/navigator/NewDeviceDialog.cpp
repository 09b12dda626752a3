#include "Veltrano3/navigator/NewDeviceDialog.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/CreationDialogLayout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString deviceFormText(const char* text)
{
    return QCoreApplication::translate("FNewDeviceDialog", text);
}

} // namespace

CNewDeviceDialog::CNewDeviceDialog(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* vertical =
        CreationDialogLayout::begin(this, "FNewDeviceDialog", 318, 186, deviceFormText("New Device"));
    CreationDialogLayout::addLine(vertical, deviceFormText("Create new device"), "lab_description");
    QFormLayout* form = CreationDialogLayout::addForm(vertical, QFrame::StyledPanel, 11);
    QWidget* frame = form->parentWidget();
    const auto label = [frame](const char* name, const char* text) {
        auto* result = new QLabel(deviceFormText(text), frame);
        result->setObjectName(QLatin1String(name));
        return result;
    };
    m_category = new QComboBox(frame);
    m_category->setObjectName(QStringLiteral("cbo_category"));
    m_type = new QComboBox(frame);
    m_type->setObjectName(QStringLiteral("cbo_type"));
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("edt_name"));
    form->addRow(label("lab_category", "Category"), m_category);
    form->addRow(label("lab_type", "Type"), m_type);
    form->addRow(label("lab_name", "Name"), m_name);
    QDialogButtonBox* buttons = CreationDialogLayout::finish(this, vertical);
    setTabOrder(m_category, m_type);
    setTabOrder(m_type, m_name);
    setTabOrder(m_name, buttons);
    QMetaObject::connectSlotsByName(this);
}

void CNewDeviceDialog::setController(TLV_CAL::CAbstractSystemController* controller)
{
    m_controller = controller;
}

void CNewDeviceDialog::setDeviceCategories(const QMap<QString, QStringList>& categories)
{
    m_deviceCategories = categories;
    m_category->clear();
    m_category->addItems(categories.keys());
}

void CNewDeviceDialog::on_cbo_category_currentIndexChanged(const QString& newText)
{
    m_type->clear();
    m_type->addItems(m_deviceCategories.value(newText));
}

void CNewDeviceDialog::on_cbo_type_currentIndexChanged(const QString& newText)
{
    if (!m_controller)
        return;
    QString name = newText.toLower();
    // The devices the driver already has are its VAR:SET children.
    int devices = 0;
    if (TLV_CAL::CAbstractNode* driver = m_controller->getNode(QStringLiteral("drv.") + newText)) {
        const HController handle = m_controller->getControllerHandle();
        for (HNodeObject child : driver->allChildNodeHandles())
            if (TLV_CAL::CAbstractNode::getType(handle, child) == QLatin1String("VAR:SET"))
                ++devices;
    }
    if (devices > 0)
        name += QStringLiteral(" %1").arg(devices + 1);
    m_name->setText(name);
}

QString CNewDeviceDialog::getDeviceType() const
{
    return m_type->currentText();
}

QString CNewDeviceDialog::getDeviceName() const
{
    return m_name->text();
}
