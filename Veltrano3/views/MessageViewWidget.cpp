/*
 * Shows messages as a tree on one page and the current message as HTML on another. A change of the
 * current row or of the list does not redraw at once: it sets a pending flag and starts a
 * zero-interval timer, and refresh() then does the work once for a whole burst. The page follows a
 * view mode option, which a double click toggles. Column widths are fitted to the view until the
 * user drags one or a saved state is restored; m_fitting marks the widget's own resizing so that
 * the two can be told apart.
 */
#include "Veltrano3/views/MessageViewWidget.h"

#include "ui_MessageViewWidget.h"

#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/MessageViewModel.h"

#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/util/ColorUtil.h"

#include <QApplication>
#include <QDataStream>
#include <QDebug>
#include <QHeaderView>
#include <QIODevice>
#include <QPalette>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

using TLV_Common::CAbstractMessage;
using TLV_Common::CMessageData;

// The collection is compiled into a static library, whose registration the
// linker would otherwise drop.
static void initialiseMessageIcons()
{
    // The macro declares a function of the global namespace, so it has to be used from a function
    // outside any namespace.
    Q_INIT_RESOURCE(MessageViewIcons);
}

namespace {

// Indexed by severity id, 0 to 3. The names serve both as image sources in the HTML and as keys of
// the resources added in renderDetails, and their order must match the icon paths there.
const char* const SeverityImages[] = {"SeveritySuccess.png", "SeverityInfo.png", "SeverityWarning.png",
                                      "SeverityError.png"};

// Message texts come from controllers: the document shows the resources the
// view adds to it and loads nothing else (no files, no network).
class CMessageDetailsDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    // Resources added with addResource are found before this is asked, so it is reached just for
    // names the view did not add.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

QString row(const QString& cells)
{
    // The cells are inserted as they are; their values must have been escaped before.
    return QStringLiteral("<tr>") + cells + QStringLiteral("</tr> \n");
}

} // namespace

CMessageViewWidget::CMessageViewWidget(TLV_Common::CBooleanOption* focusLastMessageOption, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_ui(std::make_unique<Ui::FMessageViewWidget>())
    , m_focusLastMessageOption(focusLastMessageOption)
{
    initialiseMessageIcons();
    m_ui->setupUi(this);

    const QString styleSheet =
        QStringLiteral("    CExtendedTextEdit {       border: 1px solid %1     }")
            .arg(TLV_Common::CColorUtil::colorToRGBString(QApplication::palette().color(QPalette::Dark)));
    m_ui->txt_Details->setStyleSheet(styleSheet);
    qDebug() << styleSheet;

    // Has no parent: the destructor deletes it, after cutting the connections.
    m_model = new CMessageViewModel();
    CExtendedTreeView* tree = m_ui->tre_Messages;
    tree->setRootIsDecorated(true);
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The header has sections and the tree its selection model only once a model is set, so the
    // column setup and the currentChanged connection have to follow this.
    tree->setModel(m_model);
    tree->setUniformRowHeights(true);
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(true);
    static const int widths[] = {300, 75, 175, 185, 75, 75};
    for (int column = 0; column < 6; ++column) {
        header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::Fixed);
        header->resizeSection(column, widths[column]);
    }
    // Applies to all sections, so this is the mode that holds from here on: the user can drag each
    // column, and fitColumns can still set widths.
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Connected after the first widths are set, so those do not count as a change by the user. A
    // later resize outside m_fitting ends the automatic fitting.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!m_fitting)
            m_columnsFitted = false;
    });
    // The viewport's size is what the columns must fill; it also changes when a scroll bar
    // appears, without the widget itself being resized.
    tree->viewport()->installEventFilter(this);

    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CMessageViewWidget::process_messagesTreeCurrentChanged);
    connect(m_model, &CMessageViewModel::messageListModified, this, &CMessageViewWidget::process_messageListModified);
    connect(tree, &CExtendedTreeView::doubleClicked, this, &CMessageViewWidget::process_widgetDoubleClicked);
    connect(m_ui->txt_Details, &CExtendedTextEdit::doubleClicked, this,
            &CMessageViewWidget::process_widgetDoubleClicked);
    connect(tree, &QWidget::customContextMenuRequested, this, &CMessageViewWidget::process_customContextMenuRequested);
    connect(m_ui->txt_Details, &QWidget::customContextMenuRequested, this,
            &CMessageViewWidget::process_customContextMenuRequested);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui->txt_Details->setContextMenuPolicy(Qt::CustomContextMenu);

    m_refreshTimer.setSingleShot(true);
    // Zero means as soon as control is back in the event loop, by when the changes of one burst
    // are in.
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CMessageViewWidget::refresh);
}

