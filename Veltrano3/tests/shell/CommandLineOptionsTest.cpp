/*
 * Feeds argument lists to the program's command-line options and checks the result code, the error
 * text, the options found set and the HTML texts built for help and version. Each test, and each
 * case of the parse table, works on a fresh pair of Qt parser and option object, so nothing set by
 * one argument list reaches the next. Parsing goes through the option object, while the outcome is
 * read back from the parser that it shares. The one state outside these pairs is the application's
 * name, organisation and version, which the last test changes and puts back.
 */
#include "Veltrano3/shell/CommandLineOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The set options are compared in both directions: those listed must be set and all others must
// not. For an Error result the list is not looked at.
struct ParseCase
{
    QStringList arguments;
    int result;
    QString errorText;
    QStringList optionsSet;
};

// A parser set up as the program's start-up sets it up.
class ProgramParser
{
public:
    ProgramParser() : m_Options(&m_Parser)
    {
        m_Parser.setApplicationDescription(QStringLiteral("Telvor Qor Config Utility"));
        // Without this mode Qt would read -support as a row of one-letter options, s, u, p and so
        // on, and not as the option support.
        m_Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    }
    // Has to stay declared before the options. Members are constructed in this order, and the
    // options get the parser's address in their constructor.
    QCommandLineParser m_Parser;
    CCommandLineOptions m_Options;
};

} // namespace

TEST(CommandLineOptionsTest, ParseGivesResultErrorTextAndOptions)
{
    const QStringList all = {"help", "version", "configuration", "layout", "controller",
                             "debugContext", "noPlugins", "support"};
    // Both dash styles give the same option. Version wins over help although help comes first, and
    // both are still reported as set. A missing value and an unknown name each end in Error with a
    // text of their own.
    const ParseCase cases[] = {
        {{"-support"}, CCommandLineOptions::Continue, "", {"support"}},
        {{"--support"}, CCommandLineOptions::Continue, "", {"support"}},
        {{"--help", "--version"}, CCommandLineOptions::ShowVersion, "", {"help", "version"}},
        {{"--help"}, CCommandLineOptions::ShowHelp, "", {"help"}},
        {{"--layout"}, CCommandLineOptions::Error, "Missing value after '--layout'.", {}},
        {{"--bogus"}, CCommandLineOptions::Error, "Unknown option 'bogus'.", {}},
        {{"-controller", "QOR#10.0.0.5:1610", "-noPlugins"}, CCommandLineOptions::Continue, "",
         {"controller", "noPlugins"}},
    };
    for (const ParseCase& testCase : cases) {
        SCOPED_TRACE(testCase.arguments.join(' ').toStdString());
        ProgramParser program;
        QString errorText;
        // Qt takes the first entry as the program's name and skips it. Without it the first real
        // argument would be lost.
        const int result = program.m_Options.parse(QStringList{"Veltrano"} + testCase.arguments, errorText);
        EXPECT_EQ(result, testCase.result);
        EXPECT_EQ(errorText, testCase.errorText);
        if (result == CCommandLineOptions::Error)
            continue;
        for (const QString& name : all)
            EXPECT_EQ(program.m_Parser.isSet(name), testCase.optionsSet.contains(name)) << name.toStdString();
    }
}

TEST(CommandLineOptionsTest, ControllerValueIsTheFriendlyHardwareIdentifier)
{
    ProgramParser program;
    QString errorText;
    ASSERT_EQ(program.m_Options.parse({"Veltrano", "--controller", "QOR#192.168.1.42:1610"}, errorText), 0);
    // The hash sign and the colon belong to the value and come back unchanged. The option is
    // looked up through the object's own accessor, not by name.
    EXPECT_EQ(program.m_Parser.value(program.m_Options.getControllerOption()), "QOR#192.168.1.42:1610");
}

TEST(CommandLineOptionsTest, OptionTableListsHelpVersionThenTheOptionsInOrder)
{
    ProgramParser program;
    const QString table = program.m_Options.getOptionTableText();
    const QString header = "<TABLE cellspacing=\"10\"><TR><TH align=\"left\">Option</TH>"
                           "<TH align=\"left\">Description</TH></TR>";
    ASSERT_TRUE(table.startsWith(header)) << table.toStdString();
    ASSERT_TRUE(table.endsWith("</TABLE>"));

    // Header and closing table tag are cut off and the rest is split at the closing row tags. The
    // last piece is what follows the final row, so it must be empty and is taken off, which leaves
    // eight rows, each without its closing tag.
    QStringList rows = table.mid(header.size()).chopped(QStringLiteral("</TABLE>").size()).split("</TR>");
    ASSERT_EQ(rows.takeLast(), "");
    // Only the start of each row is compared, as the description follows. Value names stand in
    // angle brackets, which must be escaped to show up in HTML.
    const QStringList expectedStarts = {"<TR><TD>-h, --help</TD>",
                                        "<TR><TD>-v, --version</TD>",
                                        "<TR><TD>--configuration <I>&lt;filename&gt;</I></TD>",
                                        "<TR><TD>--layout <I>&lt;filename&gt;</I></TD>",
                                        "<TR><TD>--controller <I>&lt;UniqueHardwareID&gt;</I></TD>",
                                        "<TR><TD>--debugContext</TD>",
                                        "<TR><TD>--noPlugins</TD>",
                                        "<TR><TD>--support</TD>"};
    // Stops the test on a differing count, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(rows.size(), expectedStarts.size());
    for (int row = 0; row < rows.size(); ++row)
        EXPECT_TRUE(rows[row].startsWith(expectedStarts[row])) << rows[row].toStdString();
    EXPECT_TRUE(table.contains("<TR><TD>--layout <I>&lt;filename&gt;</I></TD>"
                               "<TD>Use an alternative layout file</TD></TR>"));
    // Help and version rows carry Qt's own descriptions.
    EXPECT_EQ(rows[0] + "</TR>", program.m_Options.getOptionRowText(program.m_Options.getHelpOption()));
    // The closing row tag was lost in the split, so the comparison before adds it while this one
    // leaves it out.
    EXPECT_EQ(rows[0], "<TR><TD>-h, --help</TD><TD>" + program.m_Options.getHelpOption().description() + "</TD>");
}

TEST(CommandLineOptionsTest, VersionAndHelpTexts)
{
    // These names belong to the whole process, so they are saved here and put back for the tests
    // that follow.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setOrganizationName("Quorvale");
    QCoreApplication::setApplicationName("Veltrano");
    QCoreApplication::setApplicationVersion("5.0.1.65");

    ProgramParser program;
    // Both texts are built while the test's names are in force and are compared only after the old
    // ones are back.
    const QString versionText = program.m_Options.getVersionText();
    const QString helpText = program.m_Options.getHelpText();

    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setApplicationVersion(version);

    EXPECT_EQ(versionText, "<B>Quorvale Veltrano (Version: 5.0.1.65)</B><BR>Telvor Qor Config Utility");
    // The help text is the version text followed by the option table with nothing between them, so
    // a change to either shows up here too.
    EXPECT_EQ(helpText, versionText + program.m_Options.getOptionTableText());
}
