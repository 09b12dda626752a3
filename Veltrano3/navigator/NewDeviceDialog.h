#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLineEdit;

// Asks for the driver type and the name of a new device.
class CNewDeviceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CNewDeviceDialog(QWidget* parent = nullptr);

    void setController(TLV_CAL::CAbstractSystemController* controller);
    // Category name to the driver types of the category.
    void setDeviceCategories(const QMap<QString, QStringList>& categories);
    QString getDeviceType() const;
    QString getDeviceName() const;

private:
    QPointer<TLV_CAL::CAbstractSystemController> m_Controller;
    QComboBox* m_DeviceType;
    QLineEdit* m_DeviceName;
};
