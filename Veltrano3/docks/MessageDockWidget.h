#pragma once

#include "Veltrano3/docks/HideableDockWidget.h"

namespace TLV_Common {
class CBooleanOption;
}

class CMessageViewWidget;

// The main window's fixed dock of the message view; its caption counts the
// messages.
class CMessageDockWidget : public CHideableDockWidget
{
    Q_OBJECT
public:
    CMessageDockWidget(TLV_Common::CBooleanOption* focusLastMessage, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMessageDockWidget() override;

    int getDockWidgetType() const override { return 3; }
    QString getCaption() const override;
    CMessageViewWidget* getMessageViewWidget() const { return m_MessageView; }
    QString getTitleBarToolTip() const;

public slots:
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);
    void process_messageCountChanged();

private:
    CMessageViewWidget* m_MessageView = nullptr;
};
