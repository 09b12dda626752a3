// The vector editor's preference pages in the program: how View, Background,
// Page, Common and Pens load, compare, apply and reset their options, the
// default pen's colour shown on two pages, what reaches Veltrano.ini and when
// open editors re-read their preferences. Each scenario runs in a child
// process of its own.
#include "preferences/support/PreferencePageScenario.h"
#include "preferences/support/PreferencesDialogDriver.h"
#include "support/StartupScenario.h"

#include "QorWidgets/generic/GenericColorSelectButton.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FloatVectorOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/preferences/VectorEditorBackgroundPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorCommonPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorPagePrefWidget.h"
#include "Veltrano3/preferences/VectorEditorPensPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorViewPrefWidget.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>
#include <QProcess>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <type_traits>

using Manager = CVeltranoLifetimeManager;
using namespace PreferencesDriver;

namespace {

// Opens the dialog through the same action the menu entry triggers and hands it to the body. The
// bodies in this file end by clicking OK or Cancel, which closes the dialog; a new one has to do
// the same.
void openPreferences(const std::function<void(CPreferencesDialog&)>& body)
{
    withDialog([] { Manager::instance()->on_action_optionsPreferences_triggered(); }, body);
}

// Starts with every option on disk and nothing pending.
CVeltranoOptions* cleanOptions()
{
    CVeltranoOptions* options = Manager::getOptions();
    // The order matters: the options are written to QSettings first, then sync puts them into the
    // file. The later checks that isDirty() is false mean something only from such a starting
    // point.
    options->writeSettings();
    options->settings()->sync();
    return options;
}

// Every "group/key" of an INI file with its value, as Python's configparser reads it.
QMap<QString, QString> iniByPython(const QString& path)
{
    QProcess python;
    // Reading with another parser checks the file itself instead of QSettings' view of it.
    // Interpolation is off because a "%" in a value would otherwise be expanded or rejected, and
    // optionxform is replaced because configparser lowercases keys by default, which would turn
    // "Veltrano/Key" into "Veltrano/key".
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser, json, sys\n"
                                 "ini = configparser.ConfigParser(interpolation=None)\n"
                                 "ini.optionxform = str\n"
                                 "ini.read(sys.argv[1])\n"
                                 "print(json.dumps({s + '/' + k: v for s in ini.sections() for k, v in ini[s].items()}))\n"),
                  path});
    QMap<QString, QString> values;
    // waitForFinished is false on a timeout and also when python3 could not be started.
    // ADD_FAILURE is used because gtest's ASSERT macros need a function returning void; the caller
    // gets an empty map and the test is already marked as failed.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << python.readAllStandardError().toStdString();
        return values;
    }
    const QJsonObject object = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // configparser delivers each value as a string, so toString loses nothing; numbers and colours
    // are compared by their spelling in the file.
    for (auto it = object.begin(); it != object.end(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

// The "group/key" entries whose values differ, or that only one side has, sorted.
QStringList differingKeys(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList keys;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key(), QStringLiteral("<none>")) != it.value())
            keys << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            keys << it.key();
    keys.sort();
    return keys;
}

// Sorted as text, where "/10" comes before "/2", because differingKeys sorts the same way and the
// two lists are compared with ==.
QStringList penKeys(const QString& group, const QList<int>& pens)
{
    QStringList keys;
    for (int pen : pens)
        keys << group + QLatin1Char('/') + QString::number(pen);
    keys.sort();
    return keys;
}

// Each colour distinct and different from every default.
QColor rowColor(int row)
{
    return QColor(3 + 7 * row, 201 - 5 * row, 99, 255);
}

