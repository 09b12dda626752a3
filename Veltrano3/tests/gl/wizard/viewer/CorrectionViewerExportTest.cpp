// The correction viewer's exports through its dialog against the simulator:
// the CSV file read back by Python's csv module, and the correction file
// compared with the simulator's own dumps of the exported variables.
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionViewer.h"

#include "ViewerRig.h"

#include "QorSim/DataCommands.h"
#include "QorSim/DumpFormat.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "support/FileDialogChoice.h"

#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

// Value k of sample (x, y, z) as stored; sample (1, 0, 0) holds the lowest
// 32-bit value in X.
int32_t storedValue(int x, int y, int z, int k)
{
    // The lowest value has no positive counterpart in 32 bits, so an export that negates it or
    // takes its magnitude would show up here.
    if (x == 1 && y == 0 && z == 0 && k == 0)
        return std::numeric_limits<int32_t>::min();
    // Each index has its own decimal digit, so swapped axes give a different number. The Y factor
    // makes those values negative and wider than 16 bits: sample (2, 1, 0) holds 2102 * -70001 =
    // -147142102 in Y, and (2, 0, 0) holds 2001 * 3 = 6003 in X.
    return (x * 1000 + y * 100 + z * 10 + k + 1) * (k == 1 ? -70001 : 3);
}

QorSim::CCorrectionGridShape shape(int x, int y, int z)
{
    return ViewerRig::shape(x, y, z);
}

// Presses an export button of the dialog and answers its file dialog with
// `path`; what the file dialog showed goes to `shown`.
void exportThrough(CScanfieldCorrectionViewer& viewer, const char* button, const QString& path,
                   QList<ShownDialog>* shown = nullptr)
{
    // The ASSERT macros return from this helper only, so a calling test carries on after a failure
    // here.
    auto* pushButton = viewer.findChild<QPushButton*>(button);
    ASSERT_NE(nullptr, pushButton);
    ASSERT_TRUE(pushButton->isEnabled());
    // The answer has to be in place before the click, because the click does not return while the
    // modal file dialog is open.
    TestSupport::ModalAnswer answer(chooseFile(path, shown));
    QTest::mouseClick(pushButton, Qt::LeftButton);
    // Fails when the click brought up no dialog that the answer accepted.
    EXPECT_TRUE(answer.wasAnswered());
}

// The rows of a CSV file as Python's csv module reads them with ";" as
// delimiter, the fields of a row joined by "|".
QStringList pythonRows(const QString& file)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {"-c",
                  "import csv,sys\n"
                  "with open(sys.argv[1], newline='') as f:\n"
                  "    for r in csv.reader(f, delimiter=';'): print('|'.join(r))",
                  file});
    // This also covers a python3 that cannot be started, since waitForFinished() then returns
    // false. The failure is recorded and the empty list makes the caller's comparison fail as
    // well.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << python.readAllStandardError().toStdString();
        return {};
    }
    // An empty CSV row is printed as an empty line and stays in the list as an empty string.
    QStringList rows = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    rows.removeLast(); // after the last newline
    return rows;
}

// The table of value k of plane z as Python reads it: a title, a row per
// grid row with every field followed by a last field of one blank, an
// empty row.
QStringList tableRows(const char* title, int columns, int rows, int z, int k)
{
    QStringList table{QString::fromLatin1(title)};
    for (int y = 0; y < rows; ++y) {
        QStringList fields;
        for (int x = 0; x < columns; ++x)
            fields << QString::number(storedValue(x, y, z, k));
        // The file separates with a semicolon and a blank, but Python splits at the semicolon
        // alone, so the blank stays in front of the next field. The values 3, -2147483648 and 6003
        // come back as "3| -2147483648| 6003| ".
        table << fields.join("| ") + "| ";
    }
    table << QString();
    return table;
}

