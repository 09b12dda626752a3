/*
 * Hosts a combo box's item view in a separate pop-up window and takes over the combo box's look
 * and closing rules. Style hints are asked through comboStyleOption(), which describes the combo
 * box as it is at that moment, so the answers fit the combo box and not this frame. Keys arrive
 * through the event filter that setItemView() puts on the view, presses through mousePressEvent();
 * with a combo box present, both end in its hidePopup(), so its own closing code runs too.
 */
#include "Veltrano3/editor/VeLayersListContainer.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>

CVeLayersListContainer::CVeLayersListContainer(QComboBox* parent)
    : QFrame(parent, Qt::Popup), m_comboBox(parent)
{
    setAttribute(Qt::WA_WindowPropagation);
    setAttribute(Qt::WA_X11NetWmWindowTypeCombo);
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Layout items 0 and 1: setItemView() counts on both being there when it inserts the view at
    // index 1.
    m_layout->addSpacing(0);
    m_layout->addSpacing(0);
    setLineWidth(1);
    if (m_comboBox) {
        const QStyleOptionComboBox option = comboStyleOption();
        setFrameStyle(m_comboBox->style()->styleHint(QStyle::SH_ComboBox_PopupFrameStyle, &option, m_comboBox));
    }
}

CVeLayersListContainer::~CVeLayersListContainer() = default;

QStyleOptionComboBox CVeLayersListContainer::comboStyleOption() const
{
    QStyleOptionComboBox option;
    if (m_comboBox) {
        option.initFrom(m_comboBox);
        option.editable = m_comboBox->isEditable();
        option.currentText = m_comboBox->currentText();
    }
    return option;
}

void CVeLayersListContainer::setItemView(QAbstractItemView* view)
{
    // m_view is a QPointer, so a view deleted elsewhere reads as null and is skipped. The filters
    // go first, as a view that has moved to another parent is not deleted and would keep reporting
    // here.
    if (m_view) {
        m_view->removeEventFilter(this);
        m_view->viewport()->removeEventFilter(this);
        if (m_view->parent() == this)
            delete m_view;
    }
    m_view = view;
    if (!view)
        return;
    view->setParent(this);
    // Between the two empty spacings.
    m_layout->insertWidget(1, view);
    // With Ignored the window's geometry decides the view's size, whatever its size hint says.
    view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QStyleOptionComboBox option = comboStyleOption();
    QStyle* comboStyle = m_comboBox ? m_comboBox->style() : style();
    // Either hint asks for the highlight to follow the mouse, which needs move events while no
    // button is pressed.
    if (comboStyle->styleHint(QStyle::SH_ComboBox_Popup, &option, m_comboBox) ||
        comboStyle->styleHint(QStyle::SH_ComboBox_ListMouseTracking, &option, m_comboBox))
        view->setMouseTracking(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
}

bool CVeLayersListContainer::eventFilter(QObject* watched, QEvent* event)
{
    // The keys that close a combo box's drop-down close this one; a row's
    // check box toggles with Space like in any list.
    if (event->type() == QEvent::KeyPress && m_comboBox) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool altUpDown = (key->modifiers() & Qt::AltModifier) &&
                               (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4 || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || altUpDown) {
            // Returning true consumes the key, so Enter closes the list without the view acting on
            // the current row.
            m_comboBox->hidePopup();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CVeLayersListContainer::mousePressEvent(QMouseEvent* event)
{
    if (!m_comboBox) {
        hide();
        return;
    }
    // A press outside the pop-up closes it. When it lands on the combo box
    // it is not handed on, or the combo box would open the pop-up again.
    QStyleOptionComboBox option = comboStyleOption();
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_ComboBoxArrow;
    const QStyle::SubControl control = m_comboBox->style()->hitTestComplexControl(
        QStyle::CC_ComboBox, &option, m_comboBox->mapFromGlobal(event->globalPos()), m_comboBox);
    // A combo box that is not editable opens from anywhere on it, so a hit on any part counts. An
    // editable one opens from its arrow only, and a press in its text field is still replayed.
    if ((m_comboBox->isEditable() && control == QStyle::SC_ComboBoxArrow) ||
        (!m_comboBox->isEditable() && control != QStyle::SC_None))
        setAttribute(Qt::WA_NoMouseReplay);
    m_comboBox->hidePopup();
}

void CVeLayersListContainer::paintEvent(QPaintEvent* event)
{
    const QStyleOptionComboBox comboOption = comboStyleOption();
    // The menu panel is the background for menu-like pop-ups without a mask; the frame is drawn
    // over it afterwards.
    if (m_comboBox && m_comboBox->style()->styleHint(QStyle::SH_ComboBox_Popup, &comboOption, m_comboBox) &&
        mask().isEmpty()) {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelMenu, &option, &painter, this);
    }
    QFrame::paintEvent(event);
}
