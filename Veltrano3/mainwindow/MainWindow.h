#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class CDockManager;
class CVeltranoEnvironment;
class CVeltranoOptions;
class CViewManager;
class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QVector3D;
class QWidget;

namespace TLV_CAL {
class CSystemControllerList;
} // namespace TLV_CAL

// The program's one top-level window (first form: menus, tool bars, undo and
// redo; the views come with their own classes).
class CMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    CMainWindow(TLV_CAL::CSystemControllerList* controllerList, CVeltranoOptions* options,
                CVeltranoEnvironment* environment, CDockManager* dockManager, CViewManager* viewManager,
                QWidget* parent = nullptr);
    ~CMainWindow() override;

    void createMenuBar();
    void createToolBars();
    void init();
    void retranslateUi();

    // Set once a close request was accepted; the window then deletes itself.
    bool isClosing() const { return m_Closing; }

    QAction* getUndoAction() const { return m_UndoAction; }
    QAction* getRedoAction() const { return m_RedoAction; }
    QAction* getExitAction() const { return m_ExitAction; }
    // The names of the program's actions in declaration order; each action's
    // object name is "action_" followed by its name.
    static const QStringList& actionNames();
    // The action of that name, or null.
    QAction* getAction(const QString& name) const { return m_Actions.value(name); }
    // One checkable action per available language, its data the language code.
    QList<QAction*> getLanguageActions() const;
    QWidget* getMessageView() const { return nullptr; }
    QWidget* getNavigatorView() const { return m_NavigatorView; }
    QWidget* getJobControlDockWidget() const { return nullptr; }

public slots:
    // The cursor position a vector editor reports (shown with the status bar).
    void process_currentPositionChanged(QVector3D* position);

signals:
    void localeChanged();
    void closing(QObject* sender);
    void destroying(QObject* sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TLV_CAL::CSystemControllerList* m_ControllerList;
    CVeltranoOptions* m_Options;
    CVeltranoEnvironment* m_Environment;
    CDockManager* m_DockManager;
    CViewManager* m_ViewManager;
    bool m_Closing = false;
    QAction* m_UndoAction = nullptr;
    QAction* m_RedoAction = nullptr;
    QAction* m_ExitAction = nullptr;
    QMenu* m_FileMenu = nullptr;
    QMenu* m_EditMenu = nullptr;
    QToolBar* m_JobToolBar = nullptr;
    QToolBar* m_CreateToolBar = nullptr;
    QHash<QString, QAction*> m_Actions;
    QActionGroup* m_LanguageActionGroup = nullptr;
    QWidget* m_NavigatorView = nullptr;
};
