/*
 * Presents a message list to Qt views as a tree, keeping its own mirror of the top-level messages
 * in m_rows. The list's signals drive the mirror: each change is bracketed by the begin and end
 * calls QAbstractItemModel demands, and m_rows changes between them. Child rows are not mirrored
 * but read live from a message's QObject children. An index carries its message as a QObject
 * pointer, from which messageOf, parent and data recover it. After a completed change
 * messageListModified tells listeners that the new rows can be read.
 */
#include "Veltrano3/views/MessageViewModel.h"

#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageList.h"

#include <QDebug>
#include <QIcon>

using TLV_Common::CAbstractMessage;
using TLV_Common::CMessageData;
using TLV_Common::CMessageList;

namespace {

// data() and headerData() hold one case for each of these columns, in the same order; a new column
// needs all three changed together.
constexpr int ColumnCount = 6;

QObject* objectOf(const QModelIndex& index)
{
    // internalPointer is a bare void pointer, so it must be cast back to the very type that went
    // in. That is why the createIndex calls pass a QObject pointer and not a CAbstractMessage one,
    // whose address could differ.
    return index.isValid() ? static_cast<QObject*>(index.internalPointer()) : nullptr;
}

} // namespace

CMessageViewModel::CMessageViewModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    // Registered so that these argument types can also travel through queued connections, which
    // store copies by type name.
    qRegisterMetaType<TLV_Common::MESSAGELIST_CHANGE_CAUSE>("TLV_Common::MESSAGELIST_CHANGE_CAUSE");
    qRegisterMetaType<CAbstractMessage*>("TLV_Common::CAbstractMessage*");
}

void CMessageViewModel::setMessageList(CMessageList* messageList)
{
    // Setting the list already shown is no change: no reset, so views keep their selection and
    // expanded rows.
    if (messageList == m_messageList)
        return;
    beginResetModel();
    // Drops the connections of the old list to this model, the one to destroyed included, so a
    // later end of that list cannot clear the new rows.
    if (m_messageList)
        disconnect(m_messageList, nullptr, this, nullptr);
    // Removals begun for the old list will not be finished by it any more.
    m_removingMessages.clear();
    m_messageList = messageList;
    takeRowsFromList();
    connectMessageList();
    endResetModel();
    // Sent after endResetModel, when rows and indexes are consistent again, and also for a null
    // list.
    emit messageListModified(m_messageList, TLV_Common::MESSAGELIST_CHANGE_CAUSE_ADDED);
}

CMessageList* CMessageViewModel::getMessageList() const
{
    return m_messageList;
}

void CMessageViewModel::connectMessageList()
{
    if (!m_messageList)
        return;
    // A failed connection is reported by signal name and the others are still attempted.
    const auto report = [this](const char* signal) {
        CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, this,
                                                           QStringLiteral("CMessageViewModel::connectMessageList()"),
                                                           QStringLiteral("SIGNAL"), QLatin1String(signal));
    };
    if (!connect(m_messageList, &CMessageList::messageAdded, this, &CMessageViewModel::processMessageAdded))
        report("CMessageList::messageAdded()");
    if (!connect(m_messageList, &CMessageList::messageRemoving, this, &CMessageViewModel::processMessageRemoving))
        report("CMessageList::messageRemoving()");
    if (!connect(m_messageList, &CMessageList::messageRemoved, this, &CMessageViewModel::processMessageRemoved))
        report("CMessageList::messageRemoved()");
    if (!connect(m_messageList, &CMessageList::listChanging, this, &CMessageViewModel::processListChanging))
        report("CMessageList::listChanging()");
    if (!connect(m_messageList, &CMessageList::listChanged, this, &CMessageViewModel::processListChanged))
        report("CMessageList::listChanged()");
    // A list that goes takes its messages along.
    connect(m_messageList, &QObject::destroyed, this, [this] {
        // The QPointer to the list is already null when destroyed arrives, so the handlers above
        // can no longer act. The pointers in m_rows are dropped here without being followed.
        beginResetModel();
        m_rows.clear();
        m_removingMessages.clear();
        endResetModel();
    });
}

void CMessageViewModel::takeRowsFromList()
{
    // Callers must have a model reset open, since the rows are replaced without any announcement
    // of their own.
    m_rows.clear();
    if (!m_messageList)
        return;
    const int count = m_messageList->count();
    m_rows.reserve(count);
    for (int row = 0; row < count; ++row)
        m_rows.append(m_messageList->at(row));
}