// Returns the folder for screenshots below the build directory and creates it if needed. The
// pictures are for looking at; no test compares them.
QString artefactsFolder()
{
    const QString folder = qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/test-artefacts");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// ------------------------------------------------- View and Background

STARTUP_SCENARIO(VectorEditorViewAndBackgroundRows)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    // Pairs each control's object name with the option it must load from and write to. Because the
    // rows are checked one by one, a control wired to a neighbour's option shows up under its own
    // name.
    const struct
    {
        const char* control;
        TLV_Common::CBooleanOption* option;
    } booleans[] = {
        {"cb_showHighlightedObjects", options->getVectorEditorObjectsHighlightedShow()},
        {"cb_showLineEndsAsArrows", options->getVectorEditorObjectsLineEndPointArrowsShow()},
        {"cb_showLineStartPoints", options->getVectorEditorObjectsLineStartPointsShow()},
        {"cb_showOverlayBoundingBox", options->getVectorEditorOverlaysBoundingBoxShow()},
        {"cb_showGrid", options->getVectorEditorGridShow()},
        {"cb_showRulers", options->getVectorEditorCommonShowRulers()},
        {"cb_coordShow", options->getVectorEditorPageCoordShow()},
        {"cb_moveRectShow", options->getVectorEditorPageMoveRectShow()},
        {"cb_markRectShow", options->getVectorEditorPageMarkRectShow()},
        {"cb_clipRectShow", options->getVectorEditorPageClipRectShow()},
    };
    const struct
    {
        const char* control;
        TLV_Common::CColorOption* option;
    } colors[] = {
        {"pb_selectedObjectsColor", options->getVectorEditorObjectsSelectedColor()},
        {"pb_inactiveObjectsColor", options->getVectorEditorObjectsInactiveColor()},
        {"pb_highlightedObjectsColor", options->getVectorEditorObjectsHighlightedColor()},
        {"pb_lineStartPointsColor", options->getVectorEditorObjectsLineStartPointsColor()},
        {"pb_lineEndPointArrowsColor", options->getVectorEditorObjectsLineEndPointArrowsColor()},
        {"pb_overlayBoundingBoxColor", options->getVectorEditorOverlaysBoundingBoxColor()},
        {"pb_gridColor", options->getVectorEditorGridColor()},
        {"pb_pageBackColor", options->getVectorEditorPageBackColor()},
        {"pb_coordColor", options->getVectorEditorPageCoordColor()},
        {"pb_moveRectColor", options->getVectorEditorPageMoveRectColor()},
        {"pb_markRectColor", options->getVectorEditorPageMarkRectColor()},
        {"pb_clipRectColor", options->getVectorEditorPageClipRectColor()},
    };
    // Gives each boolean the opposite of its default, so a page that ignored the stored values and
    // showed the defaults would fail on each check box.
    const auto storeOthers = [&] {
        for (const auto& row : booleans)
            row.option->setValue(!row.option->getDefault());
        int index = 0;
        for (const auto& row : colors)
            row.option->setValue(rowColor(index++));
    };
    storeOthers();
    cleanOptions();

    auto view = std::make_unique<CVectorEditorViewPrefWidget>();
    auto background = std::make_unique<CVectorEditorBackgroundPrefWidget>();
    show(*view);
    show(*background);
    // Searches the View page first and the Background page second, so a name must not occur on
    // both. An unknown name gives null, qobject_cast passes null on, and the ASSERT_TRUE in the
    // first loops stops the scenario before a missing control is used.
    const auto controlOf = [&](const char* name) -> QWidget* {
        QWidget* found = view->findChild<QWidget*>(QLatin1String(name));
        return found ? found : background->findChild<QWidget*>(QLatin1String(name));
    };
    const auto checkBox = [&](const char* name) { return qobject_cast<QCheckBox*>(controlOf(name)); };
    const auto colorButton = [&](const char* name) { return qobject_cast<CGenericColorSelectButton*>(controlOf(name)); };

    // Loaded from the stored values; equal pages report nothing.
    int index = 0;
    for (const auto& row : booleans) {
        ASSERT_TRUE(checkBox(row.control)) << row.control;
        EXPECT_EQ(checkBox(row.control)->isChecked(), !row.option->getDefault()) << row.control;
    }
    for (const auto& row : colors) {
        ASSERT_TRUE(colorButton(row.control)) << row.control;
        EXPECT_EQ(colorButton(row.control)->getColor(), rowColor(index++)) << row.control;
    }
    EXPECT_FALSE(view->checkModified());
    EXPECT_FALSE(background->checkModified());

    // Reset shows the defaults and writes nothing; the next apply stores them.
    view->restoreDefaults();
    background->restoreDefaults();
    // Holds because cleanOptions ran after the last setValue: whatever made the options dirty now
    // would have come from the two resets.
    EXPECT_FALSE(options->isDirty());
    for (const auto& row : booleans)
        EXPECT_EQ(checkBox(row.control)->isChecked(), row.option->getDefault()) << row.control;
    for (const auto& row : colors)
        EXPECT_EQ(colorButton(row.control)->getColor(), row.option->getDefault()) << row.control;
    // Checked apart from the table because this button has no colour option of its own. It shows
    // entry 1 of the standard pen colours.
    EXPECT_EQ(colorButton("pb_standardObjectsColor")->getColor(), QColor(QStringLiteral("mediumblue")));
    EXPECT_TRUE(view->checkModified());
    EXPECT_TRUE(background->checkModified());
    view->apply();
    background->apply();
    for (const auto& row : booleans)
        EXPECT_EQ(row.option->getValue(), row.option->getDefault()) << row.control;
    for (const auto& row : colors)
        EXPECT_EQ(row.option->getValue(), row.option->getDefault()) << row.control;
    EXPECT_FALSE(view->checkModified());
    EXPECT_FALSE(background->checkModified());

    // What a user changes is applied to its own option.
    index = 0;
    // The defaults have just been applied, so toggling each box must end in the opposite of its
    // default. A hidden box, such as the one for the overlay bounding box, can't be reached with
    // the mouse and is switched by setChecked instead.
    for (const auto& row : booleans) {
        QCheckBox* box = checkBox(row.control);
        if (box->isVisible())
            click(box);
        else
            box->setChecked(!box->isChecked());
    }
    for (const auto& row : colors)
        colorButton(row.control)->setColor(rowColor(40 - index++));
    EXPECT_TRUE(view->checkModified());
    view->apply();
    background->apply();
    index = 0;
    for (const auto& row : booleans)
        EXPECT_EQ(row.option->getValue(), !row.option->getDefault()) << row.control;
    for (const auto& row : colors)
        EXPECT_EQ(row.option->getValue(), rowColor(40 - index++)) << row.control;

    // The background's default is the palette's window colour when the option set was built.
    QPalette palette = QGuiApplication::palette();
    const QColor windowColor(12, 34, 56);
    palette.setColor(QPalette::Window, windowColor);
    QGuiApplication::setPalette(palette);
    QTemporaryDir other;
    // A second option set with its own file in a temporary folder, so the program's options are
    // left alone. It is built while the window colour is (12, 34, 56), and the palette changes to
    // (200, 10, 10) before the default is read. A default looked up at reading time would return
    // the later colour and fail.
    CVeltranoOptions built(other.filePath(QStringLiteral("Other.ini")), Manager::getEnvironment());
    palette.setColor(QPalette::Window, QColor(200, 10, 10));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(built.getVectorEditorPageBackColor()->getDefault(), windowColor);
    EXPECT_EQ(built.getVectorEditorPageBackColor()->getValue(), windowColor);
    shutDown();
}

TEST(VectorEditorPreferences, ViewAndBackgroundRowsLoadApplyAndResetToTheirOwnOptions)
{
    runScenario("VectorEditorViewAndBackgroundRows");
}

