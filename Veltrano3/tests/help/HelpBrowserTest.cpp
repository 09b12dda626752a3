#include "Veltrano3/help/HelpBrowser.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

QHelpSearchQuery part(QHelpSearchQuery::FieldName field, const QStringList& words)
{
    return QHelpSearchQuery(field, words);
}

} // namespace

TEST(HelpBrowser, HighlightsTheWordsOfTheSearchingFieldsOnly)
{
    const QList<QHelpSearchQuery> query{
        part(QHelpSearchQuery::DEFAULT, {QStringLiteral("laser")}),
        part(QHelpSearchQuery::FUZZY, {QStringLiteral("fuzzy")}),
        part(QHelpSearchQuery::PHRASE, {QStringLiteral("\"scan"), QStringLiteral("field\"")}),
        part(QHelpSearchQuery::WITHOUT, {QStringLiteral("never")}),
        part(QHelpSearchQuery::ALL, {QStringLiteral("job")}),
        part(QHelpSearchQuery::ATLEAST, {QStringLiteral("pen")}),
    };
    EXPECT_EQ(CHelpBrowser::searchTerms(query),
              (QStringList{QStringLiteral("laser"), QStringLiteral("scan"), QStringLiteral("field"),
                           QStringLiteral("job"), QStringLiteral("pen")}));
}

TEST(HelpBrowser, EachTermIsFoundFromThePreviousOneAndTheLastStaysSelected)
{
    CHelpBrowser browser;
    // "pen" before and after the first "job": only the later one is reached.
    browser.setPlainText(QStringLiteral("pen one, job two, pen three, missing"));
    browser.highlightTerms({QStringLiteral("job"), QStringLiteral("pen"), QStringLiteral("absent")});
    const QTextCursor cursor = browser.textCursor();
    EXPECT_EQ(cursor.selectedText(), QStringLiteral("pen"));
    EXPECT_EQ(cursor.selectionStart(), 18);
}

TEST(HelpBrowser, WithoutAnEngineShowsNoPage)
{
    CHelpBrowser browser;
    const QUrl page(QStringLiteral("qthelp://quorvale/Veltrano/index.html"));
    EXPECT_EQ(browser.loadResource(QTextDocument::HtmlResource, page).toByteArray(), QByteArray());
    browser.highlightSearchTerms();
}

// A help page reaches the help collection and Qt's resources only: a page
// naming a file on the disk gets a blank stand-in, never the file, and Qt
// is given no empty answer that would make it read the file itself.
TEST(HelpBrowser, APageReadsNoFileFromTheDisk)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = folder.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(red.save(picture));
    {
        QFile page(folder.filePath(QStringLiteral("page.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<p>text</p>");
    }
    CHelpBrowser browser;
    for (const QString& name : {picture, QUrl::fromLocalFile(picture).toString()}) {
        SCOPED_TRACE(name.toStdString());
        const QVariant image = browser.loadResource(QTextDocument::ImageResource, QUrl(name));
        ASSERT_EQ(image.userType(), int(QMetaType::QImage));
        EXPECT_EQ(image.value<QImage>().size(), QSize(1, 1));
        EXPECT_FALSE(browser.loadResource(QTextDocument::HtmlResource, QUrl(name)).isNull());
    }
    EXPECT_EQ(browser.loadResource(QTextDocument::HtmlResource,
                                   QUrl::fromLocalFile(folder.filePath(QStringLiteral("page.html"))))
                  .toByteArray(),
              QByteArray());

    // As the browser shows it: the document asks for the image, the view
    // paints; the local picture's red never shows.
    browser.resize(200, 100);
    browser.setHtml(QStringLiteral("<img src=\"%1\" width=50 height=50><img src=\"%2\" width=50 height=50>")
                        .arg(picture, QUrl::fromLocalFile(picture).toString()));
    const QImage shown = browser.viewport()->grab().toImage();
    int reds = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            reds += shown.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(reds, 0);

    // The program's own resources stay readable.
    const QUrl own(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, own).isNull());
}