CMessageViewWidget::~CMessageViewWidget()
{
    // Deleting the model makes the tree drop its current row, and the child widgets outlive this
    // destructor's members. The connections are cut first so that such late signals do not reach
    // slots that use m_ui or the model.
    if (QItemSelectionModel* selection = m_ui->tre_Messages->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    disconnect(m_model, nullptr, this, nullptr);
    disconnect(m_ui->tre_Messages, nullptr, this, nullptr);
    disconnect(m_ui->txt_Details, nullptr, this, nullptr);
    delete m_model;
    m_model = nullptr;
}

void CMessageViewWidget::setMessageList(TLV_Common::CMessageList* messageList)
{
    m_model->setMessageList(messageList);
}

TLV_Common::CMessageList* CMessageViewWidget::getMessageList() const
{
    return m_model ? m_model->getMessageList() : nullptr;
}

void CMessageViewWidget::setViewModeOption(TLV_Common::CIntegerOption* option)
{
    m_viewModeOption = option;
}

TLV_Common::CIntegerOption* CMessageViewWidget::viewModeOption() const
{
    // An option set explicitly wins over the program-wide one; the result is null if neither
    // exists.
    if (m_viewModeOption)
        return m_viewModeOption;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    return options ? options->getMessageViewViewMode() : nullptr;
}

QByteArray CMessageViewWidget::getWidgetData() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // A number, then the header state. setWidgetData reads the two in this order and with these
    // types.
    stream << qint32(1) << m_ui->tre_Messages->header()->saveState();
    return data;
}

bool CMessageViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The event is observed, not consumed: the tree still gets its resize.
    if (event->type() == QEvent::Resize && watched == m_ui->tre_Messages->viewport())
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

// Each column keeps at least its first width and its heading whole; the
// message column takes what room is left.
void CMessageViewWidget::fitColumns()
{
    // Resizing a section can make a scroll bar come or go, which resizes the viewport and leads
    // back here. m_fitting stops that second entry.
    if (!m_columnsFitted || m_fitting)
        return;
    CExtendedTreeView* tree = m_ui->tre_Messages;
    QHeaderView* header = tree->header();
    // The same numbers as in the constructor, one for each model column; the two tables have to
    // stay equal.
    static const int widths[] = {300, 75, 175, 185, 75, 75};
    m_fitting = true;
    int others = 0;
    for (int column = 1; column < 6; ++column) {
        // The cast is needed because QTreeView makes sizeHintForColumn protected while the base
        // class has it public; the call still runs the tree's version.
        const int width =
            std::max({widths[column], header->sectionSizeHint(column), static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column)});
        header->resizeSection(column, width);
        others += width;
    }
    // At their least widths the other columns take 75 + 175 + 185 + 75 + 75 = 585. A viewport of
    // 1000 then leaves 415 for the messages; one of 800 would leave 215, so 300 is used and the
    // tree scrolls sideways.
    header->resizeSection(0, std::max(widths[0], tree->viewport()->width() - others));
    m_fitting = false;
}

bool CMessageViewWidget::setWidgetData(const QByteArray& data, int)
{
    try {
        QDataStream stream(data);
        qint32 version = 0;
        QByteArray headerState;
        stream >> version >> headerState;
        // A short or foreign state is refused as a whole.
        if (stream.status() != QDataStream::Ok)
            return false;
        // The restored widths arrive as resize signals and must not be taken for dragging, because
        // a state that is refused should leave the fitting on. After a success it is switched off
        // below, or the next resize would overwrite the saved widths.
        m_fitting = true;
        const bool restored = m_ui->tre_Messages->header()->restoreState(headerState);
        m_fitting = false;
        if (restored)
            m_columnsFitted = false;
        return restored;
    } catch (...) {
        return false;
    }
}

void CMessageViewWidget::retranslateUi()
{
    m_ui->retranslateUi(this);
    // The details are HTML built from translated texts, so they have to be built again in the new
    // language.
    if (CAbstractMessage* current = CMessageViewModel::messageOf(m_ui->tre_Messages->currentIndex()))
        updateMessageDetails(current);
}

QStringList CMessageViewWidget::getClassNamesWhiteList() const
{
    return {QStringLiteral("CExtendedTreeView"), QStringLiteral("CExtendedTextEdit")};
}

