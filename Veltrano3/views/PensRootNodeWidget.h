/*
 * Declares a widget that shows a controller's pens and their variables. Setting a node or a
 * controller fills the list, the list selection fills the table, and three slots follow the
 * controller's node changes.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QTableWidget;
class QVBoxLayout;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
}

// The pens of a controller ("bitmap" left out) beside a read-only table of
// the variables of every section of the selected pens. The node only selects
// the controller.
class CPensRootNodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CPensRootNodeWidget(QWidget* parent = nullptr);

    void setNode(TLV_CAL::CAbstractNode* node);
    void setController(TLV_CAL::CAbstractSystemController* controller);
    // The list and the table remain children of this widget, so callers may read or select in them
    // but must not delete them.
    QListWidget* getPenList() const { return m_pens; }
    QTableWidget* getVariableTable() const { return m_variables; }

private:
    void setupUi();
    void updatePensList();
    void updateVariablesTable();
    void addVariableRow(TLV_CAL::CAbstractNode* section, TLV_CAL::CAbstractNode* variable);
    void setHeaders();
    void process_nodeCreated(TLV_CAL::CAbstractSystemController* sender, const QString& nodeName);
    void process_nodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void process_nodeRenamed(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);

    QHBoxLayout* m_layout = nullptr;
    QVBoxLayout* m_left = nullptr;
    QVBoxLayout* m_right = nullptr;
    QLabel* m_pensLabel = nullptr;
    QLabel* m_variablesLabel = nullptr;
    QListWidget* m_pens = nullptr;
    QTableWidget* m_variables = nullptr;
    // Reads as null once the controller is destroyed; the update methods test it and then leave
    // the views empty.
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
};
