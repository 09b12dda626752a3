#pragma once

#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/IUiTranslation.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace TLV_Common {
class CAbstractMessage;
class CMessageList;
} // namespace TLV_Common

// The message view of the main window: lists the program's messages. This
// form shows the number of messages of its list in a label.
class CMessageViewWidget : public QWidget, public IEventFilterWhiteList, public IUiTranslation
{
    Q_OBJECT
    Q_INTERFACES(IEventFilterWhiteList IUiTranslation)
public:
    CMessageViewWidget(bool focusLastMessage, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMessageViewWidget() override;

    void setMessageList(TLV_Common::CMessageList* list);
    TLV_Common::CMessageList* getMessageList() const;
    bool isFocusLastMessage() const { return m_FocusLastMessage; }
    QStringList getClassNamesWhiteList() const override { return QStringList(); }
    void retranslateUi() override;

signals:
    void classNamesWhiteListChanged(QObject* sender);
    void messageContextChanged(TLV_Common::CAbstractMessage* message);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

public slots:
    void process_showNextMessage();
    void process_showPreviousMessage();
    void process_MessageListFocusLast_valueChanged(QObject* sender, bool newValue, bool oldValue);
    void process_MessageListViewMode_valueChanged(QObject* sender, int newValue, int oldValue);

private:
    QPointer<TLV_Common::CMessageList> m_List;
    bool m_FocusLastMessage;
    QLabel* m_Label;
};