STARTUP_SCENARIO(VectorEditorViewPage)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    TLV_Common::CIntegerOption* paintMode = options->getVectorEditorCommonPaintMode();
    TLV_Common::CBooleanOption* boxShow = options->getVectorEditorOverlaysBoundingBoxShow();
    TLV_Common::CColorOption* boxColor = options->getVectorEditorOverlaysBoundingBoxColor();

    // Paint mode: 1 quality, 0 speed, anything else shows speed and is left alone until Apply.
    const struct
    {
        int stored;
        bool quality;
        int applied;
    } modes[] = {{1, true, 1}, {0, false, 0}, {2, false, 0}, {-1, false, 0}};
    for (const auto& mode : modes) {
        paintMode->setValue(mode.stored);
        CVectorEditorViewPrefWidget page;
        EXPECT_EQ(child<QRadioButton>(page, "rb_quality")->isChecked(), mode.quality) << mode.stored;
        EXPECT_EQ(child<QRadioButton>(page, "rb_speed")->isChecked(), !mode.quality) << mode.stored;
        // A stored 2 or -1 counts as equal to the speed shown, although Apply goes on to write 0.
        // The comparison is thus between the buttons and not between the raw numbers.
        EXPECT_FALSE(page.checkModified()) << mode.stored;
        page.apply();
        EXPECT_EQ(paintMode->getValue(), mode.applied) << mode.stored;
    }
    {
        CVectorEditorViewPrefWidget page;
        show(page);
        // The last round of the loop left 0 stored, so choosing quality is a real change.
        click(page, "rb_quality");
        EXPECT_TRUE(page.checkModified());
        page.apply();
        EXPECT_EQ(paintMode->getValue(), 1);
    }

    // The bounding-box controls cannot be seen or used; Apply keeps their values.
    boxShow->setValue(false);
    boxColor->setValue(QColor(1, 2, 3));
    cleanOptions();
    CVectorEditorViewPrefWidget page;
    // The page has to be shown before the visibility checks: a child of a hidden page is never
    // visible, and the checks below would pass for any control.
    show(page);
    for (const char* name : {"cb_showOverlayBoundingBox", "pb_overlayBoundingBoxColor"}) {
        EXPECT_FALSE(child<QWidget>(page, name)->isVisible()) << name;
        EXPECT_FALSE(child<QWidget>(page, name)->isEnabled()) << name;
    }
    // The spies start after the two values have been set, so they count what the page does. The
    // grid click makes the first Apply a real one and the second finds nothing new; neither may
    // signal for the hidden controls.
    QSignalSpy boxShowSpy(boxShow, &TLV_Common::CBooleanOption::valueChanged);
    QSignalSpy boxColorSpy(boxColor, &TLV_Common::CColorOption::valueChanged);
    click(page, "cb_showGrid");
    page.apply();
    page.apply();
    EXPECT_FALSE(boxShow->getValue());
    EXPECT_EQ(boxColor->getValue(), QColor(1, 2, 3));
    // Counts can't be negative, so a sum of zero means that neither option has signalled.
    EXPECT_EQ(boxShowSpy.count() + boxColorSpy.count(), 0);

    // Only the standard colour offers alpha.
    const QList<CGenericColorSelectButton*> buttons = page.findChildren<CGenericColorSelectButton*>();
    // Seven buttons belong to colour options and the eighth is the standard colour. The number is
    // fixed so that a button added to the page has to be considered for the alpha rule below.
    EXPECT_EQ(buttons.size(), 8);
    for (CGenericColorSelectButton* button : buttons)
        EXPECT_EQ(button->getShowAlpha(), button->objectName() == QLatin1String("pb_standardObjectsColor"))
            << text(button->objectName());

    // The View page never writes the standard colour: that is pen 1's, the pens page's.
    page.getStandardObjectsColorButton()->setColor(QColor(9, 9, 9, 128));
    EXPECT_TRUE(page.checkModified());
    page.apply();
    EXPECT_EQ(options->getStandardPenColors()->getValueAt(1), QColor(QStringLiteral("mediumblue")));
    page.getStandardObjectsColorButton()->setColor(QColor(QStringLiteral("mediumblue")));

    // A page equal to its options applies without a single change signal.
    cleanOptions();
    CVectorEditorViewPrefWidget equal;
    EXPECT_FALSE(equal.checkModified());
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // The option classes have different types, so the lambda is generic and takes valueChanged
    // from the type it is given. QSignalSpy can't be copied, hence the unique pointers in the
    // vector.
    const auto spyOn = [&spies](auto* option) {
        spies.push_back(
            std::make_unique<QSignalSpy>(option, &std::remove_pointer_t<decltype(option)>::valueChanged));
    };
    spyOn(paintMode);
    spyOn(options->getStandardPenColors());
    for (TLV_Common::CBooleanOption* option :
         {options->getVectorEditorObjectsHighlightedShow(), options->getVectorEditorObjectsLineEndPointArrowsShow(),
          options->getVectorEditorObjectsLineStartPointsShow(), boxShow, options->getVectorEditorGridShow(),
          options->getVectorEditorCommonShowRulers()})
        spyOn(option);
    for (TLV_Common::CColorOption* option :
         {options->getVectorEditorObjectsSelectedColor(), options->getVectorEditorObjectsInactiveColor(),
          options->getVectorEditorObjectsHighlightedColor(), options->getVectorEditorObjectsLineStartPointsColor(),
          options->getVectorEditorObjectsLineEndPointArrowsColor(), boxColor, options->getVectorEditorGridColor()})
        spyOn(option);
    // Each option listed above belongs to a control of this page, and so does the pen colour it
    // shows. An apply that wrote equal values with a signal would raise one of the counts.
    equal.apply();
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0);
    EXPECT_FALSE(options->isDirty());
    shutDown();
}

TEST(VectorEditorPreferences, ViewPageKeepsUnknownPaintModesHiddenBoundingBoxAndThePenColour)
{
    runScenario("VectorEditorViewPage");
}

// ------------------------------------------------ the default pen's colour

STARTUP_SCENARIO(VectorEditorDefaultPenLink)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = cleanOptions();
    const QString file = options->settings()->fileName();
    // The alpha of 200 shows that the link carries transparency too. The second colour is
    // different, so the way back can't pass on leftovers of the first.
    const QColor picked(250, 20, 20, 200);
    const QColor pickedBack(20, 250, 20);
    openPreferences([&](CPreferencesDialog& dialog) {
        auto* view = dialog.findChild<CVectorEditorViewPrefWidget*>();
        auto* pens = dialog.findChild<CVectorEditorPensPrefWidget*>();
        ASSERT_TRUE(view && pens);
        CGenericColorSelectButton* standard = child<CGenericColorSelectButton>(*view, "pb_standardObjectsColor");
        CGenericColorSelectButton* penOne = pens->getDefaultPenColorButton();
        ASSERT_TRUE(standard && penOne);
        // The accessor and the named control must be the same object, as the link and the checks
        // here use one or the other.
        EXPECT_EQ(standard, view->getStandardObjectsColorButton());
        EXPECT_EQ(penOne->getColor(), QColor(QStringLiteral("mediumblue")));
        QSignalSpy standardSpy(standard, &CGenericColorSelectButton::colorChanged);
        QSignalSpy penOneSpy(penOne, &CGenericColorSelectButton::colorChanged);

        standard->setColor(picked);
        EXPECT_EQ(penOne->getColor(), picked);
        // One signal on each side means the link does not echo: the second button follows the
        // first, and its own change does not come back as another change.
        EXPECT_EQ(standardSpy.count(), 1);
        EXPECT_EQ(penOneSpy.count(), 1);

        standardSpy.clear();
        penOneSpy.clear();
        penOne->setColor(pickedBack);
        EXPECT_EQ(standard->getColor(), pickedBack);
        EXPECT_EQ(standardSpy.count(), 1);
        EXPECT_EQ(penOneSpy.count(), 1);

        // Pen 0 is no default pen.
        const auto penZero = pens->findChildren<CGenericColorSelectButton*>();
        // The button is found by its tool tip, which ends in the pen number and a full stop. The
        // space before the zero matters: "0." alone would also match pens 10, 20 and 30.
        const auto zero = std::find_if(penZero.begin(), penZero.end(), [](CGenericColorSelectButton* button) {
            return button->toolTip().endsWith(QLatin1String(" 0."));
        });
        ASSERT_NE(zero, penZero.end());
        (*zero)->setColor(QColor(5, 5, 5));
        EXPECT_EQ(standard->getColor(), pickedBack);
        (*zero)->setColor(QColor(QStringLiteral("white")));

        // Stored only by the pens page's apply.
        view->checkModified();
        // Applying the View page alone must leave the stored pen at medium blue, although both
        // buttons already show the new colour. The change arrives with the OK below, which applies
        // the pens page as well.
        view->apply();
        EXPECT_EQ(options->getStandardPenColors()->getValueAt(1), QColor(QStringLiteral("mediumblue")));
        click(dialog, "btn_Ok");
    });
    EXPECT_EQ(options->getStandardPenColors()->getValueAt(1), pickedBack);
    const QMap<QString, QString> ini = iniByPython(file);
    // Colours are stored as red, green, blue and alpha in hex: (20, 250, 20) with full alpha gives
    // 14, fa, 14 and ff.
    EXPECT_EQ(ini.value(QStringLiteral("StandardPenColors/1")), QStringLiteral("#14fa14ff"));
    EXPECT_EQ(ini.value(QStringLiteral("StandardPenColors/0")), QStringLiteral("#ffffffff"));
    shutDown();
}

