/*
 * Exercises the option types and the set that owns their file, from creation with defaults through
 * reading, changing and writing. Options are created first, since reading fills only those that
 * exist; writing then stores them and clears their dirty flags. Results are checked through the
 * getters, the raw INI text, a separate QSettings or Python's parser, while signal spies count
 * changes and reported messages. Later tests cover file permissions, symbolic links, failed writes
 * and the hooks around reading and writing. Each test works in its own temporary folder.
 */
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/options/ApplicationOptions.h"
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

#include "TestSupport/TemporaryFolder.h"
#include "util/Python3.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTextCodec>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace TLV_Common;

namespace {

class OptionsTest : public ::testing::Test
{
protected:
    QString file(const char* name) const { return QString::fromStdString(m_Folder.file(name)); }
    QString folder() const { return QString::fromStdString(m_Folder.path()); }

    void writeIni(const char* name, const char* text) const
    {
        // A failed ASSERT returns only from this helper, not from the calling test; it also needs
        // the enclosing function to return void.
        ASSERT_TRUE(TestSupport::writeFile(m_Folder.file(name), text));
    }

    QString readIni(const char* name) const
    {
        return QString::fromStdString(TestSupport::readFile(m_Folder.file(name)));
    }

    TestSupport::TemporaryFolder m_Folder;
};

// Records what the common message handler reports from now on.
class OptionReports
{
public:
    // The spy listens from construction on, so the place where a test declares this object decides
    // which reports it counts.
    OptionReports()
        : m_Spy(CCommonMessageHandler::instance(), &CGenericMessageHandler::newMessage)
    {
        // Connecting delivers what was reported before anybody listened.
        m_Spy.clear();
    }

    int count() const { return m_Spy.count(); }
    // Positions 4, 5 and 6 are the name, caller and parameters in the argument order of
    // newMessage, and must follow that signal if it changes. The index is not checked here, so
    // tests assert the count first.
    QString name(int i) const { return m_Spy.at(i).at(4).toString(); }
    QString caller(int i) const { return m_Spy.at(i).at(5).toString(); }
    TMessageParameters parameters(int i) const
    {
        return m_Spy.at(i).at(6).value<TMessageParameters>();
    }

private:
    QSignalSpy m_Spy;
};

} // namespace

