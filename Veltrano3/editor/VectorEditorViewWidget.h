#pragma once

#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IWidgetData.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/interfaces/IViewedNode.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVector3D;

// The 2D/3D vector editor view of a job. This form keeps the lock and
// follow states and shows a label.
class CVectorEditorViewWidget : public QWidget, public ILockView, public IFollowNodeContext,
                                public IEventFilterWhiteList, public IUiTranslation, public IWidgetData,
                                public IVectorEditorViewMode, public INodeContextListener, public IViewedNode
{
    Q_OBJECT
    Q_INTERFACES(ILockView IFollowNodeContext IEventFilterWhiteList IUiTranslation IWidgetData IVectorEditorViewMode
                     INodeContextListener IViewedNode)
public:
    explicit CVectorEditorViewWidget(QWidget* parent = nullptr);
    ~CVectorEditorViewWidget() override;

    bool isViewLocked() const override { return m_Locked; }
    void setViewLocked(bool locked) override;
    bool isFollowingNodeContext() const override { return m_FollowNodeContext; }
    void setFollowNodeContext(bool follow) override { m_FollowNodeContext = follow; }
    QStringList getClassNamesWhiteList() const override { return QStringList(); }
    void retranslateUi() override;
    QByteArray getWidgetData() const override { return QByteArray(); }
    bool setWidgetData(const QByteArray&, int) override { return true; }

    VectorEditorViewMode getViewMode() override { return m_ViewMode; }
    void setViewMode(VectorEditorViewMode mode) override
    {
        const VectorEditorViewMode previous = m_ViewMode;
        m_ViewMode = mode;
        if (mode != previous)
            emit viewModeChanged(mode, previous);
    }
    // The node contexts received, in order.
    const QList<QPair<TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*>>& receivedNodeContexts() const
    {
        return m_NodeContexts;
    }

    TLV_CAL::CAbstractNode* getViewedNode() const override;
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;

    void clearTssSceneData() {}
    // Re-reads the editor's preferences; called by name after the preferences dialog.
    Q_INVOKABLE void applyPreferences();
    // How often the preferences were re-read.
    int preferencesReadCount() const { return m_PreferencesReadCount; }

signals:
    void viewModeChanged(VectorEditorViewMode currentMode, VectorEditorViewMode previousMode);
    void viewLockStateChanged(bool currentState);
    void classNamesWhiteListChanged(QObject* sender);
    void currentPositionChanged(QVector3D* position);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);

public slots:
    void process_mainWindowClosing() {}
    // Overlay classes reach the scene nodes as they are created; the view itself keeps none.
    void process_OverlayAdded(QMetaObject) {}
    void process_OverlayRemoving(QMetaObject) {}
    void onNodeContextChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode* previous) override
    {
        m_NodeContexts.append(qMakePair(current, previous));
    }

private:
    bool m_Locked = false;
    bool m_FollowNodeContext = false;
    QLabel* m_Label;
    VectorEditorViewMode m_ViewMode{};
    int m_PreferencesReadCount = 0;
    QList<QPair<TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*>> m_NodeContexts;
    QPointer<TLV_CAL::CAbstractNode> m_ViewedNode;
};