TEST(VectorEditorPreferences, DefaultPenColourFollowsBothWaysOnceAndIsStoredByThePensPage)
{
    runScenario("VectorEditorDefaultPenLink");
}

// ----------------------------------------------------------- Pens page

STARTUP_SCENARIO(VectorEditorPensLayout)
{
    Manager::instance()->initPrepare();
    CVectorEditorPensPrefWidget page;
    auto* contents = child<QWidget>(page, "sca_pensWidgetContents");
    auto* grid = qobject_cast<QGridLayout*>(contents->layout());
    ASSERT_TRUE(grid);
    // What each grid cell holds.
    QMap<QPair<int, int>, QList<QLayoutItem*>> cells;
    int lastRow = 0;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        cells[qMakePair(row, column)] << grid->itemAt(i);
        lastRow = qMax(lastRow, row);
    }
    // Returns the first widget in the cell that inherits the named class, or null. The class is
    // matched by name through the meta-object, so a subclass also fits.
    const auto widgetAt = [&](int row, int column, const char* className) -> QWidget* {
        for (QLayoutItem* item : cells.value(qMakePair(row, column)))
            if (item->widget() && item->widget()->inherits(className))
                return item->widget();
        return nullptr;
    };
    const auto spacerAt = [&](int row) -> QSpacerItem* {
        for (QLayoutItem* item : cells.value(qMakePair(row, 0)))
            if (item->spacerItem())
                return item->spacerItem();
        return nullptr;
    };

    // Pen 0, a gap, pens 1 to 4, a gap, ... pens 29 to 32.
    const int spacerHeight = QLabel(contents).height() / 3;
    QStringList rowTips;
    for (int pen = 0; pen < StandardPenCount; ++pen) {
        SCOPED_TRACE(pen);
        // Pen 0 stands alone in row 1. From pen 1 in row 3 each pen takes a row, plus one for each
        // full group of four before it: pen 4 is in row 6, pen 5 in 3 + 4 + 1 = 8, and pen 32 in 3
        // + 31 + 7 = 41, the last row checked below.
        const int row = pen == 0 ? 1 : 3 + (pen - 1) + (pen - 1) / 4;
        auto* number = qobject_cast<QLabel*>(widgetAt(row, 0, "QLabel"));
        auto* shown = qobject_cast<QCheckBox*>(widgetAt(row, 1, "QCheckBox"));
        auto* color = qobject_cast<CGenericColorSelectButton*>(widgetAt(row, 2, "CGenericColorSelectButton"));
        auto* size = qobject_cast<QDoubleSpinBox*>(widgetAt(row, 3, "QDoubleSpinBox"));
        auto* unit = qobject_cast<QComboBox*>(widgetAt(row, 4, "QComboBox"));
        ASSERT_TRUE(number && shown && color && size && unit);
        EXPECT_EQ(number->text(), QString::number(pen));
        EXPECT_TRUE(shown->isChecked());
        EXPECT_EQ(color->getColor(), defaultPenColors().at(pen));
        EXPECT_TRUE(color->getShowAlpha());
        EXPECT_FALSE(size->isEnabled());
        EXPECT_FALSE(unit->isEnabled());
        EXPECT_EQ(size->decimals(), 4);
        EXPECT_DOUBLE_EQ(size->value(), 0.1);
        EXPECT_EQ(unit->count(), 2);
        EXPECT_EQ(unit->itemText(0), QStringLiteral("mm"));
        EXPECT_EQ(unit->itemText(1), QStringLiteral("pixel"));
        EXPECT_EQ(unit->currentIndex(), 0);
        const QString n = QString::number(pen);
        // The texts are collected over all rows, and the last five are compared with this row's
        // widgets. The complete list serves again below as the expected start of the page's
        // keywords.
        rowTips << QStringLiteral("This row contains the settings for pen id %1.").arg(n)
                << QStringLiteral("Check to enable pen number %1 or uncheck to disable it.").arg(n)
                << QStringLiteral("Click on the button to select the color for pen number %1.").arg(n)
                << QStringLiteral("Enter the desired size for pen number %1.").arg(n)
                << QStringLiteral("Select the desired unit for the size of pen number %1.").arg(n);
        EXPECT_EQ((QStringList{number->toolTip(), shown->toolTip(), color->toolTip(), size->toolTip(),
                               unit->toolTip()}),
                  rowTips.mid(rowTips.size() - 5));
        // Pens 0, 4, 8 and so on up to 28 close a group, so the row after each holds a gap, such
        // as row 2 after pen 0 and row 7 after pen 4. Pen 32 is left out because nothing follows
        // it.
        if (pen % 4 == 0 && pen < 32) {
            QSpacerItem* spacer = spacerAt(row + 1);
            ASSERT_TRUE(spacer);
            EXPECT_EQ(spacer->sizeHint(), QSize(1, spacerHeight));
            EXPECT_FALSE(widgetAt(row + 1, 0, "QLabel"));
        }
    }
    EXPECT_EQ(lastRow, 41);
    EXPECT_EQ(page.findChildren<CGenericColorSelectButton*>().size(), StandardPenCount);
    // Row 3 is pen 1, which makes it the default pen whose colour is linked with the View page.
    EXPECT_EQ(page.getDefaultPenColorButton(), widgetAt(3, 2, "CGenericColorSelectButton"));
    // The rows' tool tips lead the keywords; no row of a pen 33.
    EXPECT_EQ(page.keywords().mid(0, rowTips.size()), rowTips);
    EXPECT_EQ(page.keywords().mid(rowTips.size(), 2), (QStringList{"Pens", "Vector Editor"}));
    EXPECT_TRUE(page.keywords().filter(QStringLiteral(" 33.")).isEmpty());

    // A look at the pages by eye.
    show(page);
    page.grab().save(artefactsFolder() + QStringLiteral("/preferences-vector-editor-pens-alone.png"));
    shutDown();
}

TEST(VectorEditorPreferences, PensPageHasThirtyThreeRowsInGroupsOfFourWithFixedSizeAndUnit)
{
    runScenario("VectorEditorPensLayout");
}

