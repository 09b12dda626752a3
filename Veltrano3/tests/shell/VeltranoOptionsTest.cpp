/*
 * Checks the defaults, the stored form and the derived values of the program options and of the
 * global options that choose the documents folder. The option sets read from ini files in
 * temporary folders, so tests prepare a file with QSettings, read it through an option set and
 * compare values or the file written back. Path defaults come from the environment handed to the
 * option set. Tables with fixed limits, such as the auto-save periods, are tested without a file.
 */
#include "Veltrano3/shell/GlobalOptions.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include "support/TemporaryDocuments.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FloatVectorOption.h"
#include "TLV_Common/options/FontOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/options/StringListOption.h"
#include "TLV_Common/options/StringOption.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TLV_Common;

namespace {

// Counts the writes of the option set.
class CountingOptions : public CVeltranoOptions
{
public:
    using CVeltranoOptions::CVeltranoOptions;
    int writes = 0;

protected:
    // Called by the option set after it has written its file, so the counter reveals writes that a
    // read triggers by itself.
    void afterWriting() override { ++writes; }
};

class VeltranoOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Temporary.isValid()); }
    // The file does not exist when a test starts, so a first read finds no stored values unless
    // the test creates the file beforehand.
    QString file() const { return m_Temporary.root.filePath("Veltrano.ini"); }

    TemporaryDocuments m_Temporary;
    const QString& m_Documents = m_Temporary.documents;
    CVeltranoEnvironment& m_Environment = m_Temporary.environment;
};

} // namespace

TEST_F(VeltranoOptionsTest, MissingFileGivesTheDefaultOfEachType)
{
    CVeltranoOptions options(file(), &m_Environment);
    options.readSettings();

    struct Case
    {
        const char* identifier;
        QVariant expected;
    };
    // QVariant lets one table hold defaults of different types. The expected paths are appended to
    // m_Documents directly, which works because that path already ends with a separator.
    const Case cases[] = {
        {"IP connection dialog/port", 1610},
        {"GUI/CustomWidgetCaption", "%CONTENT - %NAME - [%ID]"},
        {"Preferences/DataPathMode", 2},
        {"RequestLog/Enabled", false},
        {"ScriptEditor/Fontsize", 10.0},
        {"VectorEditor/Common/Stereo/EyeSeparation", 0.3},
        {"VectorEditor/Layers/MostRecentlyUsed", QStringList{"JobLines"}},
        {"VectorEditor/Layers/TssCombinations", QStringList()},
        {"VectorEditor/Page/OverlapColor", QColor(224, 255, 255, 63)},
        {"VectorEditor/Objects/LineStartPoints/Color", QColor::fromRgbF(0.6, 0.85, 0.92)},
        {"VectorEditor/Overlays/BoundingBox/Color", QColor(Qt::darkGreen)},
        {"ScriptEditor/Font", QFontDatabase::systemFont(QFontDatabase::FixedFont)},
        {"Plugins/Path", QStringList{m_Documents + "Plugins" + QDir::separator()}},
        {"Pens/Path", QStringList{m_Documents + "Pens" + QDir::separator()}},
        {"TssRecorder/StoragePath", m_Documents + "TssData" + QDir::separator()},
        {"TssRecorder/StorageType", "Binary"},
        {"TssRecorder/CipherPassPhrase", "quimbtel"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.identifier);
        CGenericOption* option = options.findOption(testCase.identifier);
        ASSERT_NE(option, nullptr);
        // Stays invalid if the option is of a type the chain below does not cover, and then the
        // comparison fails instead of passing unnoticed.
        QVariant value;
        if (auto* typed = qobject_cast<CBooleanOption*>(option))
            value = typed->getValue();
        else if (auto* typed = qobject_cast<CIntegerOption*>(option))
            value = typed->getValue();
        else if (auto* typed = qobject_cast<CFloatOption*>(option))
            value = typed->getValue();
        else if (auto* typed = qobject_cast<CStringOption*>(option))
            value = typed->getValue();
        else if (auto* typed = qobject_cast<CStringListOption*>(option))
            value = typed->getValue();
        else if (auto* typed = qobject_cast<CColorOption*>(option))
            value = typed->getValue();
        else if (auto* typed = qobject_cast<CFontOption*>(option))
            value = typed->getValue();
        EXPECT_EQ(value, testCase.expected) << value.toString().toStdString();
    }

    // The pens run from 0 to 32, so each of the four lists holds 33 entries. The count is checked
    // fatally before the first and last entries are read.
    ASSERT_EQ(options.getStandardPenColors()->count(), 33);
    EXPECT_EQ(options.getStandardPenColors()->getValueAt(0), QColor(Qt::white));
    EXPECT_EQ(options.getStandardPenColors()->getValueAt(32), QColor(Qt::black));
    ASSERT_EQ(options.getStandardPenSizes()->count(), 33);
    for (int pen = 0; pen < 33; ++pen)
        EXPECT_EQ(options.getStandardPenSizes()->getValueAt(pen), 0.1) << pen;
    EXPECT_EQ(options.getStandardPenUnits()->getValues(), QList<int>(QVector<int>(33, 0).toList()));
    EXPECT_EQ(options.getStandardPenShowFlags()->getValues(), QList<int>(QVector<int>(33, 1).toList()));
}

