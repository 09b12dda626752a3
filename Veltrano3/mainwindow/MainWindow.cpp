#include "Veltrano3/mainwindow/MainWindow.h"

#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

CMainWindow::CMainWindow(TLV_CAL::CSystemControllerList* controllerList, CVeltranoOptions* options,
                         CVeltranoEnvironment* environment, CDockManager* dockManager, CViewManager* viewManager,
                         QWidget* parent)
    : QMainWindow(parent),
      m_ControllerList(controllerList),
      m_Options(options),
      m_Environment(environment),
      m_DockManager(dockManager),
      m_ViewManager(viewManager)
{
    setObjectName(QStringLiteral("FMainWindow"));
    if (QUndoStack* undoStack = CVeltranoLifetimeManager::getUndoStack()) {
        m_UndoAction = undoStack->createUndoAction(this);
        m_RedoAction = undoStack->createRedoAction(this);
    } else {
        m_UndoAction = new QAction(this);
        m_RedoAction = new QAction(this);
        m_UndoAction->setEnabled(false);
        m_RedoAction->setEnabled(false);
    }
    m_UndoAction->setObjectName(QStringLiteral("action_editUndo"));
    m_RedoAction->setObjectName(QStringLiteral("action_editRedo"));
    m_UndoAction->setShortcut(QKeySequence::Undo);
    m_RedoAction->setShortcut(QKeySequence::Redo);
    m_ExitAction = new QAction(this);
    m_ExitAction->setObjectName(QStringLiteral("action_fileExit"));
    m_ExitAction->setShortcut(QKeySequence::Quit);
    connect(m_ExitAction, &QAction::triggered, this, &QWidget::close);
    setCentralWidget(new QWidget(this));
    resize(1024, 768);
    retranslateUi();
}

CMainWindow::~CMainWindow() = default;

void CMainWindow::createMenuBar()
{
    if (m_FileMenu)
        return;
    m_FileMenu = menuBar()->addMenu(QString());
    m_FileMenu->setObjectName(QStringLiteral("menu_File"));
    m_FileMenu->addAction(m_ExitAction);
    m_EditMenu = menuBar()->addMenu(QString());
    m_EditMenu->setObjectName(QStringLiteral("menu_Edit"));
    m_EditMenu->addAction(m_UndoAction);
    m_EditMenu->addAction(m_RedoAction);
    retranslateUi();
}

void CMainWindow::createToolBars()
{
    if (m_JobToolBar)
        return;
    m_JobToolBar = addToolBar(QString());
    m_JobToolBar->setObjectName(QStringLiteral("toolbar_job"));
    m_CreateToolBar = addToolBar(QString());
    m_CreateToolBar->setObjectName(QStringLiteral("toolbar_create"));
    retranslateUi();
}

void CMainWindow::init()
{
}

void CMainWindow::retranslateUi()
{
    setWindowTitle(QCoreApplication::applicationName());
    m_ExitAction->setText(tr("E&xit"));
    if (m_FileMenu)
        m_FileMenu->setTitle(tr("&File"));
    if (m_EditMenu)
        m_EditMenu->setTitle(tr("&Edit"));
    if (m_JobToolBar)
        m_JobToolBar->setWindowTitle(tr("Job"));
    if (m_CreateToolBar)
        m_CreateToolBar->setWindowTitle(tr("Create"));
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted() || m_Closing)
        return;
    emit closing(this);
    m_Closing = true;
    emit destroying(this);
    deleteLater();
}

void CMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        emit localeChanged();
    }
    QMainWindow::changeEvent(event);
}
