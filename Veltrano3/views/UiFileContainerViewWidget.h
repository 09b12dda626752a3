#pragma once

#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The UI-file container view: shows a designer form bound to its viewed node.
// This form keeps the node, the lock state and the form file name and names
// them in a label.
class CUiFileContainerViewWidget : public QWidget, public IViewedNode, public ILockView, public IEventFilterWhiteList,
                             public IUiTranslation, public IWidgetData
{
    Q_OBJECT
    Q_INTERFACES(IViewedNode ILockView IEventFilterWhiteList IUiTranslation IWidgetData)
public:
    explicit CUiFileContainerViewWidget(QWidget* parent = nullptr);
    ~CUiFileContainerViewWidget() override;

    TLV_CAL::CAbstractNode* getViewedNode() const override;
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;
    QString getUiFileName() const { return m_UiFileName; }
    // Reports a file that does not exist and keeps the current form.
    void setUiFileName(const QString& fileName);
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
    void uiFileNameChanged();
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

private:
    QPointer<TLV_CAL::CAbstractNode> m_ViewedNode;
    bool m_Locked = false;
    QString m_UiFileName;
    QLabel* m_Label;
};