STARTUP_SCENARIO(VectorEditorPensApply)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    TLV_Common::CColorVectorOption* colors = options->getStandardPenColors();
    TLV_Common::CFloatVectorOption* sizes = options->getStandardPenSizes();
    TLV_Common::CIntegerVectorOption* units = options->getStandardPenUnits();
    TLV_Common::CIntegerVectorOption* showFlags = options->getStandardPenShowFlags();
    // A show flag other than 0 and 1, a size and a unit that are no defaults.
    showFlags->setValueAt(5, 2);
    sizes->setValueAt(3, 2.5);
    units->setValueAt(3, 1);
    const QString file = options->settings()->fileName();
    cleanOptions();
    const QMap<QString, QString> stored = iniByPython(file);
    // Makes sure the 2 really is in the file, because the comparisons below start from this
    // snapshot.
    ASSERT_EQ(stored.value(QStringLiteral("StandardPenShowFlags/5")), QStringLiteral("2"));

    QSignalSpy colorSpy(colors, &TLV_Common::CColorVectorOption::valueChanged);
    QSignalSpy sizeSpy(sizes, &TLV_Common::CFloatVectorOption::valueChanged);
    QSignalSpy unitSpy(units, &TLV_Common::CIntegerVectorOption::valueChanged);
    QSignalSpy showSpy(showFlags, &TLV_Common::CIntegerVectorOption::valueChanged);
    // The order is colours, sizes, units, show flags. The counts add up over the whole scenario,
    // so later expectations include the earlier signals.
    const auto signalCounts = [&] {
        return QList<int>{colorSpy.count(), sizeSpy.count(), unitSpy.count(), showSpy.count()};
    };
    // Writes pending changes to the file and returns the keys that differ from an earlier
    // snapshot, in sorted order. Calling it also clears the way for the next isDirty check, since
    // nothing stays pending.
    const auto writtenSince = [&](const QMap<QString, QString>& before) {
        options->writeSettings();
        options->settings()->sync();
        return differingKeys(before, iniByPython(file));
    };

    CVectorEditorPensPrefWidget page;
    show(page);
    // The lists are indexed by pen number, which relies on the rows being created in pen order.
    // The check boxes are taken from the rows' container, and the count below fails if another box
    // gets in there.
    const QList<QCheckBox*> shown = child<QWidget>(page, "sca_pensWidgetContents")->findChildren<QCheckBox*>();
    const QList<QDoubleSpinBox*> sizeBoxes = page.findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(shown.size(), StandardPenCount);
    EXPECT_FALSE(shown.at(5)->isChecked());
    EXPECT_DOUBLE_EQ(sizeBoxes.at(3)->value(), 2.5);

    // Nothing differs: a stored show flag of 2 counts as unchecked and stays.
    EXPECT_FALSE(page.checkModified());
    page.apply();
    EXPECT_EQ(signalCounts(), (QList<int>{0, 0, 0, 0}));
    EXPECT_FALSE(options->isDirty());
    EXPECT_EQ(showFlags->getValueAt(5), 2);

    // The buttons change controls only.
    click(page, "pbn_disableAllPens");
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](QCheckBox* box) { return box->isChecked(); }));
    click(page, "pbn_enableAllPens");
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](QCheckBox* box) { return box->isChecked(); }));
    click(page, "pbn_setHpglDefaultColors");
    // Three buttons have been clicked and no option has moved. The page keeps edits to itself
    // until Apply.
    EXPECT_EQ(signalCounts(), (QList<int>{0, 0, 0, 0}));
    EXPECT_FALSE(options->isDirty());
    EXPECT_EQ(colors->getValues(), defaultPenColors().toList());

    // HPGL colours: only the pens whose colour differs are written, with one
    // signal; pens 0 (white) and 32 (black) are the same in both sets.
    shown.at(5)->setChecked(false);
    EXPECT_TRUE(page.checkModified());
    page.apply();
    EXPECT_EQ(signalCounts(), (QList<int>{1, 0, 0, 0}));
    EXPECT_TRUE(colors->isDirty());
    EXPECT_EQ(colors->getValues(), hpglPenColors().toList());
    // Worked out from the two colour sets instead of being listed by hand. Of the 33 pens, 0 and
    // 32 agree in both sets, which leaves 31.
    QList<int> changedPens;
    for (int pen = 0; pen < StandardPenCount; ++pen)
        if (defaultPenColors().at(pen) != hpglPenColors().at(pen))
            changedPens << pen;
    EXPECT_EQ(changedPens.size(), 31);
    // The file may differ in exactly these colour entries. An Apply that rewrote the stored flag 2
    // as 0 would add StandardPenShowFlags/5 to the list.
    EXPECT_EQ(writtenSince(stored), penKeys(QStringLiteral("StandardPenColors"), changedPens));
    const QMap<QString, QString> hpgl = iniByPython(file);
    EXPECT_EQ(hpgl.value(QStringLiteral("StandardPenColors/5")), QStringLiteral("#00ffffff"));
    EXPECT_EQ(hpgl.value(QStringLiteral("StandardPenColors/6")), QStringLiteral("#800080ff"));

    // Again: no differences, no signal.
    EXPECT_FALSE(page.checkModified());
    page.apply();
    EXPECT_EQ(signalCounts(), (QList<int>{1, 0, 0, 0}));

    // Reset puts the defaults into every column, the disabled ones too;
    // Apply writes size and unit of pen 3 and the Veltrano colours.
    page.restoreDefaults();
    EXPECT_DOUBLE_EQ(sizeBoxes.at(3)->value(), 0.1);
    EXPECT_TRUE(shown.at(5)->isChecked());
    EXPECT_FALSE(options->isDirty());
    EXPECT_TRUE(page.checkModified());
    page.apply();
    // The colours signal for the second time. The other three vectors signal once each, for one
    // entry apiece: the size goes from 2.5 to 0.1, the unit from 1 to 0 and the flag from 2 to 1.
    EXPECT_EQ(signalCounts(), (QList<int>{2, 1, 1, 1}));
    EXPECT_EQ(showFlags->getValueAt(5), 1);
    const QStringList others{"StandardPenShowFlags/5", "StandardPenSizes/3", "StandardPenUnits/3"};
    // The colour keys come first and the three others follow in alphabetical order, so the joined
    // list is sorted and can be compared directly with the sorted result.
    EXPECT_EQ(writtenSince(hpgl), penKeys(QStringLiteral("StandardPenColors"), changedPens) + others);
    EXPECT_FALSE(page.checkModified());
    shutDown();
}

TEST(VectorEditorPreferences, PensApplyWritesOnlyChangedEntriesWithOneSignalPerVector)
{
    runScenario("VectorEditorPensApply");
}

