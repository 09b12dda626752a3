/*
 * Shows help pages in a browser beside tabs for contents, index, bookmarks and search, fed by a
 * help engine that the view owns. The constructor builds the form, obtains the engine, connects
 * the signals and then places the engine's widgets in the tabs. A click in the contents tree goes
 * out as linkActivated, which loads the page and has the help manager remember it; index and
 * search hits go straight to the browser. Once the contents are built, the remembered page or else
 * the start page opens by the same signal.
 */
#include "Veltrano3/help/HelpWidget.h"

#include "Veltrano3/help/BookMarkWidget.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QVBoxLayout>

CHelpWidget::CHelpWidget(QWidget* parent)
    : QWidget(parent)
{
    // Has to come first: it creates helpBrowser, tabWidget, splitter and ed_Url, which the later
    // steps use.
    setupUi(this);
    CHelpManager* helpManager = CVeltranoLifetimeManager::getHelpManager();
    // Without a help manager the view still works, over no collection.
    m_helpEngine = helpManager ? helpManager->createHelpEngine() : new QHelpEngine(QString());
    createConnections();
    setupTabs();
}

CHelpWidget::~CHelpWidget()
{
    // The engine has no parent, so nothing else deletes it.
    delete m_helpEngine;
    m_helpEngine = nullptr;
}

void CHelpWidget::setupTabs()
{
    helpBrowser->setHelpEngine(m_helpEngine);
    m_helpEngine->contentWidget()->setAnimated(true);
    // With factors 0 and 1, extra width goes to the second pane while the first keeps its size.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    // Takes out the pages that came with the form, so the tabs are just those added below, in that
    // order.
    tabWidget->clear();
    tabWidget->addTab(m_helpEngine->contentWidget(), tr("Contents"));
    tabWidget->addTab(m_helpEngine->indexWidget(), tr("Index"));
    m_bookMarkWidget = new CBookMarkWidget();
    m_bookMarkWidget->setHelpBrowser(helpBrowser);
    tabWidget->addTab(m_bookMarkWidget, tr("Bookmarks"));
    auto* searchPage = new QWidget();
    auto* searchLayout = new QVBoxLayout(searchPage);
    QHelpSearchEngine* searchEngine = m_helpEngine->searchEngine();
    // The layout makes the search engine's own query and result widgets children of this page.
    searchLayout->addWidget(searchEngine->queryWidget());
    searchLayout->addWidget(searchEngine->resultWidget());
    tabWidget->addTab(searchPage, tr("Search"));
    // The pane is as wide as all its tabs: none hides behind scroll arrows.
    tabWidget->setUsesScrollButtons(false);
}

void CHelpWidget::createConnections()
{
    QHelpContentWidget* contents = m_helpEngine->contentWidget();
    QHelpSearchEngine* searchEngine = m_helpEngine->searchEngine();
    // A click takes the way through onLinkClicked() and so is remembered; the tree's own
    // linkActivated, connected next, only loads the page.
    connect(contents, &QHelpContentWidget::clicked, this, &CHelpWidget::onLinkClicked);
    connect(contents, &QHelpContentWidget::linkActivated, helpBrowser, &CHelpBrowser::setSourceFromSearch);
    connect(m_helpEngine->contentModel(), &QHelpContentModel::contentsCreated, this, &CHelpWidget::onContentsCreated);
    // The index widget of Qt 5.15 still announces a single page this way.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(m_helpEngine->indexWidget(), &QHelpIndexWidget::linkActivated, helpBrowser,
            &CHelpBrowser::setSourceWithKeyword);
    QT_WARNING_POP
    connect(searchEngine->queryWidget(), &QHelpSearchQueryWidget::search, this, &CHelpWidget::onSearch);
    connect(searchEngine->resultWidget(), &QHelpSearchResultWidget::requestShowLink, helpBrowser,
            &CHelpBrowser::setSourceFromSearch);
    // search() is overloaded, so the form that takes a string has to be named.
    connect(this, &CHelpWidget::doSearch, searchEngine, qOverload<const QString&>(&QHelpSearchEngine::search));
    connect(this, &CHelpWidget::linkActivated, helpBrowser, &CHelpBrowser::setSourceFromSearch);
    if (CHelpManager* helpManager = CVeltranoLifetimeManager::getHelpManager())
        connect(this, &CHelpWidget::linkActivated, helpManager, qOverload<const QUrl&>(&CHelpManager::setLastShownPage));
    connect(helpBrowser, &QTextBrowser::sourceChanged, this, &CHelpWidget::onSourceChanged);
}

void CHelpWidget::onHelpEngineWarning(const QString& msg)
{
    CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("onHelpEngineWarning"), msg);
}

void CHelpWidget::onLinkClicked(const QModelIndex& index)
{
    // There is no item for an index outside the tree, and then nothing is opened.
    if (QHelpContentItem* item = m_helpEngine->contentModel()->contentItemAt(index))
        emit linkActivated(item->url());
}

// Runs each time the contents model has been filled, not just at the first showing, and then opens
// the remembered page again.
void CHelpWidget::onContentsCreated()
{
    if (m_expandRootElement) {
        QHelpContentWidget* contents = m_helpEngine->contentWidget();
        const int rows = m_helpEngine->contentModel()->rowCount(QModelIndex());
        for (int row = 0; row < rows; ++row)
            contents->expand(m_helpEngine->contentModel()->index(row, 0, QModelIndex()));
    }
    CHelpManager* helpManager = CVeltranoLifetimeManager::getHelpManager();
    if (!helpManager)
        return;
    const QString lastShown = helpManager->getLastShownPages();
    // Sent as a signal instead of loading directly, so the manager stores this page too: on a
    // fresh collection the start page becomes the last page shown.
    emit linkActivated(lastShown.isEmpty() ? helpManager->getStartUrl() : QUrl(lastShown));
}

void CHelpWidget::onSourceChanged(const QUrl& url)
{
    ed_Url->setText(url.toString());
}

void CHelpWidget::onSearch()
{
    // The query widget's signal carries no text, so the input is read here.
    emit doSearch(m_helpEngine->searchEngine()->queryWidget()->searchInput());
}

void CHelpWidget::setExpandRootElement(bool flag)
{
    // Takes effect at the next contentsCreated; a tree already shown stays as it is.
    m_expandRootElement = flag;
}
