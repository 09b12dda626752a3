/*
 * Runs Qt's lupdate over the shell's sources and checks that the texts to be translated are found
 * under the expected context and with the expected disambiguation. The extraction parses the
 * generated ts file into a map from context name to messages, and the single test compares parts
 * of that map with fixed lists. Some contexts are compared as a whole and in order, others are
 * just searched for certain entries. A key that lupdate cannot see would never reach the
 * translators, although the program would still compile and run.
 */
#include <QDomDocument>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Message = std::pair<QString, QString>; // source, disambiguation

// Runs Qt's lupdate over the shell's sources and returns the messages it
// found per translation context.
QMap<QString, QList<Message>> extractMessages()
{
    // Stays empty when a step before the parsing fails. The comparisons in the test then fail too,
    // so a broken extraction cannot pass as a success.
    QMap<QString, QList<Message>> contexts;
    QTemporaryDir folder;
    if (!folder.isValid())
        return contexts;
    const QString ts = folder.filePath("shell.ts");
    QProcess lupdate;
    // Source locations are left out because the test compares texts alone. The tool's path is
    // fixed at compile time, while the source folder comes from the environment at run time.
    lupdate.start(VELTRANO_LUPDATE, {"-silent", "-locations", "none",
                                     qEnvironmentVariable("VELTRANO_SOURCE_DIR") + "/Veltrano3/shell", "-ts", ts});
    // Waits up to two minutes. waitForFinished() also returns false when the program could not be
    // started, so a wrong tool path ends here as well.
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0) {
        ADD_FAILURE() << "lupdate failed: " << lupdate.readAllStandardError().toStdString();
        return contexts;
    }
    QFile file(ts);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
        ADD_FAILURE() << "lupdate wrote no readable file";
        return contexts;
    }
    for (QDomElement context = document.documentElement().firstChildElement("context"); !context.isNull();
         context = context.nextSiblingElement("context")) {
        // operator[] creates the list on first use, and messages are appended in the order of the
        // ts file. The order matters for the contexts the test compares as a whole.
        QList<Message>& messages = contexts[context.firstChildElement("name").text()];
        for (QDomElement message = context.firstChildElement("message"); !message.isNull();
             message = message.nextSiblingElement("message"))
            messages.append({message.firstChildElement("source").text(), message.firstChildElement("comment").text()});
    }
    return contexts;
}

// Builds the disambiguation text. Both placeholders are filled by one arg() call, so a percent
// sign in the first text could not be taken for the second placeholder. A blank at the end of the
// ordinal is kept: "first " gives "The first  entry".
QString entryOf(const char* box, const char* ordinal)
{
    return QStringLiteral("The %1 entry of the \"%2\" drop down box in the Autostart group on the DataStore "
                          "preferences page")
        .arg(QString::fromLatin1(ordinal), QString::fromLatin1(box));
}

} // namespace

TEST(TranslationKeysTest, LupdateFindsTheShellsTranslationKeys)
{
    const QMap<QString, QList<Message>> contexts = extractMessages();
    // Source and disambiguation form the key together. The list has to follow the order in which
    // lupdate reports the messages.
    const QList<Message> options = {
        {"1 min", entryOf("Execute every", "first ")},
        {"2 min", entryOf("Execute every", "second")},
        {"5 min", entryOf("Execute every", "third ")},
        {"10 min", entryOf("Execute every", "fourth")},
        {"15 min", entryOf("Execute every", "fifth ")},
        {"1 week", entryOf("Delete backups older than", "first ")},
        {"2 weeks", entryOf("Delete backups older than", "second")},
        {"4 weeks", entryOf("Delete backups older than", "third ")},
    };
    // "first " with its blank and the "%1 entry" give the two blanks.
    EXPECT_TRUE(options[0].second.startsWith("The first  entry of the \"Execute every\""));
    // The lists are compared as a whole, so an added, removed or moved text in this context needs
    // the same change here.
    EXPECT_EQ(contexts.value("CVeltranoOptions"), options);

    // The sources are collected in order while the loop checks that none of them carries a
    // disambiguation.
    QStringList versionKeys;
    for (const Message& message : contexts.value("CVersionInfo")) {
        versionKeys.append(message.first);
        EXPECT_TRUE(message.second.isEmpty());
    }
    // Again an exact comparison: a new version key has to be entered at its place in this list.
    EXPECT_EQ(versionKeys, (QStringList{"Company name", "Product name", "Product version", "File description",
                                        "Original filename", "File version", "Legal copyright", "Legal trademarks",
                                        "Internal name", "Comments", "Compiled by", "Build date", "Compiler",
                                        "Compiler version", "Compiler platform"}));

    const QList<Message> titles = {
        {"Inspector", "The plain widget title of the Inspector view"},
        {"Job Control", "The plain widget title of the JobControl view"},
        {"Messages", "The plain widget title of the Messages view"},
        {"Navigator", "The plain widget title of the Navigator view"},
        {"Node Properties", "The plain widget title of the NodeProperties view"},
        {"Timed Signal Stream Recorder", "The plain widget title of the TSSRecorder view"},
        {"Plugin", "The plain widget title of the Plugin view"},
        {"UiFileContainer", "The plain widget title of the UiFileContainer view"},
        {"Vector Editor", "The plain widget title of the VectorEditor view"},
    };
    // This context is only searched, so it may hold further messages and their order is free.
    // value() gives an empty list for an unknown context, which makes each search below fail.
    const QList<Message> utilities = contexts.value("CUserInterfaceUtils");
    for (const Message& title : titles)
        EXPECT_TRUE(utilities.contains(title)) << title.first.toStdString();
    EXPECT_TRUE(utilities.contains(Message{"Veltrano", "The Veltrano main window title."}));

    // The names the job-node transformation guard reports.
    const QList<Message> manager = contexts.value("CVeltranoLifetimeManager");
    // These texts are plain words that may occur elsewhere with another meaning, so the
    // disambiguation is part of what must be found.
    for (const char* name : {"translation", "rotation", "scaling", "slanting"})
        EXPECT_TRUE(manager.contains(Message{name, "The requested transformation type"})) << name;
    // The texts the node actions take from the context node.
    const QList<Message> actionTexts = {
        {"Delete", "Text for action_nodeDelete when deleting a mormal node"},
        {"Delete pen section", "Text for action_nodeDelete when deleting a pensection"},
        {"Delete pen", "Text for action_nodeDelete when deleting a pen"},
        {"Delete job", "Text for action_nodeDelete when deleting a job"},
        {"Deselect", "The text for action_nodeToggleSelection, if the current node is selected"},
        {"Deselect the current node", "The tooltip for action_nodeToggleSelection, if the current node is selected"},
        {"Select", "The text for action_nodeToggleSelection, if the current node is not selected"},
        {"Select the current node", "The tooltip for action_nodeToggleSelection, if the current node is not selected"},
        {"Start job on controller %1", ""},
        {"Jobs on controller %1", ""},
        {"No controller selected", ""},
    };
    // Both halves of a key must match letter for letter, including the spelling of the
    // disambiguation. The last three entries have an empty one and match only messages extracted
    // without a comment.
    for (const Message& text : actionTexts)
        EXPECT_TRUE(manager.contains(text)) << text.first.toStdString();
}