// A pen changed in the dialog and confirmed with OK is on disk as soon as the
// dialog has closed, even if the program dies right after.
STARTUP_SCENARIO(VectorEditorPensOkThenKilled)
{
    Manager::instance()->initPrepare();
    cleanOptions();
    openPreferences([](CPreferencesDialog& dialog) {
        auto* pens = dialog.findChild<CVectorEditorPensPrefWidget*>();
        ASSERT_TRUE(pens);
        const auto buttons = pens->findChildren<CGenericColorSelectButton*>();
        // The space in " 7." keeps pens 17 and 27 from matching.
        for (CGenericColorSelectButton* button : buttons)
            if (button->toolTip().endsWith(QLatin1String(" 7.")))
                button->setColor(QColor(17, 34, 51));
        click(dialog, "btn_Ok");
    });
    // The line tells the parent test that the dialog had closed before the kill. It has to be
    // flushed, because text still in the output buffer is lost with the process.
    std::printf("DIALOG CLOSED\n");
    std::fflush(stdout);
    // SIGKILL can't be caught, so no destructor, exit handler or shutdown step gets the chance to
    // save anything. What the parent finds in the file was written by then.
    std::raise(SIGKILL);
}

STARTUP_SCENARIO(VectorEditorPensAfterKill)
{
    Manager::instance()->initPrepare();
    // Checks the option first and the page second, so a failure shows whether loading the file or
    // filling the page went wrong.
    EXPECT_EQ(Manager::getOptions()->getStandardPenColors()->getValueAt(7), QColor(17, 34, 51));
    CVectorEditorPensPrefWidget page;
    const auto buttons = page.findChildren<CGenericColorSelectButton*>();
    ASSERT_EQ(buttons.size(), StandardPenCount);
    EXPECT_EQ(buttons.at(7)->getColor(), QColor(17, 34, 51));
    shutDown();
}

TEST(VectorEditorPreferences, PenChangeConfirmedWithOkOutlivesAKilledProgram)
{
    // Both runs use this one home folder, which is how the second program finds the settings the
    // first one left behind.
    QTemporaryDir home;
    const auto killed = StartupScenario::run("VectorEditorPensOkThenKilled", home.path());
    ASSERT_TRUE(killed.finished);
    // The killed run is expected to report -1, while an orderly one gives 0. The output check
    // after it shows that the end came at the intended point and not through an earlier crash.
    EXPECT_EQ(killed.exitCode, -1) << text(killed.output);
    ASSERT_THAT(text(killed.output), testing::HasSubstr("DIALOG CLOSED"));
    const QMap<QString, QString> ini =
        iniByPython(StartupScenario::documents(home.path()) + QStringLiteral("Config/Veltrano.ini"));
    // (17, 34, 51) with full alpha is 11, 22, 33 and ff in hex.
    EXPECT_EQ(ini.value(QStringLiteral("StandardPenColors/7")), QStringLiteral("#112233ff"));
    const auto restarted = StartupScenario::run("VectorEditorPensAfterKill", home.path());
    EXPECT_EQ(restarted.exitCode, 0) << text(restarted.output);
}

// ------------------------------------------------------ Page and Common

STARTUP_SCENARIO(VectorEditorPagePage)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    TLV_Common::CIntegerOption* mode = options->getVectorEditorPageMode();
    // The four values differ from each other, so borders swapped between two spin boxes are
    // noticed. They have at most two decimals, which the spin boxes can show without rounding.
    const struct
    {
        const char* spinBox;
        TLV_Common::CFloatOption* option;
        double stored;
    } borders[] = {
        {"sb_pageSizeLeft", options->getVectorEditorPageSizeLeft(), -50.25},
        {"sb_pageSizeTop", options->getVectorEditorPageSizeTop(), 40.5},
        {"sb_pageSizeRight", options->getVectorEditorPageSizeRight(), 60.75},
        {"sb_pageSizeBottom", options->getVectorEditorPageSizeBottom(), -30.0},
    };
    const auto storeBorders = [&] {
        for (const auto& border : borders)
            border.option->setValue(border.stored);
    };

    // User defined: the borders are shown, enabled and applied.
    mode->setValue(1);
    storeBorders();
    {
        CVectorEditorPagePrefWidget page;
        show(page);
        auto* userDefined = child<QCheckBox>(page, "cb_userPageSize");
        EXPECT_TRUE(userDefined->isChecked());
        for (const auto& border : borders) {
            auto* spinBox = child<QDoubleSpinBox>(page, border.spinBox);
            EXPECT_DOUBLE_EQ(spinBox->value(), border.stored) << border.spinBox;
            EXPECT_TRUE(spinBox->isEnabled()) << border.spinBox;
            EXPECT_EQ(spinBox->decimals(), 2);
            EXPECT_EQ(spinBox->minimum(), -100000.0);
            EXPECT_EQ(spinBox->maximum(), 100000.0);
            // Moves each border by one from its stored value, for instance -50.25 to -49.25, so
            // the Apply below has something to write in each row.
            spinBox->setValue(border.stored + 1.0);
        }
        EXPECT_TRUE(page.checkModified());
        page.apply();
        for (const auto& border : borders)
            EXPECT_DOUBLE_EQ(border.option->getValue(), border.stored + 1.0) << border.spinBox;
        EXPECT_FALSE(page.checkModified());

        // Unticked: the borders are disabled at once, Apply stores mode 0
        // only, and borders that differ keep the page modified.
        storeBorders();
        click(userDefined);
        for (const auto& border : borders)
            EXPECT_FALSE(child<QDoubleSpinBox>(page, border.spinBox)->isEnabled()) << border.spinBox;
        // In the first pass the mode differs as well; in the second it is already 0 and the
        // borders alone keep the page modified. Each Apply leaves them unwritten, since they count
        // for a user-defined size.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(page.checkModified()) << pass;
            page.apply();
            EXPECT_EQ(mode->getValue(), 0);
            for (const auto& border : borders)
                EXPECT_DOUBLE_EQ(border.option->getValue(), border.stored) << border.spinBox;
        }
        // Ticking the box again enables the borders at once, without an Apply in between.
        click(userDefined);
        for (const auto& border : borders)
            EXPECT_TRUE(child<QDoubleSpinBox>(page, border.spinBox)->isEnabled()) << border.spinBox;
    }

    // A stored mode 2 shows the box unticked and is modified until Apply stores 0.
    mode->setValue(2);
    {
        CVectorEditorPagePrefWidget page;
        EXPECT_FALSE(child<QCheckBox>(page, "cb_userPageSize")->isChecked());
        EXPECT_FALSE(child<QDoubleSpinBox>(page, "sb_pageSizeLeft")->isEnabled());
        // Here an unknown stored value does count as a difference, in contrast to the paint mode
        // on the View page, where a stored 2 is treated as equal to what is shown.
        EXPECT_TRUE(page.checkModified());
        page.apply();
        EXPECT_EQ(mode->getValue(), 0);
        EXPECT_FALSE(page.checkModified());
    }

    // Reset: the defaults shown, nothing written.
    mode->setValue(1);
    cleanOptions();
    {
        CVectorEditorPagePrefWidget page;
        page.restoreDefaults();
        EXPECT_FALSE(child<QCheckBox>(page, "cb_userPageSize")->isChecked());
        EXPECT_FALSE(child<QDoubleSpinBox>(page, "sb_pageSizeTop")->isEnabled());
        EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(page, "sb_pageSizeTop")->value(), 100.0);
        EXPECT_FALSE(options->isDirty());
    }

    // Borders within single precision of the stored value count as equal.
    const struct
    {
        double difference;
        bool modified;
    } differences[] = {{1e-7, false}, {1.1920928955078125e-7, false}, {2.4e-7, true}, {1e-4, true}, {-0.004, true}};
    mode->setValue(1);
    for (const auto& border : borders) {
        for (const auto& difference : differences) {
            storeBorders();
            // The page loads the exact values before one option is shifted, so the difference lies
            // between page and option. The options are stored afresh each time, and a single
            // border is off in each round.
            CVectorEditorPagePrefWidget page;
            border.option->setValue(border.stored + difference.difference);
            EXPECT_EQ(page.checkModified(), difference.modified) << border.spinBox << " " << difference.difference;
        }
    }
    shutDown();
}

