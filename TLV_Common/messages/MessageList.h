#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/AbstractMessage.h"

#include <QList>
#include <QObject>

namespace TLV_Common {

// The top-level messages in order of arrival. Owns them: a message leaves
// only through the removing operations, which schedule its deletion.
// Used from one thread.
class TLV_COMMON_EXPORT CMessageList : public QObject
{
    Q_OBJECT

public:
    explicit CMessageList(QObject* parent = nullptr);
    ~CMessageList() override;

    void append(CAbstractMessage* message);
    void prepend(CAbstractMessage* message);

    CAbstractMessage* at(int index) const;
    CAbstractMessage* first() const;
    CAbstractMessage* last() const;
    int count() const;
    bool isEmpty() const;
    bool contains(CAbstractMessage* message) const;
    int indexOf(CAbstractMessage* message, int from = 0) const;
    int lastIndexOf(CAbstractMessage* message, int from = -1) const;
    // Top-level messages plus all their descendants.
    int totalCount() const;

    void removeAt(int index);
    void removeFirst();
    void removeLast();
    bool removeOne(CAbstractMessage* message);
    void clear();

signals:
    void messageAdded(QObject* sender, TLV_Common::CAbstractMessage* message);
    void messageRemoving(QObject* sender, TLV_Common::CAbstractMessage* message);
    void messageRemoved(QObject* sender, TLV_Common::CAbstractMessage* message);
    void listChanging(QObject* sender);
    void listChanged(QObject* sender);
    void listCountChanged();

protected:
    void createMessageConnections(CAbstractMessage* message);
    void destroyMessageConnections(CAbstractMessage* message);

private slots:
    void processMessageDestroying(QObject* sender);

private:
    static int childCount(const CAbstractMessage* message);
    void insertMessage(int index, CAbstractMessage* message);
    void removeMessage(CAbstractMessage* message);

    QList<CAbstractMessage*> m_Messages;
};

} // namespace TLV_Common
