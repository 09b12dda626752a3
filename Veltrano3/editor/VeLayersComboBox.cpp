/*
 * Shows a list of layers in place of the combo box's own pop-up. The combo box holds just a
 * caption item, while the layers sit in a separate model fed by setLayers(). Opening builds the
 * container and view once, rereads the model, sizes the view to its rows and asks popupGeometry()
 * for a position. Closing only hides the container, so the next opening reuses it.
 */
#include "Veltrano3/editor/VeLayersComboBox.h"

#include "Veltrano3/editor/VeLayersListContainer.h"
#include "Veltrano3/editor/VeLayersListDelegate.h"
#include "Veltrano3/editor/VeLayersListModel.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QListView>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QWindow>

// Model and delegate exist from the start, so layers can be set and read before the pop-up is
// first opened.
CVeLayersComboBox::CVeLayersComboBox(QWidget* parent)
    : QComboBox(parent),
      m_model(new CVeLayersListModel(this)),
      m_delegate(new CVeLayersListDelegate(this))
{
    //: The caption of the VeLayers ComboBox in the VectorEdtiro Toolbar
    addItem(tr("Layers"));
    // The shell enables it while a vector editor is active.
    setEnabled(false);
}

CVeLayersComboBox::~CVeLayersComboBox() = default;

void CVeLayersComboBox::setLayers(IVectorEditorLayers* layers)
{
    m_model->setLayerList(layers);
}

IVectorEditorLayers* CVeLayersComboBox::getLayers() const
{
    return m_model->layerList();
}

void CVeLayersComboBox::showPopup()
{
    try {
        if (!m_container) {
            m_container = new CVeLayersListContainer(this);
            m_listView = new QListView(this);
            m_listView->setObjectName(QStringLiteral("VeLayersListView"));
            m_container->setItemView(m_listView);
        }
        m_listView->setAlternatingRowColors(true);
        // Set only when different, because setModel() installs a new selection model and would
        // lose the current row.
        if (m_listView->model() != m_model)
            m_listView->setModel(m_model);
        // Must precede the measuring below, which takes the row count and size hints from the
        // model.
        m_model->reread();
        if (m_listView->itemDelegate() != m_delegate)
            m_listView->setItemDelegate(m_delegate);
        m_listView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int rows = m_model->rowCount();
        const int frame = m_listView->frameWidth();
        // The first row's height stands for all rows: 5 rows of 20 with a frame of 1 give a height
        // of 102.
        const int rowHeight = rows > 0 ? qMax(0, m_listView->sizeHintForRow(0)) : 0;
        m_listView->setFixedHeight(rows * rowHeight + 2 * frame);
        m_listView->setFixedWidth(qMax(0, m_listView->sizeHintForColumn(0)) + 48 + 2 * frame);

        m_container->adjustSize();
        const QSize size = m_container->sizeHint()
                               .expandedTo(m_container->minimumSize())
                               .boundedTo(m_container->maximumSize());
        const QRect geometry = popupGeometry(size);
        if (QScreen* screen = QGuiApplication::screenAt(geometry.center())) {
            // winId() forces the native window into existence; without it windowHandle() could be
            // null and the screen could not be chosen before showing.
            m_container->winId();
            if (QWindow* window = m_container->windowHandle())
                if (window->screen() != screen)
                    window->setScreen(screen);
        }
        m_container->setGeometry(geometry);

        QGuiApplication::inputMethod()->reset();
        m_container->show();
        m_container->raise();
        // The rows the user sees are the layer list's, not the combo box's
        // own hidden list of one item.
        m_listView->setFocus(Qt::PopupFocusReason);
        // Gives the keyboard a starting row, but keeps a current row that is still valid.
        if (m_model->rowCount() > 0 && !m_listView->currentIndex().isValid())
            m_listView->setCurrentIndex(m_model->index(0, 0));
        update();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("CVeLayersComboBox::showPopup()"));
    }
}

// Below the combo box when the screen has room, else above it, always within
// the screen's available area; a style with combo pop-ups lays it over the
// combo box, at least as wide as the combo box.
QRect CVeLayersComboBox::popupGeometry(const QSize& size) const
{
    QScreen* comboScreen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    // The centre may lie on no screen; the widget's own screen then serves, and without one the
    // rectangle stays invalid and the fitting below is skipped.
    if (!comboScreen)
        comboScreen = screen();
    const QRect available = comboScreen ? comboScreen->availableGeometry() : QRect();

    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = isEditable();
    option.currentText = currentText();
    const bool popupStyle = style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this);

    QRect popup(QPoint(), size);
    if (popupStyle)
        popup.setWidth(qMax(popup.width(), width()));
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const QPoint above = mapToGlobal(QPoint(0, 0));
    if (popupStyle)
        popup.moveTopLeft(above);
    else
        popup.moveTopLeft(below);
    if (available.isValid()) {
        // With the available area ending at 1039, a combo box at 1000 of height 24 and a pop-up of
        // 200, below would end at 1223; above fits, so the pop-up covers 800 to 999.
        if (popup.bottom() > available.bottom() && above.y() - popup.height() >= available.top())
            popup.moveBottom(popupStyle ? mapToGlobal(QPoint(0, height() - 1)).y() : above.y() - 1);
        if (popup.right() > available.right())
            popup.moveRight(available.right());
        // Left is corrected after right, and top after bottom, so a pop-up larger than the screen
        // keeps its top left corner visible.
        if (popup.left() < available.left())
            popup.moveLeft(available.left());
        if (popup.bottom() > available.bottom())
            popup.moveBottom(available.bottom());
        if (popup.top() < available.top())
            popup.moveTop(available.top());
    }
    return popup;
}

void CVeLayersComboBox::hidePopup()
{
    // The container is null until the pop-up has been opened once.
    if (m_container)
        m_container->hide();
}
