/*
 * Presents a select or boolean node as a list of texts and writes the text the user picks. A
 * connection change rebuilds the list from the node, selects the current value and may then apply
 * a preset index. User choices arrive in selectionChanged, which looks the node up again, checks
 * the right to modify and writes by type. Controller values and failed writes go through
 * selectQuietly, which moves the selection without starting a write.
 */
#include "QorWidgets/classic/QorComboBox.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QStandardItemModel>

#include <vector>

using namespace QorClassic;

namespace {
// Node type codes as GetNodeType returns them; other types are refused when connecting.
constexpr int kTypeBoolean = 5;
constexpr int kTypeSelect = 7;
} // namespace

QorComboBox::QorComboBox(QWidget* parent)
    : QorNodeConsumerBase(parent)
    , m_combo(new QComboBox(this))
{
    m_nodeName = QStringLiteral("usr.var.select");
    resize(200, 200);
    setGeometry(60, 50, 271, 81);
    setWindowTitle(QStringLiteral("QorComboBox"));
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_combo->setObjectName(QStringLiteral("option_selector_combobox"));
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The wrapper itself takes no focus, so keyboard input goes straight to the inner combo box.
    m_combo->setFocusPolicy(Qt::StrongFocus);
    m_combo->setMaxVisibleItems(m_maxVisible - 1);
    layout->addWidget(m_combo, 0);
    m_combo->setEnabled(false);
    m_combo->clear();
    // The signal activated comes from a user's choice, even of the entry already selected, and not
    // from setCurrentIndex.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &QorComboBox::selectionChanged);
    // Within a constructor this virtual call reaches this class's own version, not one of a
    // derived class.
    set_qor_tooltip(QString());
}

void QorComboBox::set_qor_tooltip(QString tooltip)
{
    QorNodeConsumerBase::set_qor_tooltip(tooltip);
    m_combo->setToolTip(tooltip);
    setToolTip(tooltip);
}

void QorComboBox::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.select");
}

void QorComboBox::setValueEditable(bool editable)
{
    m_editable = editable;
    m_combo->setEditable(editable);
}

void QorComboBox::setValueFrame(bool frame)
{
    m_frame = frame;
    m_combo->setFrame(frame);
}

// Stores a preset besides moving the selection: process_connectionStateChanged applies and writes
// it on connecting if it is 0 or more.
void QorComboBox::setCurrentIndex(int index)
{
    m_currentIndex = index;
    m_combo->setCurrentIndex(index); // programmatic: raises no activated
}

void QorComboBox::setMaxVisibleItems(int count)
{
    m_maxVisible = count;
    m_combo->setMaxVisibleItems(count - 1);
}

void QorComboBox::selectQuietly(const QString& text)
{
    // setCurrentIndex raises no activated; the write handler is cut anyway.
    disconnect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &QorComboBox::selectionChanged);
    // MatchFixedString ignores case, so "true" finds "TRUE" at index 1. Without a match findData
    // returns -1, which clears the selection instead of leaving an outdated entry.
    m_combo->setCurrentIndex(m_combo->findData(text, Qt::DisplayRole, Qt::MatchFixedString));
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &QorComboBox::selectionChanged);
}

// Appends to the list, so the caller has to clear it first.
void QorComboBox::fillEntries(HController hc, HNodeObject node, int type)
{
    if (type == kTypeBoolean) {
        // The order puts FALSE at index 0 and TRUE at index 1; selectionChanged compares with the
        // same spelling "TRUE".
        m_combo->addItem(QStringLiteral("FALSE"));
        m_combo->addItem(QStringLiteral("TRUE"));
        return;
    }
    int count = 0;
    // A failed count is treated as an empty list, so the loop does not run.
    if (GetSelectEntriesCount(hc, node, &count) != 0)
        count = 0;
    for (int index = 0; index < count; ++index) {
        int length = 0;
        // Skipped entries leave no gap: if entry 1 of 0 to 2 is skipped, entry 2 lands in row 1.
        // Rows may thus differ from node indexes, which is harmless because the text is written,
        // not the index.
        if (GetSelectEntryLength(hc, node, index, &length) != 0 || length <= 0)
            continue;
        // One byte more than the length for the terminator: a length of 4 gives 5 bytes, and 5 is
        // passed as the size.
        std::vector<char> buffer(size_t(length) + 1, '\0');
        if (GetSelectEntry(hc, node, index, buffer.data(), length + 1) != 0) {
            reportError("ERROR: (value == NULL) || (GetNodeValueString(HC,HNO,value,elen) != E_OK)");
            continue;
        }
        // Ends the text inside the buffer whatever the call put in the last byte.
        buffer.back() = '\0';
        m_combo->addItem(QString::fromUtf8(buffer.data()));
    }
}

