/*
 * Lists the pens of one controller and, for the selected ones, fills a table with the variables of
 * their sections. setNode() and setController() lead to updatePensList(), which empties both views
 * and refills the list; a selection change then runs updateVariablesTable(), which adds rows
 * through addVariableRow(). The controller's created, deleting and renamed signals keep the list
 * current, filtered by the path prefix "usr.pens.". The controller is held in a QPointer, and with
 * none set both views stay empty.
 */
#include "Veltrano3/views/PensRootNodeWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// The trailing dot matters: "usr.pens.Red" passes a startsWith() test against it, but the
// container "usr.pens" itself does not.
const QString kPens = QStringLiteral("usr.pens.");

// QT_TRANSLATE_NOOP3 expands to a braced pair of source text and comment, so the two fields must
// stay in this order.
struct PenHeader
{
    const char* source;
    const char* comment;
};

// One entry per table column, in column order; the count must agree with setColumnCount(4) in
// setupUi().
const PenHeader kPenHeaders[4] = {
    QT_TRANSLATE_NOOP3("CPensRootNodeWidget", "Pensection", "Tableheader of the PensRootNode"),
    QT_TRANSLATE_NOOP3("CPensRootNodeWidget", "Variable", "Tableheader of the PensRootNode"),
    QT_TRANSLATE_NOOP3("CPensRootNodeWidget", "Value", "Tableheader of the PensRootNode"),
    QT_TRANSLATE_NOOP3("CPensRootNodeWidget", "Unit", "Tableheader of the PensRootNode"),
};

// Translated once, the first time any pen table is filled.
const QStringList& penHeaderTexts()
{
    // The translators have to be installed before the first call, since the list built then is
    // reused for the rest of the run.
    static const QStringList texts = [] {
        QStringList list;
        for (const PenHeader& header : kPenHeaders)
            list << QCoreApplication::translate("CPensRootNodeWidget", header.source, header.comment);
        return list;
    }();
    return texts;
}

// Filter handed to findAllNodes(). A null node gives false, because qobject_cast passes null
// through.
bool isVariable(CAbstractNode* node)
{
    return qobject_cast<TLV_CAL::CVariableNode*>(node) != nullptr;
}

} // namespace

CPensRootNodeWidget::CPensRootNodeWidget(QWidget* parent) : QWidget(parent)
{
    // Creates m_pens, which is null until then, so the connection below has to come after it.
    setupUi();
    connect(m_pens, &QListWidget::itemSelectionChanged, this, &CPensRootNodeWidget::updateVariablesTable);
}

void CPensRootNodeWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPensRootNodeWidget"));
    resize(690, 313);
    setWindowTitle(QCoreApplication::translate("CPensRootNodeWidget", "CPensRootNodeWidget"));
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(11, 11, 11, 11);

    // Created without a parent; m_layout takes ownership in addLayout() below.
    m_left = new QVBoxLayout();
    m_left->setObjectName(QStringLiteral("verticalLayout_2"));
    m_left->setSpacing(6);
    m_pensLabel = new QLabel(this);
    m_pensLabel->setObjectName(QStringLiteral("label"));
    m_pensLabel->setText(QCoreApplication::translate("CPensRootNodeWidget", "Pens"));
    m_left->addWidget(m_pensLabel);
    m_pens = new QListWidget(this);
    m_pens->setObjectName(QStringLiteral("lw_pens"));
    // With the maximum width below also at 200, the list keeps a constant width and extra room
    // goes to the table.
    m_pens->setMinimumSize(QSize(200, 100));
    m_pens->setMaximumWidth(200);
    // The table lists the variables of every selected pen.
    m_pens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_left->addWidget(m_pens);
    m_left->setStretch(1, 1);
    m_layout->addLayout(m_left);

    m_right = new QVBoxLayout();
    m_right->setObjectName(QStringLiteral("verticalLayout"));
    m_right->setSpacing(6);
    m_variablesLabel = new QLabel(this);
    m_variablesLabel->setObjectName(QStringLiteral("label_2"));
    m_variablesLabel->setText(QCoreApplication::translate("CPensRootNodeWidget", "Variables"));
    m_right->addWidget(m_variablesLabel);
    m_variables = new QTableWidget(this);
    m_variables->setObjectName(QStringLiteral("tw_variables"));
    m_variables->setColumnCount(4);
    m_variables->setMinimumSize(QSize(200, 0));
    m_variables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_variables->setProperty("showDropIndicator", false);
    m_variables->setAlternatingRowColors(true);
    m_variables->setSelectionMode(QAbstractItemView::NoSelection);
    // Sorted on a click on a header; filled rows keep the order of the pens
    // and sections (automatic sorting would reorder them as they come).
    QHeaderView* header = m_variables->horizontalHeader();
    // Section -1 means that no column is marked as sorted at the start. On a click the header
    // updates its indicator before it emits sectionClicked, so the lambda reads the new order:
    // ascending on the first click on a column, descending on the next.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this,
            [this, header](int column) { m_variables->sortItems(column, header->sortIndicatorOrder()); });
    m_variables->verticalHeader()->setVisible(false);
    // Rows are 20 pixels high: the minimum must not hold them higher.
    m_variables->verticalHeader()->setMinimumSectionSize(20);
    // Applies to rows without a height of their own; addVariableRow() gives each row it inserts
    // 20.
    m_variables->verticalHeader()->setDefaultSectionSize(50);
    m_variables->verticalHeader()->setStretchLastSection(false);
    m_right->addWidget(m_variables);
    m_right->setStretch(1, 2);
    m_layout->addLayout(m_right);
    m_layout->setStretch(1, 1);
}

