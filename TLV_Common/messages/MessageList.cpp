#include "TLV_Common/messages/MessageList.h"

#include "TLV_Common/messages/CommonMessageHandler.h"

namespace TLV_Common {

CMessageList::CMessageList(QObject* parent)
    : QObject(parent)
{
}

CMessageList::~CMessageList()
{
    clear();
}

void CMessageList::insertMessage(int index, CAbstractMessage* message)
{
    m_Messages.insert(index, message);
    createMessageConnections(message);
    emit messageAdded(this, message);
    emit listCountChanged();
}

void CMessageList::append(CAbstractMessage* message)
{
    insertMessage(m_Messages.count(), message);
}

void CMessageList::prepend(CAbstractMessage* message)
{
    insertMessage(0, message);
}

CAbstractMessage* CMessageList::at(int index) const
{
    return m_Messages.at(index);
}

CAbstractMessage* CMessageList::first() const
{
    return m_Messages.first();
}

CAbstractMessage* CMessageList::last() const
{
    return m_Messages.isEmpty() ? nullptr : m_Messages.last();
}

int CMessageList::count() const
{
    return m_Messages.count();
}

bool CMessageList::isEmpty() const
{
    return m_Messages.isEmpty();
}

bool CMessageList::contains(CAbstractMessage* message) const
{
    return m_Messages.contains(message);
}

int CMessageList::indexOf(CAbstractMessage* message, int from) const
{
    if (from < 0)
        from = qMax(from + m_Messages.count(), 0);
    return m_Messages.indexOf(message, from);
}

int CMessageList::lastIndexOf(CAbstractMessage* message, int from) const
{
    return m_Messages.lastIndexOf(message, from);
}

int CMessageList::childCount(const CAbstractMessage* message)
{
    int result = 0;
    for (QObject* child : message->children()) {
        if (const auto* childMessage = qobject_cast<const CAbstractMessage*>(child))
            result += 1 + childCount(childMessage);
    }
    return result;
}

int CMessageList::totalCount() const
{
    int result = 0;
    for (const CAbstractMessage* message : m_Messages)
        result += 1 + (message ? childCount(message) : 0);
    return result;
}

void CMessageList::removeMessage(CAbstractMessage* message)
{
    emit messageRemoving(this, message);
    destroyMessageConnections(message);
    m_Messages.removeOne(message);
    emit messageRemoved(this, message);
    emit listCountChanged();
    if (message)
        message->deleteLater();
}

void CMessageList::removeAt(int index)
{
    if (index < 0 || index >= m_Messages.count())
        return;
    removeMessage(m_Messages.at(index));
}

void CMessageList::removeFirst()
{
    if (!m_Messages.isEmpty())
        removeMessage(m_Messages.first());
}

void CMessageList::removeLast()
{
    if (!m_Messages.isEmpty())
        removeMessage(m_Messages.last());
}

bool CMessageList::removeOne(CAbstractMessage* message)
{
    if (!m_Messages.contains(message))
        return false;
    emit messageRemoving(this, message);
    destroyMessageConnections(message);
    // A receiver of messageRemoving may have changed the list meanwhile.
    const bool stillListed = m_Messages.removeOne(message);
    emit messageRemoved(this, message);
    emit listCountChanged();
    if (message)
        message->deleteLater();
    return stillListed;
}

void CMessageList::clear()
{
    emit listChanging(this);
    for (CAbstractMessage* message : qAsConst(m_Messages)) {
        destroyMessageConnections(message);
        if (message)
            message->deleteLater();
    }
    m_Messages.clear();
    emit listChanged(this);
    emit listCountChanged();
}

void CMessageList::createMessageConnections(CAbstractMessage* message)
{
    if (!message)
        return;
    if (!connect(message, &CAbstractMessage::messageDestroying, this, &CMessageList::processMessageDestroying)) {
        CCommonMessageHandler::instance()->appendMessage(
            WCL_ConnectToSignalFailed, this, QStringLiteral("CMessageList::createMessageConnections()"),
            QStringLiteral("SIGNAL"), QStringLiteral("TLV_Common::CAbstractMessage::messageDestroying()"));
    }
}

void CMessageList::destroyMessageConnections(CAbstractMessage* message)
{
    if (!message)
        return;
    disconnect(message, nullptr, this, nullptr);
}

void CMessageList::processMessageDestroying(QObject* /*sender*/)
{
}

} // namespace TLV_Common