// Order matters here: the list is filled before the current value is selected, since selectQuietly
// can only find entries that exist, and the preset index comes last so that it overrides the value
// read from the node.
void QorComboBox::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorComboBox::process_connectionStateChanged()", [&]() {
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        if (hc == -1) {
            m_combo->setEnabled(false);
            m_combo->clear();
            return;
        }
        const QString path = full_node_name();
        const QByteArray utf8Path = path.toUtf8();
        const HNodeObject node = findNode(hc, path);
        reportError(" node %s (handle:%d)", utf8Path.constData(), int(node));
        bool allowed = false;
        if (node != 0 && node != -1) {
            // Without this, each reconnect would append the entries a second time.
            m_combo->clear();
            if (ReadNode(hc, node) != 0) {
                reportError("ERROR: Can not read node %s (handle:%d)", utf8Path.constData(), int(node));
                m_combo->setEnabled(false);
                return;
            }
            const int type = GetNodeType(hc, node);
            if (type != kTypeSelect && type != kTypeBoolean) {
                reportError("ERROR: node %s is not of VT_SEL (%d) or VT_BOOLEAN (%d) type !(%d)",
                            utf8Path.constData(), kTypeSelect, kTypeBoolean, type);
                m_combo->setEnabled(false);
                return;
            }
            fillEntries(hc, node, type);
            allowed = modifyAllowed(hc, node);
            QString text;
            if (readValueText(hc, node, text))
                selectQuietly(text);
            else
                reportError("ERROR: (value == NULL) || (GetNodeValueString(HC,HNO,value,valuelen) != E_OK)");
        }
        m_combo->setEnabled(true);
        // The cast yields null if the combo box has been given another kind of model, and the
        // flags are then left alone.
        if (auto* model = qobject_cast<QStandardItemModel*>(m_combo->model())) {
            for (int row = 0; row < model->rowCount(); ++row)
                model->item(row)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        // A preset of -1, the default, means none, and the node's own value stays selected.
        if (allowed && !m_readOnly && m_currentIndex >= 0) {
            disconnect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &QorComboBox::selectionChanged);
            m_combo->setCurrentIndex(m_currentIndex);
            // setCurrentIndex raises no activated, so the handler is called directly to write the
            // preset to the node.
            selectionChanged(m_currentIndex);
            connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &QorComboBox::selectionChanged);
        }
    });
}

void QorComboBox::value_changed(QString newval)
{
    QorWidgets::runGuarded(this, "QorComboBox::value_changed()", [&]() {
        QorNodeConsumerBase::value_changed(newval);
        // Emitted before the selection moves, so a directly connected handler still finds the old
        // entry in the combo box.
        emit value_changed_by_controller(newval);
        selectQuietly(newval);
        update();
    });
}

// A flag change leaves the enabled state alone; selectionChanged asks for the right to modify on
// each choice instead.
void QorComboBox::flags_changed(uint) {}

// Serves both the user's choice and the preset index. The node is looked up and read again each
// time, so no handle is kept between calls.
void QorComboBox::selectionChanged(int index)
{
    QorWidgets::runGuarded(this, "QorComboBox::selectionChanged()", [&]() {
        const QString text = m_combo->itemText(index);
        const HController hc = m_controllerHandle;
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        if (node == -1)
            return;
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
            m_combo->setEnabled(false);
            return;
        }
        const bool allowed = modifyAllowed(hc, node);
        const int type = GetNodeType(hc, node);
        if (!allowed)
            return;
        const QByteArray name = objectName().toUtf8();
        // Stays true for a node of another type, for which nothing is written and nothing has to
        // be put back.
        bool written = true;
        QString current;
        if (type == kTypeSelect) {
            reportError("%s VT_SEL SetNodeValueString(%d,%d,'%s')", name.constData(), int(hc), int(node),
                        text.toUtf8().constData());
            // Announced before the write, as in the boolean branch, so listeners hear of the
            // choice even if it fails.
            emit value_changed_by_user(text);
            written = writeText(this, hc, node, text, current);
        } else if (type == kTypeBoolean) {
            const bool value = text == QLatin1String("TRUE");
            reportError("%s VT_BOOLEAN SetNodeValueBool(%d,%d,'%s')", name.constData(), int(hc), int(node),
                        value ? "TRUE" : "FALSE");
            emit value_changed_by_user(text);
            written = writeBool(this, hc, node, value, current);
        }
        // Shows the value that the failed write left in current, in place of the user's choice.
        if (!written)
            selectQuietly(current);
    });
}

void QorComboBox::hideEvent(QHideEvent* event)
{
    event->accept();
}
