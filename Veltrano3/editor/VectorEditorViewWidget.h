#pragma once

#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include <QWidget>

class QLabel;
class QVector3D;

// The 2D/3D vector editor view of a job. This form keeps the lock and
// follow states and shows a label.
class CVectorEditorViewWidget : public QWidget, public ILockView, public IFollowNodeContext,
                                public IEventFilterWhiteList, public IUiTranslation, public IWidgetData
{
    Q_OBJECT
    Q_INTERFACES(ILockView IFollowNodeContext IEventFilterWhiteList IUiTranslation IWidgetData)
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

    void clearTssSceneData() {}
    void applyPreferences() {}

signals:
    void viewLockStateChanged(bool currentState);
    void classNamesWhiteListChanged(QObject* sender);
    void currentPositionChanged(QVector3D* position);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

public slots:
    void process_mainWindowClosing() {}

private:
    bool m_Locked = false;
    bool m_FollowNodeContext = true;
    QLabel* m_Label;
};
