// The help dock as the program opens it, over the program's own help
// installed in the documentation folder.
#include "HelpFixtures.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"

#include "Veltrano3/help/BookMarkWidget.h"
#include "Veltrano3/help/HelpBrowser.h"
#include "Veltrano3/help/HelpDockWidget.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/help/HelpWidget.h"
#include "Veltrano3/help/UrlListModel.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "TestSupport/WaitBounds.h"

#include <QApplication>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResultWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using TLV_CAL_Tests::waitUntil;

namespace {

const QUrl StartPage(QStringLiteral("qthelp://quorvale/Veltrano/index.html"));
const QUrl ControllersPage(QStringLiteral("qthelp://quorvale/Veltrano/controllers.html"));

using StartupScenario::text;

std::string text(const QUrl& url)
{
    return url.toString().toStdString();
}

struct CShownDock
{
    CShownDock()
        : dock(new CHelpDockWidget())
    {
        dock->show();
        QApplication::setActiveWindow(dock);
        widget = dock->getHelpWidget();
        engine = widget->getHelpEngine();
    }
    ~CShownDock()
    {
        dock->close();
        delete dock;
    }
    QUrl source() const { return widget->helpBrowser->source(); }

    CHelpDockWidget* dock;
    CHelpWidget* widget = nullptr;
    QPointer<QHelpEngine> engine;
};

} // namespace

STARTUP_SCENARIO(HelpView)
{
    Manager::instance()->initPrepare();
    CHelpManager* helpManager = Manager::getHelpManager();
    ASSERT_NE(helpManager, nullptr);
    ASSERT_TRUE(helpManager->getLastShownPages().isEmpty());

    QPointer<QHelpEngine> firstEngine;
    {
        CShownDock shown;
        firstEngine = shown.engine;
        EXPECT_EQ(shown.dock->objectName(), QStringLiteral("HelpDock"));
        EXPECT_TRUE(shown.dock->windowTitle().startsWith(QStringLiteral("Help"))) << text(shown.dock->windowTitle());
        // The opening page: the start page, stored as the last page shown.
        ASSERT_TRUE(waitUntil([&] { return shown.source() == StartPage; }, TestSupport::WaitBoundMs));
        EXPECT_EQ(text(helpManager->getLastShownPages()), text(StartPage.toString()));
        EXPECT_EQ(text(shown.widget->ed_Url->text()), text(StartPage.toString()));
        EXPECT_TRUE(shown.widget->helpBrowser->toPlainText().contains(QStringLiteral("Bookmarks")));

        // A contents click shows the page, focuses the browser and stores it.
        QHelpContentWidget* contents = shown.engine->contentWidget();
        QHelpContentModel* contentModel = shown.engine->contentModel();
        const QModelIndex root = contentModel->index(0, 0);
        contents->expand(root);
        const QModelIndex controllersEntry = contentModel->index(0, 0, root);
        ASSERT_TRUE(controllersEntry.isValid());
        shown.widget->helpBrowser->clearFocus();
        // The tree's own click signal; synthetic presses do not reach the
        // offscreen tree reliably.
        emit contents->clicked(controllersEntry);
        EXPECT_EQ(text(shown.source()), text(ControllersPage));
        EXPECT_TRUE(shown.widget->helpBrowser->hasFocus());
        EXPECT_EQ(text(helpManager->getLastShownPages()), text(ControllersPage.toString()));

        // An index entry, a search result and a link inside the page change the
        // page and the address line, never the stored page.
        QHelpIndexWidget* index = shown.engine->indexWidget();
        const QUrl bookmarksSection(StartPage.toString() + QStringLiteral("#bookmarks"));
        // The index widget's own signal, as for the contents above: the index
        // fills in the background, and QtHelp's keyword look-up under load is
        // not what is tested here.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        emit index->linkActivated(bookmarksSection, QStringLiteral("bookmarks"));
        QT_WARNING_POP
        EXPECT_EQ(text(shown.source()), text(bookmarksSection));
        EXPECT_EQ(text(shown.widget->ed_Url->text()), text(bookmarksSection.toString()));

        const QUrl connecting(ControllersPage.toString() + QStringLiteral("#connecting"));
        emit shown.engine->searchEngine()->resultWidget()->requestShowLink(connecting);
        EXPECT_EQ(text(shown.source()), text(connecting));
        EXPECT_EQ(text(shown.widget->ed_Url->text()), text(connecting.toString()));

        CHelpBrowser* browser = shown.widget->helpBrowser;
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
        EXPECT_EQ(text(shown.source()), text(StartPage));
        EXPECT_EQ(text(shown.widget->ed_Url->text()), text(StartPage.toString()));
        EXPECT_EQ(text(helpManager->getLastShownPages()), text(ControllersPage.toString()));

        // Bookmarks: one per page, removed with the stored pair before the row goes.
        CBookMarkWidget* bookmarks = shown.widget->getBookMarkWidget();
        shown.widget->tabWidget->setCurrentWidget(bookmarks);
        QSignalSpy added(bookmarks, &CBookMarkWidget::bookmarkAdded);
        QSignalSpy resets(bookmarks->getModel(), &QAbstractItemModel::modelReset);
        QTest::mouseClick(bookmarks->btnAdd, Qt::LeftButton);
        QTest::mouseClick(bookmarks->btnAdd, Qt::LeftButton);
        const tTitleUrlPair stored(QStringLiteral("Veltrano"), StartPage);
        EXPECT_EQ(added.count(), 1);
        EXPECT_EQ(resets.count(), 2);
        EXPECT_EQ(helpManager->getBookmarks(), QList<tTitleUrlPair>{stored});

        EXPECT_FALSE(bookmarks->btnRemove->isEnabled());
        bookmarks->listView->setCurrentIndex(bookmarks->getModel()->index(0, 0));
        ASSERT_TRUE(bookmarks->btnRemove->isEnabled());
        QList<std::pair<tTitleUrlPair, int>> removed;
        QObject::connect(bookmarks, &CBookMarkWidget::bookmarkRemoved, [&](const tTitleUrlPair& pair) {
            removed.append({pair, bookmarks->getModel()->rowCount()});
        });
        QTest::mouseClick(bookmarks->btnRemove, Qt::LeftButton);
        EXPECT_EQ(removed, (QList<std::pair<tTitleUrlPair, int>>{{stored, 1}}));
        EXPECT_EQ(bookmarks->getModel()->rowCount(), 0);
        EXPECT_TRUE(helpManager->getBookmarks().isEmpty());
        EXPECT_FALSE(bookmarks->btnRemove->isEnabled());
    }
    EXPECT_TRUE(firstEngine.isNull());

    // Closing and opening again, with the stored page shown each time.
    for (int round = 0; round < 3; ++round) {
        QPointer<QHelpEngine> engine;
        {
            CShownDock shown;
            engine = shown.engine;
            ASSERT_TRUE(waitUntil([&] { return shown.source() == ControllersPage; },
                TestSupport::WaitBoundMs)) << round;
        }
        EXPECT_TRUE(engine.isNull()) << round;
    }
}

TEST(HelpView, OpensStoresNavigatesAndKeepsBookmarks)
{
    QTemporaryDir home;
    ASSERT_TRUE(HelpFixtures::copyBuiltHelp(StartupScenario::documents(home.path()) + QStringLiteral("Documentation")));
    const auto result = StartupScenario::run("HelpView", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
