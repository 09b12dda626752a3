#pragma once

#include "Veltrano3/interfaces/IDockWidgetTitle.h"
#include "Veltrano3/interfaces/IDockWidgetType.h"
#include "Veltrano3/interfaces/IUiTranslation.h"

#include <QDockWidget>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QStringList>

class CDockWidgetTitleBar;

// A dock that hosts exactly one view widget, draws its own title bar while
// docked, knows whether it holds the active view and turns presses and focus
// changes inside its view into activation. Views are reached through their
// dock with getView.
class CDockWidgetView : public QDockWidget, public IDockWidgetType, public IDockWidgetTitle, public IUiTranslation
{
    Q_OBJECT
    Q_INTERFACES(IDockWidgetType IDockWidgetTitle IUiTranslation)

public:
    explicit CDockWidgetView(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CDockWidgetView() override;

    virtual void setActive(bool active);
    // Makes 'view' the hosted view and the dock's widget and watches it.
    virtual void setView(QWidget* view);
    virtual QWidget* getView() const;
    virtual void updateWindowTitle();

    bool isActive() const { return m_Active; }
    CDockWidgetTitleBar* getTitleBar() const { return m_TitleBar; }
    // The objects the dock currently watches.
    int getFilteredObjectCount() const { return m_FilteredObjects.size(); }
    bool isFiltered(QObject* object) const { return m_FilteredObjects.contains(object); }

    // The view of a view dock, else null.
    static QWidget* getViewOfDockWidget(QWidget* dock);

    // 0: a dock of no particular view kind.
    int getDockWidgetType() const override;
    // Both the plain title of the dock's view kind.
    QString getPlainTitle() const override;
    QString getCaption() const override;
    void retranslateUi() override;

    void setVisible(bool visible) override;

signals:
    void dockWidgetViewDestroying(QDockWidget* dockWidget);
    void becameActiveView(QWidget* widget);

public slots:
    void on_activeViewChanged(QWidget* dockWidget);
    void on_topLevelChanged(bool topLevel);
    void process_classNamesWhiteListChanged(QObject* sender);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

    void updateEventFilterWhiteList(QObject* view);
    // As above for a part of a view (a node form) that may keep no list of
    // its own: then every widget of it is watched, without complaint.
    void updatePartEventFilterWhiteList(QObject* part);
    // Walks 'object' and its descendants; 'root' marks a walk from a view or
    // from a child that came or went.
    void installEventFilterRecursive(QObject* object, bool root = true);
    void removeEventFilterRecursive(QObject* object, bool root = true);
    // Sets the view without touching the filters (for docks that host it in
    // a widget of their own).
    void storeView(QWidget* view) { m_View = view; }
    // Emits dockWidgetViewDestroying once; docks that destroy their view
    // before this base goes call it first, so listeners still find the view.
    void announceDestroying();

private slots:
    void onFilteredObjectDestroyed(QObject* object);

private:
    QPointer<QWidget> m_View;
    QWidget* m_DefaultTitleBar = nullptr;
    CDockWidgetTitleBar* m_TitleBar = nullptr;
    bool m_FiltersInstalled = false;
    bool m_Active = false;
    bool m_DestroyingAnnounced = false;
    QStringList m_WhiteList;
    // A set: views of thousands of widgets are walked often.
    QSet<QObject*> m_FilteredObjects;
    QPalette m_InactivePalette;
    QPalette m_ActivePalette;
};