TEST_F(VeltranoOptionsTest, FirstReadAddsTheSystemFontFoldersAndWritesOnce)
{
    // The program's own font folder comes first, followed by the system folders in the order Qt
    // reports them. Duplicates are removed in case two of these are the same folder.
    QStringList expected = {m_Documents + "Fonts" + QDir::separator()};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::FontsLocation))
        expected.append(QDir::toNativeSeparators(folder));
    expected.removeDuplicates();
    {
        // The scope ends the first option set before the second one reads the file it wrote.
        CountingOptions options(file(), &m_Environment);
        options.readSettings();
        EXPECT_EQ(options.getFontsPath()->getValue(), expected);
        // Reading a missing file completes the font folders and stores the result in a single
        // write. The second read finds the folders in the file and must leave it alone, hence the
        // count of 0 further down.
        EXPECT_EQ(options.writes, 1);
        EXPECT_TRUE(QFile::exists(file()));
    }
    CountingOptions again(file(), &m_Environment);
    again.readSettings();
    EXPECT_EQ(again.getFontsPath()->getValue(), expected);
    EXPECT_EQ(again.writes, 0);
}

TEST_F(VeltranoOptionsTest, LineEndArrowColourKeepsTheStartPointDefault)
{
    {
        QSettings settings(file(), QSettings::IniFormat);
        // The digits stand for red, green, blue and alpha in this order: ff 00 00 ff is opaque
        // red. Read with alpha in front, the same text would be opaque blue, so the expectation
        // below also fixes the byte order. The scope makes QSettings write the file before it is
        // read.
        settings.setValue("VectorEditor/Objects/LineStartPoints/Color", "#ff0000ff");
    }
    CVeltranoOptions options(file(), &m_Environment);
    options.readSettings();
    EXPECT_EQ(options.getVectorEditorObjectsLineStartPointsColor()->getValue(), QColor(Qt::red));
    // The arrow colour has a default of its own that equals the built-in start point colour. It
    // does not follow the stored start point colour, so it stays as it was while the other turns
    // red.
    EXPECT_EQ(options.getVectorEditorObjectsLineEndPointArrowsColor()->getValue(), QColor::fromRgbF(0.6, 0.85, 0.92));
}

TEST_F(VeltranoOptionsTest, WritingDropsTheRetiredLayerKeysOnly)
{
    const QStringList retired = {"QmdTopologyViewMode",        "QmdTopologyFilterSize",
                                 "QmdTopologyManualScaling",   "QmdTopologyManualZMinValue",
                                 "QmdTopologyManualZMaxValue", "QmdTopologySamplePointSize"};
    {
        QSettings settings(file(), QSettings::IniFormat);
        for (const QString& key : retired)
            settings.setValue("VectorEditor/Layers/" + key, 3);
        // Deliberately not in alphabetical order, so that a write that sorted the list would show
        // up. This key shares its group with the retired ones and must survive.
        settings.setValue("VectorEditor/Layers/TssCombinations", QStringList{"x.y@z", "a.b@c"});
    }
    CVeltranoOptions options(file(), &m_Environment);
    options.readSettings();
    options.writeSettings();

    // A separate QSettings object reads the written file, so the result does not depend on what
    // the option set holds in memory.
    QSettings settings(file(), QSettings::IniFormat);
    for (const QString& key : retired)
        EXPECT_FALSE(settings.contains("VectorEditor/Layers/" + key)) << key.toStdString();
    EXPECT_EQ(settings.value("VectorEditor/Layers/TssCombinations").toStringList(), (QStringList{"x.y@z", "a.b@c"}));
    // This key was not in the prepared file; its presence shows that writing also stores options
    // that still have their default.
    EXPECT_EQ(settings.value("VectorEditor/Layers/MostRecentlyUsed").toStringList(), QStringList{"JobLines"});
}

