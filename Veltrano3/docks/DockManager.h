#pragma once

#include <QDockWidget>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>

// Creates, numbers, tracks and removes the numbered view docks that live in
// the dock areas of the dock host, and knows which of them is active.
class CDockManager : public QObject
{
    Q_OBJECT
public:
    explicit CDockManager(QObject* parent = nullptr);
    ~CDockManager() override;

    void setDockHost(QMainWindow* host);
    QMainWindow* getDockHost() const { return m_DockHost; }

    // Instantiates the class with the dock host as parent and registers it
    // with the requested number (-1: the lowest free one); null on failure.
    QDockWidget* createDockWidget(const QMetaObject& dockClass, int requestedNumber);
    void addDockWidget(Qt::DockWidgetArea area, QDockWidget* dock);
    void splitDockWidget(QDockWidget* first, QDockWidget* second, Qt::Orientation orientation);
    void removeDockWidget(QDockWidget* dock);
    void closeAllDockWidgets();
    void resizeDocks(const QList<QDockWidget*>& docks, const QList<int>& sizes, Qt::Orientation orientation);
    void retranslateDockWidgets();

    int getDockWidgetCount() const { return m_Docks.size(); }
    QList<QDockWidget*> getDockWidgets() const { return m_Docks; }
    QDockWidget* getActiveDockWidget() const { return m_ActiveDock; }
    int getDockWidgetState(QDockWidget* dock) const;
    bool isTabified(QDockWidget* dock) const;
    QDockWidget* findDockWidgetByNumber(int number) const;
    QDockWidget* findDockWidgetByView(QWidget* view) const;
    QMainWindow* getMainWindow() const;
    Qt::DockWidgetAreas getAllowedAreas() const { return m_AllowedAreas; }

    // A floating dock goes over the main window's central area, whole on the
    // main window's screen; shown, it is placed again at the size it took.
    void placeFloatingDock(QDockWidget* dock) const;
    void showFloatingDock(QDockWidget* dock) const;

    // View kinds of a custom user interface: 1 messages, 2 job control,
    // 3 vector editor, 4 node properties, 5 inspector, 6 UI file container.
    void setRestorableDockWidgetTypes(const QList<int>& types);
    QStringList getRestorableClassNames() const { return m_RestorableClassNames; }

    // The layout file: numbered docks, their views' data and where they sit.
    void saveLayout(const QString& fileName);
    bool loadLayout(const QString& fileName);
    QByteArray getDockWidgetsData(int version) const;
    bool restoreDockWidgets(const QByteArray& data, int version);

signals:
    void activeDockWidgetChanged(QDockWidget* dockWidget);
    void dockWidgetCountChanged(int newCount);
    void dockWidgetCreated(QDockWidget* dockWidget);
    void dockWidgetDestroying(QDockWidget* dockWidget);
    void dockWidgetStateChanged(QDockWidget* dockWidget);
    void layoutLoaded();

public slots:
    void on_dockHost_destroyed(QObject* obj);
    void on_dockStateChanged(QDockWidget* pDockWidget);
    void on_dockLocationChanged(Qt::DockWidgetArea area);
    void on_dockWidgetViewDestroying(QDockWidget* dockWidget);
    void on_becameActiveDockWidget(QDockWidget* dockWidget);

private slots:
    void onDockDestroyed(QObject* object);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // "CDockManager::operation()", where messages of the manager come from.
    static QString place(const char* operation);
    void registerDockWidget(QDockWidget* dock, int requestedNumber);
    int takeDockNumber(int requestedNumber);
    void applyAllowedAreas(QDockWidget* dock);
    void createDockWidgetConnections(QDockWidget* dock);
    void appendDockWidget(QDockWidget* dock);
    void releaseDockWidget(QDockWidget* dock);
    void reportConnectionFailure(const QString& place, const QString& signal);
    struct DockRecord;
    static bool readDockRecords(const QByteArray& data, int version, QList<DockRecord>& records);
    bool createDockWidgets(const QList<DockRecord>& records, int version);
    void finishLoadedDockWidgets(const QString& activeName);

    QPointer<QMainWindow> m_DockHost;
    QDockWidget* m_ActiveDock = nullptr;
    QList<QDockWidget*> m_Docks;
    QList<int> m_UsedNumbers;
    const Qt::DockWidgetAreas m_AllowedAreas = Qt::TopDockWidgetArea;
    QList<QDockWidget*> m_PendingCreatedDocks;
    bool m_ClosingAll = false;
    QStringList m_RestorableClassNames;
    // The number each numbered dock got; a dock that is being destroyed no
    // longer answers its interfaces.
    QHash<QDockWidget*, int> m_DockNumbers;
    // Each watched dock by its QObject address, for its destroyed signal.
    QHash<QObject*, QDockWidget*> m_DockObjects;
};