CAbstractMessage* CMessageViewModel::messageOf(const QModelIndex& index)
{
    // Null for an object that is not a message. The cast reads the object, so the index must stand
    // for one that still exists.
    return qobject_cast<CAbstractMessage*>(objectOf(index));
}

QString CMessageViewModel::severityIconPath(int severityId)
{
    switch (severityId) {
    case TLV_Common::SEVERITY_ID_SUCCESS: return QStringLiteral(":/Resources/Icons/Messages/SeveritySuccess.png");
    case TLV_Common::SEVERITY_ID_INFORMATIONAL: return QStringLiteral(":/Resources/Icons/Messages/SeverityInfo.png");
    case TLV_Common::SEVERITY_ID_WARNING: return QStringLiteral(":/Resources/Icons/Messages/SeverityWarning.png");
    case TLV_Common::SEVERITY_ID_ERROR: return QStringLiteral(":/Resources/Icons/Messages/SeverityError.png");
    default: return QString();
    }
}

QModelIndex CMessageViewModel::indexForMessage(CAbstractMessage* message, int column) const
{
    if (!message)
        return QModelIndex();
    int row;
    // A message below another message takes its row from the parent's children. Rows count all
    // children, messages or not, just as rowCount does, so the numbers agree.
    if (auto* parentMessage = qobject_cast<CAbstractMessage*>(message->parent())) {
        row = parentMessage->children().indexOf(message);
    } else {
        if (!m_messageList)
            return QModelIndex();
        // New messages arrive at the end: searching from there keeps a
        // stream of additions linear.
        row = m_rows.lastIndexOf(message);
    }
    // A top-level message missing from the mirror has row -1, which makes an index whose isValid()
    // is false; callers can test for that.
    return createIndex(row, column, static_cast<QObject*>(message));
}

QModelIndex CMessageViewModel::index(int row, int column, const QModelIndex& parent) const
{
    try {
        // hasIndex checks the row and column against rowCount and columnCount, so the two at()
        // calls below stay in range.
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        if (parent.isValid()) {
            CAbstractMessage* parentMessage = messageOf(parent);
            if (!parentMessage)
                return QModelIndex();
            return createIndex(row, column, parentMessage->children().at(row));
        }
        return createIndex(row, column, static_cast<QObject*>(m_rows.at(row)));
    } catch (...) {
        qDebug() << "##### Exception error in CMessageViewModel::index()";
    }
    return QModelIndex();
}

QModelIndex CMessageViewModel::parent(const QModelIndex& child) const
{
    try {
        CAbstractMessage* message = messageOf(child);
        if (!message)
            return QModelIndex();
        // The parent index is given in column 0, the column that has child rows. A top-level
        // message has no message as parent, so null goes in and an invalid index, the root, comes
        // out.
        return indexForMessage(qobject_cast<CAbstractMessage*>(message->parent()), 0);
    } catch (...) {
        qDebug() << "##### Exception error in CMessageViewModel::parent()";
    }
    return QModelIndex();
}

int CMessageViewModel::rowCount(const QModelIndex& parent) const
{
    try {
        if (parent.isValid()) {
            // Child rows hang below the first column only, as parent() tells.
            CAbstractMessage* message = parent.column() == 0 ? messageOf(parent) : nullptr;
            return message ? message->children().size() : 0;
        }
        // Answers from the mirror, not from the list, whose count may already include a message
        // not yet announced to the views.
        return m_rows.size();
    } catch (...) {
        qDebug() << "##### Exception error in CMessageViewModel::rowCount()";
    }
    return 0;
}

int CMessageViewModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant CMessageViewModel::data(const QModelIndex& index, int role) const
{
    try {
        CAbstractMessage* message = messageOf(index);
        if (!message)
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0: return message->getCaption();
            case 1: return message->getSeverity();
            case 2: return message->getDateString() + QLatin1Char(' ') + message->getTimeString();
            case 3: return message->getSenderName();
            case 4: return message->getFacility();
            case 5: return message->getSymbolicName();
            default: return QVariant();
            }
        case Qt::DecorationRole: {
            // The icon belongs to the first column. A severity without an icon gives an empty path
            // and so no decoration.
            const QString icon = index.column() == 0 ? severityIconPath(message->getSeverityId()) : QString();
            return icon.isEmpty() ? QVariant() : QVariant(QIcon(icon));
        }
        case Qt::ToolTipRole:
            return toolText(message);
        default:
            return QVariant();
        }
    } catch (...) {
        qDebug() << "##### Exception error in CMessageViewModel::data()";
    }
    return QVariant();
}