TEST_F(OptionsTest, MissingFileReadsDefaultsCleanAndFirstWriteCreatesEveryKey)
{
    const QString path = file("fresh.ini");
    {
        CApplicationOptions options(path);
        options.createBooleanOption("View", "ShowGrid", true);
        options.createIntegerOption("View", "GridSize", 12);
        options.createStringOption("Paths", "Last", "");
        // A new option is dirty until it has been read or written, even while it holds its
        // default.
        EXPECT_TRUE(options.isDirty());
        options.readSettings();
        EXPECT_FALSE(options.isDirty());
        // Reading must not create the file; only the write below does.
        EXPECT_FALSE(QFile::exists(path));
        options.writeSettings();
    }
    const QString text = readIni("fresh.ini");
    // Keys come out sorted within their section, so GridSize precedes ShowGrid although it was
    // created second. An empty string is still written, as a key with nothing after the equals
    // sign.
    EXPECT_TRUE(text.contains("[View]\nGridSize=12\nShowGrid=true\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Paths]\nLast=\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("[Options]"));
}

TEST_F(OptionsTest, EveryKeyIsWrittenAsAnIndependentIniReaderSeesIt)
{
    const QString python = TestPython::findPython3();
    ASSERT_FALSE(python.isEmpty()) << "no python3 found (install python3, or set VELTRANO_PYTHON3)";

    const QString path = file("all.ini");
    {
        CApplicationOptions options(path);
        options.createBooleanOption("General2", "Flag", false);
        options.createIntegerOption("Options", "Count", -7);
        // Only the first part of the group becomes the INI section. The rest moves into the key,
        // giving Field\Size under Scan. The size 0.125 is exact in binary, so its text has no
        // rounding digits.
        options.createFloatOption("Scan/Field", "Size", 0.125);
        // Umlauts, a semicolon and an equals sign test encoding and quoting together, as the last
        // two have a meaning of their own in INI text.
        options.createStringOption("Text", "Name", QString::fromUtf8("Grüße; a=b"));
        options.createColorOption("Colors", "Red", QColor(255, 0, 0));
        options.createColorOption("Colors", "Invalid", QColor());
        options.createStringListOption("Lists", "Names", {"one", "two"});
        options.createPathListOption("Lists", "Folders", {"/tmp/a", "/tmp/b"});
        options.createStringOption("", "TopLevel", "top");
        CColorVectorOption* pens = options.createColorVectorOption("Pens");
        // The first argument is the value and the second the default. Four different channels
        // prove the order in the text: red, green, blue, then alpha, giving #01020304.
        pens->addValue(QColor(1, 2, 3, 4), Qt::black);
        pens->addValue(QColor(255, 255, 255), Qt::black);
        CIntegerVectorOption* flags = options.createIntegerVectorOption("Flags");
        flags->addValue(1, 0);
        options.writeSettings();
    }

    // Opening the file explicitly makes a missing one fail with an exit code; the parser's read
    // method would skip it silently and yield no sections.
    const TestPython::Result result = TestPython::runScript(python, QStringLiteral(R"(
import configparser, json, sys
parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding='utf-8') as f:
    parser.read_file(f)
print(json.dumps({s: dict(parser[s]) for s in parser.sections()}))
)"), {path});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QJsonObject ini = QJsonDocument::fromJson(result.output.toUtf8()).object();
    ASSERT_FALSE(ini.isEmpty()) << result.output.toStdString();

    // A marker stands for an absent key, so that it cannot be confused with a key whose value is
    // empty.
    auto value = [&](const char* section, const char* key) {
        return ini.value(section).toObject().value(key).toString(QStringLiteral("<missing>"));
    };
    EXPECT_EQ(value("General2", "Flag"), "false");
    EXPECT_EQ(value("Options", "Count"), "-7");
    EXPECT_EQ(value("Scan", "Field\\Size"), "0.125");
    EXPECT_EQ(value("Colors", "Red"), "#ff0000ff");
    // An invalid colour has no text form, so its key is left out instead of being stored empty.
    EXPECT_EQ(value("Colors", "Invalid"), "<missing>");
    EXPECT_EQ(value("Lists", "Names"), "one, two");
    EXPECT_EQ(value("Lists", "Folders"), "/tmp/a, /tmp/b");
    // QSettings files keys without a group under the section General.
    EXPECT_EQ(value("General", "TopLevel"), "top");
    EXPECT_EQ(value("Pens", "0"), "#01020304");
    EXPECT_EQ(value("Pens", "1"), "#ffffffff");
    EXPECT_EQ(value("Flags", "0"), "1");
    // Two entries for two pens: the vector stores no separate count, so its length must come from
    // the code that adds the values.
    EXPECT_EQ(ini.value("Pens").toObject().size(), 2);

    // What QSettings quotes, it reads back unchanged.
    CApplicationOptions reread(path);
    // The default is empty, so the text compared below can come only from the file.
    CStringOption* text = reread.createStringOption("Text", "Name", "");
    reread.readSettings();
    EXPECT_EQ(text->getValue(), QString::fromUtf8("Grüße; a=b"));
}

TEST_F(OptionsTest, ReadsStoredTextLikeTheStoreConvertsIt)
{
    // Each stored value differs from the default given below, and the Missing options have no
    // entry, which separates a failed conversion from an absent key.
    writeIni("stored.ini", "[A]\n"
                           "Bool=false\n"
                           "Int=abc\n"
                           "Float=xyz\n"
                           "Green=#00ff00\n"
                           "Empty=\n"
                           "Font=\"DejaVu Sans,13,-1,5,50,0,0,0,0,0\"\n"
                           "Names=a, b\n");
    CApplicationOptions options(file("stored.ini"));
    CBooleanOption* storedBool = options.createBooleanOption("A", "Bool", true);
    CBooleanOption* missingBool = options.createBooleanOption("A", "MissingBool", true);
    CIntegerOption* storedInt = options.createIntegerOption("A", "Int", 5);
    CIntegerOption* missingInt = options.createIntegerOption("A", "MissingInt", 5);
    CFloatOption* storedFloat = options.createFloatOption("A", "Float", 2.5);
    CColorOption* green = options.createColorOption("A", "Green", Qt::red);
    CColorOption* empty = options.createColorOption("A", "Empty", Qt::blue);
    CColorOption* missingColor = options.createColorOption("A", "MissingColor", Qt::cyan);
    CFontOption* font = options.createFontOption("A", "Font", QFont());
    CStringListOption* names = options.createStringListOption("A", "Names", {});

    options.readSettings();

    EXPECT_FALSE(storedBool->getValue());
    EXPECT_TRUE(missingBool->getValue());
    // Text that is not a number converts to 0 and replaces the default 5; only an absent key keeps
    // it. The float below behaves the same way.
    EXPECT_EQ(storedInt->getValue(), 0);
    EXPECT_EQ(missingInt->getValue(), 5);
    EXPECT_EQ(storedFloat->getValue(), 0.0);
    // Six hex digits carry no alpha, and it is read as 0: #00ff00 becomes fully transparent green,
    // not opaque green.
    EXPECT_EQ(green->getValue(), QColor(0, 255, 0, 0));
    // Empty colour text counts as no value, unlike unreadable numbers, so the default blue stays.
    EXPECT_EQ(empty->getValue(), QColor(Qt::blue));
    EXPECT_EQ(missingColor->getValue(), QColor(Qt::cyan));
    EXPECT_EQ(font->getValue().family(), "DejaVu Sans");
    EXPECT_EQ(font->getValue().pointSize(), 13);
    EXPECT_EQ(names->getValue(), QStringList({"a", "b"}));
    EXPECT_FALSE(options.isDirty());
    EXPECT_TRUE(missingBool->hasDefaultValue());
    EXPECT_FALSE(storedBool->hasDefaultValue());
}

TEST_F(OptionsTest, FontsAndVectorsRoundTrip)
{
    const QString path = file("roundtrip.ini");
    QFont font(QStringLiteral("DejaVu Sans Mono"), 17);
    font.setItalic(true);
    {
        CApplicationOptions options(path);
        options.createFontOption("Editor", "Font", QFont())->setValue(font);
        CFloatVectorOption* gains = options.createFloatVectorOption("Gains");
        // Neither number has an exact binary form, so the exact comparison at the end holds only
        // if enough digits are written.
        gains->addValue(0.1, 1.0);
        gains->addValue(-2.5e-7, 1.0);
        options.writeSettings();
    }
    CApplicationOptions options(path);
    CFontOption* reread = options.createFontOption("Editor", "Font", QFont());
    CFloatVectorOption* gains = options.createFloatVectorOption("Gains");
    // The vector must be given its length before reading, since entries are read only for
    // positions that exist. The third has none stored and ends at its default 3.0, not at its
    // current 0.0.
    gains->addValue(0.0, 0.0);
    gains->addValue(0.0, 0.0);
    gains->addValue(0.0, 3.0);
    options.readSettings();
    EXPECT_EQ(reread->getValue(), font);
    EXPECT_EQ(gains->getValues(), QList<double>({0.1, -2.5e-7, 3.0}));
}

TEST_F(OptionsTest, InvalidColorWritesNothingAndStaysDirty)
{
    CApplicationOptions options(file("color.ini"));
    CColorOption* color = options.createColorOption("C", "Invalid", QColor());
    QSettings settings(file("color.ini"), QSettings::IniFormat);
    // Writing the option directly, without the set, shows the state of this single option. With
    // nothing stored its flag must stay set, because clearing it would claim a save that did not
    // happen.
    color->write(settings);
    settings.sync();
    EXPECT_TRUE(color->isDirty());
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

TEST_F(OptionsTest, ColorVectorReadsOnlyItsOwnEntries)
{
    // Six entries are stored but the vector will have three. Entry 0 is complete, entry 1 lacks
    // alpha and entry 2 is empty, so they give an opaque colour, a transparent one and the default
    // magenta.
    writeIni("pens.ini", "[Pens]\n0=#010203ff\n1=#00ff00\n2=\n3=#ffffffff\n4=#ffffffff\n5=#ffffffff\n");
    CApplicationOptions options(file("pens.ini"));
    CColorVectorOption* pens = options.createColorVectorOption("Pens");
    pens->addValue(Qt::black, Qt::black);
    pens->addValue(Qt::black, Qt::black);
    pens->addValue(Qt::black, Qt::magenta);
    options.readSettings();
    EXPECT_EQ(pens->getValues(), QList<QColor>({QColor(1, 2, 3), QColor(0, 255, 0, 0), QColor(Qt::magenta)}));
    // Positions outside the vector return an invalid colour, or a zero vector in the 4D form,
    // although the file does hold an entry 3.
    EXPECT_EQ(pens->getValueAt(3), QColor());
    EXPECT_EQ(pens->getValueAsVector4DAt(-1), QVector4D(0, 0, 0, 0));
    // Channels are scaled from 0..255 to 0..1, so green 255 becomes 1, and the missing alpha stays
    // 0.
    EXPECT_EQ(pens->getValueAsVector4DAt(1), QVector4D(0, 1, 0, 0));

    options.writeSettings();
    QSettings settings(file("pens.ini"), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Pens/5").toString(), "#ffffffff") << "entries beyond the vector stay";
}

TEST_F(OptionsTest, ScalarSetValueEmitsOnlyRealChanges)
{
    CApplicationOptions options(file("set.ini"));
    CFloatOption* one = options.createFloatOption("F", "One", 1.0);
    CFloatOption* zero = options.createFloatOption("F", "Zero", 0.0);
    CStringOption* text = options.createStringOption("F", "Text", "a");
    options.readSettings();

    QSignalSpy oneSpy(one, &CFloatOption::valueChanged);
    // A difference of 1e-13 near 1.0 counts as no change: the new number is dropped, not stored
    // silently, so the value stays exactly 1.0.
    one->setValue(1.0 + 1e-13);
    EXPECT_EQ(oneSpy.count(), 0);
    EXPECT_FALSE(one->isDirty());
    EXPECT_EQ(one->getValue(), 1.0);

    QSignalSpy zeroSpy(zero, &CFloatOption::valueChanged);
    // The tolerance shrinks with the numbers compared, so next to zero even 1e-300 is a real
    // change.
    zero->setValue(1e-300);
    ASSERT_EQ(zeroSpy.count(), 1);
    // The signal carries the option itself, then the new value, then the old one.
    EXPECT_EQ(zeroSpy.at(0).at(0).value<QObject*>(), zero);
    EXPECT_EQ(zeroSpy.at(0).at(1).toDouble(), 1e-300);
    EXPECT_EQ(zeroSpy.at(0).at(2).toDouble(), 0.0);
    EXPECT_TRUE(zero->isDirty());
    EXPECT_TRUE(options.isDirty());

    one->setValue(1.0 + 1e-15);
    one->setValue(1.0);
    CFloatOption* exact = options.createFloatOption("F", "Exact", 2.0);
    // Going through 5.0 first makes the next step a real change, so 2.0 + 1e-15 is stored as
    // given. Set directly from 2.0, it would fall within the tolerance and be dropped.
    exact->setValue(5.0);
    exact->setValue(2.0 + 1e-15);
    EXPECT_EQ(exact->getValue(), 2.0 + 1e-15);
    EXPECT_FALSE(exact->hasDefaultValue()) << "hasDefaultValue compares exactly";

    QSignalSpy textSpy(text, &CStringOption::valueChanged);
    // Text is compared with regard to case: setting "a" again is ignored, while "A" gives the
    // single signal, with "a" as the old value.
    text->setValue("a");
    text->setValue("A");
    ASSERT_EQ(textSpy.count(), 1);
    EXPECT_EQ(textSpy.at(0).at(2).toString(), "a");
}

TEST_F(OptionsTest, VectorSetValueAtEmitsAlwaysButNeverMakesDirty)
{
    CApplicationOptions options(file("vector.ini"));
    CFloatVectorOption* gains = options.createFloatVectorOption("G");
    gains->addValue(1.0, 1.0);
    CIntegerVectorOption* flags = options.createIntegerVectorOption("I");
    flags->addValue(2, 1);
    options.readSettings();

    QSignalSpy spy(gains, &CFloatVectorOption::valueChanged);
    // Only the first call counts. It emits although the value is the same, while positions 1 and
    // -1 lie outside the one-element vector and are ignored without a signal.
    gains->setValueAt(0, 1.0);
    gains->setValueAt(1, 5.0);
    gains->setValueAt(-1, 5.0);
    EXPECT_EQ(spy.count(), 1);
    // The dirty flag says nothing about edits to a vector; code that must notice them has to
    // listen to valueChanged.
    EXPECT_FALSE(gains->isDirty());
    EXPECT_TRUE(gains->hasDefaultValue());
    // NaN is unequal to every number, so the comparison with the default 1.0 fails.
    gains->setValueAt(0, std::nan(""));
    EXPECT_FALSE(gains->hasDefaultValue());

    flags->setValueAt(0, 2);
    // Only exactly 1 reads as true, so the stored 2 is false while the default 1 is true. Position
    // 1 does not exist and reads as false, and setting true stores 1.
    EXPECT_FALSE(flags->getValueAsBoolAt(0)) << "2 is not true";
    EXPECT_TRUE(flags->getDefaultAsBoolAt(0));
    EXPECT_FALSE(flags->getValueAsBoolAt(1));
    flags->setValueAsBoolAt(0, true);
    EXPECT_EQ(flags->getValueAt(0), 1);
    EXPECT_FALSE(options.isDirty());
}

TEST_F(OptionsTest, StringListAddsOnlyNewTextsWithOneSignal)
{
    CApplicationOptions options(file("list.ini"));
    CStringListOption* list = options.createStringListOption("L", "Names", {"a"});
    options.readSettings();
    QSignalSpy spy(list, &CStringListOption::valueChanged);

    list->addValue(QStringLiteral("a"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(list->isDirty());

    // The texts are taken in order: b is new, a is present, c is new, and the second b is already
    // there by then. The list ends as a, b, c, with one signal for the whole call that carries the
    // old list.
    list->addValue(QStringList({"b", "a", "c", "b"}));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(list->getValue(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(spy.at(0).at(2).toStringList(), QStringList({"a"}));
    EXPECT_TRUE(list->isDirty());

    // Setting an equal list is silent; a change of case in one entry is a real change and gives
    // the second signal.
    list->setValue({"a", "b", "c"});
    list->setValue({"A", "b", "c"});
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(OptionsTest, PathListSplitsEntriesAndReportsEmptyListsAndMissingFolders)
{
    OptionReports reports;
    const QString existing = folder();
    const QString missing = folder() + "/missing";
    CPathListOption paths("Folders", "Search", {});

    paths.validate();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.name(0), WCL_OptionsPathListEmpty);
    // The report for an empty list names the base class as its caller, although the option is a
    // path list.
    EXPECT_EQ(reports.caller(0), "CStringListOption::validate()");
    EXPECT_EQ(reports.parameters(0), TMessageParameters({{"GROUP", "Folders"}, {"KEY", "Search"}}));

    // A semicolon separates folders inside an entry, while slashes are left alone, so two entries
    // become three.
    paths.setValue({"a/b", "c;d"});
    EXPECT_EQ(paths.getValue(), QStringList({"a/b", "c", "d"}));

    // The first entry splits into two folders, the empty one is dropped and the last stays, which
    // makes three. Validation then reports only the two that do not exist, raising the count from
    // 1 to 3.
    paths.setValue({existing + ";" + missing, "", existing + "/nope"});
    EXPECT_EQ(paths.getValue().size(), 3);
    paths.validate();
    ASSERT_EQ(reports.count(), 3);
    EXPECT_EQ(reports.name(1), WCL_OptionsPathNotFound);
    EXPECT_EQ(reports.parameters(1),
              TMessageParameters({{"GROUP", "Folders"}, {"KEY", "Search"}, {"PATH", missing}}));
    EXPECT_EQ(reports.parameters(2).value("PATH").toString(), existing + "/nope");

    paths.setValue({});
    EXPECT_TRUE(paths.getValue().isEmpty());
    paths.validate();
    ASSERT_EQ(reports.count(), 4);
    EXPECT_EQ(reports.name(3), WCL_OptionsPathListEmpty);

    // An empty entry can only come from the default, which is kept as given.
    CPathListOption withEmpty("Folders", "Other", {""});
    // The list holds one entry, so this is a folder that was not found, with an empty path, and
    // not an empty list.
    withEmpty.validate();
    ASSERT_EQ(reports.count(), 5);
    EXPECT_EQ(reports.name(4), WCL_OptionsPathNotFound);
    EXPECT_EQ(reports.parameters(4).value("PATH").toString(), "");
}

TEST_F(OptionsTest, PathListReadsStoredListsOneFolderPerEntry)
{
    // In the file the middle entry reads c\\d, which the store unescapes to c\d. The quotes keep
    // a;b together as one entry for the store, and the path list splits it afterwards.
    writeIni("paths.ini", "[Folders]\nSearch=\"a;b\", c\\\\d, /e/f\n");
    CApplicationOptions options(file("paths.ini"));
    CPathListOption* paths = options.createPathListOption("Folders", "Search", {});
    options.readSettings();
    EXPECT_EQ(paths->getValue(), QStringList({"a", "b", "c\\d", "/e/f"}));
    // Splitting while reading does not count as a change, although the list now differs in form
    // from the stored text.
    EXPECT_FALSE(paths->isDirty());
    QSignalSpy spy(paths, &CStringListOption::valueChanged);
    // The added text is split before duplicates are dropped: b is already present, so only g is
    // appended, with one signal.
    paths->addValue(QStringList({"b;g"}));
    EXPECT_EQ(paths->getValue(), QStringList({"a", "b", "c\\d", "/e/f", "g"}));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(OptionsTest, FileNameMeansIniInUserScopeAndOtherConstructorsUseNoFile)
{
    // The extension does not decide the format; passing a file name does.
    CApplicationOptions named(file("named.conf"));
    EXPECT_EQ(named.settings()->format(), QSettings::IniFormat);
    EXPECT_EQ(named.settings()->scope(), QSettings::UserScope);
    EXPECT_EQ(named.settings()->fileName(), file("named.conf"));
    EXPECT_EQ(named.settings()->iniCodec()->name(), "UTF-8");
    // Repeated calls return the same object, so whatever one caller does to the store is seen by
    // the others.
    EXPECT_EQ(named.settings(), named.settings());

    // Without a file name QSettings picks the location itself, so the test only checks that it
    // lies outside the temporary folder.
    CApplicationOptions scoped(QSettings::SystemScope, QSettings::IniFormat);
    EXPECT_EQ(scoped.settings()->scope(), QSettings::SystemScope);
    EXPECT_EQ(scoped.settings()->format(), QSettings::IniFormat);
    EXPECT_FALSE(scoped.settings()->fileName().startsWith(folder()));
    CApplicationOptions native;
    EXPECT_EQ(native.settings()->format(), QSettings::NativeFormat);
    EXPECT_EQ(native.settings()->scope(), QSettings::UserScope);
}

TEST_F(OptionsTest, FindsOptionsByGroupSlashKeyAndType)
{
    CApplicationOptions options(file("find.ini"));
    CIntegerOption* size = options.createIntegerOption("Scan/Field", "Size", 1);
    // Two options may share an identifier; lookup then returns the one created first.
    options.createIntegerOption("Scan/Field", "Size", 2);
    CFloatVectorOption* gains = options.createFloatVectorOption("Gains");
    EXPECT_EQ(options.findOption("Scan/Field/Size"), size);
    EXPECT_EQ(options.findIntegerOption("Scan/Field/Size"), size);
    // A typed lookup for another type gives null instead of a wrongly cast option, so callers have
    // to check the result.
    EXPECT_EQ(options.findBooleanOption("Scan/Field/Size"), nullptr);
    // The identifier uses forward slashes and exact case, even though the file shows a backslash
    // inside the key.
    EXPECT_EQ(options.findOption("Scan\\Field\\Size"), nullptr);
    EXPECT_EQ(options.findOption("scan/field/size"), nullptr);
    // A vector has a group but no key of its own, so it is found under the fixed key name Key.
    EXPECT_EQ(options.findOption("Gains/Key"), gains);
    EXPECT_EQ(size->settingsId(), "Scan/Field/Size");
}

TEST_F(OptionsTest, DuplicateOptionsShareTheStoredValueAndOptionsGroupIsOnlyForItsOwn)
{
    writeIni("dup.ini", "[G]\nK=3\n");
    CApplicationOptions options(file("dup.ini"));
    CIntegerOption* first = options.createIntegerOption("G", "K", 0);
    CIntegerOption* second = options.createIntegerOption("G", "K", 0);
    // Same key, other group: with no Options section in the file it must keep 9 and not pick up
    // the 3 stored under G.
    CIntegerOption* inOptions = options.createIntegerOption("Options", "K", 9);
    options.readSettings();
    EXPECT_EQ(first->getValue(), 3);
    EXPECT_EQ(second->getValue(), 3);
    EXPECT_EQ(inOptions->getValue(), 9);

    // An option added after reading starts dirty and makes the whole set dirty until the next
    // write.
    CIntegerOption* later = options.createIntegerOption("H", "New", 1);
    EXPECT_TRUE(later->isDirty());
    EXPECT_TRUE(options.isDirty());
    options.writeSettings();
    EXPECT_FALSE(options.isDirty());
    EXPECT_TRUE(readIni("dup.ini").contains("[Options]\nK=9\n"));
    // A group left open would be prefixed to the keys of whoever uses the store next.
    EXPECT_EQ(options.settings()->group(), "") << "the set leaves the store at the top level";

    CApplicationOptions empty(file("none.ini"));
    EXPECT_FALSE(empty.isDirty());
}

TEST_F(OptionsTest, TheFileIsTheUsersAloneAfterAFirstWriteAndAfterAWriteToAnOpenOne)
{
    // With this mask a plainly created file would be readable by group and others, so the result
    // cannot come from a strict mask in the test environment.
    const mode_t previousMask = ::umask(022);
    // Qt reports the rights of the owner and of the current user separately; both sets appear here
    // because the test owns the file.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QString fresh = file("fresh.ini");
    {
        CApplicationOptions options(fresh);
        options.createStringOption("ControllerServices", "Password", "secret");
        options.writeSettings();
    }
    EXPECT_EQ(QFile::permissions(fresh), owner);

    const QString open = file("open.ini");
    writeIni("open.ini", "[G]\nK=1\n");
    // The file now exists with wider rights, so the write has to narrow them and not just create
    // new files correctly.
    ASSERT_TRUE(QFile::setPermissions(open, owner | QFile::ReadGroup | QFile::ReadOther));
    {
        CApplicationOptions options(open);
        options.createIntegerOption("G", "K", 2);
        options.writeSettings();
    }
    ::umask(previousMask);
    EXPECT_EQ(QFile::permissions(open), owner);
}

// Another user once planted the option file as a link to a file of theirs,
// and the settings with the SSH password went into it.
TEST_F(OptionsTest, AnOptionFileThatIsALinkIsNeitherReadNorWrittenAndIsReported)
{
    writeIni("theirs.ini", "[Options]\nG\\K=7\n");
    // Keeping the content from before lets the test prove that the link's target is unchanged
    // after reading and writing.
    const QByteArray before = readIni("theirs.ini").toUtf8();
    ASSERT_TRUE(QFile::link(file("theirs.ini"), file("link.ini")));
    CApplicationOptions options(file("link.ini"));
    CIntegerOption* value = options.createIntegerOption("G", "K", 1);
    options.createStringOption("ControllerServices", "Password", "secret");
    OptionReports reports;
    options.readSettings();
    EXPECT_EQ(value->getValue(), 1) << "the planted value was read";
    // A changed value gives the write something to store, so an untouched target means that the
    // write was refused.
    value->setValue(5);
    options.writeSettings();
    // Nor does any other reader or writer of the file get to it.
    EXPECT_EQ(options.settings(), nullptr);
    EXPECT_EQ(readIni("theirs.ini").toUtf8(), before);
    EXPECT_TRUE(QFileInfo(file("link.ini")).isSymLink());
    // Reading, writing and asking for the store all meet the same link, yet together they give a
    // single report.
    ASSERT_EQ(reports.count(), 1) << "reported once";
    EXPECT_EQ(reports.name(0), WCL_OperationFailed);
    EXPECT_TRUE(reports.parameters(0).value("OPERATION").toString().contains(file("link.ini")));
}

TEST_F(OptionsTest, AnOptionFileThatBecomesALinkIsNoLongerReadOrWritten)
{
    writeIni("theirs.ini", "[Options]\nG\\K=7\n");
    const QByteArray before = readIni("theirs.ini").toUtf8();
    // The path starts as an ordinary file that is read and written normally, so a store is already
    // in use when the link takes its place.
    CApplicationOptions options(file("own.ini"));
    CIntegerOption* value = options.createIntegerOption("G", "K", 1);
    options.readSettings();
    value->setValue(3);
    options.writeSettings();
    ASSERT_TRUE(readIni("own.ini").contains("K=3"));
    ASSERT_TRUE(QFile::remove(file("own.ini")));
    ASSERT_TRUE(QFile::link(file("theirs.ini"), file("own.ini")));
    OptionReports reports;
    // The path is checked again on each request; a store opened earlier is not handed out once the
    // file has become a link.
    EXPECT_EQ(options.settings(), nullptr);
    value->setValue(5);
    options.writeSettings();
    EXPECT_EQ(readIni("theirs.ini").toUtf8(), before);
    // The refused request for the store and the refused write share one report here too.
    EXPECT_EQ(reports.count(), 1);
}

TEST_F(OptionsTest, WriteToUnwritableFileIsReportedNotLost)
{
    // A plain file where the folder should be: even root cannot write there.
    writeIni("blocker", "");
    // The parent of the settings file is itself a plain file, so the path cannot be created.
    CApplicationOptions options(file("blocker") + "/settings.ini");
    options.createIntegerOption("G", "K", 1);
    OptionReports reports;
    options.writeSettings();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.name(0), WCL_OperationFailed);
    EXPECT_EQ(reports.caller(0), "CApplicationOptions::writeSettings()");
    const TMessageParameters parameters = reports.parameters(0);
    EXPECT_TRUE(parameters.value("OPERATION").toString().contains(file("blocker") + "/settings.ini"));
    EXPECT_FALSE(parameters.value("CAUSE").toString().isEmpty());
    EXPECT_FALSE(parameters.value("REMEDY").toString().isEmpty());

    // Nothing changed since the first attempt, but the write is tried and reported again, unlike a
    // link, which is reported once.
    options.writeSettings();
    EXPECT_EQ(reports.count(), 2) << "every write that fails is reported";

    // Once the folder can be made, the next write succeeds silently.
    ASSERT_TRUE(QFile::remove(file("blocker")));
    ASSERT_TRUE(QDir().mkpath(file("blocker")));
    options.writeSettings();
    EXPECT_EQ(reports.count(), 2);
    // A separate QSettings reads the file, which shows that the value survived both failed writes
    // and reached the disk.
    QSettings written(file("blocker") + "/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(written.value("G/K").toInt(), 1);
}

namespace {

// Records the order in which the base class calls its four hooks, and uses the store from within
// one of them.
class HookedOptions : public CApplicationOptions
{
public:
    using CApplicationOptions::CApplicationOptions;
    QStringList calls;

protected:
    void beforeReading() override { calls << "beforeReading"; }
    void afterReading() override { calls << "afterReading"; }
    // Runs before the options are stored, with the store at its top level, so the name removed
    // here is a whole section with all its keys.
    void beforeWriting() override
    {
        // Hooks may use the store, e.g. to drop obsolete keys.
        settings()->remove("Obsolete");
        calls << "beforeWriting";
    }
    void afterWriting() override { calls << "afterWriting"; }
};

} // namespace

TEST_F(OptionsTest, HooksRunAroundReadingAndWriting)
{
    writeIni("hooks.ini", "[Obsolete]\nOld=1\n");
    HookedOptions options(file("hooks.ini"));
    options.createIntegerOption("G", "K", 1);
    options.readSettings();
    options.writeSettings();
    EXPECT_EQ(options.calls, QStringList({"beforeReading", "afterReading", "beforeWriting", "afterWriting"}));
    // The removal made in the hook reaches the file through the same write, without a second call.
    EXPECT_FALSE(readIni("hooks.ini").contains("Obsolete"));
}
