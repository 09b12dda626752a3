#pragma once

#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include "TLV_CAL/controllers/SystemControllerTypes.h"

#include <QPointer>
#include <QWidget>

class CQorFrameProxy;
class QorBasePath;
class QMimeData;
class QVBoxLayout;

namespace TLV_CAL {
class CAbstractSystemController;
}

// Shows a Designer form made of controller-bound widgets and binds it to the
// viewed node: the widgets reach the node's controller through the frame
// proxy and address their variables relative to the node's path.
class CUiFileContainerViewWidget : public QWidget, public IWidgetData, public INodeContextListener,
                                   public IUiTranslation, public IEventFilterWhiteList, public IViewedNode,
                                   public ILockView, public IDesiredNodeName, public IDesiredControllerId
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData INodeContextListener IUiTranslation IEventFilterWhiteList IViewedNode ILockView
                     IDesiredNodeName IDesiredControllerId)
public:
    explicit CUiFileContainerViewWidget(QWidget* parent = nullptr);
    ~CUiFileContainerViewWidget() override;

    QSize sizeHint() const override { return QSize(400, 300); }
    QSize getContentSizeHint() const;

    // A file that is no regular file is reported and changes nothing; an
    // empty name is kept, the form loaded before stays.
    void setUiFileName(const QString& fileName);
    QString getUiFileName() const { return m_UiFileName; }
    // Loads a form file from outside as a controller's form is loaded: checked
    // and built so that it reaches nothing outside `resourceRoot`.
    void setCheckedUiFileName(const QString& fileName, const QString& resourceRoot);
    QWidget* getForm() const { return m_Form; }
    CQorFrameProxy* getFrameProxy() const { return m_FrameProxy; }
    QorBasePath* getBasePath() const { return m_BasePath; }
    // The path the form's widgets address their variables below.
    static QString basePathOf(TLV_CAL::CAbstractNode* node);

    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;
    // Reloads the form, its texts translated with the form's name as context.
    void retranslateUi() override;
    QStringList getClassNamesWhiteList() const override;
    TLV_CAL::CAbstractNode* getViewedNode() const override;
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;
    bool isViewLocked() const override { return m_Locked; }
    void setViewLocked(bool locked) override;
    QString getDesiredNodeName() const override { return m_DesiredNodeName; }
    QString getDesiredControllerId() const override { return m_DesiredControllerId; }

    // What a drop does; false when the data is refused.
    bool acceptsDrop(const QMimeData* data) const;
    bool dropData(const QMimeData* data);

signals:
    void classNamesWhiteListChanged(QObject* sender);
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);
    void uiFileNameChanged();
    void viewLockStateChanged(bool curentState);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

public slots:
    void onNodeContextChanged(TLV_CAL::CAbstractNode* currentContext, TLV_CAL::CAbstractNode* previousContext) override;
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_nodeDestroying(QObject* sender);
    void process_customContextMenuRequested(QPoint point);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applyUiFileName(const QString& fileName);
    void setupUi();
    void resetCurrentUi();
    void translateForm();
    void forgetViewedNode();
    static QString droppedFormFile(const QMimeData* data);
    void report(const char* place);

    QVBoxLayout* m_VerticalLayout = nullptr;
    CQorFrameProxy* m_FrameProxy = nullptr;
    QorBasePath* m_BasePath = nullptr;
    QPointer<QWidget> m_Form;
    QVBoxLayout* m_FormLayout = nullptr;
    QString m_UiFileName;
    // Set for a form from outside that is held to a controller's resources.
    QString m_CheckedRoot;
    bool m_Locked = false;
    QString m_DesiredNodeName;
    QString m_DesiredControllerId;
    QPointer<TLV_CAL::CAbstractNode> m_ViewedNode;
};
