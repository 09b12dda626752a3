/*
 * Declares the program's options on a parser owned elsewhere, turns an argument list into one
 * outcome code, and builds the rich text for the help and version boxes. The constructor has to
 * fill the parser before either parse overload runs, since an option the parser doesn't know is a
 * parse error. Nothing here shows a box or ends the program; the caller acts on the returned code.
 */
#include "Veltrano3/shell/CommandLineOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

CCommandLineOptions::CCommandLineOptions(QCommandLineParser* parser, QObject* parent)
    : QObject(parent), m_Parser(parser), m_HelpOption(parser->addHelpOption()),
      m_VersionOption(parser->addVersionOption()),
      m_LayoutOption(QStringLiteral("layout"), tr("Use an alternative layout file"), tr("filename")),
      m_ConfigurationOption(QStringLiteral("configuration"), tr("Use an alternative configuration file"),
                            tr("filename")),
      // The value is a friendly hardware identifier ("QOR#a.b.c.d:port").
      m_ControllerOption(QStringLiteral("controller"), tr("Specify a controller which Veltrano should use"),
                         tr("UniqueHardwareID")),
      m_DebugContextOption(QStringLiteral("debugContext"),
                           tr("Use this flag to use an OpenGL debug context. This creates the OpenGL.log "
                              "file with detailed error messages from the graphics driver.")),
      m_NoPluginsOption(QStringLiteral("noPlugins"),
                        tr("Use this flag, if Veltrano3 should start withouth plugins even when plugins "
                           "are installed (safemode).")),
      m_SupportOption(QStringLiteral("support"),
                      tr("Use this flag, if Veltrano3 should clean all Logfiles during startup. This also "
                         "implies, that noPlugins is set."))
{
    // Help and version stay out of this list because the initializers above already added them to
    // the parser. The list's order is also the row order in the help table, so configuration comes
    // before layout.
    m_OptionList = {m_ConfigurationOption, m_LayoutOption,    m_ControllerOption,
                    m_DebugContextOption,  m_NoPluginsOption, m_SupportOption};
    for (const QCommandLineOption& option : qAsConst(m_OptionList))
        m_Parser->addOption(option);
}

int CCommandLineOptions::parse(QString& errorText)
{
    return parse(QCoreApplication::arguments(), errorText);
}

int CCommandLineOptions::parse(const QStringList& arguments, QString& errorText)
{
    // Set before parsing, so isParsed() is also true after a failed attempt.
    m_Parsed = true;
    if (!m_Parser->parse(arguments)) {
        errorText = m_Parser->errorText();
        return Error;
    }
    // Version is tested first: with both --version and --help given, the result is ShowVersion.
    if (m_Parser->isSet(m_VersionOption))
        return ShowVersion;
    if (m_Parser->isSet(m_HelpOption))
        return ShowHelp;
    return Continue;
}

QString CCommandLineOptions::getVersionText() const
{
    return QStringLiteral("<B>") + QCoreApplication::organizationName() + QLatin1Char(' ')
        + QCoreApplication::applicationName() + QStringLiteral(" (Version: ")
        + QCoreApplication::applicationVersion() + QStringLiteral(")</B><BR>")
        + m_Parser->applicationDescription();
}

QString CCommandLineOptions::getOptionTableText() const
{
    QString text = QStringLiteral("<TABLE cellspacing=\"10\"><TR><TH align=\"left\">Option</TH>"
                                  "<TH align=\"left\">Description</TH></TR>");
    // These two aren't in m_OptionList and need rows of their own.
    text += getOptionRowText(m_HelpOption);
    text += getOptionRowText(m_VersionOption);
    for (const QCommandLineOption& option : m_OptionList)
        text += getOptionRowText(option);
    return text + QStringLiteral("</TABLE>");
}

QString CCommandLineOptions::getOptionRowText(const QCommandLineOption& option) const
{
    QStringList names;
    // One-letter names get a single dash, longer ones two: "h" becomes "-h", "layout" becomes
    // "--layout".
    for (const QString& name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString row = QStringLiteral("<TR><TD>") + names.join(QStringLiteral(", "));
    // Flags have no value name and skip this. The angle brackets are written as entities, or rich
    // text would take <filename> for a tag.
    if (!option.valueName().isEmpty())
        row += QStringLiteral(" <I>&lt;") + option.valueName() + QStringLiteral("&gt;</I>");
    return row + QStringLiteral("</TD><TD>") + option.description() + QStringLiteral("</TD></TR>");
}

QString CCommandLineOptions::getHelpText() const
{
    return getVersionText() + getOptionTableText();
}
