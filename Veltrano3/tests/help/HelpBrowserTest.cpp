#include "Veltrano3/help/HelpBrowser.h"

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

TEST(HelpBrowser, WithoutAnEngineLoadsLikeATextBrowser)
{
    CHelpBrowser browser;
    EXPECT_FALSE(browser.loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("qthelp://quorvale/Veltrano/index.html")))
                     .isValid());
    browser.highlightSearchTerms();
}
