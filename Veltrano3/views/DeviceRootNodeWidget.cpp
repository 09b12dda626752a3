/*
 * Fills a table with one row per device and keeps it current by rebuilding it whole, not by
 * editing cells. setNode() looks up the controller and hands it to setController(), which moves
 * the signal connections, stores the pointer and calls updateTable(), the same method the signals
 * lead to. The seven header texts, the column count and the column numbers in addDeviceRow() must
 * stay in step.
 */
#include "Veltrano3/views/DeviceRootNodeWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QTableWidget>

using TLV_CAL::CAbstractSystemController;

namespace {

// Field order matters: QT_TRANSLATE_NOOP3 expands to a braced pair of source text and comment that
// initialises this struct.
struct HeaderText
{
    const char* source;
    const char* comment;
};

// The macro only marks the texts for extraction; headerTexts() must look them up with the same
// context and comment to find their translations.
const HeaderText kHeaders[7] = {
    QT_TRANSLATE_NOOP3("CDeviceRootNodeWidget", "Device", "Tableheader of the DeviceRootNode"),
    QT_TRANSLATE_NOOP3("CDeviceRootNodeWidget", "Driver", "Tableheader of the DeviceRootNode"),
    QT_TRANSLATE_NOOP3("CDeviceRootNodeWidget", "Active", "Tableheader of the DeviceRootNode"),
    QT_TRANSLATE_NOOP3("CDeviceRootNodeWidget", "Managed", "Tableheader of the DeviceRootNode"),
    QT_TRANSLATE_NOOP3("CDeviceRootNodeWidget", "Powerstate", "Tableheader of the DeviceRootNode"),
    QT_TRANSLATE_NOOP3("CDeviceRootNodeWidget", "Errorstate", "Tableheader of the DeviceRootNode"),
    QT_TRANSLATE_NOOP3("CDeviceRootNodeWidget", "Parameterstate", "Tableheader of the DeviceRootNode"),
};

// Translated once, the first time any device table is filled.
const QStringList& headerTexts()
{
    static const QStringList texts = [] {
        QStringList list;
        for (const HeaderText& header : kHeaders)
            list << QCoreApplication::translate("CDeviceRootNodeWidget", header.source, header.comment);
        return list;
    }();
    return texts;
}

// The label has no parent until setCellWidget() hands it to the table. An empty path yields a
// blank label, which is how a missing or unmanaged device is shown.
QLabel* iconLabel(const QString& iconPath)
{
    auto* label = new QLabel();
    label->setAlignment(Qt::AlignCenter);
    if (!iconPath.isEmpty())
        label->setPixmap(QIcon(iconPath).pixmap(QSize(16, 16)));
    return label;
}

// Only variables mirrored already: the table never asks the controller.
QTableWidgetItem* stateItem(CAbstractSystemController* controller, const QString& path)
{
    // The cast gives null both for a missing node and for one that is no variable, so both end up
    // as "---".
    auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(controller->findExistingNode(path));
    auto* item = new QTableWidgetItem(variable ? variable->getValueAsString() : QStringLiteral("---"));
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return item;
}

} // namespace

CDeviceRootNodeWidget::CDeviceRootNodeWidget(QWidget* parent) : QWidget(parent)
{
    setupUi();
}

void CDeviceRootNodeWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDeviceRootNodeWidget"));
    resize(695, 406);
    setWindowTitle(QCoreApplication::translate("CDeviceRootNodeWidget", "CDeviceRootNodeWidget"));
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(11, 11, 11, 11);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tw_devices"));
    // QTableWidget::clear() keeps the column count, so setting it once here is enough for every
    // later updateTable().
    m_table->setColumnCount(7);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_layout->addWidget(m_table);
}

// A null node is passed on as a null controller, which leaves the table with headers only.
void CDeviceRootNodeWidget::setNode(TLV_CAL::CAbstractNode* node)
{
    setController(node ? node->getControllerContext() : nullptr);
}

// Switching first drops all connections from the old controller, so it can no longer trigger
// rebuilds. Passing the current controller again skips that, and Qt::UniqueConnection keeps its
// signals from being connected twice.
void CDeviceRootNodeWidget::setController(CAbstractSystemController* controller)
{
    if (m_controller && m_controller != controller)
        disconnect(m_controller, nullptr, this, nullptr);
    // Activation changes are left out: the "Active" column shows the error state.
    if (controller) {
        // The slot has to stay a member function, as Qt::UniqueConnection does not work with
        // lambdas.
        const auto update = [this, controller](auto signal) {
            connect(controller, signal, this, &CDeviceRootNodeWidget::updateTable, Qt::UniqueConnection);
        };
        update(&CAbstractSystemController::deviceCreated);
        update(&CAbstractSystemController::deviceDeleted);
        update(&CAbstractSystemController::deviceErrorStateChanged);
        update(&CAbstractSystemController::deviceManagedStateChanged);
        update(&CAbstractSystemController::deviceParamStateChanged);
        update(&CAbstractSystemController::devicePowerStateChanged);
    }
    // Stored before updateTable(), which reads the devices through m_controller.
    m_controller = controller;
    updateTable();
}

void CDeviceRootNodeWidget::updateTable()
{
    // Dropping the rows also deletes their items and cell widgets. clear() then removes the header
    // items, so labels and fonts have to be set again each time.
    m_table->setRowCount(0);
    m_table->clear();
    m_table->setHorizontalHeaderLabels(headerTexts());
    for (int column = 0; column < m_table->columnCount(); ++column)
        if (QTableWidgetItem* header = m_table->horizontalHeaderItem(column))
            header->setFont(m_table->font());
    // The QPointer turns null when the controller is destroyed, so this also covers a controller
    // that is gone.
    if (!m_controller)
        return;
    for (const QString& name : m_controller->getAllDeviceNames())
        addDeviceRow(name);
    // Comes last because the widths are taken from the cells' contents.
    m_table->resizeColumnsToContents();
}

void CDeviceRootNodeWidget::addDeviceRow(const QString& deviceName)
{
    if (deviceName.isEmpty() || !m_controller)
        return;
    TLV_CAL::CDeviceNode* device = m_controller->getDeviceNode(deviceName);
    // State paths use the node's own name, or the listed name if there is no node: "a" gives
    // "dev.a.states.power.currentState". The row is added either way, with blank icon cells when
    // the node is missing.
    const QString name = device ? device->getName() : deviceName;
    const QString states = QStringLiteral("dev.") + name + QStringLiteral(".states.");
    // The count before the insertion is the index of the new last row.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* nameItem = new QTableWidgetItem(deviceName);
    QFont bold = nameItem->font();
    // 75 is QFont::Bold on Qt 5's weight scale.
    bold.setWeight(75);
    nameItem->setFont(bold);
    m_table->setItem(row, 0, nameItem);
    m_table->setItem(row, 1, new QTableWidgetItem(m_controller->getDriverForDevice(deviceName)));
    m_table->setCellWidget(
        row, 2, iconLabel(device ? CResourceManager::getDeviceStateIconPath(int(device->getErrorState())) : QString()));
    m_table->setCellWidget(
        row, 3, iconLabel(device && device->isManaged() ? CResourceManager::getManagedStateIconPath() : QString()));
    m_table->setItem(row, 4, stateItem(m_controller, states + QStringLiteral("power.currentState")));
    m_table->setItem(row, 5, stateItem(m_controller, states + QStringLiteral("error.currentState")));
    m_table->setItem(row, 6, stateItem(m_controller, states + QStringLiteral("parameter.currentState")));
}
