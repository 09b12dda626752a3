#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QCloseEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

const QStringList& CMainWindow::actionNames()
{
    static const QStringList names{
        QStringLiteral("fileLoad"),
        QStringLiteral("fileClearAndLoad"),
        QStringLiteral("fileSave"),
        QStringLiteral("fileSaveAs"),
        QStringLiteral("fileLoadJob"),
        QStringLiteral("fileSaveJob"),
        QStringLiteral("fileSaveJobAs"),
        QStringLiteral("fileSaveJobWithDependencies"),
        QStringLiteral("fileLoadSubtree"),
        QStringLiteral("fileSaveSubtree"),
        QStringLiteral("fileLoadPen"),
        QStringLiteral("fileSavePen"),
        QStringLiteral("fileSavePenAs"),
        QStringLiteral("fileLoadFont"),
        QStringLiteral("fileLoadVectorgraphics"),
        QStringLiteral("fileSaveVectorgraphics"),
        QStringLiteral("fileLoadDistortion"),
        QStringLiteral("fileSaveDistortion"),
        QStringLiteral("fileClose"),
        QStringLiteral("editCut"),
        QStringLiteral("editCopy"),
        QStringLiteral("editPaste"),
        QStringLiteral("editSelectAll"),
        QStringLiteral("editDeselectAll"),
        QStringLiteral("editInvertSelection"),
        QStringLiteral("editSelectNext"),
        QStringLiteral("editSelectPrev"),
        QStringLiteral("editDelete"),
        QStringLiteral("editExpandNode"),
        QStringLiteral("editExpandSubtree"),
        QStringLiteral("editCollapseNode"),
        QStringLiteral("editCollapseSubtree"),
        QStringLiteral("editMakeFirst"),
        QStringLiteral("editMoveUp"),
        QStringLiteral("editMoveDown"),
        QStringLiteral("editMakeLast"),
        QStringLiteral("controllerAdd"),
        QStringLiteral("controllerRemove"),
        QStringLiteral("controllerConnect"),
        QStringLiteral("controllerDisconnect"),
        QStringLiteral("controllerManageScanfieldCorrection"),
        QStringLiteral("controllerViewScanfieldCorrection"),
        QStringLiteral("controllerOpenWebservices"),
        QStringLiteral("controllerOpenWebInterface"),
        QStringLiteral("controllerOpenSmbPath"),
        QStringLiteral("controllerSaveConfiguration"),
        QStringLiteral("controllerJobStart"),
        QStringLiteral("controllerJobAbort"),
        QStringLiteral("viewJobControl"),
        QStringLiteral("viewVectorEditor"),
        QStringLiteral("viewNodeProperties"),
        QStringLiteral("viewInspector"),
        QStringLiteral("viewUiFileContainer"),
        QStringLiteral("layoutSplitHorz"),
        QStringLiteral("layoutSplitVert"),
        QStringLiteral("layoutRemoveView"),
        QStringLiteral("layoutReset"),
        QStringLiteral("layoutLoad"),
        QStringLiteral("layoutSave"),
        QStringLiteral("messageShowDetails"),
        QStringLiteral("messageShowList"),
        QStringLiteral("messageShowNext"),
        QStringLiteral("messageShowPrev"),
        QStringLiteral("messageDeleteCurrent"),
        QStringLiteral("messageDeleteAll"),
        QStringLiteral("messageFocusLast"),
        QStringLiteral("optionsExploreDocuments"),
        QStringLiteral("optionsExploreApplicationData"),
        QStringLiteral("optionsPreferences"),
        QStringLiteral("optionsLanguage"),
        QStringLiteral("helpAboutVeltrano"),
        QStringLiteral("helpAboutPlugins"),
        QStringLiteral("helpAboutQt"),
        QStringLiteral("helpManual"),
        QStringLiteral("zoomIn"),
        QStringLiteral("zoomOut"),
        QStringLiteral("zoomToFrame"),
        QStringLiteral("zoomToSelection"),
        QStringLiteral("zoomToAllObjects"),
        QStringLiteral("zoomToPage"),
        QStringLiteral("nodeCreate"),
        QStringLiteral("nodeDelete"),
        QStringLiteral("nodeDeleteConfirmed"),
        QStringLiteral("nodeRename"),
        QStringLiteral("nodeEditVariableValue"),
        QStringLiteral("nodeLoadBinaryValueFromFile"),
        QStringLiteral("nodeSaveBinaryValueToFile"),
        QStringLiteral("nodeToggleSelection"),
        QStringLiteral("nodeCopyValueToClipboard"),
        QStringLiteral("nodeCopyNameToClipboard"),
        QStringLiteral("nodeCopyPathToClipboard"),
        QStringLiteral("nodeShowInVectorEditor"),
        QStringLiteral("nodeShowInNodeProperties"),
        QStringLiteral("nodeShowInInspector"),
        QStringLiteral("nodeCreateJob"),
        QStringLiteral("nodeDeleteJob"),
        QStringLiteral("nodeCreatePen"),
        QStringLiteral("nodeDeletePen"),
        QStringLiteral("nodeCreatePenSection"),
        QStringLiteral("nodeDeletePenSection"),
        QStringLiteral("nodeDeleteFont"),
        QStringLiteral("veViewMode2D"),
        QStringLiteral("veViewMode3D"),
        QStringLiteral("veProjectionModeParallel"),
        QStringLiteral("veProjectionModePerspective"),
        QStringLiteral("veInteractionModeObject"),
        QStringLiteral("veInteractionModeEdit"),
        QStringLiteral("veTransformationModeMove"),
        QStringLiteral("veTransformationModeRotate"),
        QStringLiteral("veTransformationModeScale"),
        QStringLiteral("veLockView"),
        QStringLiteral("veUnlockView"),
        QStringLiteral("veFollowJobContext"),
        QStringLiteral("veFollowNodeContext"),
        QStringLiteral("veShowGrid"),
        QStringLiteral("veShowLineStartPoints"),
        QStringLiteral("veShowLineDirection"),
        QStringLiteral("veHighlightNavigatorSubtree"),
        QStringLiteral("vePreviewPerformUpdate"),
        QStringLiteral("vePreviewCancelUpdate"),
        QStringLiteral("vePreviewToggleUpdateState"),
        QStringLiteral("veLayersToggleActiveState"),
        QStringLiteral("veAnimationStart"),
        QStringLiteral("veAnimationStop"),
        QStringLiteral("veAnimationToggle"),
        QStringLiteral("veAnimationIncreaseSpeed"),
        QStringLiteral("veAnimationDecreaseSpeed"),
        QStringLiteral("deviceCreate"),
        QStringLiteral("deviceDelete"),
        QStringLiteral("deviceActivate"),
        QStringLiteral("deviceDeactivate"),
        QStringLiteral("deviceToggleActivationState"),
        QStringLiteral("deviceSetManaged"),
        QStringLiteral("deviceSetUnmanaged"),
        QStringLiteral("deviceToggleManagedState"),
        QStringLiteral("deviceReset"),
        QStringLiteral("rawlinesSelectAllVertices"),
        QStringLiteral("rawlinesDeselectAllVertices"),
        QStringLiteral("rawlinesInvertSelection"),
        QStringLiteral("rawlinesSelectNextVertex"),
        QStringLiteral("rawlinesSelectPreviousVertex"),
        QStringLiteral("rawlinesSelectNextPath"),
        QStringLiteral("rawlinesSelectPreviousPath"),
        QStringLiteral("rawlinesSelectPath"),
        QStringLiteral("rawlinesDeselectPath"),
        QStringLiteral("rawlinesEditSelection"),
        QStringLiteral("rawlinesDeleteSelection"),
        QStringLiteral("rawlinesClipboardCut"),
        QStringLiteral("rawlinesClipboardCopy"),
        QStringLiteral("rawlinesClipboardPaste"),
        QStringLiteral("rawlinesAddDot"),
        QStringLiteral("rawlinesInsertVertex"),
        QStringLiteral("rawlinesDeleteVertex"),
        QStringLiteral("rawlinesNewLine"),
        QStringLiteral("rawlinesPrependLine"),
        QStringLiteral("rawlinesAppendLine"),
        QStringLiteral("rawlinesSplit"),
        QStringLiteral("rawlinesJoin"),
        QStringLiteral("rawlinesOpen"),
        QStringLiteral("rawlinesConnect"),
        QStringLiteral("rawlinesPathMakeFirst"),
        QStringLiteral("rawlinesPathMoveUp"),
        QStringLiteral("rawlinesPathMoveDown"),
        QStringLiteral("rawlinesPathMakeLast"),
        QStringLiteral("rawlinesPathReverse"),
        QStringLiteral("rawlinesPathClose"),
        QStringLiteral("rawlinesPathSetStartPoint"),
        QStringLiteral("rawlinesCreateFromSubnodes"),
        QStringLiteral("rawlinesFill"),
        QStringLiteral("rawlinesOptimize"),
        QStringLiteral("rawlinesShuffle"),
        QStringLiteral("loadUiFile"),
        QStringLiteral("loadFromTextFile"),
        QStringLiteral("nodeEditProperties"),
        QStringLiteral("nodeShowConfigurationInNodeProperties"),
        QStringLiteral("viewTssRecorder"),
        QStringLiteral("veClearTssData"),
        QStringLiteral("rawlinesAddOffset"),
        QStringLiteral("rawlinesSetPenId")};
    return names;
}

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
    // Held until the navigator gets its dock.
    m_NavigatorView = new CNavigatorViewWidget(this);
    m_NavigatorView->hide();
    // Plain actions named after their identifiers; texts, icons and menu
    // places come with the action catalogue.
    for (const QString& name : actionNames()) {
        auto* action = new QAction(name, this);
        action->setObjectName(QStringLiteral("action_") + name);
        m_Actions.insert(name, action);
    }
    for (const char* name : {"veShowGrid", "veShowLineStartPoints", "veShowLineDirection", "veHighlightNavigatorSubtree"})
        m_Actions.value(QLatin1String(name))->setCheckable(true);
    m_LanguageActionGroup = new QActionGroup(this);
    m_LanguageActionGroup->setExclusive(true);
    QStringList languages{QStringLiteral("en")};
    if (m_Environment) {
        const QStringList files =
            QDir(m_Environment->translationsPath()).entryList({QStringLiteral("Veltrano_*.qm")}, QDir::Files);
        for (const QString& file : files) {
            const QString code = file.mid(file.indexOf(QLatin1Char('_')) + 1).left(2);
            if (!languages.contains(code))
                languages.append(code);
        }
    }
    for (const QString& code : languages) {
        auto* action = new QAction(code, m_LanguageActionGroup);
        action->setObjectName(QStringLiteral("action_language_") + code);
        action->setCheckable(true);
        action->setData(code);
    }
    setCentralWidget(new QWidget(this));
    resize(1024, 768);
    retranslateUi();
}

CMainWindow::~CMainWindow() = default;

QList<QAction*> CMainWindow::getLanguageActions() const
{
    return m_LanguageActionGroup->actions();
}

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

void CMainWindow::process_currentPositionChanged(QVector3D* /*position*/)
{
}
