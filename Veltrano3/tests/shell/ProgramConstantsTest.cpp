/*
 * Pins down the pen colour tables and the message identifiers that other code relies on by index
 * or by key. The colour test compares chosen entries of the standard table and the whole HPGL
 * table. The message test holds its own list of identifiers, loads the English message file and
 * compares the two in both directions, so a change to the identifiers or to the file has to be
 * repeated in the list here.
 */
#include "Veltrano3/shell/ProgramConstants.h"

#include "TLV_Common/messages/MessageDatabase.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

TEST(ProgramConstantsTest, PenColourTables)
{
    const QVector<QColor> standard = defaultPenColors();
    // Stops the test on a wrong size, because the checks below index directly, up to entry 32, and
    // would read past the end of a shorter table.
    ASSERT_EQ(standard.size(), StandardPenCount);
    EXPECT_EQ(standard[0], QColor(Qt::white));
    EXPECT_EQ(standard[1], QColor(0, 0, 205));
    EXPECT_EQ(standard[22], QColor(0, 255, 255));
    EXPECT_EQ(standard[32], QColor(Qt::black));

    const QVector<QColor> hpgl = hpglPenColors();
    ASSERT_EQ(hpgl.size(), StandardPenCount);
    // Pens 0 to 7 have their own colours, and the order matters because the pen number is the
    // index. White comes first and black second, whereas the standard table has black at 32.
    const QColor first[] = {Qt::white, Qt::black, Qt::red, Qt::green, Qt::blue, QColor(0, 255, 255),
                            Qt::darkMagenta, Qt::yellow};
    for (int pen = 0; pen < 8; ++pen)
        EXPECT_EQ(hpgl[pen], first[pen]) << pen;
    // Pens from 8 upwards are all black, so a pen number without a colour of its own still draws
    // visibly on white.
    for (int pen = 8; pen < StandardPenCount; ++pen)
        EXPECT_EQ(hpgl[pen], QColor(Qt::black)) << pen;

    EXPECT_EQ(DisplayDarkRed, QColor(204, 0, 0));
    EXPECT_EQ(DisplayDarkGreen, QColor(78, 154, 6));
    EXPECT_EQ(DisplayDarkBlue, QColor(0, 0, 184));
}

