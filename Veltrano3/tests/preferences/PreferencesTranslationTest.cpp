// What a translator gets from the preferences sources: every form's texts in
// its form's context and every page's name and category in its class's.
#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gmock/gmock.h>

// Runs lupdate over the preferences source folder and checks which texts a translator would find
// under which context. The tool writes a .ts file, which is XML, into a temporary folder. The test
// parses that file into a map from context name to a set of texts and then looks up a fixed table
// of expected texts in it. The check goes one way: an expected text that is absent fails the test,
// while additional texts or contexts in the .ts file pass unnoticed.
TEST(PreferencesTranslation, LupdateFindsFormTextsAndPageNamesInTheirContexts)
{
    // The folder is new for this run and is removed with the object. That matters because lupdate
    // merges into a .ts file that already exists, so texts from an earlier run could otherwise
    // hide one that has gone from the sources.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ts = folder.filePath(QStringLiteral("preferences.ts"));
    QProcess lupdate;
    // VELTRANO_LUPDATE has to be a string literal, since QStringLiteral is applied to it. The
    // arguments go over as a list without a shell, so a source path with spaces needs no quoting.
    // "-locations none" keeps file names and line numbers out of the result, which the test does
    // not read.
    lupdate.start(QStringLiteral(VELTRANO_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   qEnvironmentVariable("VELTRANO_SOURCE_DIR") + QStringLiteral("/Veltrano3/preferences"),
                   QStringLiteral("-ts"), ts});
    // The limit is in milliseconds, so two minutes. The call also returns false when the program
    // could not be started, so the exit code is read after a run that did finish.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QFile file(ts);
    QDomDocument document;
    // The && keeps the order: the file is opened before it is parsed. Without a parsed document
    // the loops below would find no context, and each expected text would be reported as missing
    // instead of the real cause.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    // Sets, because the order of the messages does not matter and a text listed twice in a context
    // needs to be found once.
    QMap<QString, QSet<QString>> contexts;
    for (QDomElement context = document.documentElement().firstChildElement(QStringLiteral("context"));
         !context.isNull(); context = context.nextSiblingElement(QStringLiteral("context")))
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message")))
        {
            // A disambiguation comment follows its text after a "|".
            const QString comment = message.firstChildElement(QStringLiteral("comment")).text();
            // The first use of a context name creates its empty set, and a name met again adds to
            // the same set. A source "Search" with a comment is stored as "Search|" plus that
            // comment, so looking for plain "Search" does not match it.
            contexts[context.firstChildElement(QStringLiteral("name")).text()].insert(
                message.firstChildElement(QStringLiteral("source")).text()
                + (comment.isEmpty() ? QString() : QLatin1Char('|') + comment));
        }

    // A form and the class that uses it are separate contexts: the dialog's button texts are
    // expected under FPreferencesDialog, its restart notice under CPreferencesDialog. Texts are
    // compared character for character, including the trailing space of "Execute every ", so
    // rewording a text in the sources means rewording it here.
    const QMap<QString, QStringList> expected{
        {"FPreferencesDialog",
         {"Preferences", "Filter", "Reset page to default", "Apply", "OK", "Cancel",
          "<p>Accepts changes made and closes the Preferences window</p>"}},
        {"CPreferencesDialog",
         {"Veltrano restart required", "Some changes made require a restart of Veltrano in order to take effect."}},
        {"FVeltranoCommonPrefWidget",
         {"CVeltranoCommonPrefWidget", "Controller connections", "Restore on startup", "Exit", "Confirm exit",
          "Layout", "Save on exit", "Reload on startup", "Clear and load", "Select job",
          "Use Veltrano to set the clienttime in stat.clienttime"}},
        {"FVeltranoGuiPrefWidget",
         {"CVeltranoGuiPrefWidget", "Controller name display mode", "IP address", "Hostname", "IP address (hostname)",
          "Hostname (IP address)", "Hostname @ IP address", "Example: 192.168.1.42", "Example: qor-7",
          "192.168.1.42 (qor-7)", "qor-7 (192.168.1.42)", "qor-7 @ 192.168.1.42", "Dock widget caption display mode",
          "%CONTENT - %TYPE - [%ID]", "[%ID] - %TYPE - %CONTENT", "Customized:", "Show CPU-Load",
          "Show enhanced job duration", "Show toasts", "Allow mouse wheel in Node Properties",
          "Show spinbox arrows on Node Properties"}},
        {"VeltranoExperimentPrefWidget",
         {"VeltranoExperimentPrefWidget", "Version check", "Watchdog", "Controllerservices in Node Properties view"}},
        {"CVeltranoCommonPrefWidget", {"Common", "Veltrano"}},
        {"CVeltranoGuiPrefWidget", {"GUI", "Veltrano"}},
        {"CVeltranoExperimentalPrefWidget", {"Experimental", "Veltrano"}},
        {"FApplicationLogPrefWidget", {"CApplicationLogPrefWidget", "Delete on startup", "View application.log file",
                                       "Open Log-directory"}},
        {"FMessageLogPrefWidget", {"CMessageLogPrefWidget", "Delete on startup", "View message.log file",
                                   "Open Log-directory"}},
        {"FRequestLogPrefWidget", {"CRequestLogPrefWidget", "Enable", "Delete on startup", "Maximum filesize", "MB",
                                   "View request.log file", "Open Log-directory"}},
        {"FMessageViewPrefWidget", {"CMessageViewPrefWidget", "Focus last message", "View mode", "List", "Detailed"}},
        {"FScriptEditorPreferences", {"CScriptEditorPreferences", "Font", "Size", "pt"}},
        {"FDataStoragePrefWidget",
         {"CDataStoragePrefWidget", "Data path mode", "Use the default path for each file type",
          "Use the last used path for each file type", "Use the last used path for all file types", "Auto save",
          "Execute every ", "Delete backup on job save", "Delete backups older than",
          "Store backups in the same folder as the job"}},
        {"FPluginPrefWidget", {"CPluginPrefWidget", "Search path", "The plugins searchpath."}},
        {"FFontsPrefWidget", {"CFontsPrefWidget", "Search path", "The fonts searchpath."}},
        {"FPensPrefWidget",
         {"CPensPrefWidget", "Search path",
          "The pens searchpath. Please note, that the directory, where the job is loaded from, is searched first."}},
        {"CPluginPrefWidget",
         {"Search|Directory search in the PluginPreferences", "Path|Directory path in the PluginPreferences"}},
        {"CFontsPrefWidget",
         {"Search|Directory Search in the FontsPreferences", "Path|Directorypath in the FontsPreferences"}},
        {"CPensPrefWidget",
         {"Search|Directory Search in the PensPreferences", "Path|Directorypath in the PensPreferences"}},
        {"CVectorEditorViewPrefWidget", {"View"}},
        {"CVectorEditorBackgroundPrefWidget", {"Background"}},
        {"CVectorEditorPagePrefWidget", {"Page"}},
        {"CVectorEditorPensPrefWidget",
         {"Pens", "mm", "pixel", "This row contains the settings for pen id %1.",
          "Select the desired unit for the size of pen number %1."}},
        {"FVectorEditorViewPrefWidget",
         {"CVectorEditorViewPrefWidget", "Paint mode", "Quality", "Speed", "Standard color for objects",
          "Show rulers (2D view mode only)"}},
        {"FVectorEditorBackgroundPrefWidget",
         {"CVectorEditorBackgroundPrefWidget", "View", "Background", "Show clipping rectangle"}},
        {"FVectorEditorPagePrefWidget", {"CVectorEditorPagePrefWidget", "Page size", "User defined", "Bottom", "mm"}},
        {"FVectorEditorCommonPrefWidget",
         {"CVectorEditorCommonPrefWidget", "Step width", "Rotate", "\u00b0", "Flatness", "Line end point arrows", "px"}},
        {"FVectorEditorPensPrefWidget",
         {"CVectorEditorPensPrefWidget", "No.", "Enable all pens", "Set HPGL default colors"}},
        {"CVectorEditorCommonPrefWidget", {"Common"}},
        {"CMessageViewPrefWidget", {"Message view"}},
        {"CPluginPrefWidget", {"Plugins"}},
        {"CFontsPrefWidget", {"Fonts"}},
        {"CPensPrefWidget", {"Pens"}},
        {"CDataStoragePrefWidget", {"Data storage"}},
        {"CScriptEditorPrefWidget", {"Script editor"}},
        {"CRequestLogPrefWidget", {"RequestLog", "Log files"}},
        {"CMessageLogPrefWidget", {"MessageLog", "Log files"}},
        {"CApplicationLogPrefWidget", {"ApplicationLog", "Log files"}},
    };
    // value() gives an empty set for a context that was not found, without adding it to the map.
    // Each of its texts is then reported by name, and EXPECT lets the loop go on, so one run lists
    // whatever is missing.
    for (auto context = expected.begin(); context != expected.end(); ++context)
        for (const QString& source : context.value())
            EXPECT_TRUE(contexts.value(context.key()).contains(source))
                << context.key().toStdString() << ": " << source.toStdString();
}