TEST_F(VeltranoOptionsTest, CaptionPatternFollowsTheDisplayMode)
{
    struct Case
    {
        int mode;
        QString custom;
        QString expected;
    };
    // Mode 0 puts the content first and mode 1 the number. Mode 2 takes the custom pattern if it
    // contains a placeholder: "<%ID>" is accepted, whereas "[x]" would give every dock the same
    // caption and is replaced by the default. An unknown mode such as 9 ignores the custom pattern
    // and gives the default as well.
    const Case cases[] = {
        {0, "[x]", "%CONTENT - %NAME - [%ID]"},
        {1, "[x]", "[%ID] - %NAME - %CONTENT"},
        {2, "[x]", "%CONTENT - %NAME - [%ID]"},
        {2, "%NAME", "%NAME"},
        {2, "<%ID>", "<%ID>"},
        {9, "%NAME", "%CONTENT - %NAME - [%ID]"},
    };
    CVeltranoOptions options(file(), &m_Environment);
    for (const Case& testCase : cases) {
        options.getGUIWidgetCaptionDisplayMode()->setValue(testCase.mode);
        options.getGUICustomWidgetCaption()->setValue(testCase.custom);
        EXPECT_EQ(options.getWidgetCaptionPattern(), testCase.expected)
            << testCase.mode << " " << testCase.custom.toStdString();
    }
    EXPECT_EQ(CVeltranoOptions::getDefaultWidgetCaptionPattern(), "%CONTENT - %NAME - [%ID]");
}

TEST(VeltranoOptionsTables, AutoSavePeriodsAndAgeLimits)
{
    // The index picks 1, 2, 5, 10 or 15 minutes, so index 2 gives 5 * 60000 = 300000 ms. An index
    // below the range acts like the first entry and one above it like the last: -1 gives 60000 and
    // 7 gives 900000.
    const std::pair<int, int> periods[] = {{-1, 60000}, {0, 60000},  {1, 120000}, {2, 300000},
                                           {3, 600000}, {4, 900000}, {7, 900000}};
    for (const auto& [index, milliseconds] : periods)
        EXPECT_EQ(CVeltranoOptions::getAutoSavePeriodInMs(index), milliseconds) << index;
    // The limit doubles with the index, starting at 7 days: 7, 14, 28. For index 40 the product
    // would not fit into an int, so the result must stop at INT_MAX and not wrap around.
    const std::pair<int, int> ages[] = {{0, 7}, {1, 14}, {2, 28}, {40, INT_MAX}};
    for (const auto& [index, days] : ages)
        EXPECT_EQ(CVeltranoOptions::getAutoSaveAgeLimitInDays(index), days) << index;
    // The texts follow the same index order as the periods above, so a change in one list needs
    // the matching change in the other.
    EXPECT_EQ(CVeltranoOptions::getAutoSavePeriodTexts(),
              (QStringList{"1 min", "2 min", "5 min", "10 min", "15 min"}));
    EXPECT_EQ(CVeltranoOptions::getAutoSaveAgeLimitTexts(), (QStringList{"1 week", "2 weeks", "4 weeks"}));
}

TEST(GlobalOptionsTest, BasePathModeChoosesTheDocumentsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("GlobalSettings.ini");
    {
        CGlobalOptions options(file);
        options.readSettings();
        // Without a file the mode is 0, which stands for the user's documents folder; the custom
        // path starts out as that same folder.
        EXPECT_EQ(options.getBasePathMode()->getValue(), 0);
        EXPECT_EQ(options.getCustomBasePath()->getValue(), TLV_Common::CApplicationEnvironment::userDocuments());
        EXPECT_EQ(options.getDocumentsPath(), TLV_Common::CApplicationEnvironment::userDocuments());
    }
    struct Case
    {
        int mode;
        QString expected;
    };
    // Mode 2 returns the custom path with native separators and a separator added at the end. The
    // test does not create that folder, so the result must not depend on its existence. Mode 5 is
    // unknown and falls back to the user's documents.
    const Case cases[] = {
        {1, TLV_Common::CApplicationEnvironment::systemAppData()},
        {2, QDir::toNativeSeparators("/srv/veltrano/data") + QDir::separator()},
        {5, TLV_Common::CApplicationEnvironment::userDocuments()},
    };
    for (const Case& testCase : cases) {
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue("Preferences/BasePathMode", testCase.mode);
            // Stored in every row, so modes 1 and 5 also show that the custom path is ignored
            // unless the mode asks for it.
            settings.setValue("Preferences/CustomBasePath", "/srv/veltrano/data");
        }
        CGlobalOptions options(file);
        options.readSettings();
        EXPECT_EQ(options.getDocumentsPath(), testCase.expected) << testCase.mode;
    }
}