void CMessageViewWidget::reportException(const char* place)
{
    // Common exit for the handlers' catch blocks: the exception ends up as a message naming the
    // place, and does not escape into Qt's event handling.
    CVeltranoMessageHandler::instance()->appendException(this, QLatin1String(place));
}

void CMessageViewWidget::process_messagesTreeCurrentChanged(const QModelIndex& currentIndex, const QModelIndex&)
{
    try {
        CAbstractMessage* message = CMessageViewModel::messageOf(currentIndex);
        // Two separate try blocks, so that listeners still learn of the new message if the details
        // fail. An invalid index gives a null message, which blanks the details.
        try {
            updateMessageDetails(message);
        } catch (...) {
            qDebug() << "##### Exception error in updateMessageDetails()";
        }
        try {
            emit messageContextChanged(message);
        } catch (...) {
            qDebug() << "##### Exception error in emit messageContextChanged()";
        }
    } catch (...) {
        reportException("CMessageViewWidget::process_messagesTreeCurrentChanged()");
    }
}

void CMessageViewWidget::process_widgetDoubleClicked(QObject* sender, QPoint, QPoint)
{
    try {
        if (sender != m_ui->tre_Messages && sender != m_ui->txt_Details)
            return;
        // Only the option changes here; process_MessageListViewMode_valueChanged turns its new
        // value into a page. Mode 0 becomes 1 and any other value becomes 0.
        if (TLV_Common::CIntegerOption* viewMode = viewModeOption())
            viewMode->setValue(viewMode->getValue() == 0 ? 1 : 0);
    } catch (...) {
        reportException("CMessageViewWidget::process_widgetDoubleClicked()");
    }
}

void CMessageViewWidget::process_messageListModified(QObject*, TLV_Common::MESSAGELIST_CHANGE_CAUSE cause)
{
    try {
        if (m_focusLastMessageOption && m_focusLastMessageOption->getValue()) {
            // Deferred, so that a hundred messages arriving in one go move the focus once and not
            // a hundred times.
            m_focusPending = true;
            scheduleRefresh();
        }
        // The whole list was replaced, so the message last given to listeners may no longer be
        // part of it; null tells them to let go of it.
        if (cause == TLV_Common::MESSAGELIST_CHANGE_CAUSE_LIST_CHANGED)
            emit messageContextChanged(nullptr);
    } catch (...) {
        reportException("CMessageViewWidget::process_messageListModified()");
    }
}

void CMessageViewWidget::process_MessageListFocusLast_valueChanged(QObject*, bool newValue, bool)
{
    try {
        // Switching the option on takes effect at once, not with the next message.
        if (newValue)
            focusLastMessage();
    } catch (...) {
        reportException("CMessageViewWidget::process_MessageListFocusLast_valueChanged()");
    }
}

void CMessageViewWidget::process_MessageListViewMode_valueChanged(QObject*, int newValue, int)
{
    try {
        if (newValue != 0)
            showDetailsPage();
        else
            showListPage();
    } catch (...) {
        reportException("CMessageViewWidget::process_MessageListViewMode_valueChanged()");
    }
}

void CMessageViewWidget::showMessageAt(const QModelIndex& index)
{
    // An invalid index is allowed: it leaves no current row, and the details go blank through
    // currentChanged.
    m_ui->tre_Messages->setCurrentIndex(index);
    if (index.isValid())
        m_ui->tre_Messages->scrollTo(index);
}

void CMessageViewWidget::process_showNextMessage()
{
    try {
        // indexBelow walks the rows as displayed: it enters the children of an expanded message
        // and passes over those of a collapsed one. After the last row it returns an invalid
        // index.
        showMessageAt(m_ui->tre_Messages->indexBelow(m_ui->tre_Messages->currentIndex()));
    } catch (...) {
        reportException("CMessageViewWidget::process_showNextMessage()");
    }
}

void CMessageViewWidget::process_showPreviousMessage()
{
    try {
        showMessageAt(m_ui->tre_Messages->indexAbove(m_ui->tre_Messages->currentIndex()));
    } catch (...) {
        reportException("CMessageViewWidget::process_showPreviousMessage()");
    }
}

void CMessageViewWidget::process_customContextMenuRequested(QPoint point)
{
    CAbstractMessage* message = CMessageViewModel::messageOf(m_ui->tre_Messages->currentIndex());
    // Both widgets are scroll areas and report the position relative to their viewport, so it is
    // mapped from the viewport of the page shown, 0 being the tree. The message is the tree's
    // current one on either page.
    QWidget* viewport = m_ui->stw_messageView->currentIndex() == 0 ? m_ui->tre_Messages->viewport()
                                                                     : m_ui->txt_Details->viewport();
    emit requestContextMenu(this, message, viewport->mapToGlobal(point));
}

