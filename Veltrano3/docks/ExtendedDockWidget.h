#pragma once

#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IDockWidgetExtensions.h"

#include <QRect>

class CDockWidgetTitleButton;

namespace TLV_CAL {
class CAbstractNode;
}

// A numbered view dock of the dock manager: dock number, caption from the
// program's caption pattern, lock button for lockable views and the dock
// manager's notion of the active dock.
class CExtendedDockWidget : public CDockWidgetView, public IDockWidgetExtensions
{
    Q_OBJECT
    Q_INTERFACES(IDockWidgetExtensions)

public:
    explicit CExtendedDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CExtendedDockWidget() override;

    void setActive(bool active) override;
    void setView(QWidget* view) override;
    void updateWindowTitle() override;
    virtual void setViewLocked(bool locked);

    QByteArray getExtensionData() const override;
    bool setExtensionData(const QByteArray& data, int version) override;
    int getDockNumber() const override;
    bool setDockNumber(int number) override;

    QString getPlainTitle() const override;
    QString getCaption() const override;

    void setActiveDock(bool active);
    bool isActiveDock() const { return m_ActiveDock; }
    bool isDockable() const { return m_Dockable; }
    CDockWidgetTitleButton* getLockButton() const { return m_LockButton; }

    void applyDefaultFloatingSize();
    void moveToActiveScreen();
    // Where moveToActiveScreen puts a dock: centred on the primary screen
    // first when asked to, then kept at least 40 pixels on the active screen.
    static QPoint activeScreenPosition(const QRect& dock, const QRect& primaryArea, const QRect& activeArea,
                                       bool centreOnPrimary);

signals:
    void becameActiveDockWidget(QDockWidget* dockWidget);
    void dockStateChanged(QDockWidget* dockWidget);

public slots:
    void on_dockLocationChanged(Qt::DockWidgetArea area);
    void on_topLevelChanged(bool topLevel);
    void on_visibilityChanged(bool visible);
    void on_activeDockWidgetChanged(QDockWidget* dockWidget);
    void on_lockButtonClicked();
    void on_viewLockStateChanged(bool currentState);
    void on_widgetCaptionDisplayMode_changed();
    void on_customWidgetCaption_changed();

protected:
    void connectLockViewInterface(QWidget* view);
    void disconnectLockViewInterface(QWidget* view);
    void createLockButton();
    void updateLockButtonToolTip();
    // The caption names the viewed node: set now, and again on a rename of it.
    void followViewedNodeName(TLV_CAL::CAbstractNode* node);

    // Derived docks that can only float clear it.
    bool m_Dockable = true;

private:
    int m_DockNumber = 0;
    bool m_ActiveDock = false;
    CDockWidgetTitleButton* m_LockButton = nullptr;
    QMetaObject::Connection m_ViewedNodeNameConnection;
};
