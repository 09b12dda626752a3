/*
 * Runs the script highlighter over small documents and compares the resulting character formats
 * with an expected colour, weight and slant. Each table row names a text and a run of characters
 * in one of its blocks; the positions that differ are collected in a string, so an empty string
 * means success. A second test highlights one text with two versions of the word lists and expects
 * equal formats. No event loop runs here, so both tests call rehighlight themselves before they
 * read a layout.
 */
#include "QorWidgets/script/QorSimpleScriptEditor.h"
#include "QorWidgets/script/ScriptHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

enum class Fmt { Plain, Keyword, NodePath, SimpleVariable, Function, String, Comment };

struct Look
{
    QColor colour;
    bool bold;
    bool italic;
};

Look expectedLook(Fmt format)
{
    switch (format) {
    case Fmt::Keyword:
        return {Qt::darkBlue, true, false};
    case Fmt::NodePath:
        return {Qt::darkBlue, false, true};
    case Fmt::SimpleVariable:
        return {Qt::darkRed, false, true};
    case Fmt::Function:
        return {Qt::blue, true, false};
    case Fmt::String:
        return {Qt::blue, false, false};
    case Fmt::Comment:
        return {Qt::darkGreen, false, true};
    // Plain text has no look to compare; mismatches recognises it by a missing foreground colour.
    case Fmt::Plain:
        break;
    }
    return {};
}

// The highlighter's format of one character: the last range that covers it.
const QTextLayout::FormatRange* rangeAt(const QTextBlock& block, int position, QVector<QTextLayout::FormatRange>& keep)
{
    // formats() returns a copy, so the caller supplies the vector that holds it. The returned
    // pointer points into keep and is valid while keep lives unchanged.
    keep = block.layout()->formats();
    const QTextLayout::FormatRange* found = nullptr;
    for (const auto& range : keep) {
        // A range that starts at 1 with length 4 covers positions 1 to 4. The loop does not stop
        // at a hit, so a later range wins over an earlier one.
        if (position >= range.start && position < range.start + range.length)
            found = &range;
    }
    return found;
}

// Describes every character of [position, position + length) of a block that
// does not carry the expected format; empty when all do.
std::string mismatches(const QTextDocument& document, int blockNumber, int position, int length, Fmt expected)
{
    // Positions count from the start of this block, not from the start of the document.
    const QTextBlock block = document.findBlockByNumber(blockNumber);
    std::string out;
    for (int p = position; p < position + length; ++p) {
        QVector<QTextLayout::FormatRange> keep;
        const QTextLayout::FormatRange* range = rangeAt(block, p, keep);
        // A range without a foreground colour counts as plain, just like no range at all.
        const bool coloured = range && range->format.hasProperty(QTextFormat::ForegroundBrush);
        bool ok;
        if (expected == Fmt::Plain) {
            ok = !coloured;
        } else {
            const Look look = expectedLook(expected);
            ok = coloured && range->format.foreground().color() == look.colour
                && (range->format.fontWeight() == QFont::Bold) == look.bold
                && range->format.fontItalic() == look.italic;
        }
        // Goes on after a mismatch, so a failure lists the wrong positions together, such as " 4
        // 5".
        if (!ok)
            out += " " + std::to_string(p);
    }
    return out;
}

struct HighlightCase
{
    const char* text;
    int block;
    int position;
    int length;
    Fmt format;
};

const HighlightCase g_Cases[] = {
    {"for", 0, 0, 3, Fmt::Keyword},
    {"before format", 0, 0, 13, Fmt::Plain},
    {"For", 0, 0, 3, Fmt::Plain},
    {"SIN", 0, 0, 3, Fmt::Plain},
    {"x=sin(y)", 0, 1, 4, Fmt::Function},
    {"x=sin(y)", 0, 0, 1, Fmt::Plain},
    {"x=sin(y)", 0, 5, 3, Fmt::Plain},
    {"$usr.var.speed$", 0, 0, 15, Fmt::NodePath},
    {"$speed$", 0, 0, 7, Fmt::SimpleVariable},
    {"$a$ + $b.c$", 0, 0, 3, Fmt::SimpleVariable},
    {"$a$ + $b.c$", 0, 3, 8, Fmt::NodePath},
    {"x = \"a\" + \"b\";", 0, 4, 9, Fmt::String},
    {"\"for $speed$\"", 0, 0, 13, Fmt::String},
    {"s = \"a // b\";", 0, 4, 3, Fmt::String},
    {"s = \"a // b\";", 0, 7, 6, Fmt::Comment},
    {"a\n/* x\ny\nz */\nb", 0, 0, 1, Fmt::Plain},
    {"a\n/* x\ny\nz */\nb", 1, 0, 4, Fmt::Comment},
    {"a\n/* x\ny\nz */\nb", 2, 0, 1, Fmt::Comment},
    {"a\n/* x\ny\nz */\nb", 3, 0, 4, Fmt::Comment},
    {"a\n/* x\ny\nz */\nb", 4, 0, 1, Fmt::Plain},
    {"x /* open\nfor y\n\nz", 0, 2, 7, Fmt::Comment},
    {"x /* open\nfor y\n\nz", 1, 0, 5, Fmt::Comment},
    {"x /* open\nfor y\n\nz", 3, 0, 1, Fmt::Comment},
    {"/*/ x", 0, 0, 3, Fmt::Comment},
    {"/*/ x", 0, 3, 2, Fmt::Plain},
};

TEST(ScriptHighlighterTest, FormatsEachConstructAsTheLanguageReads)
{
    for (const HighlightCase& c : g_Cases) {
        QTextDocument document;
        document.setPlainText(QString::fromUtf8(c.text));
        CScriptHighlighter highlighter(&document, QorSimpleScriptEditor::g_keyWords,
                                       QorSimpleScriptEditor::g_functionNames);
        // The highlighter would otherwise do its first pass later from the event loop, and the
        // layout would still be without formats.
        highlighter.rehighlight();
        EXPECT_EQ(mismatches(document, c.block, c.position, c.length, c.format), "")
            << c.text << " block " << c.block << " at " << c.position;
    }
}

TEST(ScriptHighlighterTest, EmptyWordsAreLeftOut)
{
    const QString text = QStringLiteral("for x=sin(y) while\n$a$ // c");
    QTextDocument plain;
    plain.setPlainText(text);
    CScriptHighlighter reference(&plain, {"for", "while"}, {"sin"});
    QTextDocument withEmpty;
    withEmpty.setPlainText(text);
    // The empty words stand at the start, at the end and beside real ones; the formats must equal
    // those of the lists without them.
    CScriptHighlighter highlighter(&withEmpty, {"", "for", "while", ""}, {"sin", ""});
    reference.rehighlight();
    highlighter.rehighlight();
    // Without this check, two documents with no formats at all would pass as equal.
    ASSERT_FALSE(plain.firstBlock().layout()->formats().isEmpty());
    for (int b = 0; b < plain.blockCount(); ++b) {
        const auto expected = plain.findBlockByNumber(b).layout()->formats();
        const auto actual = withEmpty.findBlockByNumber(b).layout()->formats();
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(actual.size(), expected.size()) << b;
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].start, expected[i].start);
            EXPECT_EQ(actual[i].length, expected[i].length);
            EXPECT_EQ(actual[i].format, expected[i].format);
        }
    }
}

} // namespace
