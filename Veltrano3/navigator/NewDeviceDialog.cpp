#include "Veltrano3/navigator/NewDeviceDialog.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CNewDeviceDialog::CNewDeviceDialog(QWidget* parent)
    : QDialog(parent)
    , m_DeviceType(new QComboBox(this))
    , m_DeviceName(new QLineEdit(this))
{
    m_DeviceType->setObjectName(QStringLiteral("cmb_DeviceType"));
    m_DeviceName->setObjectName(QStringLiteral("edt_DeviceName"));
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Type"), m_DeviceType);
    layout->addRow(tr("Name"), m_DeviceName);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void CNewDeviceDialog::setController(TLV_CAL::CAbstractSystemController* controller)
{
    m_Controller = controller;
}

void CNewDeviceDialog::setDeviceCategories(const QMap<QString, QStringList>& categories)
{
    m_DeviceType->clear();
    for (const QStringList& types : categories)
        m_DeviceType->addItems(types);
}

QString CNewDeviceDialog::getDeviceType() const
{
    return m_DeviceType->currentText();
}

QString CNewDeviceDialog::getDeviceName() const
{
    return m_DeviceName->text().trimmed();
}