TEST(ProgramConstantsTest, EveryMessageIdentifierHasAnEntryInTheEnglishDatabase)
{
    // Each row pairs the constant's value with its name written out as text. The text shows which
    // row failed, and it is also what the value must equal. A new identifier needs a row here, and
    // its entry in the message file raises the expected count.
    const std::pair<QString, const char*> identifiers[] = {
        {VT_APIFunctionCallFailed, "VT_APIFunctionCallFailed"},
        {VT_AmbiguousTransformationCancelled, "VT_AmbiguousTransformationCancelled"},
        {VT_BufferOverrun, "VT_BufferOverrun"},
        {VT_ConnectToSignalFailed, "VT_ConnectToSignalFailed"},
        {VT_DeprecatedFileFormat, "VT_DeprecatedFileFormat"},
        {VT_DiscreteGraphicsUnused, "VT_DiscreteGraphicsUnused"},
        {VT_DistortionWizardClosed, "VT_DistortionWizardClosed"},
        {VT_Exception, "VT_Exception"},
        {VT_FileNotFound, "VT_FileNotFound"},
        {VT_FileOpenFailed, "VT_FileOpenFailed"},
        {VT_FileTooLarge, "VT_FileTooLarge"},
        {VT_GetJobLinesFailed, "VT_GetJobLinesFailed"},
        {VT_HelpEngineWarning, "VT_HelpEngineWarning"},
        {VT_HelpFileNotFound, "VT_HelpFileNotFound"},
        {VT_HelpNotSetup, "VT_HelpNotSetup"},
        {VT_Information, "VT_Information"},
        {VT_InvisibleTransformationCanceled, "VT_InvisibleTransformationCanceled"},
        {VT_InvokeMethodFailed, "VT_InvokeMethodFailed"},
        {VT_LoadLayoutFailed, "VT_LoadLayoutFailed"},
        {VT_LowGraphicsCapabilities, "VT_LowGraphicsCapabilities"},
        {VT_NewTransformationCanceled, "VT_NewTransformationCanceled"},
        {VT_NotificationError, "VT_NotificationError"},
        {VT_ObjectCreationFailed, "VT_ObjectCreationFailed"},
        {VT_OpenGLContextCreationFailed, "VT_OpenGLContextCreationFailed"},
        {VT_OperationAborted, "VT_OperationAborted"},
        {VT_OperationFailed, "VT_OperationFailed"},
        {VT_OperationSucceded, "VT_OperationSucceded"},
        {VT_OperationUnsupported, "VT_OperationUnsupported"},
        {VT_ParameterValidationFailed, "VT_ParameterValidationFailed"},
        {VT_PluginLoadError, "VT_PluginLoadError"},
        {VT_RestoreWidgetDataFailed, "VT_RestoreWidgetDataFailed"},
        {VT_SysUpdateFailed, "VT_SysUpdateFailed"},
        {VT_SysUpdateSuccessful, "VT_SysUpdateSuccessful"},
        {VT_UnsufficientGraphicsCapabilities, "VT_UnsufficientGraphicsCapabilities"},
        {VT_UnsufficientGraphicsMemory, "VT_UnsufficientGraphicsMemory"},
        {VT_UnsupportedFileFormat, "VT_UnsupportedFileFormat"},
        {VT_UnsupportedFirmware, "VT_UnsupportedFirmware"},
        {VT_WindowCreationFailed, "VT_WindowCreationFailed"},
        {PLG_Error, "PLG_Error"},
        {PLG_Exception, "PLG_Exception"},
        {PLG_Information, "PLG_Information"},
        {PLG_Warning, "PLG_Warning"},
    };
    // The copy the build puts beside the binaries, where the program looks.
    const QString path = qEnvironmentVariable("VELTRANO_BINARY_DIR") + "/bin/Messages/Veltrano_Messages_en.ts";
    // Declared, but nothing in the program reports them: they have no entry.
    const QStringList withoutEntry{"VT_DiscreteGraphicsUnused", "VT_HelpEngineWarning", "VT_LowGraphicsCapabilities",
                                   "VT_NotificationError", "VT_ObjectCreationFailed", "VT_OpenGLContextCreationFailed",
                                   "VT_OperationSucceded", "VT_OperationUnsupported", "VT_ParameterValidationFailed",
                                   "VT_SysUpdateFailed", "VT_SysUpdateSuccessful", "VT_UnsufficientGraphicsCapabilities",
                                   "VT_UnsufficientGraphicsMemory", "VT_UnsupportedFileFormat"};
    TLV_Common::CMessageDatabase database;
    // If VELTRANO_BINARY_DIR isn't set, the path starts at /bin/Messages. The test ends here when
    // loading fails, instead of reporting every identifier as missing, and prints the path it
    // tried.
    ASSERT_TRUE(database.loadFile(path)) << path.toStdString();
    // 42 identifiers less 14 without an entry leaves 28. The loop below only looks up known
    // identifiers, so this count is what reveals an entry in the file that has no row in the
    // table.
    EXPECT_EQ(database.count(), int(std::size(identifiers)) - withoutEntry.size());
    for (const auto& [identifier, name] : identifiers) {
        // The value is the lookup key, so it must match the name letter for letter, including
        // spellings such as VT_OperationSucceded.
        EXPECT_EQ(identifier, name);
        // Works both ways: a listed exception that gains an entry fails just like a needed entry
        // that is gone, which keeps the exception list up to date.
        EXPECT_EQ(database.hasEntry(identifier), !withoutEntry.contains(identifier)) << name;
        if (withoutEntry.contains(identifier))
            continue;
        // An entry alone isn't enough: caption, cause, remedy and severity must each hold some
        // text.
        EXPECT_FALSE(database.getCaption(identifier).isEmpty()) << name;
        EXPECT_FALSE(database.getCause(identifier).isEmpty()) << name;
        EXPECT_FALSE(database.getRemedy(identifier).isEmpty()) << name;
        EXPECT_FALSE(database.getSeverity(identifier).isEmpty()) << name;
    }
    // The %FILE placeholder must come back unreplaced, as the database returns the raw text and no
    // file name has been supplied.
    EXPECT_EQ(database.getCause(VT_FileNotFound), "The file %FILE does not exist.");
}