QString CMessageViewModel::toolText(CAbstractMessage* message) const
{
    auto* data = qobject_cast<CMessageData*>(message);
    QString text = QStringLiteral("%1 %2").arg(message->getDateString(), message->getTimeString());
    text += QLatin1Char('\n') + message->getSeverity();
    text += QLatin1Char('\n') + tr("Facility: ") + message->getFacility();
    // Caller, cause and remedy exist only in CMessageData; for other messages those lines are left
    // out.
    if (data)
        text += QLatin1Char('\n') + tr("Caller: ") + data->getCaller();
    const QString sender = message->getSenderName();
    if (!sender.isEmpty())
        text += QLatin1Char('\n') + tr("Sender: ") + sender;
    // Together with the line break that starts the next block, this makes a blank line between the
    // header and the texts.
    text += QLatin1Char('\n');
    const QString caption = message->getCaption();
    if (!caption.isEmpty())
        //: Caption describes what happened.
        text += QLatin1Char('\n') + tr("Caption:") + QLatin1Char('\n') + caption;
    if (data) {
        const QString cause = data->getCause();
        if (!cause.isEmpty())
            //: Cause describes the reason for the message.
            text += QLatin1Char('\n') + tr("Cause:") + QLatin1Char('\n') + cause;
        const QString remedy = data->getRemedy();
        if (!remedy.isEmpty())
            //: Remedy describes, what we can do against the cause of the message.
            text += QLatin1Char('\n') + tr("Remedy:") + QLatin1Char('\n') + remedy;
    }
    return text;
}

QVariant CMessageViewModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("Message");
    case 1: return tr("Severity");
    case 2: return tr("Date");
    case 3: return tr("Sender");
    case 4: return tr("Facility");
    case 5: return tr("ID");
    default: return QVariant();
    }
}

bool CMessageViewModel::isCurrentList(QObject* sender) const
{
    // The null test matters when there is no list: null would otherwise equal the empty
    // m_messageList, and the handlers would go on to use it.
    return sender && sender == m_messageList;
}

void CMessageViewModel::processMessageAdded(QObject* sender, CAbstractMessage* message)
{
    if (!isCurrentList(sender))
        return;
    // The place comes from the list. With 3 mirrored rows, row 3 appends and row 1 inserts in
    // between; row 5 would leave a gap and is ignored, as is -1 for a message not at the top
    // level.
    const int row = m_messageList->lastIndexOf(message);
    if (row < 0 || row > m_rows.size())
        return;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, message);
    endInsertRows();
    emit messageListModified(m_messageList, TLV_Common::MESSAGELIST_CHANGE_CAUSE_ADDED);
}

void CMessageViewModel::processMessageRemoving(QObject* sender, CAbstractMessage* message)
{
    if (!isCurrentList(sender) || !message)
        return;
    const QModelIndex index = indexForMessage(message, 0);
    if (!index.isValid() || index.row() < 0)
        return;
    // The index is taken while the message is still in its place. The removal stays open until
    // processMessageRemoved closes it.
    beginRemoveRows(parent(index), index.row(), index.row());
    m_removingMessages.append(message);
}

void CMessageViewModel::processMessageRemoved(QObject* sender, CAbstractMessage* message)
{
    // endRemoveRows may run only after a matching beginRemoveRows. The entry in m_removingMessages
    // proves that one was made, so a removal skipped earlier is skipped here as well.
    if (!isCurrentList(sender) || !m_removingMessages.removeOne(message))
        return;
    // A child message has no entry in m_rows, hence -1; its row goes with the parent's children.
    // The message must still exist here, because its parent is read.
    const int row = qobject_cast<CAbstractMessage*>(message->parent()) ? -1 : m_rows.lastIndexOf(message);
    if (row >= 0)
        m_rows.removeAt(row);
    endRemoveRows();
    emit messageListModified(m_messageList, TLV_Common::MESSAGELIST_CHANGE_CAUSE_REMOVED);
}

void CMessageViewModel::processListChanging(QObject* sender)
{
    if (!isCurrentList(sender))
        return;
    // Stays open until processListChanged ends it, so the list has to send the two signals as a
    // pair.
    beginResetModel();
}

void CMessageViewModel::processListChanged(QObject* sender)
{
    if (!isCurrentList(sender))
        return;
    takeRowsFromList();
    endResetModel();
    emit messageListModified(m_messageList, TLV_Common::MESSAGELIST_CHANGE_CAUSE_LIST_CHANGED);
}
