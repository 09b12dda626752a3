// The message databases the program loads against the reports of the source
// tree: every identifier a module reports has an entry, every entry belongs to
// a report, and every parameter a report passes shows in its entry's texts.
// The reports are read from the sources when the test runs, so a new report
// without its texts fails here.
#include "TLV_Common/messages/MessageDatabase.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace MessageDatabasesTest {

// What the sources report under one identifier: the parameter names passed and
// the places (file:line) that pass them.
struct Reported
{
    // A set, so a name passed at several places counts once. The names of all places that report
    // the identifier are pooled here.
    QSet<QString> parameters;
    // One entry per report found, in the order of the scan. The tests quote only the first three
    // in a failure.
    QStringList places;
};

// What a scanner has gathered over all the sources given to it, so the names passed for one
// identifier in different files meet in one entry.
struct ScanResult
{
    QMap<QString, Reported> reports;
    QStringList unreadable; // reports whose parameter name the scan cannot read
};

// The module identifiers in code, and the Kovlink system messages' names.
const QRegularExpression& identifierPattern()
{
    // The first alternative asks for a lower-case letter after the prefix and stops at digits and
    // underscores, so VT_BufferOverrun matches and VT_BOOLEAN does not. The second alternative
    // takes the quotes into the match, because those names appear only as text; callers have to
    // remove the quotes before using the match as a key.
    static const QRegularExpression pattern(
        QStringLiteral(R"x(\b(?:WCL|CAL|QWL|VT|PLG)_[A-Z][A-Za-z]*[a-z][A-Za-z]*\b|"CL_[A-Z_]+")x"));
    return pattern;
}

