#pragma once

#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include "TLV_Common/messages/MessageListChangeCause.h"

#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace TLV_Common {
class CAbstractMessage;
class CBooleanOption;
class CIntegerOption;
class CMessageList;
} // namespace TLV_Common

namespace Ui {
class FMessageViewWidget;
}

class CMessageViewModel;

// The view of the message dock: the application's messages as a tree (list
// page) or the current message with its child messages as HTML (details
// page). "MessageView/ViewMode" chooses the page, a double click toggles it;
// with "MessageView/FocusLastMessage" on the view follows the newest message.
class CMessageViewWidget : public QWidget, public IWidgetData, public IUiTranslation, public IEventFilterWhiteList
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData IUiTranslation IEventFilterWhiteList)

public:
    explicit CMessageViewWidget(TLV_Common::CBooleanOption* focusLastMessageOption, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMessageViewWidget() override;

    void setMessageList(TLV_Common::CMessageList* messageList);
    TLV_Common::CMessageList* getMessageList() const;

    // The option a double click toggles; the program's "MessageView/ViewMode"
    // unless another is set (null: the program's again).
    void setViewModeOption(TLV_Common::CIntegerOption* option);

    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;
    void retranslateUi() override;
    QStringList getClassNamesWhiteList() const override;

    void focusLastMessage();
    // Shows the message (null: none) on the details page. The document is
    // rebuilt on the next pass of the event loop, however many updates came
    // before; following the newest message waits for that pass too, so a
    // burst of messages costs one layout of the tree, not one per message.
    void updateMessageDetails(TLV_Common::CAbstractMessage* message);
    QString getMessageTextAsHtml(TLV_Common::CAbstractMessage* message) const;
    QString getChildMessagesTextAsHtml(TLV_Common::CAbstractMessage* message, int level) const;
    static QString escapeHtml(QString text);
    static QString severityIconFileName(TLV_Common::CAbstractMessage* message);
    void showListPage();
    void showDetailsPage();

    // The HTML the details page shows now.
    QString getDetailsHtml() const { return m_detailsHtml; }

signals:
    void classNamesWhiteListChanged(QObject* sender);
    void messageContextChanged(TLV_Common::CAbstractMessage* contextMessage);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint position);

public slots:
    void process_messagesTreeCurrentChanged(const QModelIndex& currentIndex, const QModelIndex& previousIndex);
    void process_widgetDoubleClicked(QObject* sender, QPoint pos, QPoint globalPos);
    void process_messageListModified(QObject* sender, TLV_Common::MESSAGELIST_CHANGE_CAUSE cause);
    void process_MessageListFocusLast_valueChanged(QObject* sender, bool newValue, bool oldValue);
    void process_MessageListViewMode_valueChanged(QObject* sender, int newValue, int oldValue);
    void process_showNextMessage();
    void process_showPreviousMessage();
    void process_customContextMenuRequested(QPoint point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLV_Common::CIntegerOption* viewModeOption() const;
    void fitColumns();
    void showMessageAt(const QModelIndex& index);
    void scheduleRefresh();
    void refresh();
    void renderDetails();
    void reportException(const char* place);

    std::unique_ptr<Ui::FMessageViewWidget> m_ui;
    CMessageViewModel* m_model = nullptr;
    TLV_Common::CBooleanOption* m_focusLastMessageOption = nullptr;
    QPointer<TLV_Common::CIntegerOption> m_viewModeOption;

    // What waits for the next pass of the event loop.
    QPointer<TLV_Common::CAbstractMessage> m_detailsMessage;
    bool m_detailsPending = false;
    bool m_focusPending = false;
    QTimer m_refreshTimer;
    QString m_detailsHtml;
    // Until the user sizes a column or a saved layout is restored, the
    // columns share the view's width.
    bool m_columnsFitted = true;
    bool m_fitting = false;
};
