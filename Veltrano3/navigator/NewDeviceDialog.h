#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLineEdit;

// Asks for the category, the driver type and the name of a new device; the
// name is proposed from the type and the devices the driver already has.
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

public slots:
    void on_cbo_category_currentIndexChanged(const QString& newText);
    void on_cbo_type_currentIndexChanged(const QString& newText);

private:
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QMap<QString, QStringList> m_deviceCategories;
    QComboBox* m_category;
    QComboBox* m_type;
    QLineEdit* m_name;
};