TEST(CorrectionViewerExport, FlatCorrectionCsvHoldsEveryStoredValue)
{
    // The stored name carries a folder, angle brackets and an extension, to tell the suggested
    // file name apart from the header entry.
    ViewerRig rig("2D flat field correction", shape(3, 2, 1), storedValue, "C:\\lenses\\F160 <old>.dstx");
    ASSERT_TRUE(rig.start());
    CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
    viewer.show();
    TestSupport::TemporaryFolder folder;
    const QString file = QString::fromStdString(folder.file("grid.csv"));
    QList<ShownDialog> shown;
    exportThrough(viewer, "pbn_exportToCSV", file, &shown);

    ASSERT_EQ(1, shown.size());
    EXPECT_EQ("Export scanfield correction data to CSV File", shown.first().title);
    // The suggestion drops the folder and the angle brackets and replaces the extension, while the
    // header below keeps the stored name unchanged.
    EXPECT_EQ("F160 old.csv", QFileInfo(shown.first().file).fileName());
    EXPECT_TRUE(shown.first().selectedFilter.contains("*.csv")) << shown.first().selectedFilter.toStdString();

    QStringList expected = {"NameOfDistortion=C:\\lenses\\F160 <old>.dstx",
                            "ExportDate=" + QDate::currentDate().toString("yyyy-MM-dd"),
                            "KindOfDistortion=2D flat field correction",
                            "ScanfieldSize=100.75mm",
                            "NumberOfSamplingPoints=3x2",
                            ""};
    // This kind gets the AZ table too, although it is a 2D correction with a single plane.
    expected << tableRows("AX:", 3, 2, 0, 0) << tableRows("AY:", 3, 2, 0, 1) << tableRows("AZ:", 3, 2, 0, 2);
    EXPECT_EQ(expected, pythonRows(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Python's reader accepts several line endings, so the bytes are checked directly for the bare
    // newline and the blank after the last semicolon.
    EXPECT_TRUE(written.readAll().contains("AX:\n3; -2147483648; 6003; \n"));
}

// Exports the same two-plane grid under three kinds, so differences in the layout come from the
// kind text and not from the data.
TEST(CorrectionViewerExport, KindDecidesHeaderPlaneTitlesAndHeightTable)
{
    struct Case
    {
        const char* kind;
        // Counts the lines before the empty one: three common lines plus ten give 13, three plus
        // two give 5. Below it serves only to choose between the two blocks.
        int headerLines;
        bool planeTitles;
        // Whether each plane has an AZ table after AX and AY. Among these kinds, the two with a
        // flat field lens leave it out.
        bool heightTable;
    };
    const Case cases[] = {{"3D cartesian field correction", 13, true, true},
                          {"3D cartesian with flat field lens", 13, true, false},
                          {"2D with flat field lens", 5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ViewerRig rig(c.kind, shape(3, 2, 2), storedValue);
        ASSERT_TRUE(rig.start());
        CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
        viewer.show();
        TestSupport::TemporaryFolder folder;
        const QString file = QString::fromStdString(folder.file("grid.csv"));
        exportThrough(viewer, "pbn_exportToCSV", file);

        // The name is empty because this rig is created without one; the line is still written.
        QStringList expected = {"NameOfDistortion=", "ExportDate=" + QDate::currentDate().toString("yyyy-MM-dd"),
                                QStringLiteral("KindOfDistortion=%1").arg(c.kind)};
        if (c.headerLines == 13)
            expected << "ScanheadType=14 mm"
                     << "MinimumX_mm=-50.25"
                     << "MaximumX_mm=50.5"
                     << "MinimumY_mm=-30"
                     << "MaximumY_mm=30"
                     << "MinimumZ_mm=-2"
                     << "MaximumZ_mm=4.5"
                     << "SamplesX=3"
                     << "SamplesY=2"
                     << "SamplesZ=2";
        else
            expected << "ScanfieldSize=100.75mm"
                     << "NumberOfSamplingPoints=3x2";
        expected << "";
        // Planes follow one another in the file. Titles count from 1, so plane 0 appears as "Plane
        // 1:"; without titles, the tables of the second plane come straight after those of the
        // first.
        for (int z = 0; z < 2; ++z) {
            if (c.planeTitles)
                expected << QStringLiteral("Plane %1:").arg(z + 1);
            expected << tableRows("AX:", 3, 2, z, 0) << tableRows("AY:", 3, 2, z, 1);
            if (c.heightTable)
                expected << tableRows("AZ:", 3, 2, z, 2);
        }
        EXPECT_EQ(expected, pythonRows(file));
    }
}

// The expected correction file from the simulator's dumps of the variables.
QByteArray expectedCorrectionFile(const QorSim::CNodeTree& tree, const QString& chosenName)
{
    // The order of this list is the order in the file, so it must match the order in which the
    // export writes the variables.
    const char* const names[] = {"mode",    "config",  "opt_path", "tdy",     "dst_name", "lh_scale",   "num_sqr",
                                 "mrk_sqr", "clip_max", "x_field", "y_field", "field_scale", "tbl"};
    QString text;
    for (const char* name : names) {
        const std::string path = std::string("dev.dist_xy.") + name;
        // A variable the controller lacks is left out without a gap, which the clip_max case
        // relies on.
        if (!tree.exists(path))
            continue;
        QString part = QString::fromStdString(QorSim::dumpSubtree(tree, path));
        // The first variable found keeps its dump from the start, including the leading Name=
        // part. A mode of "Distortion" is rewritten; one that already reads "Correction 65x65" has
        // nothing to replace.
        if (text.isEmpty()) {
            part.replace("Value=\"Distortion\"", "Value=\"Correction 65x65\"");
        } else {
            // Later variables start at their quoted name, so what precedes it in the dump is cut:
            // Name="config" becomes "config". A position of 0 or -1 would mean that the dump does
            // not have this form.
            const int at = part.indexOf(QStringLiteral("\"%1\"").arg(name));
            EXPECT_GT(at, 0) << name;
            part = part.mid(at);
        }
        // Only an empty dst_name takes the chosen file name; a stored one does not match the
        // replaced text and stays.
        if (QLatin1String(name) == QLatin1String("dst_name"))
            part.replace("Value=\"\"", QStringLiteral("Value=\"%1\"").arg(chosenName));
        text += part;
    }
    return text.toUtf8();
}

// Checks the file twice: as a whole against the simulator's dumps, and at a few places against
// literal text that does not depend on expectedCorrectionFile().
TEST(CorrectionViewerExport, CorrectionFileJoinsTheVariablesFromTheirQuotedNames)
{
    struct Case
    {
        const char* name;
        std::string dstName;
        std::string mode;
        const char* missing; // a variable the controller does not have
    };
    const Case cases[] = {{"empty name, mode rewritten", "", "Distortion", nullptr},
                          {"own name and mode kept, clip_max missing", "lens_F160", "Correction 65x65", "clip_max"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRig rig("2D with flat field lens", shape(3, 2, 1), storedValue, c.dstName, c.mode);
        // The variable is removed before the rig starts, so the controller is without it from the
        // beginning.
        if (c.missing)
            rig.sim.nodes->tree().remove(std::string("dev.dist_xy.") + c.missing);
        ASSERT_TRUE(rig.start());
        CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
        viewer.show();
        TestSupport::TemporaryFolder folder;
        const QString file = QString::fromStdString(folder.file("Lens 2.dst"));
        QList<ShownDialog> shown;
        exportThrough(viewer, "pbn_exportToDST", file, &shown);
        ASSERT_EQ(1, shown.size());
        EXPECT_EQ("Save scanfield correction data as DST File", shown.first().title);
        // The suggested name is checked only where the controller stores one to derive it from.
        if (!c.dstName.empty()) {
            EXPECT_EQ("lens_F160.dst", QFileInfo(shown.first().file).fileName());
        }

        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(expectedCorrectionFile(rig.sim.nodes->tree(), "Lens 2.dst"), bytes);
        // The line as the controller dumps it (its entries may follow the value).
        EXPECT_TRUE(bytes.startsWith("Name=\"mode\" Type=\"VAR:SELECT\" Kind=\"string\" Value=\"Correction 65x65\""))
            << bytes.left(100).toStdString();
        // The match runs across the line break into "lh_scale", which shows that the next variable
        // follows directly without a Name= of its own. With the stored name lens_F160 the text
        // must be absent.
        EXPECT_EQ(c.dstName.empty(), bytes.contains("\"dst_name\" Type=\"VAR:STRING\" Kind=\"string\" "
                                                     "Value=\"Lens 2.dst\"\n\"lh_scale\""));
        EXPECT_EQ(c.missing == nullptr, bytes.contains("\"clip_max\""));
    }
}

// The grid has one plane for each of these kinds, so it is the kind text that disables the button.
// "2d lower case" shows that the match is case-sensitive, and the empty string covers a kind that
// is not set. The CSV export stays available throughout.
TEST(CorrectionViewerExport, DstExportNeedsAFlatCorrection)
{
    for (const char* kind : {"3D cartesian field correction", "", "2d lower case"}) {
        SCOPED_TRACE(kind);
        ViewerRig rig(kind, shape(3, 2, 1), storedValue);
        ASSERT_TRUE(rig.start());
        CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
        EXPECT_FALSE(viewer.findChild<QPushButton*>("pbn_exportToDST")->isEnabled());
        EXPECT_TRUE(viewer.findChild<QPushButton*>("pbn_exportToCSV")->isEnabled());
    }
}

TEST(CorrectionViewerExport, FileThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    ViewerRig rig("2D flat field correction", shape(3, 2, 1), storedValue);
    ASSERT_TRUE(rig.start());
    CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
    viewer.show();
    TestSupport::TemporaryFolder folder;
    for (const char* button : {"pbn_exportToCSV", "pbn_exportToDST"}) {
        SCOPED_TRACE(button);
        // The folder "missing" is not created, so a file inside it cannot be opened for writing.
        const QString file = QString::fromStdString(folder.file("missing")) + "/export.out";
        // A new spy in each round keeps the report of the first button from counting for the
        // second.
        QSignalSpy messages(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage);
        exportThrough(viewer, button, file);
        EXPECT_FALSE(QFileInfo::exists(file));
        bool reported = false;
        for (const QList<QVariant>& message : messages) {
            // Argument 4 is the message identifier, 5 the reporting method and 6 the parameters.
            // The prefix fits both export methods.
            if (message.at(4).toString() != "VT_OperationFailed" ||
                !message.at(5).toString().startsWith("CScanfieldCorrectionViewer::exportTo"))
                continue;
            const auto parameters = message.at(6).value<TLV_Common::TMessageParameters>();
            reported = parameters.value("OPERATION").toString().contains(file);
        }
        EXPECT_TRUE(reported);
    }
}

// Shows that the CSV export fetches the grid again instead of writing what the dialog already
// holds.
TEST(CorrectionViewerExport, FailedSecondFetchIsReportedAndWritesNoFile)
{
    ViewerRig rig("2D flat field correction", shape(3, 2, 1), storedValue);
    ASSERT_TRUE(rig.start());
    CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
    viewer.show();
    for (const QorSim::ECorrectionGridFault fault :
         {QorSim::ECorrectionGridFault::Refused, QorSim::ECorrectionGridFault::ShortData}) {
        SCOPED_TRACE(int(fault));
        // The fault is set only after the dialog was built over a good grid. Set earlier, it would
        // leave the export button disabled and the second fetch out of reach.
        QorSim::setCorrectionGrid(*rig.sim.commands.data, shape(3, 2, 1), storedValue, fault);
        TestSupport::TemporaryFolder folder;
        const QString file = QString::fromStdString(folder.file("grid.csv"));
        QSignalSpy messages(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage);
        exportThrough(viewer, "pbn_exportToCSV", file);
        EXPECT_FALSE(QFileInfo::exists(file));
        bool reported = false;
        // Unlike a plain assignment, the accumulated result is not lost when an unrelated message
        // follows the report.
        for (const QList<QVariant>& message : messages)
            reported = reported || (message.at(4).toString() == "VT_OperationFailed" &&
                                    message.at(5).toString() == "CScanfieldCorrectionViewer::exportToCSV()" &&
                                    message.at(6).value<TLV_Common::TMessageParameters>()
                                        .value("OPERATION")
                                        .toString()
                                        .contains(file));
        EXPECT_TRUE(reported);
    }
}

} // namespace

namespace {

// Drives two modal dialogs out of one click: the file dialog, then the warning that refuses the
// name.
TEST(CorrectionViewerExport, CorrectionFileNameThatWouldBreakTheValueIsRefused)
{
    ViewerRig rig("2D with flat field lens", shape(3, 2, 1), storedValue);
    ASSERT_TRUE(rig.start());
    CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
    viewer.show();
    TestSupport::TemporaryFolder folder;
    // The tab is the character that gets this name refused.
    const QString file = QString::fromStdString(folder.file("lens\tF160.dst"));
    // Both variables are declared before the answer that captures them by reference, so they
    // outlive it.
    QString warning;
    std::unique_ptr<TestSupport::ModalAnswer> refusal;
    TestSupport::ModalAnswer answer([&](QWidget* widget) {
        // Returning false leaves the answer waiting until the widget offered is the file dialog.
        if (!chooseFile(file)(widget))
            return false;
        // The second answer is created while the file dialog is being answered, since the warning
        // may open before the click returns. Created up front, it could be offered the file dialog
        // as well.
        refusal = std::make_unique<TestSupport::ModalAnswer>([&warning](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (message)
                warning = message->text();
            return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok)(box);
        });
        return true;
    });
    QTest::mouseClick(viewer.findChild<QPushButton*>("pbn_exportToDST"), Qt::LeftButton);
    EXPECT_TRUE(answer.wasAnswered());
    // Still null if the file dialog never came up, and dereferenced in the next step.
    ASSERT_NE(nullptr, refusal);
    // The warning may be answered only after the click has returned, so events are processed until
    // it is.
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusal->wasAnswered(); }));
    EXPECT_TRUE(warning.contains("double quotes")) << warning.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    // Also rules out a file written under an altered name, which the check of the exact path would
    // miss.
    EXPECT_TRUE(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files).isEmpty());
}

} // namespace