void CMessageViewWidget::focusLastMessage()
{
    try {
        TLV_Common::CMessageList* list = getMessageList();
        if (!list)
            return;
        if (list->count() == 0) {
            // There is no row to make current, so the details are blanked directly.
            updateMessageDetails(nullptr);
            return;
        }
        CAbstractMessage* message = list->last();
        // Goes down to the newest leaf: if the last message has children b and c, and c has a
        // child d, then d is chosen. A last child that is not a message ends the search without
        // moving the focus.
        while (message && !message->children().isEmpty()) {
            auto* child = qobject_cast<CAbstractMessage*>(message->children().last());
            if (!child)
                return;
            message = child;
        }
        CExtendedTreeView* tree = m_ui->tre_Messages;
        // Already current: leaving it alone keeps the user's scroll position.
        if (!message || message == CMessageViewModel::messageOf(tree->currentIndex()))
            return;
        const QModelIndex index = m_model->indexForMessage(message, 0);
        if (!tree->isExpanded(index))
            tree->expand(index);
        tree->setCurrentIndex(index);
        // Scrolling also expands collapsed parents, so a nested message becomes visible.
        tree->scrollTo(index);
    } catch (...) {
        reportException("CMessageViewWidget::focusLastMessage()");
    }
}

void CMessageViewWidget::updateMessageDetails(CAbstractMessage* message)
{
    // Just notes what to show. Several calls before the next refresh() overwrite each other, and
    // the last message is the one rendered.
    m_detailsMessage = message;
    m_detailsPending = true;
    scheduleRefresh();
}

void CMessageViewWidget::scheduleRefresh()
{
    // Starting an active timer again would restart it; a refresh already on its way covers this
    // request too.
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void CMessageViewWidget::refresh()
{
    // Focus comes first: moving the current row calls updateMessageDetails, which sets
    // m_detailsPending, so the new message is rendered in this same pass. The timer it starts then
    // finds nothing pending.
    if (m_focusPending) {
        // Cleared before the work, so that a request made during it is kept for the next pass.
        m_focusPending = false;
        focusLastMessage();
    }
    if (m_detailsPending) {
        m_detailsPending = false;
        renderDetails();
    }
}

void CMessageViewWidget::renderDetails()
{
    CAbstractMessage* message = m_detailsMessage;
    QString html = QStringLiteral("<html> \n<head> \n<link rel='stylesheet' type='text/css' href='format.css'> \n"
                                  "</head> \n<body> \n");
    // Without a message the body stays empty, which blanks the page.
    if (message) {
        html += getMessageTextAsHtml(message);
        // If the children fail, the message itself is still shown.
        try {
            html += getChildMessagesTextAsHtml(message, 0);
        } catch (...) {
            qDebug() << "##### Exception error in emit getChildMessagesTextAsHtml()";
        }
    }
    html += QStringLiteral("</body> \n</html> \n");

    auto* document = new CMessageDetailsDocument(m_ui->txt_Details);
    const QString icons[] = {QStringLiteral(":/Resources/Icons/Messages/SeveritySuccess.png"),
                             QStringLiteral(":/Resources/Icons/Messages/SeverityInfo.png"),
                             QStringLiteral(":/Resources/Icons/Messages/SeverityWarning.png"),
                             QStringLiteral(":/Resources/Icons/Messages/SeverityError.png")};
    // Images and style sheet have to be in the document before setHtml parses the text that names
    // them, because loadResource supplies nothing.
    for (int severity = 0; severity < 4; ++severity)
        document->addResource(QTextDocument::ImageResource, QUrl(QLatin1String(SeverityImages[severity])),
                              QPixmap(icons[severity]));
    document->addResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("format.css")),
                          QStringLiteral("span.red { color:#DE0000; } "));
    document->setHtml(html);
    m_detailsHtml = html;

    // The edit's first document goes with setDocument; later ones are ours.
    QTextDocument* previous = m_ui->txt_Details->document();
    // Asked before setDocument, after which the first document may no longer exist. Deleting a
    // previous one has to wait until the edit has let go of it.
    const bool ownedHere = previous && previous->parent() == m_ui->txt_Details;
    m_ui->txt_Details->setDocument(document);
    if (ownedHere)
        delete previous;
}

