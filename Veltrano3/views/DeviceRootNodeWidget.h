#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QTableWidget;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
}

// A read-only table of every device of a controller with its driver, its
// error-state box, whether it is managed and its three state machines. The
// node only selects the controller; the table is rebuilt on every device
// signal except activation changes.
class CDeviceRootNodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CDeviceRootNodeWidget(QWidget* parent = nullptr);

    void setNode(TLV_CAL::CAbstractNode* node);
    void setController(TLV_CAL::CAbstractSystemController* controller);
    QTableWidget* getTable() const { return m_table; }

private:
    void setupUi();
    void updateTable();
    void addDeviceRow(const QString& deviceName);

    QHBoxLayout* m_layout = nullptr;
    QTableWidget* m_table = nullptr;
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
};