TEST(VectorEditorPreferences, PageSizeFromTheUserOrTheControllerWithBordersComparedInSinglePrecision)
{
    runScenario("VectorEditorPagePage");
}

STARTUP_SCENARIO(VectorEditorCommonPage)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    // The expected limits, decimals and unit text for each spin box, together with a value to
    // store. The stored values lie inside the limits and fit the decimals, since a spin box would
    // otherwise clamp or round them and the page would differ from its option.
    const struct
    {
        const char* spinBox;
        const char* unitLabel;
        TLV_Common::CFloatOption* option;
        double minimum, maximum;
        int decimals;
        const char* unit;
        double stored;
    } floats[] = {
        {"sb_stepWidthRotate", "lab_stepWidthRotateUnit", options->getVectorEditorStepWidthRotate(), 0, 90, 2, "°", 12.25},
        {"sb_stepWidthScale", "lab_stepWidthScaleUnit", options->getVectorEditorStepWidthScale(), 0, 100000, 2, "", 2.5},
        {"sb_stepWidthSlant", "lab_stepWidthSlantUnit", options->getVectorEditorStepWidthSlant(), 0, 100000, 2, "", 3.75},
        {"dspb_vectorImportFlatness", "lab_vectorImportFlatnessUnit", options->getVectorImportParametersFlatness(), 0.001,
         1.0, 3, "mm", 0.125},
    };
    // The whole-number fields have lower limits of their own, 4, 5 and 3, and share the upper
    // limit 99 and the unit px.
    const struct
    {
        const char* spinBox;
        const char* unitLabel;
        TLV_Common::CIntegerOption* option;
        int minimum, maximum;
        int stored;
    } integers[] = {
        {"spb_lineStartPointSize", "lab_lineStartPointSizeUnit", options->getVectorEditorObjectsLineStartPointsSize(), 4, 99, 7},
        {"spb_lineEndArrowLength", "lab_lineEndArrowLengthUnit", options->getVectorEditorObjectsLineEndPointArrowsLength(), 5, 99, 11},
        {"spb_lineEndArrowWidth", "lab_lineEndArrowWidthUnit", options->getVectorEditorObjectsLineEndPointArrowsWidth(), 3, 99, 6},
    };
    for (const auto& row : floats)
        row.option->setValue(row.stored);
    for (const auto& row : integers)
        row.option->setValue(row.stored);
    cleanOptions();

    CVectorEditorCommonPrefWidget page;
    for (const auto& row : floats) {
        auto* spinBox = child<QDoubleSpinBox>(page, row.spinBox);
        EXPECT_EQ(spinBox->minimum(), row.minimum) << row.spinBox;
        EXPECT_EQ(spinBox->maximum(), row.maximum) << row.spinBox;
        EXPECT_EQ(spinBox->decimals(), row.decimals) << row.spinBox;
        EXPECT_EQ(spinBox->singleStep(), 1.0) << row.spinBox;
        // The table holds the degree sign as UTF-8 bytes, so it is decoded explicitly before the
        // comparison.
        EXPECT_EQ(child<QLabel>(page, row.unitLabel)->text(), QString::fromUtf8(row.unit)) << row.spinBox;
        EXPECT_DOUBLE_EQ(spinBox->value(), row.stored) << row.spinBox;
    }
    for (const auto& row : integers) {
        auto* spinBox = child<QSpinBox>(page, row.spinBox);
        EXPECT_EQ(spinBox->minimum(), row.minimum) << row.spinBox;
        EXPECT_EQ(spinBox->maximum(), row.maximum) << row.spinBox;
        EXPECT_EQ(child<QLabel>(page, row.unitLabel)->text(), QStringLiteral("px")) << row.spinBox;
        EXPECT_EQ(spinBox->value(), row.stored) << row.spinBox;
    }
    EXPECT_FALSE(page.checkModified());

    // A float within single precision is equal, an integer one off is not.
    for (const auto& row : floats) {
        // The option moves while the page stays as it was loaded. The step and its double are the
        // ones used for the page borders. Setting the value back afterwards keeps a row from
        // influencing the next.
        row.option->setValue(row.stored + 1.1920928955078125e-7);
        EXPECT_FALSE(page.checkModified()) << row.spinBox;
        row.option->setValue(row.stored + 2.4e-7);
        EXPECT_TRUE(page.checkModified()) << row.spinBox;
        row.option->setValue(row.stored);
    }
    for (const auto& row : integers) {
        // Integers have no tolerance: 7 against 8 is already a modification, and going back to 7
        // clears it without an Apply.
        row.option->setValue(row.stored + 1);
        EXPECT_TRUE(page.checkModified()) << row.spinBox;
        row.option->setValue(row.stored);
        EXPECT_FALSE(page.checkModified()) << row.spinBox;
    }

    // Reset shows the defaults and writes nothing; Apply stores them, each to its own option.
    cleanOptions();
    page.restoreDefaults();
    EXPECT_FALSE(options->isDirty());
    for (const auto& row : floats)
        EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(page, row.spinBox)->value(), row.option->getDefault()) << row.spinBox;
    for (const auto& row : integers)
        EXPECT_EQ(child<QSpinBox>(page, row.spinBox)->value(), row.option->getDefault()) << row.spinBox;
    EXPECT_TRUE(page.checkModified());
    page.apply();
    for (const auto& row : floats)
        EXPECT_DOUBLE_EQ(row.option->getValue(), row.option->getDefault()) << row.spinBox;
    for (const auto& row : integers)
        EXPECT_EQ(row.option->getValue(), row.option->getDefault()) << row.spinBox;

    // Values entered are applied, each to its own option.
    for (const auto& row : floats)
        child<QDoubleSpinBox>(page, row.spinBox)->setValue(row.stored);
    for (const auto& row : integers)
        child<QSpinBox>(page, row.spinBox)->setValue(row.stored);
    page.apply();
    for (const auto& row : floats)
        EXPECT_DOUBLE_EQ(row.option->getValue(), row.stored) << row.spinBox;
    for (const auto& row : integers)
        EXPECT_EQ(row.option->getValue(), row.stored) << row.spinBox;
    shutDown();
}