// A null node leads to a null controller, which empties the list and the table.
void CPensRootNodeWidget::setNode(CAbstractNode* node)
{
    setController(node ? node->getControllerContext() : nullptr);
}

// Moves the signal connections from the old controller to the new one and refills the list.
// Passing the current controller again is allowed: Qt::UniqueConnection prevents second
// connections, which would make each signal run its slot twice, but the refill still drops the
// selection.
void CPensRootNodeWidget::setController(CAbstractSystemController* controller)
{
    // The null signal and null slot drop every connection from the old controller to this widget.
    // A controller already destroyed reads as null here, and Qt has removed its connections by
    // then.
    if (m_controller && m_controller != controller)
        disconnect(m_controller, nullptr, this, nullptr);
    if (controller) {
        connect(controller, &CAbstractSystemController::nodeCreated, this, &CPensRootNodeWidget::process_nodeCreated,
                Qt::UniqueConnection);
        connect(controller, &CAbstractSystemController::nodeDeleting, this, &CPensRootNodeWidget::process_nodeDeleting,
                Qt::UniqueConnection);
        connect(controller, &CAbstractSystemController::nodeRenamed, this, &CPensRootNodeWidget::process_nodeRenamed,
                Qt::UniqueConnection);
    }
    // Must be assigned before the refill, because updatePensList() reads the member.
    m_controller = controller;
    updatePensList();
}

// QTableWidget::clear() deletes the header items as well, so this has to run again after each
// clear, or the columns would show plain numbers.
void CPensRootNodeWidget::setHeaders()
{
    m_variables->setHorizontalHeaderLabels(penHeaderTexts());
    for (int column = 0; column < m_variables->columnCount(); ++column)
        if (QTableWidgetItem* header = m_variables->horizontalHeaderItem(column))
            header->setFont(m_variables->font());
}

// Rebuilds the list from the controller. No pen is selected afterwards, so the table stays empty
// until the user picks one again.
void CPensRootNodeWidget::updatePensList()
{
    m_pens->clear();
    m_variables->setRowCount(0);
    m_variables->clear();
    setHeaders();
    if (!m_controller)
        return;
    QStringList names = m_controller->getAllPenNames(false);
    // Exact, case-sensitive match: "bitmap" goes, while a pen called "Bitmap" or "bitmap2" would
    // stay.
    names.removeAll(QStringLiteral("bitmap"));
    m_pens->addItems(names);
}

