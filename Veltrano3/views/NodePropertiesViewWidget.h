#pragma once

#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The node-properties view: shows the editor form of its viewed node. This
// form keeps the viewed node and the lock state and names the node in a label.
class CNodePropertiesViewWidget : public QWidget, public IViewedNode, public ILockView, public IEventFilterWhiteList,
                             public IUiTranslation, public IWidgetData
{
    Q_OBJECT
    Q_INTERFACES(IViewedNode ILockView IEventFilterWhiteList IUiTranslation IWidgetData)
public:
    explicit CNodePropertiesViewWidget(QWidget* parent = nullptr);
    ~CNodePropertiesViewWidget() override;

    TLV_CAL::CAbstractNode* getViewedNode() const override;
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;
    // Chooses the editor for the node; the device configuration when asked.
    virtual void setViewedNode(TLV_CAL::CAbstractNode* node, bool showDeviceConfiguration);
    bool isShowingDeviceConfiguration() const { return m_ShowDeviceConfiguration; }
    bool isViewLocked() const override { return m_Locked; }
    void setViewLocked(bool locked) override;
    QStringList getClassNamesWhiteList() const override { return QStringList(); }
    void retranslateUi() override;
    QByteArray getWidgetData() const override { return QByteArray(); }
    bool setWidgetData(const QByteArray&, int) override { return true; }

signals:
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);
    void viewLockStateChanged(bool currentState);
    void classNamesWhiteListChanged(QObject* sender);
    void stackedWidgetChanged(QWidget* currentStackedWidget, QWidget* previousStackedWidget);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

private:
    QPointer<TLV_CAL::CAbstractNode> m_ViewedNode;
    bool m_Locked = false;
    bool m_ShowDeviceConfiguration = false;
    QLabel* m_Label;
};
