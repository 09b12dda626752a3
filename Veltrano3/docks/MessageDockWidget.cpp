#include "Veltrano3/docks/MessageDockWidget.h"

#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/views/MessageViewWidget.h"

#include <QToolTip>

CMessageDockWidget::CMessageDockWidget(TLV_Common::CBooleanOption* focusLastMessage, QWidget* parent, Qt::WindowFlags flags)
    : CHideableDockWidget(parent, flags)
{
    m_MessageView = new CMessageViewWidget(focusLastMessage, this);
    setView(m_MessageView);
    setObjectName(QStringLiteral("MessageViewDock"));
    setFocusProxy(m_MessageView);
    if (TLV_Common::CMessageManager* manager = CVeltranoLifetimeManager::getMessageManager())
        m_MessageView->setMessageList(manager->getMessageList());
    if (TLV_Common::CMessageList* list = m_MessageView->getMessageList())
        connect(list, &TLV_Common::CMessageList::listCountChanged, this,
                &CMessageDockWidget::process_messageCountChanged);
    updateWindowTitle();
    ViewDockHelpers::showViewKindIcon(this);
    connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
            &CMessageDockWidget::process_requestTitleBarToolTipAtPosition);
}

CMessageDockWidget::~CMessageDockWidget()
{
    if (m_MessageView) {
        if (TLV_Common::CMessageList* list = m_MessageView->getMessageList())
            disconnect(list, nullptr, this, nullptr);
        disconnect(m_MessageView, nullptr, this, nullptr);
    }
}

QString CMessageDockWidget::getCaption() const
{
    TLV_Common::CMessageList* list = m_MessageView ? m_MessageView->getMessageList() : nullptr;
    const int count = list ? list->count() : 0;
    QString caption = getPlainTitle() + QStringLiteral(" - ");
    if (count == 0)
        caption += tr("No Messages");
    else if (count == 1)
        caption += tr("1 Message");
    else
        caption += tr("%1 Messages").arg(count);
    return caption;
}

void CMessageDockWidget::process_messageCountChanged()
{
    updateWindowTitle();
}

QString CMessageDockWidget::getTitleBarToolTip() const
{
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    TLV_Common::CMessageList* list = m_MessageView ? m_MessageView->getMessageList() : nullptr;
    if (!list)
        return text;
    const int total = list->count();
    if (total == 0)
        return text + QStringLiteral("No messages available.");
    text += total == 1 ? tr("%1 message total.", "Singular").arg(total) : tr("%1 messages total.", "Plural").arg(total);
    int counts[4] = {0, 0, 0, 0};
    for (int index = 0; index < total; ++index) {
        const int severity = list->at(index)->getSeverityId();
        if (severity >= 0 && severity < 4)
            ++counts[severity];
    }
    const QString singular[4] = {tr("&nbsp;&nbsp;&nbsp; %1 message is a success messages", "Singular"),
                                 tr("&nbsp;&nbsp;&nbsp; %1 message is informational", "Singular"),
                                 tr("&nbsp;&nbsp;&nbsp; %1 message is a warning", "Singular"),
                                 tr("&nbsp;&nbsp;&nbsp; %1 message is an error", "Singular")};
    const QString plural[4] = {tr("&nbsp;&nbsp;&nbsp; %1 messages are success messages", "Plural"),
                               tr("&nbsp;&nbsp;&nbsp; %1 messages are informational", "Plural"),
                               tr("&nbsp;&nbsp;&nbsp; %1 messages are warnings", "Plural"),
                               tr("&nbsp;&nbsp;&nbsp; %1 messages are errors", "Plural")};
    for (int severity = 0; severity < 4; ++severity)
        if (counts[severity] > 0)
            text += QStringLiteral("<BR>") +
                    (counts[severity] == 1 ? singular[severity] : plural[severity]).arg(counts[severity]);
    return text;
}

void CMessageDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}
