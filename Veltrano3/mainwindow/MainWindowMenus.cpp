// The main window's menus and tool bars (first form: every menu and tool bar
// with its name and title; their entries come with the menu layout).
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/views/JobSelectorContainerWidget.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

void CMainWindow::createMenuBar()
{
    if (m_FileMenu)
        return;
    const auto menu = [this](const char* objectName) {
        QMenu* created = menuBar()->addMenu(QString());
        created->setObjectName(QLatin1String(objectName));
        return created;
    };
    m_FileMenu = menu("menu_File");
    m_EditMenu = menu("menu_Edit");
    m_EditMenu->addAction(m_UndoAction);
    m_EditMenu->addAction(m_RedoAction);
    m_ViewMenu = menu("menu_View");
    m_ControllerMenu = menu("menu_Controller");
    m_MessagesMenu = menu("menu_Messages");
    CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager();
    if (plugins && plugins->getPluginCount() > 0)
        m_PluginsMenu = menu("menu_Plugins");
    m_ManualsMenu = menu("menu_Manuals");
    m_AboutMenu = menu("menu_About");
    retranslateUi();
}

void CMainWindow::createToolBars()
{
    if (m_FileToolBar)
        return;
    const auto toolBar = [this](const char* title, const char* objectName) {
        QToolBar* created = addToolBar(QCoreApplication::translate("FMainWindow", title));
        created->setObjectName(QLatin1String(objectName));
        return created;
    };
    m_FileToolBar = toolBar("File", "toolbar_file");
    m_ViewToolBar = toolBar("View", "toolbar_view");
    m_ControllerToolBar = toolBar("Controller", "toolbar_controller");
    m_JobToolBar = toolBar("Job", "toolbar_job");
    m_JobToolBar->addWidget(m_JobSelectorContainer);
    m_EditToolBar = toolBar("Edit", "toolbar_edit");
    m_ZoomToolBar = toolBar("Zoom", "toolbar_zoom");
    m_CreateToolBar = toolBar("Create", "toolbar_create");
    m_ModeToolBar = toolBar("Mode", "toolbar_mode");
    m_ModeToolBar->addWidget(m_LayersComboBox);
}