TEST(VectorEditorPreferences, CommonPageRangesUnitsAndComparisons)
{
    runScenario("VectorEditorCommonPage");
}

// ----------------------------------------------- the dialog and the editors

STARTUP_SCENARIO(VectorEditorRefresh)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CDockManager* docks = Manager::getDockManager();
    // Two editors are opened so that the refresh is shown to reach more than the first or the
    // active one.
    QList<CVectorEditorViewWidget*> editors;
    for (int i = 0; i < 2; ++i) {
        QDockWidget* dock = docks->createDockWidget(CVectorEditorDockWidget::staticMetaObject, -1);
        docks->addDockWidget(Qt::TopDockWidgetArea, dock);
        editors << qobject_cast<CVectorEditorViewWidget*>(qobject_cast<CDockWidgetView*>(dock)->getView());
        ASSERT_TRUE(editors.last());
    }
    ASSERT_EQ(Manager::getViewManager()->getViewsByClassName(QStringLiteral("CVectorEditorDockWidget")).size(), 2);
    // The counters keep rising for the life of an editor, so a case takes them before and after
    // the dialog and compares the difference.
    const auto readCounts = [&] {
        QList<int> counts;
        for (CVectorEditorViewWidget* editor : editors)
            counts << editor->preferencesReadCount();
        return counts;
    };

    using Steps = std::function<void(CPreferencesDialog&)>;
    // Selects the group first and then brings the tab of the wanted class to the front. The cast
    // in the last line is needed because a lambda without a declared return type must return the
    // same type in each return statement, and a bare nullptr has its own.
    const auto tab = [](CPreferencesDialog& dialog, const char* className) {
        selectGroup(dialog, QStringLiteral("Vector Editor"));
        for (QWidget* page : dialog.getPreferencesWidgets())
            if (page->inherits(className)) {
                showTab(page);
                return page;
            }
        ADD_FAILURE() << className;
        return static_cast<QWidget*>(nullptr);
    };
    // Reads is the number of times each editor must re-read its preferences over one whole dialog
    // session, however many buttons are pressed in it.
    const struct
    {
        const char* what;
        Steps steps;
        int reads;
    } cases[] = {
        {"View, OK",
         [&](CPreferencesDialog& dialog) {
             click(*tab(dialog, "CVectorEditorViewPrefWidget"), "cb_showGrid");
             click(dialog, "btn_Ok");
         },
         1},
        {"Page, OK",
         [&](CPreferencesDialog& dialog) {
             click(*tab(dialog, "CVectorEditorPagePrefWidget"), "cb_userPageSize");
             click(dialog, "btn_Ok");
         },
         1},
        {"Common, OK",
         [&](CPreferencesDialog& dialog) {
             child<QSpinBox>(*tab(dialog, "CVectorEditorCommonPrefWidget"), "spb_lineEndArrowWidth")->stepUp();
             click(dialog, "btn_Ok");
         },
         1},
        {"View, Apply, OK",
         [&](CPreferencesDialog& dialog) {
             click(*tab(dialog, "CVectorEditorViewPrefWidget"), "cb_showRulers");
             click(dialog, "btn_Apply");
             click(dialog, "btn_Ok");
         },
         1},
        {"Common, Apply, Cancel",
         [&](CPreferencesDialog& dialog) {
             child<QSpinBox>(*tab(dialog, "CVectorEditorCommonPrefWidget"), "spb_lineEndArrowWidth")->stepUp();
             click(dialog, "btn_Apply");
             click(dialog, "btn_Cancel");
         },
         1},
        {"Background, OK",
         [&](CPreferencesDialog& dialog) {
             click(*tab(dialog, "CVectorEditorBackgroundPrefWidget"), "cb_coordShow");
             click(dialog, "btn_Ok");
         },
         0},
        {"Pens, OK",
         [&](CPreferencesDialog& dialog) {
             click(*tab(dialog, "CVectorEditorPensPrefWidget"), "pbn_disableAllPens");
             click(dialog, "btn_Ok");
         },
         0},
        {"View, Cancel",
         [&](CPreferencesDialog& dialog) {
             click(*tab(dialog, "CVectorEditorViewPrefWidget"), "cb_showGrid");
             click(dialog, "btn_Cancel");
         },
         0},
    };
    // Nothing is reset between cases. Each one toggles or steps from the state the earlier ones
    // left, so the edit is a real change every time, even for a control used twice such as the
    // arrow width.
    for (const auto& entry : cases) {
        const QList<int> before = readCounts();
        openPreferences(entry.steps);
        const QList<int> after = readCounts();
        for (int i = 0; i < editors.size(); ++i)
            EXPECT_EQ(after.at(i) - before.at(i), entry.reads) << entry.what << " editor " << i;
    }

    // Pictures of the five pages in the dialog for a look by eye.
    openPreferences([&](CPreferencesDialog& dialog) {
        // Runs after the counting, so switching through the tabs can't affect the numbers above.
        for (const char* className : {"CVectorEditorViewPrefWidget", "CVectorEditorBackgroundPrefWidget",
                                      "CVectorEditorPagePrefWidget", "CVectorEditorPensPrefWidget",
                                      "CVectorEditorCommonPrefWidget"}) {
            QWidget* page = tab(dialog, className);
            ASSERT_TRUE(page);
            // The page fits: no control is squeezed below its size.
            EXPECT_GE(page->height(), page->minimumSizeHint().height()) << className;
            EXPECT_GE(page->width(), page->minimumSizeHint().width()) << className;
            dialog.grab().save(artefactsFolder() + QStringLiteral("/preferences-vector-editor-%1.png")
                                                       .arg(QLatin1String(className)));
        }
        // Leaves with Cancel because this round was for looking at the pages; nothing was edited.
        click(dialog, "btn_Cancel");
    });
    shutDown();
}

TEST(VectorEditorPreferences, OpenEditorsRereadAfterChangesOfViewPageOrCommonInAnyPass)
{
    runScenario("VectorEditorRefresh");
}
