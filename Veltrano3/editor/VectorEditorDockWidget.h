#pragma once

#include "Veltrano3/docks/DockWidgetTitleButton.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/editor/VectorEditorRulers.h"
#include "Veltrano3/interfaces/VectorEditorModes.h"

#include <QPointer>

class CCustomPaintWidget;
class CVectorEditorViewWidget;
class QGridLayout;
class QPainter;

namespace TLV_CAL {
class CAbstractNode;
}

// The numbered dock of a vector-editor view: the view between a horizontal
// and a vertical millimetre ruler that follow its grid and visible area, and
// a title-bar button that lets the view follow the node or the job context.
class CVectorEditorDockWidget : public CExtendedDockWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE CVectorEditorDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CVectorEditorDockWidget(QWidget* parent);
    Q_INVOKABLE CVectorEditorDockWidget();
    ~CVectorEditorDockWidget() override;

    int getDockWidgetType() const override { return 9; }
    CVectorEditorViewWidget* viewWidget() const { return m_VectorEditorView; }

    void setActive(bool active) override;
    // The ruler container, not the view, becomes the dock's widget.
    void setView(QWidget* view) override;
    void setViewLocked(bool locked) override;

    int rulerThickness() const { return m_RulerThickness; }
    const CVectorEditorRulerState& rulerState() const { return m_RulerState; }
    QWidget* rulerContainer() const { return m_RulerContainer; }
    CCustomPaintWidget* horizontalRuler() const { return m_HorizontalRuler; }
    CCustomPaintWidget* verticalRuler() const { return m_VerticalRuler; }
    CCustomPaintWidget* cornerSquare() const { return m_TopLeftPanel; }
    QWidget* viewContainer() const { return m_ViewContainer; }
    CDockWidgetTitleButton* followNodeContextButton() const { return m_FollowNodeContextButton; }
    // The HTML text of the title bar's tool tip.
    QString getTitleBarToolTip() const;

public slots:
    void on_followNodeContextButtonClicked();
    void on_followNodeContextStateChanged(bool currentState);
    void on_dockStateChanged(QDockWidget* dockWidget);
    void process_viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode,
                                   TLV_CAL::CAbstractNode* previousViewedNode);
    void process_viewModeChanged(VectorEditorViewMode currentViewMode, VectorEditorViewMode previousViewMode);
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);
    void process_showRulersChanged(QObject* sender, bool newValue, bool oldValue);
    void process_gridDimensionsChanged(QObject* sender);
    void paintTopLeftPanel(QWidget* pSender, QPainter* pPainter);
    void paintHorizontalRuler(QWidget* pSender, QPainter* pPainter);
    void paintVerticalRuler(QWidget* pSender, QPainter* pPainter);

private:
    void createFollowNodeContextButton();
    void updateFollowNodeContextButtonToolTip();
    // Whether a ruler may paint: shown, and wanted by the view mode and the option.
    bool rulersWanted(QWidget* ruler) const;

    int m_RulerThickness = 21;
    CVectorEditorRulerState m_RulerState;
    QWidget* m_RulerContainer = nullptr;
    QGridLayout* m_RulerLayout = nullptr;
    CCustomPaintWidget* m_TopLeftPanel = nullptr;
    CCustomPaintWidget* m_HorizontalRuler = nullptr;
    CCustomPaintWidget* m_VerticalRuler = nullptr;
    CVectorEditorViewWidget* m_VectorEditorView = nullptr;
    QWidget* m_ViewContainer = nullptr;
    QPointer<CDockWidgetTitleButton> m_FollowNodeContextButton;
};