void CPensRootNodeWidget::updateVariablesTable()
{
    // Drops the rows but keeps the header items, so the headers need no new setup here.
    m_variables->setRowCount(0);
    if (!m_controller)
        return;
    for (QListWidgetItem* item : m_pens->selectedItems()) {
        // The path is built from the visible text: the item "Red" becomes "usr.pens.Red", and its
        // child "line" is looked up as "usr.pens.Red.line". List items must therefore show the
        // bare pen name.
        const QString penPath = kPens + item->text();
        CAbstractNode* pen = m_controller->findExistingNode(penPath);
        if (!pen)
            return;
        for (const QString& child : pen->childNodeNames()) {
            CAbstractNode* section = m_controller->findExistingNode(penPath + QLatin1Char('.') + child);
            if (!section)
                continue;
            for (CAbstractNode* variable : section->findAllNodes(&isVariable, false))
                addVariableRow(section, variable);
        }
    }
    // Done once after the last row, so that the widths take account of the whole content.
    m_variables->resizeColumnsToContents();
}

void CPensRootNodeWidget::addVariableRow(CAbstractNode* section, CAbstractNode* variable)
{
    auto* value = qobject_cast<TLV_CAL::CVariableNode*>(variable);
    if (!section || !value)
        return;
    // The row count before the insertion is the index of the new last row: with 5 rows present,
    // the new one gets index 5.
    const int row = m_variables->rowCount();
    m_variables->insertRow(row);
    m_variables->setRowHeight(row, 20);
    auto* sectionItem = new QTableWidgetItem(section->getName());
    QFont bold = sectionItem->font();
    bold.setWeight(75);
    sectionItem->setFont(bold);
    // The table takes ownership of each item passed to setItem().
    m_variables->setItem(row, 0, sectionItem);
    QString name = variable->getFullName();
    // Shortens the name to the part below the section: "usr.pens.Red.line.width" in the section
    // "usr.pens.Red.line" becomes "width". A variable nested deeper keeps the path in between.
    name.remove(section->getFullName() + QLatin1Char('.'), Qt::CaseSensitive);
    m_variables->setItem(row, 1, new QTableWidgetItem(name));
    // Value and unit are read once, while the row is built. The widget connects to no value
    // signal, so the text stays until the table is filled again.
    auto* valueItem = new QTableWidgetItem(value->getValueAsString());
    valueItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_variables->setItem(row, 2, valueItem);
    m_variables->setItem(row, 3, new QTableWidgetItem(value->getUnit()));
}

void CPensRootNodeWidget::process_nodeCreated(CAbstractSystemController*, const QString& nodeName)
{
    // Nodes at any depth below the prefix count, so a new variable inside a pen also refills the
    // list and clears the selection.
    if (nodeName.startsWith(kPens))
        updatePensList();
}

void CPensRootNodeWidget::process_nodeDeleting(CAbstractSystemController*, CAbstractNode* node)
{
    if (!node)
        return;
    // The number of parts gives the depth: "usr.pens.Red" has 3 and is a pen, while
    // "usr.pens.Red.line" has 4 and has its pen, "Red", at index 2.
    const QString fullName = node->getFullName();
    if (!fullName.startsWith(kPens))
        return;
    // A pen itself leaves the list alone; anything below a pen refills it.
    const QStringList parts = fullName.split(QLatin1Char('.'));
    if (parts.size() == 3) {
        // MatchFixedString alone ignores case, so the second flag keeps "red" when "Red" is
        // deleted. takeItem() hands the item over to the caller, hence the delete.
        for (QListWidgetItem* item : m_pens->findItems(node->getName(), Qt::MatchFixedString | Qt::MatchCaseSensitive))
            delete m_pens->takeItem(m_pens->row(item));
    } else if (parts.size() < 3
               || !m_pens->findItems(parts.at(2), Qt::MatchFixedString | Qt::MatchCaseSensitive).isEmpty()) {
        // The nodes below a pen that is going away are announced after it:
        // a refill now would list the pen again.
        updatePensList();
    }
}

void CPensRootNodeWidget::process_nodeRenamed(CAbstractSystemController*, CAbstractNode* node)
{
    // Tests the name the node reports when the signal arrives; a rename anywhere below the prefix
    // refills the whole list.
    if (node && node->getFullName().startsWith(kPens))
        updatePensList();
}