QString CMessageViewWidget::getMessageTextAsHtml(CAbstractMessage* message) const
{
    QString text;
    if (!message)
        return text;
    try {
        // Every inserted value is escaped: message texts come from controllers.
        text += QStringLiteral("<h3> <img src='%1'> &nbsp; %2 </h3> \n")
                    .arg(severityIconFileName(message), escapeHtml(message->getSeverity()));
        text += QStringLiteral("<table> \n");
        //: %1 - Date, %2 - Time /n Do NOT break the HTML code!
        text += row(tr("<td colspan=2>%1 %2</td>")
                        .arg(escapeHtml(message->getDateString()), escapeHtml(message->getTimeString())));
        //: Do NOT break the HTML code!
        text += row(tr("<td> Name: </td> <td> %1 </td>").arg(escapeHtml(message->getSymbolicName())));
        //: Do NOT break the HTML code!
        text += row(tr("<td> Facility: </td> <td> %1 </td>").arg(escapeHtml(message->getFacility())));
        auto* data = qobject_cast<CMessageData*>(message);
        if (data)
            //: Do NOT break the HTML code!
            text += row(tr("<td> Caller: </td> <td> %1 </td>").arg(escapeHtml(data->getCaller())));
        //: Do NOT break the HTML code!
        text += row(tr("<td> Sender: </td> <td> %1 </td>").arg(escapeHtml(message->getSenderName())));
        // Escaping an empty text leaves it empty, so the test below still decides whether the row
        // is worth showing.
        const QString caption = escapeHtml(message->getCaption());
        if (!caption.isEmpty())
            //: Do NOT break the HTML code!
            text += row(tr("<td> Caption: </td> <td> %1 </td>").arg(caption));
        if (data) {
            const QString cause = escapeHtml(data->getCause());
            if (!cause.isEmpty())
                //: Do NOT break the HTML code!
                text += row(tr("<td> Cause: </td> <td> %1 </td>").arg(cause));
            const QString remedy = escapeHtml(data->getRemedy());
            if (!remedy.isEmpty())
                //: Do NOT break the HTML code!
                text += row(tr("<td> Remedy: </td> <td> %1 </td>").arg(remedy));
        }
        text += QStringLiteral("</table> \n");
    } catch (...) {
        qDebug() << "##### Exception error in CMessageViewWidget::getMessageTextAsHtml()";
    }
    // After an exception this returns what was built so far.
    return text;
}

QString CMessageViewWidget::getChildMessagesTextAsHtml(CAbstractMessage* message, int level) const
{
    QString text;
    // A message without children ends the recursion and adds no rule or paragraph.
    if (!message || message->children().isEmpty())
        return text;
    try {
        text += QStringLiteral("<hr> \n");
        // The indent grows by 20 pixels a level: 20 for children, 40 for grandchildren, 60 below
        // those.
        text += QStringLiteral("<p style=\"margin-left:%1px;\"> \n").arg((level + 1) * 20);
        for (QObject* child : message->children()) {
            // Children that are not messages are passed over. Each message is followed by its own
            // children before its next sibling, the order of the expanded tree.
            if (auto* childMessage = qobject_cast<CAbstractMessage*>(child)) {
                text += getMessageTextAsHtml(childMessage);
                text += getChildMessagesTextAsHtml(childMessage, level + 1);
            }
        }
        text += QStringLiteral("</p> \n");
    } catch (...) {
        qDebug() << "##### Exception error in CMessageViewWidget::getChildMessagesTextAsHtml()";
    }
    return text;
}

QString CMessageViewWidget::escapeHtml(QString text)
{
    // The ampersand must go first: done later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;". So a<b&c becomes a&lt;b&amp;c.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    text.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    // Comes after the angle brackets, or the tag inserted here would be escaped and shown as text.
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return text;
}

QString CMessageViewWidget::severityIconFileName(CAbstractMessage* message)
{
    // A null message counts as -1. That and an id outside 0 to 3 give an empty name instead of
    // reading past the table.
    const int severity = message ? message->getSeverityId() : -1;
    return severity >= 0 && severity < 4 ? QLatin1String(SeverityImages[severity]) : QString();
}

void CMessageViewWidget::showListPage()
{
    // Page 0 is the tree; process_customContextMenuRequested relies on the same numbering.
    if (m_ui->stw_messageView->currentIndex() != 0)
        m_ui->stw_messageView->setCurrentIndex(0);
}

void CMessageViewWidget::showDetailsPage()
{
    // Page 1 holds the details, which are kept up to date even while the tree is shown, so
    // switching needs no rendering.
    if (m_ui->stw_messageView->currentIndex() != 1)
        m_ui->stw_messageView->setCurrentIndex(1);
}