// A text literal, bare or wrapped in one of Qt's string makers.
std::optional<QString> literalText(const QString& argument)
{
    // The anchors demand that the whole argument is one literal: QStringLiteral("FILE") gives
    // FILE, while "FILE" + suffix gives nothing.
    static const QRegularExpression literal(QStringLiteral(
        R"x(^\s*(?:QStringLiteral|QString::fromLatin1|QLatin1String|QString)?\s*\(?\s*"([^"]*)"\s*\)?\s*$)x"));
    const QRegularExpressionMatch match = literal.match(argument);
    if (match.hasMatch())
        return match.captured(1);
    // No value, rather than an empty string, lets callers tell an argument that is no literal from
    // the literal "".
    return std::nullopt;
}

// The source without comments; string and character literals stay whole.
QString withoutComments(const QString& source)
{
    QString result;
    result.reserve(source.size());
    // The loop has no step of its own: each branch must move i forward, or the loop would never
    // end.
    for (int i = 0; i < source.size();) {
        const QChar c = source.at(i);
        // Comment marks are looked for only outside literals, since the quote branch below
        // consumes a literal in one go. A text such as "a // b" therefore survives.
        if (source.midRef(i, 2) == QLatin1String("//")) {
            const int end = source.indexOf(QLatin1Char('\n'), i);
            // Stops on the newline, not behind it, so the last branch copies it and the line count
            // stays right.
            i = end < 0 ? source.size() : end;
        } else if (source.midRef(i, 2) == QLatin1String("/*")) {
            const int end = source.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? source.size() : end + 2;
            // Keeps the line count for the places.
            result += QString(source.midRef(i, stop - i).count(QLatin1Char('\n')), QLatin1Char('\n'));
            i = stop;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = i + 1;
            // A backslash takes the next character with it, so the escaped quote in "a\"b" does
            // not end the literal. Afterwards j stands on the closing quote, and the copy includes
            // both quotes.
            while (j < source.size() && source.at(j) != c)
                j += source.at(j) == QLatin1Char('\\') ? 2 : 1;
            result += source.midRef(i, j + 1 - i);
            i = j + 1;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

// The opening parenthesis of the call whose argument list holds `position`,
// or -1 outside any call of the statement.
int enclosingCall(const QString& source, int position)
{
    // Counts the brackets closed to the right that still wait for their opening. In f(a, g(b), ID)
    // the walk back from ID meets the ")" of g (depth 1), its "(" (depth 0) and then the "(" of f
    // at depth 0, which is the result.
    int depth = 0;
    for (int i = position - 1; i >= 0; --i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            ++depth;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            if (depth == 0)
                return c == QLatin1Char('(') ? i : -1;
            --depth;
        } else if (c == QLatin1Char(';') && depth == 0) {
            // A semicolon at depth 0 ends the previous statement. One inside a bracket pair
            // already passed, such as a lambda's body, does not stop the walk.
            return -1;
        }
    }
    return -1;
}

// The top-level arguments of the call opened at `open`, as [begin, end) spans.
QVector<QPair<int, int>> callArguments(const QString& source, int open)
{
    QVector<QPair<int, int>> spans;
    // Only commas at depth 0 separate arguments, so f(a, b) passed as a value stays one argument.
    int depth = 0;
    int start = open + 1;
    for (int i = open + 1; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('"')) {
            // Steps over the whole literal, so the comma in tr("x, y") splits nothing. The loop
            // ends on the closing quote, and the outer loop moves past it.
            for (++i; i < source.size() && source.at(i) != QLatin1Char('"');)
                i += source.at(i) == QLatin1Char('\\') ? 2 : 1;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (depth == 0) {
                // The closing parenthesis ends the last argument. A call without arguments still
                // gives one span, an empty one.
                spans.append({start, i});
                return spans;
            }
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            spans.append({start, i});
            start = i + 1;
        }
    }
    // Reached only when the text ends before the call is closed; the argument still open is then
    // left out.
    return spans;
}

// The text just before `position`: enough for a name or a declaration.
QString textBefore(const QString& source, int position)
{
    // Near the start of the source the window shrinks: position 50 gives the 50 characters from 0.
    const int from = qMax(0, position - 200);
    return source.mid(from, position - from);
}

// Takes the name directly before the parenthesis, without its object: "h->appendMessage(" gives
// appendMessage. The result is empty when no name stands there.
QString calledName(const QString& source, int open)
{
    static const QRegularExpression name(QStringLiteral(R"x(([A-Za-z_]\w*)\s*$)x"));
    return name.match(textBefore(source, open)).captured(1);
}

// The last assignment to the variable `name` before `position`, within a few
// dozen lines; empty when there is none.
QString assignedText(const QString& source, const QString& name, int position)
{
    const int from = qMax(0, position - 3000);
    // The lookahead keeps a comparison with == from passing as an assignment. The captured text is
    // the whole right-hand side up to the semicolon, which may hold several identifiers, as in a
    // conditional expression.
    const QRegularExpression assignment(QStringLiteral(R"x(\b%1\s*=(?!=)\s*([^;]*);)x").arg(name));
    QString last;
    // Each match replaces the one before, so the assignment nearest above the position wins.
    for (auto it = assignment.globalMatch(source.mid(from, position - from)); it.hasNext();)
        last = it.next().captured(1);
    return last;
}

// A parameter name as an argument passes it: a literal, or a variable that was
// just given a literal.
std::optional<QString> parameterName(const QString& argument, const QString& source, int position)
{
    if (const auto text = literalText(argument))
        return text;
    static const QRegularExpression variable(QStringLiteral(R"x(^\s*([A-Za-z_]\w*)\s*$)x"));
    const QRegularExpressionMatch match = variable.match(argument);
    // Follows the variable one step only. With no assignment found, the searched text is empty and
    // literalText() gives no value, as it does for a variable set from another variable or a call.
    if (match.hasMatch())
        return literalText(assignedText(source, match.captured(1), position));
    return std::nullopt;
}

// Lines count from 1. The result fits the real file only because withoutComments() keeps the
// newlines of the comments it removes.
int lineOf(const QString& source, int position)
{
    return source.leftRef(position).count(QLatin1Char('\n')) + 1;
}

// Results add up over calls of scan(), so one scanner can take a whole tree and be asked once at
// the end. A scan that must stand alone needs its own scanner.
class SourceScanner
{
public:
    // `module` names the identifier its handler reports caught exceptions under.
    void scan(const QString& fileName, const QString& text, const QString& exceptionIdentifier)
    {
        // All positions below refer to this stripped text, never to the original one. Identifiers
        // that are only mentioned in comments do not count as reports.
        const QString source = withoutComments(text);
        // An empty identifier means that the module's appendException calls are not recorded.
        if (!exceptionIdentifier.isEmpty())
            scanExceptions(fileName, source, exceptionIdentifier);
        for (auto it = identifierPattern().globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // A Kovlink name matches with its quotes; without them the key equals the name of its
            // database entry.
            const QString identifier = match.captured(0).remove(QLatin1Char('"'));
            // On the first line lastIndexOf() gives -1, so the line starts at 0.
            const int lineStart = source.lastIndexOf(QLatin1Char('\n'), match.capturedStart()) + 1;
            const QString line = source.mid(lineStart, source.indexOf(QLatin1Char('\n'), match.capturedEnd()) - lineStart);
            // Tests the whole line, because a declaration can hold the identifier twice, once as
            // the variable and once in the text assigned to it. Both matches must be skipped, or
            // the declaration alone would count as a report.
            if (line.contains(QRegularExpression(QStringLiteral(R"x(QString\s+%1\s*=)x").arg(identifier))))
                continue; // the identifier's declaration
            const QString place = QStringLiteral("%1:%2").arg(fileName).arg(lineOf(source, match.capturedStart()));
            // Creates the entry on first sight. An identifier outside any call, as in "return
            // VT_BufferOverrun;", thus counts as reported, with no parameters of its own.
            Reported& reported = m_result.reports[identifier];
            reported.places.append(place);
            const int open = enclosingCall(source, match.capturedStart());
            if (open >= 0)
                scanCall(source, open, match.capturedStart(), {identifier}, place);
        }
        // Runs after the loop above, which has recorded identifiers assigned to a variable but saw
        // no call around them. This pass adds the parameters of the call that uses the variable.
        scanForwardedIdentifiers(fileName, source);
    }

    const ScanResult& result() const { return m_result; }

private:
    void addParameter(const QString& identifier, const QString& argument, const QString& source, int position,
                      const QString& place)
    {
        // Takes the literal right after an opening brace. In {{"NODEID", id}, {"FWNAME", name}}
        // the outer brace is followed by another brace and gives nothing; the inner two give
        // NODEID and FWNAME.
        static const QRegularExpression pairList(QStringLiteral(R"x(\{\s*"([^"]+)\")x"));
        if (argument.trimmed().startsWith(QLatin1Char('{'))) {
            for (auto it = pairList.globalMatch(argument); it.hasNext();)
                m_result.reports[identifier].parameters.insert(it.next().captured(1));
        } else if (const auto name = parameterName(argument, source, position)) {
            m_result.reports[identifier].parameters.insert(*name);
        } else {
            // Recorded with its place and text so that the test over the source tree fails on it;
            // dropping it would hide a parameter that no text shows.
            m_result.unreadable.append(QStringLiteral("%1 %2: %3").arg(place, identifier, argument.trimmed()));
        }
    }

    // A report call: appendMessage(identifier, sender, place, NAME, value, ...);
    // a Kovlink system message with its addParameter calls; or a helper that
    // takes the name/value pairs right after the identifier.
    void scanCall(const QString& source, int open, int position, const QStringList& identifiers,
                  const QString& place)
    {
        // Recognizes the construction of a named CSystemMessage by the text before its
        // parenthesis. The parameters then come from later statements, not from this argument
        // list.
        static const QRegularExpression systemMessage(QStringLiteral(R"x(CSystemMessage\s+\w+\s*$)x"));
        static const QRegularExpression added(QStringLiteral(R"x(addParameter\(\s*"([^"]+)\")x"));
        const QVector<QPair<int, int>> arguments = callArguments(source, open);
        if (systemMessage.match(textBefore(source, open)).hasMatch()) {
            // Reads only up to the next addMessage, so the parameters of a message built further
            // down are not credited to this one.
            const int end = source.indexOf(QLatin1String("addMessage"), open);
            for (auto it = added.globalMatch(source.mid(open, end - open)); it.hasNext();) {
                const QString name = it.next().captured(1);
                for (const QString& identifier : identifiers)
                    m_result.reports[identifier].parameters.insert(name);
            }
            // The constructor's own arguments are no name/value pairs and must not reach the loop
            // below.
            return;
        }
        // In appendMessage the arguments 0 to 2 are identifier, sender and place, so the names
        // stand at 3, 5, 7 and so on.
        int first = 3;
        if (calledName(source, open) != QLatin1String("appendMessage")) {
            int index = 0;
            // Passes the arguments that end before the identifier. In reportMessage(place, ID,
            // "PARAM", v) the first one is passed, index stops at 1 on the identifier, and the
            // names start at 2.
            while (index < arguments.size() && arguments.at(index).second < position)
                ++index;
            first = index + 1;
        }
        // Steps by two because a value follows each name. Values are never read, so they may be
        // any expression.
        for (int index = first; index < arguments.size(); index += 2) {
            const QString argument = source.mid(arguments.at(index).first,
                                                arguments.at(index).second - arguments.at(index).first);
            for (const QString& identifier : identifiers)
                addParameter(identifier, argument, source, position, place);
        }
    }

    // appendMessage(variable, ...), the variable just given one of some identifiers.
    void scanForwardedIdentifiers(const QString& fileName, const QString& source)
    {
        static const QRegularExpression call(QStringLiteral(R"x(\bappendMessage\s*\()x"));
        static const QRegularExpression variable(QStringLiteral(R"x(^\s*([A-Za-z_]\w*)\s*$)x"));
        for (auto it = call.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // The match ends with the opening parenthesis, so its last character is the position
            // callArguments() expects.
            const int open = match.capturedEnd() - 1;
            const QVector<QPair<int, int>> arguments = callArguments(source, open);
            if (arguments.isEmpty())
                continue;
            const QString first = source.mid(arguments.first().first, arguments.first().second - arguments.first().first);
            const QRegularExpressionMatch name = variable.match(first);
            // An identifier written directly in the call was already handled by scan(). A first
            // argument that is no plain name, such as the typed parameter in a declaration of
            // appendMessage, has no assignment to look up.
            if (!name.hasMatch() || identifierPattern().match(first).hasMatch())
                continue;
            QStringList identifiers;
            // One assignment may choose between identifiers, as in "a ?
            // VT_NewTransformationCanceled : VT_InvisibleTransformationCanceled". Each of them
            // then gets all the parameters of the call.
            for (auto found = identifierPattern().globalMatch(assignedText(source, name.captured(1), open));
                 found.hasNext();)
                identifiers.append(found.next().captured(0).remove(QLatin1Char('"')));
            // Without such an assignment the call forwards its caller's identifier
            // and names; the callers are reports of their own.
            if (!identifiers.isEmpty())
                scanCall(source, open, open, identifiers,
                         QStringLiteral("%1:%2").arg(fileName).arg(lineOf(source, open)));
        }
    }

    void scanExceptions(const QString& fileName, const QString& source, const QString& identifier)
    {
        static const QRegularExpression call(QStringLiteral(R"x(\bappendException\s*\()x"));
        static const QRegularExpression declaration(QStringLiteral(R"x((?:void|virtual)\s+[\w:]*$)x"));
        for (auto it = call.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Text such as "void CName::" before the match marks a declaration or definition of
            // appendException, which reports nothing itself.
            if (declaration.match(textBefore(source, match.capturedStart())).hasMatch())
                continue;
            Reported& reported = m_result.reports[identifier];
            // The name does not appear at the call, so it is entered here. The module's exception
            // entry must therefore show %DETAILS.
            reported.parameters.insert(QStringLiteral("DETAILS"));
            reported.places.append(QStringLiteral("%1:%2").arg(fileName).arg(lineOf(source, match.capturedStart())));
        }
    }

    ScanResult m_result;
};

// The reports of every module's sources (tests excluded, which report what
// they like).
ScanResult scanSourceTree(const QString& root)
{
    // The identifier each module's handler reports caught exceptions under; the
    // plug-in's exceptions reach the program's host interface as PLG_Exception.
    const QList<QPair<QString, QString>> modules{{QStringLiteral("TLV_Common"), QStringLiteral("WCL_Exception")},
                                                 {QStringLiteral("TLV_Kovlink"), QString()},
                                                 {QStringLiteral("TLV_CAL"), QStringLiteral("CAL_Exception")},
                                                 {QStringLiteral("QorWidgets"), QStringLiteral("QWL_Exception")},
                                                 {QStringLiteral("Veltrano3"), QStringLiteral("VT_Exception")},
                                                 {QStringLiteral("VeltranoPlugins"), QString()}};
    // One scanner for all modules: an identifier reported in several of them gets the parameters
    // of all.
    SourceScanner scanner;
    for (const auto& [folder, exceptionIdentifier] : modules) {
        QDirIterator files(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = QDir(root).relativeFilePath(path);
            // The tests folder is looked for in the path relative to the root, so a source tree
            // that itself lies below a folder named tests is still scanned.
            if (relative.contains(QLatin1String("/tests/")) || path.endsWith(QLatin1String("MessageIds.h")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                scanner.scan(relative, QString::fromUtf8(file.readAll()), exceptionIdentifier);
        }
    }
    return scanner.result();
}

// The symbolic names a message file defines.
QStringList definedNames(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Takes only a name that directly follows the opening of a context, not other name elements.
    static const QRegularExpression name(QStringLiteral(R"x(<context>\s*<name>([^<]+)</name>)x"));
    QStringList names;
    for (auto it = name.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

// Pools the names from caption, cause and remedy: a parameter counts as shown when one of the
// three texts uses it.
QSet<QString> placeholders(const TLV_Common::CMessageDatabase& database, const QString& identifier)
{
    // A name runs over capitals, digits and underscores and ends at the first other character, so
    // "%FILE." gives FILE.
    static const QRegularExpression placeholder(QStringLiteral(R"x(%([\p{Lu}\p{Nd}_]+))x"));
    QSet<QString> names;
    for (const QString& text :
         {database.getCaption(identifier), database.getCause(identifier), database.getRemedy(identifier)})
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            names.insert(it.next().captured(1));
    return names;
}

// Ends with a slash because callers append file names directly. The environment must name the
// build folder when the tests run.
QString messagesFolder()
{
    return qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Messages/");
}

// Identifiers that no code of this tree reports, with the reason their entry stays.
const QMap<QString, const char*> kReportedElsewhere{
    {QStringLiteral("FW_INFO"), "sent by the controller's firmware"},
    {QStringLiteral("FW_TEMPERATURE"), "sent by the controller's firmware"},
    {QStringLiteral("FW_OVERTEMP"), "sent by the controller's firmware"},
    {QStringLiteral("WCL_TestError"), "reported by the common library's tests through the shipped database"},
    {QStringLiteral("WCL_TestInformation"), "reported by the common library's tests through the shipped database"},
    {QStringLiteral("WCL_TestSuccess"), "reported by the common library's tests through the shipped database"},
    {QStringLiteral("WCL_TestWarning"), "reported by the common library's tests through the shipped database"},
};

// Parameters an entry deliberately leaves out of its texts, with the reason.
const QMap<QPair<QString, QString>, const char*> kDeliberatelySilent{
    {{QStringLiteral("WCL_ErrorParsingXMLData"), QStringLiteral("XML_DATA")},
     "the whole unreadable text, too long for a cause; the message log keeps it, the cause names line and column"},
};

// Compares sources and databases in both directions. Most checks do not stop the test, so one run
// lists all mismatches; the assertions stop it only where the later checks would have nothing to
// work on.
TEST(MessageDatabases, EveryReportedIdentifierHasAnEntryThatUsesItsParametersAndNoEntryIsLeftOver)
{
    const ScanResult scanned = scanSourceTree(qEnvironmentVariable("VELTRANO_SOURCE_DIR"));
    // The scan found the reports at all (a broken pattern finds nothing).
    ASSERT_TRUE(scanned.reports.contains(QStringLiteral("CAL_KovlinkFunctionCallFailed")));
    EXPECT_TRUE(scanned.unreadable.isEmpty()) << scanned.unreadable.join(QLatin1Char('\n')).toStdString();

    TLV_Common::CMessageDatabase database;
    // Names the file to look into when a check fails, and serves below as the list of all defined
    // entries.
    QMap<QString, QString> fileOf;
    const QStringList files = QDir(messagesFolder()).entryList({QStringLiteral("*_en.ts")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << messagesFolder().toStdString();
    for (const QString& file : files) {
        ASSERT_TRUE(database.appendFile(messagesFolder() + file)) << file.toStdString();
        for (const QString& name : definedNames(messagesFolder() + file))
            fileOf.insert(name, file);
    }

    for (auto it = scanned.reports.cbegin(); it != scanned.reports.cend(); ++it) {
        const QString& identifier = it.key();
        const std::string where = it.value().places.mid(0, 3).join(QStringLiteral(", ")).toStdString();
        if (!database.hasEntry(identifier)) {
            ADD_FAILURE() << identifier.toStdString() << " is reported (" << where << ") but has no entry";
            // Without an entry the checks of its texts would only repeat the same failure.
            continue;
        }
        EXPECT_FALSE(database.getCaption(identifier).isEmpty()) << identifier.toStdString();
        EXPECT_FALSE(database.getCause(identifier).isEmpty()) << identifier.toStdString();
        EXPECT_FALSE(database.getRemedy(identifier).isEmpty()) << identifier.toStdString();
        // Only the first letter counts, in either case: "Warning" gives W, found at index 2, while
        // "Unknown" gives U and -1, which fails.
        EXPECT_NE(QStringLiteral("SIWE").indexOf(database.getSeverity(identifier).left(1).toUpper()), -1)
            << identifier.toStdString();
        const QSet<QString> used = placeholders(database, identifier);
        // First direction: a parameter that is passed must be visible to the user, unless
        // kDeliberatelySilent names this identifier and parameter together.
        for (const QString& parameter : it.value().parameters)
            if (!used.contains(parameter) && !kDeliberatelySilent.contains({identifier, parameter}))
                ADD_FAILURE() << identifier.toStdString() << " (" << fileOf.value(identifier).toStdString()
                              << ") does not show the parameter " << parameter.toStdString() << " passed at "
                              << where;
        // Second direction: a placeholder needs a report that fills it. The parameters are pooled
        // over all places, so one place passing the name is enough.
        for (const QString& name : used)
            EXPECT_TRUE(it.value().parameters.contains(name))
                << identifier.toStdString() << " uses %" << name.toStdString() << ", which no report passes";
    }
    // An entry whose last report was removed fails here, unless kReportedElsewhere gives a reason
    // to keep it.
    for (auto it = fileOf.cbegin(); it != fileOf.cend(); ++it)
        EXPECT_TRUE(scanned.reports.contains(it.key()) || kReportedElsewhere.contains(it.key()))
            << it.key().toStdString() << " in " << it.value().toStdString() << " is reported by nothing";
    // Keeps the list of exceptions current: a name in it whose entry is gone fails too.
    for (auto it = kReportedElsewhere.cbegin(); it != kReportedElsewhere.cend(); ++it)
        EXPECT_TRUE(fileOf.contains(it.key())) << it.key().toStdString() << ": " << it.value();
}

// With German chosen the message view once showed empty entries of severity
// "Unknown": no German databases are shipped. Every language the program
// offers (English and each GUI translation) shows every message's caption,
// text and severity.
TEST(MessageDatabases, EveryOfferedLanguageGivesEveryMessageItsCaptionTextAndSeverity)
{
    // German also when no GUI translation is built: the option may name it.
    QStringList languages{QStringLiteral("en"), QStringLiteral("de")};
    const QString translations = qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Translations/");
    for (const QString& file : QDir(translations).entryList({QStringLiteral("Veltrano_*.qm")}, QDir::Files)) {
        // Takes the two letters after the first underscore: both "Veltrano_de.qm" and
        // "Veltrano_de_AT.qm" give "de".
        const QString code = file.mid(file.indexOf(QLatin1Char('_')) + 1).left(2);
        if (!languages.contains(code))
            languages << code;
    }

    TLV_Common::CMessageDatabase english;
    // The English files set the names that each language has to answer for.
    QStringList names;
    for (const QString& file : QDir(messagesFolder()).entryList({QStringLiteral("*_en.ts")}, QDir::Files)) {
        ASSERT_TRUE(english.appendFile(messagesFolder() + file));
        names += definedNames(messagesFolder() + file);
    }
    // With no names the loops below would check nothing and the test would pass.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        // A new database for each language, so the entries of the language before cannot cover for
        // a missing one.
        TLV_Common::CMessageDatabase database;
        for (const QString& prefix : CVeltranoLifetimeManager::messageDatabasePrefixes()) {
            // Asks the program's own function for the file instead of building the name here. A
            // language without files of its own must still get a file, or the assertion below
            // fails.
            const QString file = CVeltranoLifetimeManager::messageDatabaseFile(messagesFolder(), prefix, language);
            ASSERT_FALSE(file.isEmpty()) << prefix.toStdString();
            ASSERT_TRUE(database.appendFile(file)) << file.toStdString();
        }
        for (const QString& name : names) {
            EXPECT_FALSE(database.getCaption(name).isEmpty()) << name.toStdString();
            EXPECT_FALSE(database.getCause(name).isEmpty()) << name.toStdString();
            // The same letter check as for English, so a translated severity word must still begin
            // with S, I, W or E. The remedy is not asked for here.
            EXPECT_NE(QStringLiteral("SIWE").indexOf(database.getSeverity(name).left(1).toUpper()), -1)
                << name.toStdString() << ": " << database.getSeverity(name).toStdString();
        }
    }
}

// Another language's file keeps the placeholders of the English entry, so a
// language switch keeps the values in the texts.
TEST(MessageDatabases, OtherLanguagesKeepTheEnglishPlaceholders)
{
    const QStringList files = QDir(messagesFolder()).entryList({QStringLiteral("*.ts")}, QDir::Files);
    for (const QString& file : files) {
        // English is the reference. When no other language is present, the loop has nothing to
        // compare and the test passes.
        if (file.endsWith(QLatin1String("_en.ts")))
            continue;
        // Swaps the part after the last underscore: "Name_de.ts" is compared with "Name_en.ts".
        const QString english = file.left(file.lastIndexOf(QLatin1Char('_')) + 1) + QStringLiteral("en.ts");
        // Two databases, because both files define the same names and their texts must stay apart.
        TLV_Common::CMessageDatabase translated;
        TLV_Common::CMessageDatabase original;
        ASSERT_TRUE(translated.appendFile(messagesFolder() + file)) << file.toStdString();
        ASSERT_TRUE(original.appendFile(messagesFolder() + english)) << english.toStdString();
        for (const QString& name : definedNames(messagesFolder() + file)) {
            EXPECT_TRUE(original.hasEntry(name)) << file.toStdString() << ": " << name.toStdString();
            // Compares sets over all three texts, so a translation may reorder placeholders or
            // move one from the caption to the cause, but may not drop or add one.
            EXPECT_EQ(placeholders(translated, name), placeholders(original, name))
                << file.toStdString() << ": " << name.toStdString();
        }
    }
}

// The scan itself on small sources: what it must read, and what it must refuse.
TEST(MessageDatabases, TheScanReadsEveryFormOfReport)
{
    struct Case
    {
        const char* source;
        // The one identifier that is looked up, even where the source names two.
        const char* identifier;
        // The complete set expected: a missing name fails the case, and so does an extra one.
        QStringList parameters;
    };
    // In the second case the names stand at 3, 5 and 7, with f(a, b) and tr("x, y") as single
    // values at 4 and 6. The comma in its comment would shift these positions if the comment were
    // not removed first.
    const Case cases[] = {
        {R"x(h->appendMessage(CAL_FileNotFound, this, place, QStringLiteral("FILE"), path);)x", "CAL_FileNotFound",
         {"FILE"}},
        {R"x(h->appendMessage(
               VT_OperationFailed, nullptr, "C::m()", // a comment, "NOTANAME"
               QStringLiteral("OPERATION"), f(a, b), QStringLiteral("CAUSE"), tr("x, y"), "REMEDY", QString());)x",
         "VT_OperationFailed", {"OPERATION", "CAUSE", "REMEDY"}},
        {R"x(const QString param = QStringLiteral("PARAM");
            m->appendMessage(QWL_ParameterValidationFailed, s, p, param, QStringLiteral("controllerHandle"));)x",
         "QWL_ParameterValidationFailed", {"PARAM"}},
        {R"x(const QString& identifier = a ? VT_NewTransformationCanceled : VT_InvisibleTransformationCanceled;
            m->appendMessage(identifier, this, p, QStringLiteral("NODENAME"), n);)x",
         "VT_InvisibleTransformationCanceled", {"NODENAME"}},
        {R"x(reportMessage(place, CAL_ParameterValidationFailed, QStringLiteral("PARAM"), v);)x",
         "CAL_ParameterValidationFailed", {"PARAM"}},
        {R"x(CSystemMessage message("CL_PEN_FILE_NOT_FOUND", handle());
            message.addParameter("NAME", penName);
            CMessageManager::instance().addMessage(message);)x",
         "CL_PEN_FILE_NOT_FOUND", {"NAME"}},
        {R"x(report(controller, "CL_WRONG_NODENAME", {{"NODEID", id}, {"FWNAME", name}});)x", "CL_WRONG_NODENAME",
         {"NODEID", "FWNAME"}},
        {R"x(try { f(); } catch (...) { h->appendException(this, place); })x", "QWL_Exception", {"DETAILS"}},
        {R"x(return VT_BufferOverrun;)x", "VT_BufferOverrun", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.source);
        // A new scanner for each case keeps the results of the cases apart.
        SourceScanner scanner;
        // Each case gets the exception identifier, but it has an effect only where the source
        // calls appendException.
        scanner.scan(QStringLiteral("case.cpp"), QString::fromUtf8(test.source), QStringLiteral("QWL_Exception"));
        ASSERT_TRUE(scanner.result().reports.contains(QString::fromLatin1(test.identifier)));
        const QSet<QString> found = scanner.result().reports.value(QString::fromLatin1(test.identifier)).parameters;
        EXPECT_EQ(found, QSet<QString>(test.parameters.begin(), test.parameters.end()));
        EXPECT_TRUE(scanner.result().unreadable.isEmpty()) << scanner.result().unreadable.join(' ').toStdString();
    }

    // A value type of a node is no message identifier; a declaration reports nothing.
    SourceScanner declarations;
    // The first line tests the identifier pattern, the second the rule for declarations. The
    // exception identifier is empty, so nothing else can add a report.
    declarations.scan(QStringLiteral("case.h"),
                      QStringLiteral("if (type == VT_BOOLEAN) return;\n"
                                     "inline const QString VT_Information = QStringLiteral(\"VT_Information\");"),
                      QString());
    EXPECT_TRUE(declarations.result().reports.isEmpty());

    // A name the scan cannot read is listed, not dropped.
    SourceScanner computed;
    computed.scan(QStringLiteral("case.cpp"),
                  QStringLiteral("h->appendMessage(VT_FileNotFound, this, p, names.at(0), f);"), QString());
    // Only names.at(0), at index 3, is read as a name and refused; f at index 4 is its value, so
    // exactly one line is listed.
    EXPECT_EQ(computed.result().unreadable.size(), 1);
}

} // namespace MessageDatabasesTest
