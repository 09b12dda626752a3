#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// The program's command-line options, declared on the lifetime manager's
// parser, and the texts of the help and version boxes.
class CCommandLineOptions : public QObject
{
    Q_OBJECT

public:
    // Outcome of parse().
    enum ParseResult
    {
        Continue = 0,
        Error = 1,
        ShowVersion = 2,
        ShowHelp = 3
    };

    // Registers Qt's help and version options and the program's options with
    // 'parser', which must outlive this object.
    explicit CCommandLineOptions(QCommandLineParser* parser, QObject* parent = nullptr);

    // Parses the application's arguments: Error (with the parser's text in
    // 'errorText'), else ShowVersion, else ShowHelp, else Continue.
    int parse(QString& errorText);
    // The same for a given argument list, whose first entry is the program.
    int parse(const QStringList& arguments, QString& errorText);

    // Whether parse ran; the parser's options read as not set before.
    bool isParsed() const { return m_Parsed; }

    QString getVersionText() const;
    QString getOptionTableText() const;
    QString getOptionRowText(const QCommandLineOption& option) const;
    QString getHelpText() const;

    const QCommandLineOption& getHelpOption() const { return m_HelpOption; }
    const QCommandLineOption& getVersionOption() const { return m_VersionOption; }
    const QCommandLineOption& getLayoutOption() const { return m_LayoutOption; }
    const QCommandLineOption& getConfigurationOption() const { return m_ConfigurationOption; }
    const QCommandLineOption& getControllerOption() const { return m_ControllerOption; }
    const QCommandLineOption& getDebugContextOption() const { return m_DebugContextOption; }
    const QCommandLineOption& getNoPluginsOption() const { return m_NoPluginsOption; }
    const QCommandLineOption& getSupportOption() const { return m_SupportOption; }
    const QList<QCommandLineOption>& getOptionList() const { return m_OptionList; }

private:
    QCommandLineParser* m_Parser;
    QCommandLineOption m_HelpOption;
    QCommandLineOption m_VersionOption;
    QCommandLineOption m_LayoutOption;
    QCommandLineOption m_ConfigurationOption;
    QCommandLineOption m_ControllerOption;
    QCommandLineOption m_DebugContextOption;
    QCommandLineOption m_NoPluginsOption;
    QCommandLineOption m_SupportOption;
    QList<QCommandLineOption> m_OptionList;
    bool m_Parsed = false;
};
