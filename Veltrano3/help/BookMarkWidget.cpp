/*
 * Shows the bookmarks in a list view over m_model and reports each addition or removal by a
 * signal, which the constructor ties to the help manager if there is one. The list is filled by
 * setHelpBrowser(), which also gives the browser whose page is added and in which an activated
 * entry opens.
 */
#include "Veltrano3/help/BookMarkWidget.h"

#include "Veltrano3/help/HelpBrowser.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/help/UrlListModel.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QItemSelectionModel>

CBookMarkWidget::CBookMarkWidget(QWidget* parent)
    : QWidget(parent),
      m_model(new CUrlListModel(this))
{
    registerTitleUrlPairType();
    setupUi(this);
    m_selectionModel = new QItemSelectionModel(m_model);
    listView->setModel(m_model);
    // This must follow setModel(), which installs a selection model of its own and would replace
    // this one.
    listView->setSelectionModel(m_selectionModel);
    btnRemove->setEnabled(listView->currentIndex().isValid());

    connect(listView, SIGNAL(activated(const QModelIndex&)), this, SLOT(onItemActivated(const QModelIndex&)));
    connect(btnAdd, SIGNAL(clicked()), this, SLOT(onAddClicked()));
    connect(btnRemove, SIGNAL(clicked()), this, SLOT(onRemoveClicked()));
    connect(m_selectionModel, SIGNAL(selectionChanged(const QItemSelection&, const QItemSelection&)), this,
            SLOT(onSelectionChanged(const QItemSelection&, const QItemSelection&)));
    if (CHelpManager* helpManager = CVeltranoLifetimeManager::getHelpManager()) {
        connect(this, SIGNAL(bookmarkAdded(const tTitleUrlPair&)), helpManager,
                SLOT(addBookmark(const tTitleUrlPair&)));
        connect(this, SIGNAL(bookmarkRemoved(const tTitleUrlPair&)), helpManager,
                SLOT(removeBookmark(const tTitleUrlPair&)));
    }
}

CBookMarkWidget::~CBookMarkWidget()
{
    // The list view lets go of both before they go.
    listView->setModel(nullptr);
    // The selection model is a child of m_model, so it goes first; deleting the model before it
    // would destroy it too and leave this pointer dangling.
    delete m_selectionModel;
    m_selectionModel = nullptr;
    delete m_model;
    m_model = nullptr;
    m_browser = nullptr;
}

void CBookMarkWidget::setHelpBrowser(CHelpBrowser* browser)
{
    // A null browser keeps the earlier one, but the list is still reloaded, and emptied if there
    // is no help manager.
    if (browser)
        m_browser = browser;
    CHelpManager* helpManager = CVeltranoLifetimeManager::getHelpManager();
    m_model->setList(helpManager ? helpManager->getBookmarks() : QList<tTitleUrlPair>());
}

void CBookMarkWidget::onAddClicked()
{
    btnRemove->setEnabled(false);
    if (m_browser)
        addBookmarkEntry(m_browser->documentTitle(), m_browser->source());
}

void CBookMarkWidget::addBookmarkEntry(const QString& title, const QUrl& url)
{
    QList<tTitleUrlPair> list = m_model->getList();
    const tTitleUrlPair entry(title, url);
    // An entry already listed is neither appended nor emitted: adding the same page twice leaves
    // one bookmark.
    if (!list.contains(entry)) {
        list.append(entry);
        emit bookmarkAdded(entry);
    }
    m_model->setList(list);
}

void CBookMarkWidget::onRemoveClicked()
{
    const QModelIndex current = listView->currentIndex();
    if (current.isValid()) {
        const tTitleUrlPair entry = current.data(Qt::UserRole).value<tTitleUrlPair>();
        // The entry is copied out before its row goes, as the index no longer stands for it
        // afterwards.
        emit bookmarkRemoved(entry);
        m_model->removeRow(current.row());
    }
    // Comes last, so it overrides a selection change set off by the removal.
    btnRemove->setEnabled(false);
}

void CBookMarkWidget::onSelectionChanged(const QItemSelection& select, const QItemSelection&)
{
    // The argument holds only what this change newly selected, so a change that merely deselects
    // turns the button off.
    btnRemove->setEnabled(!select.indexes().isEmpty());
}

void CBookMarkWidget::onItemActivated(const QModelIndex& index)
{
    const tTitleUrlPair entry = index.data(Qt::UserRole).value<tTitleUrlPair>();
    // The QPointer turns null when the browser is destroyed, and activation then does nothing.
    if (m_browser)
        m_browser->setSource(entry.second);
}
