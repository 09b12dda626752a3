/*
 * Pins the fixed lists, maps and texts the widgets share, including their order and exact
 * spelling, so that a changed, moved or lost entry fails a test.
 */
#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/messages/WidgetsMessageIds.h"

#include <gtest/gtest.h>

using namespace QorWidgets;

TEST(WidgetConstantsTest, MessageIdentifiersInOrderAreTheirOwnNames)
{
    const QStringList expected = {"QWL_Exception", "QWL_FatalError", "QWL_ParameterValidationFailed",
                                  "QWL_APIFunctionCallFailed", "QWL_ConnectToSignalFailed", "QWL_InvalidFilename",
                                  "QWL_FileNotFound", "QWL_FileOpenFailed", "QWL_FileTooLarge", "QWL_OperationSucceded",
                                  "QWL_OperationAborted", "QWL_OperationUnsupported", "QWL_OperationFailed",
                                  "QWL_Information"};
    // Compares content and order at once, and each text letter by letter as it stands.
    EXPECT_EQ(widgetsMessageIdentifiers(), expected);
}

TEST(WidgetConstantsTest, ScriptVocabulariesKeepTheirOrder)
{
    const QStringList& words = scriptKeyWords();
    ASSERT_EQ(words.size(), 27);
    EXPECT_EQ(words.first(), "and");
    EXPECT_EQ(words.at(10), "function");
    EXPECT_EQ(words.last(), "while");

    const QStringList& names = scriptFunctionNames();
    ASSERT_EQ(names.size(), 158);
    EXPECT_EQ(names.first(), "QorDump");
    EXPECT_EQ(names.at(7), "acos");
    // Checks two neighbours without fixing their position. If the first name were missing,
    // indexOf() would give -1 and the lookup would land on entry 0, which does not match either.
    EXPECT_EQ(names.at(names.indexOf("map_AddParam") + 1), "map_AddPoint");
    EXPECT_EQ(names.last(), "writeFileOnClient");
    // Works on a copy and returns how many entries were removed, so 0 means that each name occurs
    // once.
    EXPECT_EQ(QStringList(names).removeDuplicates(), 0);
}

TEST(WidgetConstantsTest, LutSizeLabelsMapToModuloByExactLabel)
{
    // From 2x2 to 33x33 the modulo is 64 / (n - 1), such as 64 / 16 = 4 for 17x17. The label 64x64
    // stands outside this rule with 1, and 65x65, which would fit it, is not in the map.
    const struct
    {
        const char* label;
        int modulo; // 0: not in the map
    } cases[] = {{"64x64", 1}, {"33x33", 2}, {"17x17", 4}, {"9x9", 8}, {"5x5", 16},
                 {"3x3", 32},  {"2x2", 64},  {"65x65", 0}, {"4x4", 0}, {"3X3", 0}};
    for (const auto& c : cases) {
        // The key has to match exactly, so the capital X in "3X3" finds nothing. constFind() also
        // leaves the map as it is, where operator[] on a non-const map would add the missing key.
        const auto found = lutSizeToModuloMap().constFind(c.label);
        if (c.modulo == 0)
            EXPECT_EQ(found, lutSizeToModuloMap().constEnd()) << c.label;
        else
            EXPECT_EQ(found.value(), c.modulo) << c.label;
    }
}

TEST(WidgetConstantsTest, AcceptedNodeTypesByClass)
{
    const int SET = 8;
    const int BIN = 9;
    const QStringList classes = classesWithAcceptedNodeTypes();
    ASSERT_EQ(classes.size(), 25);
    for (const QString& name : classes) {
        EXPECT_FALSE(acceptsNodeType(name, SET)) << name.toStdString();
        // Two classes take binary nodes; a further one in the list would fail here until it is
        // added.
        const bool binary = name == "QorBinaryFileLoader" || name == "QorOscillographViewer";
        EXPECT_EQ(acceptsNodeType(name, BIN), binary) << name.toStdString();
    }
    for (const char* name : {"QorSimpleLabel", "QorSimpleLineEdit", "QorSimpleTextEdit"}) {
        // Goes through types 1 to 10, so these three classes must accept each of them except 8 and
        // 9.
        for (int type = 1; type <= 10; ++type)
            EXPECT_EQ(acceptsNodeType(name, type), type != SET && type != BIN) << name << " " << type;
    }
    EXPECT_EQ(acceptedNodeTypes("QorSimpleSlider"), (QList<int>{1, 2, 3, 4}));
    // An unknown class gives an empty list, which means that it accepts no type.
    EXPECT_TRUE(acceptedNodeTypes("QorNoSuchWidget").isEmpty());
}

TEST(WidgetConstantsTest, CommentExpressionsFindTheBlockComment)
{
    const QString text = "a /* b */";
    EXPECT_EQ(commentStartExpression().indexIn(text), 2);
    EXPECT_EQ(commentEndExpression().indexIn(text), 7);
    // A blank between the two characters makes it no comment, and indexIn() returns -1 for no
    // match.
    EXPECT_EQ(commentStartExpression().indexIn("a * / b"), -1);
}

TEST(WidgetConstantsTest, PathAndConverterTexts)
{
    // The prefix ends with the dot, so a job name can be appended directly.
    EXPECT_EQ(jobPrefix(), "usr.job.");
    EXPECT_EQ(selectedJobNodePath(), "stat.job.SelectedNode");
    EXPECT_EQ(svgGeneratorText(), "This file is made by the TELVOR Veltrano 3 PylToSvg converter.");
    EXPECT_EQ(svgCoordinateTransformId(), "PYL2SVG_Coordinate_Transform");
    EXPECT_EQ(igesDefaultUnit(), "MM");
}
