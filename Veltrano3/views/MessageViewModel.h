#pragma once

#include "TLV_Common/messages/MessageListChangeCause.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

namespace TLV_Common {
class CAbstractMessage;
class CMessageList;
} // namespace TLV_Common

// The application's message list as a tree: its messages are the top-level
// rows, each message's child messages (its QObject children) its child rows.
// Six columns: message, severity, date, sender, facility, identifier.
// The list tells of a change only after making it, so the model keeps the
// top-level messages as it has announced them (pointers, not copies): views
// never see a row before its insertion was announced, nor lose one early.
class CMessageViewModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit CMessageViewModel(QObject* parent = nullptr);

    void setMessageList(TLV_Common::CMessageList* messageList);
    TLV_Common::CMessageList* getMessageList() const;

    QModelIndex indexForMessage(TLV_Common::CAbstractMessage* message, int column) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The message an index stands for; null for an invalid index.
    static TLV_Common::CAbstractMessage* messageOf(const QModelIndex& index);
    // The resource of a severity's icon; empty outside 0 to 3.
    static QString severityIconPath(int severityId);

signals:
    void messageListModified(QObject* sender, TLV_Common::MESSAGELIST_CHANGE_CAUSE cause);

private slots:
    void processMessageAdded(QObject* sender, TLV_Common::CAbstractMessage* message);
    void processMessageRemoving(QObject* sender, TLV_Common::CAbstractMessage* message);
    void processMessageRemoved(QObject* sender, TLV_Common::CAbstractMessage* message);
    void processListChanging(QObject* sender);
    void processListChanged(QObject* sender);

private:
    void connectMessageList();
    void takeRowsFromList();
    bool isCurrentList(QObject* sender) const;
    QString toolText(TLV_Common::CAbstractMessage* message) const;

    QPointer<TLV_Common::CMessageList> m_messageList;
    QList<TLV_Common::CAbstractMessage*> m_rows;
    QList<TLV_Common::CAbstractMessage*> m_removingMessages;
};
