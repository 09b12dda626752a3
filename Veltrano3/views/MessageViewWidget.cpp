#include "Veltrano3/views/MessageViewWidget.h"

#include "TLV_Common/messages/MessageList.h"

#include <QLabel>
#include <QVBoxLayout>

CMessageViewWidget::CMessageViewWidget(bool focusLastMessage, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_FocusLastMessage(focusLastMessage), m_Label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    retranslateUi();
}

CMessageViewWidget::~CMessageViewWidget() = default;

void CMessageViewWidget::setMessageList(TLV_Common::CMessageList* list)
{
    if (list == m_List)
        return;
    if (m_List)
        disconnect(m_List, nullptr, this, nullptr);
    m_List = list;
    if (list)
        connect(list, &TLV_Common::CMessageList::listCountChanged, this, &CMessageViewWidget::retranslateUi);
    retranslateUi();
}

TLV_Common::CMessageList* CMessageViewWidget::getMessageList() const
{
    return m_List;
}

void CMessageViewWidget::retranslateUi()
{
    m_Label->setText(tr("%n message(s)", nullptr, m_List ? m_List->count() : 0));
}

void CMessageViewWidget::process_showNextMessage() {}

void CMessageViewWidget::process_showPreviousMessage() {}

void CMessageViewWidget::process_MessageListFocusLast_valueChanged(QObject*, bool newValue, bool)
{
    m_FocusLastMessage = newValue;
}

void CMessageViewWidget::process_MessageListViewMode_valueChanged(QObject*, int, int) {}
