/*
 * Puts the table beside a column of buttons whose clicks go straight to slots of the table, so no
 * row is changed here. What this code keeps up to date is which buttons can be used: a new current
 * row and rows inserted, removed or moved in the model all lead to updateButtons. The widget and
 * its table have separate node consumers, so the node name and base path proxy are handed to both.
 * On a new connection the node is looked up, registered and read before the enabled state is
 * decided.
 */
#include "QorWidgets/tables/QorPrecessionDrill.h"

#include "QorWidgets/tables/PrecessionDrillModel.h"
#include "QorWidgets/tables/QorPrecessionSpecWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

QorPrecessionDrill::QorPrecessionDrill(QWidget* parent)
    : QWidget(parent)
    , m_consumer(new CSimpleNodeConsumer())
{
    m_consumer->setOwner(this);
    // Has to exist before the button helper runs, because the buttons connect to its slots.
    m_table = new QorPrecessionSpecWidget(this);

    // The icons come from the host program; without them the buttons show none.
    auto button = [this](const char* icon, const QString& toolTip, void (QorPrecessionSpecWidget::*slot)()) {
        auto* pushButton = new QPushButton(QIcon(QString::fromLatin1(icon)), QString(), this);
        pushButton->setToolTip(toolTip);
        // clicked carries a bool that these slots don't take; Qt drops it.
        connect(pushButton, &QPushButton::clicked, m_table, slot);
        return pushButton;
    };
    m_up = button(":/Resources/Icons/Navigation/UpBig.svg", tr("Move current row up"),
                  &QorPrecessionSpecWidget::moveCurrentRowUp);
    m_down = button(":/Resources/Icons/Navigation/DownBig.svg", tr("Move current row down"),
                    &QorPrecessionSpecWidget::moveCurrentRowDown);
    m_add = button(":/Resources/Icons/Add.svg", tr("Add new row"), &QorPrecessionSpecWidget::insertNewRow);
    m_delete = button(":/Resources/Icons/Remove.svg", tr("Delete current row"),
                      &QorPrecessionSpecWidget::deleteCurrentRow);
    m_copy = button(":/Resources/Icons/Copy.svg", tr("Copy row"), &QorPrecessionSpecWidget::copyRow);
    m_paste = button(":/Resources/Icons/Paste.svg", tr("Paste row"), &QorPrecessionSpecWidget::pasteRow);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_table, 0, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_copy);
    buttons->addWidget(m_paste);
    buttons->addStretch();
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    grid->addLayout(buttons, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    grid->addLayout(bottom, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);

    // The table sets its model in its own constructor, so the selection model exists by now.
    // Setting another model on the table would replace it and leave this connection on the old
    // one.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QorPrecessionDrill::onCurrentRowChanged);
    CPrecessionDrillModel* model = m_table->drillModel();
    connect(model, &QAbstractItemModel::rowsRemoved, this, &QorPrecessionDrill::onRowsRemoved);
    connect(model, &QAbstractItemModel::rowsInserted, this, &QorPrecessionDrill::onRowsInserted);
    connect(model, &QAbstractItemModel::rowsMoved, this, &QorPrecessionDrill::onRowsMoved);

    updateButtons(QModelIndex());
    m_table->setEnabled(false);
}

// The consumer was created without a parent, so it is deleted here; the table and buttons go with
// their parent widget.
QorPrecessionDrill::~QorPrecessionDrill() { delete m_consumer; }

bool QorPrecessionDrill::event(QEvent* e) { return QWidget::event(e); }

// Doing nothing leaves the event accepted, so a right click here doesn't travel on to the parent
// widget.
void QorPrecessionDrill::contextMenuEvent(QContextMenuEvent*) {}

void QorPrecessionDrill::setBasePathProxy(const QString& name)
{
    m_consumer->setBasePathProxy(name);
    m_table->setBasePathProxy(name);
}

void QorPrecessionDrill::set_qor_node_name(const QString& name)
{
    m_consumer->set_qor_node_name(name);
    m_table->set_qor_node_name(name);
}

// Goes through the setter so that the table's consumer gets the default name too.
void QorPrecessionDrill::reset_qor_node_name() { set_qor_node_name(QStringLiteral("spiro_spec")); }

// A valid index gives the row, otherwise the selection does, and without either it stays -1 and
// the row buttons go off. With four rows, row 0 turns off the up button and row 3 the down button.
void QorPrecessionDrill::updateButtons(const QModelIndex& index)
{
    int row = -1;
    if (index.isValid()) {
        row = index.row();
    } else if (QItemSelectionModel* selection = m_table->selectionModel()) {
        // selectedRows lists rows whose cells are all selected, so a single selected cell gives no
        // row here.
        const QModelIndexList rows = selection->selectedRows(0);
        if (!rows.isEmpty())
            row = rows.first().row();
    }
    const bool connected = m_consumer->getControllerHandle() != -1;
    const bool hasRow = connected && row >= 0;
    m_add->setEnabled(connected);
    m_delete->setEnabled(hasRow);
    m_copy->setEnabled(hasRow);
    m_up->setEnabled(hasRow && row != 0);
    m_down->setEnabled(hasRow && row != m_table->drillModel()->rowCount() - 1);
}

void QorPrecessionDrill::updateEnabledFromController()
{
    // Starts as not allowed, so the widget ends up disabled if ModifyAllowed doesn't fill it in.
    int allowed = 0;
    ModifyAllowed(m_consumer->getControllerHandle(), m_consumer->getNodeObjectHandle(), &allowed);
    setEnabled(allowed != 0 && !m_consumer->get_read_only());
    updateButtons(QModelIndex());
}

// The consumer must take the new handle first, since the node lookup and the node handle are asked
// of it afterwards. A ReadNode result of 0 counts as success.
void QorPrecessionDrill::process_connectionStateChanged(HController hc)
{
    m_consumer->process_connectionStateChanged(hc);
    if (hc == -1) {
        updateButtons(QModelIndex());
        return;
    }
    m_consumer->updateNodeObject();
    emit register_node_name(this, m_consumer->full_node_name(), QString());
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (hno != -1 && ReadNode(hc, hno) == 0) {
        setToolTip(m_consumer->full_node_name());
        updateButtons(QModelIndex());
        updateEnabledFromController();
        return;
    }
    setToolTip(QString());
}

void QorPrecessionDrill::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == m_consumer->getBasePath())
        return;
    // Read before setBasePath changes it, so that the signal can carry both names.
    const QString oldName = m_consumer->full_node_name();
    m_consumer->setBasePath(newBasePath);
    updateEnabledFromController();
    setToolTip(m_consumer->full_node_name());
    emit register_node_name(this, m_consumer->full_node_name(), oldName);
}

void QorPrecessionDrill::onCurrentRowChanged(const QModelIndex& current, const QModelIndex&)
{
    updateButtons(current);
}

void QorPrecessionDrill::onRowsRemoved(const QModelIndex&, int, int) { updateButtons(QModelIndex()); }
void QorPrecessionDrill::onRowsInserted(const QModelIndex&, int, int) { updateButtons(QModelIndex()); }
void QorPrecessionDrill::onRowsMoved(const QModelIndex&, int, int, const QModelIndex&, int)
{
    updateButtons(QModelIndex());
}
