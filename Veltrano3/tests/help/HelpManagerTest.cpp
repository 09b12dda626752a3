// The help manager over real collections made by qhelpgenerator; the stored
// values are read back with the sqlite3 program.
#include "HelpFixtures.h"

#include "TLV_Common/messages/MessageTypes.h"
#include "TestSupport/WaitBounds.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace HelpFixtures;

namespace {

// The FILE parameters of the VT_HelpFileNotFound messages of a spy on newMessage.
QStringList notFoundFiles(const QSignalSpy& messages)
{
    QStringList files;
    for (const QList<QVariant>& message : messages)
        if (message.at(4).toString() == VT_HelpFileNotFound)
            files << message.at(6).value<TLV_Common::TMessageParameters>().value(QStringLiteral("FILE")).toString();
    return files;
}

QStringList bookmarkRows(const QString& collection)
{
    return sqlite(collection, QStringLiteral("select Key, Value from SettingsTable where Key like '\\_\\_BOOKMARKS%' "
                                             "escape '\\' order by Key"));
}

class HelpManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        documentation = root.filePath(QStringLiteral("Documentation")) + QLatin1Char('/');
        work = root.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        ASSERT_TRUE(copyBuiltHelp(documentation));
        collection = documentation + QStringLiteral("Veltrano.qhc");
    }

    QTemporaryDir root;
    QString documentation;
    QString work;
    QString collection;
};

} // namespace

TEST_F(HelpManagerTest, FirstEngineOfARunRegistersTheFoldersHelpFilesOnly)
{
    ASSERT_TRUE(makeHelp(work, QStringLiteral("quorvale.guide"), documentation + QStringLiteral("Guide.QCH")));
    ASSERT_TRUE(makeHelp(work, QStringLiteral("quorvale.plain"), documentation + QStringLiteral("guideqch")));
    // Taken for the program's own file, whatever its case.
    ASSERT_TRUE(makeHelp(work, QStringLiteral("quorvale.upper"), documentation + QStringLiteral("VELTRANO.QCH")));
    ASSERT_TRUE(QFile::copy(collection, documentation + QStringLiteral("Guide.qhc")));
    ASSERT_TRUE(writeText(documentation + QStringLiteral("Manual.PDF"), QStringLiteral("%PDF-1.4")));
    ASSERT_TRUE(writeText(documentation + QStringLiteral("notes.txt"), QStringLiteral("notes")));
    // Left over from an earlier run: unregistered by the first engine.
    const QString stale = work + QStringLiteral("/Stale.qch");
    ASSERT_TRUE(makeHelp(work, QStringLiteral("quorvale.stale"), stale));
    {
        QHelpEngineCore engine(collection);
        ASSERT_TRUE(engine.setupData());
        ASSERT_TRUE(engine.registerDocumentation(stale));
    }

    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    CHelpManager::resetFirstSetUp();
    CHelpManager manager(documentation, nullptr);
    EXPECT_EQ(registeredNamespaces(collection),
              (QStringList{QStringLiteral("quorvale"), QStringLiteral("quorvale.guide"), QStringLiteral("quorvale.plain")}));
    EXPECT_TRUE(notFoundFiles(messages).isEmpty()) << notFoundFiles(messages).join(QLatin1Char(' ')).toStdString();

    // A later engine neither registers nor unregisters.
    {
        QHelpEngineCore engine(collection);
        ASSERT_TRUE(engine.setupData());
        // The manager's engine may still rebuild its search index on a thread
        // of its own, and a change of the collection meanwhile can fail: each
        // change is made again until the collection shows it.
        auto changeUntilShown = [](const std::function<void()>& change, const std::function<bool()>& shown) {
            return QTest::qWaitFor(
                [&] {
                    if (!shown())
                        change();
                    return shown();
                },
                TestSupport::WaitBoundMs);
        };
        const QString plain = QStringLiteral("quorvale.plain");
        ASSERT_TRUE(changeUntilShown([&] { engine.unregisterDocumentation(plain); },
                                     [&] { return !engine.registeredDocumentations().contains(plain); }));
        ASSERT_TRUE(changeUntilShown([&] { engine.registerDocumentation(stale); },
                                     [&] { return engine.registeredDocumentations().contains(QStringLiteral("quorvale.stale")); }));
    }
    std::unique_ptr<QHelpEngine> second(manager.createHelpEngine());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(registeredNamespaces(collection),
              (QStringList{QStringLiteral("quorvale"), QStringLiteral("quorvale.guide"), QStringLiteral("quorvale.stale")}));
}

TEST_F(HelpManagerTest, MissingCollectionIsReportedAndStillGivesAnEngine)
{
    const QString empty = root.filePath(QStringLiteral("Empty")) + QLatin1Char('/');
    QDir().mkpath(empty);
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    CHelpManager manager(empty, nullptr);
    EXPECT_EQ(notFoundFiles(messages), QStringList{empty + QStringLiteral("Veltrano.qhc")});
    std::unique_ptr<QHelpEngine> engine(manager.createHelpEngine());
    EXPECT_NE(engine, nullptr);
}

// The manager goes as the program ends, when no event loop runs any more: its
// engine (with the collection's database connection and the indexing thread)
// must end with it.
TEST_F(HelpManagerTest, TheEngineEndsWithTheManager)
{
    const auto connections = [] {
        QStringList names = QSqlDatabase::connectionNames();
        names.sort();
        return names.join(QLatin1Char(' ')).toStdString();
    };
    const std::string before = connections();
    auto manager = std::make_unique<CHelpManager>(documentation, nullptr);
    EXPECT_NE(connections(), before);
    manager.reset();
    EXPECT_EQ(connections(), before);
}

TEST_F(HelpManagerTest, BookmarksAreStoredRemovedAndMovedDownInTheCollection)
{
    CHelpManager manager(documentation, nullptr);
    const QUrl a(QStringLiteral("qthelp://quorvale/Veltrano/index.html"));
    const QUrl b(QStringLiteral("qthelp://quorvale/Veltrano/controllers.html"));
    const QUrl c(QStringLiteral("qthelp://quorvale/Veltrano/controllers.html#request-log"));

    manager.addBookmark(tTitleUrlPair(QStringLiteral("A"), a));
    EXPECT_EQ(bookmarkRows(collection), (QStringList{QStringLiteral("__BOOKMARKS_COUNT__|1"),
                                                     QStringLiteral("__BOOKMARKS__TITLE__0|A"),
                                                     QStringLiteral("__BOOKMARKS__URL__0|") + a.toString()}));

    manager.addBookmark(b, QStringLiteral("B"));
    manager.addBookmark(tTitleUrlPair(QStringLiteral("C"), c));
    manager.removeBookmark(b, QStringLiteral("B"));
    const QStringList afterMiddle{QStringLiteral("__BOOKMARKS_COUNT__|2"), QStringLiteral("__BOOKMARKS__TITLE__0|A"),
                                  QStringLiteral("__BOOKMARKS__TITLE__1|C"),
                                  QStringLiteral("__BOOKMARKS__URL__0|") + a.toString(),
                                  QStringLiteral("__BOOKMARKS__URL__1|") + c.toString()};
    EXPECT_EQ(bookmarkRows(collection), afterMiddle);

    // Not stored, or the same title with another URL: nothing changes.
    manager.removeBookmark(tTitleUrlPair(QStringLiteral("B"), b));
    manager.removeBookmark(tTitleUrlPair(QStringLiteral("A"), b));
    EXPECT_EQ(bookmarkRows(collection), afterMiddle);

    // Of two equal pairs the first goes; the later ones move down.
    manager.addBookmark(tTitleUrlPair(QStringLiteral("A"), a));
    manager.removeBookmark(tTitleUrlPair(QStringLiteral("A"), a));
    EXPECT_EQ(manager.getBookmarks(), (QList<tTitleUrlPair>{{QStringLiteral("C"), c}, {QStringLiteral("A"), a}}));
    EXPECT_EQ(bookmarkRows(collection).first(), QStringLiteral("__BOOKMARKS_COUNT__|2"));

    // The last page shown: text as given, a URL in its text form.
    manager.setLastShownPage(QStringLiteral("not a url at all"));
    EXPECT_EQ(manager.getLastShownPages(), QStringLiteral("not a url at all"));
    manager.setLastShownPage(b);
    EXPECT_EQ(sqlite(collection, QStringLiteral("select Value from SettingsTable where Key = 'LastShownPages'")),
              QStringList{b.toString()});

    EXPECT_FALSE(manager.registerDocumentation(QString()));
    EXPECT_FALSE(manager.registerDocumentation(documentation + QStringLiteral("missing.qch")));
}

TEST_F(HelpManagerTest, BundledHelpIsInstalledOnlyWhereNoCollectionIs)
{
    const QString target = root.filePath(QStringLiteral("Installed")) + QLatin1Char('/');
    ASSERT_TRUE(CHelpManager::installBundledHelp(builtHelpFolder(), target));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("Veltrano.qch")).exists());
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("Veltrano.qhc")).isWritable());
    // An existing collection, with the user's bookmarks, is kept.
    EXPECT_FALSE(CHelpManager::installBundledHelp(builtHelpFolder(), documentation));
}
