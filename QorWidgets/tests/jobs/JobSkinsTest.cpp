/*
 * Checks where the job widgets get their style sheets: from files below the skins folder found
 * through QT_PLUGIN_PATH, or else from built-in sheets. Widgets read their sheet when they are
 * constructed, so each test writes its skin files before it creates a widget. The fixture points
 * the variable at temporary folders and restores it afterwards, because the environment is shared
 * by the whole test process. Scaled pictures and relative image paths are covered as well.
 */
#include "QorWidgets/helpers/SkinStyleSheets.h"
#include "QorWidgets/jobs/QorJobControl.h"
#include "QorWidgets/jobs/QorJobStartClassic.h"
#include "QorWidgets/jobs/QorJobStop.h"
#include "QorWidgets/jobs/QorJobTeachIn.h"
#include "QorWidgets/jobs/QorPlcStatusLamp.h"

#include "TestSupport/TemporaryFolder.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// QT_PLUGIN_PATH names a folder with skins after one without.
class JobSkinsTest : public ::testing::Test
{
protected:
    JobSkinsTest()
    {
        m_previous = qgetenv("QT_PLUGIN_PATH");
        // Kept apart from the value because qgetenv returns an empty array both for an unset
        // variable and for an empty one, and the destructor must restore the right one of the two.
        m_hadPrevious = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
        qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(skins.path() + ":" + other.path()));
        // writeStyle puts its files here, so the folder has to exist before the first call.
        QDir().mkpath(QString::fromStdString(skins.path() + "/skins/style"));
    }
    ~JobSkinsTest() override
    {
        if (m_hadPrevious)
            qputenv("QT_PLUGIN_PATH", m_previous);
        else
            qunsetenv("QT_PLUGIN_PATH");
        qunsetenv("MY_QT_PLUGIN_PATH_OLD");
    }
    // Returns void because ASSERT macros need that. A failure ends this helper only, and the
    // calling test runs on.
    void writeStyle(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(TestSupport::writeFile(skins.path() + "/skins/style/" + name, text));
    }

    TestSupport::TemporaryFolder skins;
    TestSupport::TemporaryFolder other;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

TEST_F(JobSkinsTest, SkinFileBecomesTheSheetAndEmptyOrMissingGivesTheBuiltIn)
{
    const std::string skin = "QPushButton { color: red; }";
    writeStyle("job_stop.sty", skin);
    QorJobStop withSkin;
    EXPECT_EQ(withSkin.get_stop_button()->styleSheet().toStdString(), skin);

    // The empty text leaves an empty file behind, the null pointer removes the file; both must
    // lead to the built-in sheet.
    const char* const contents[] = {"", nullptr};
    for (const char* content : contents) {
        const std::string file = skins.path() + "/skins/style/job_stop.sty";
        if (content)
            writeStyle("job_stop.sty", content);
        else
            QFile::remove(QString::fromStdString(file));
        // Created anew in each pass, since the widget before it has already taken its sheet.
        QorJobStop builtIn;
        const QString sheet = builtIn.get_stop_button()->styleSheet();
        EXPECT_TRUE(sheet.startsWith("QPushButton { border: none; background-repeat: no-repeat; "
                                     "background-position: center; background-image: url(:/stop_48x48_active.png); }"))
            << sheet.toStdString();
        EXPECT_TRUE(sheet.contains("QPushButton:pressed { border: none; background-repeat: no-repeat; "
                                   "background-position: center; background-image: url(:/stop_48x48_pressed.png); }"));
        // The stop button has faces for normal and pressed only, unlike the classic start button
        // in the next test.
        EXPECT_FALSE(sheet.contains(":disabled"));
    }
}

TEST_F(JobSkinsTest, ScaledFacesAndTheirTiming)
{
    QorJobStartClassic start;
    EXPECT_TRUE(start.get_start_button()->styleSheet().contains("border-color: red; background-repeat"));
    EXPECT_TRUE(start.get_start_button()->styleSheet().contains(
        "QPushButton:disabled { border: none; border-color: red; background-repeat: no-repeat; "
        "background-position: center; background-image: url(:/start_64x64_inactive.png); }"));
    // The classic start button changes its face at once.
    start.set_scaled_pixmap(true);
    // A border-image is stretched over the button, while the background-image used before keeps
    // its size and is centred.
    EXPECT_TRUE(start.get_start_button()->styleSheet().startsWith(
        "QPushButton { border: none; border-color: red; border-image: url(:/start_normal.png); }"));

    // The stop button only at the next connection change.
    QorJobStop stop;
    const QString before = stop.get_stop_button()->styleSheet();
    stop.set_scaled_pixmap(true);
    // The setter alone leaves the sheet as it was; the connection change below builds it again
    // with the scaled picture.
    EXPECT_EQ(stop.get_stop_button()->styleSheet(), before);
    stop.process_connectionStateChanged(-1);
    EXPECT_TRUE(stop.get_stop_button()->styleSheet().contains("border-image: url(:/stop_48x48_active.png)"));

    QorJobControl control;
    EXPECT_TRUE(control.get_start_button()->styleSheet().startsWith(
        "QPushButton { border: 3px; border-color: red; background-image: url(:/start_normal.png); }"));
    EXPECT_FALSE(control.get_start_button()->styleSheet().contains("repeat"));
}

TEST_F(JobSkinsTest, RelativeImagesResolveBelowTheSkinsFolderWithoutChangingTheWorkingDirectory)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Saved in the skins folder itself, not in its style subfolder, because relative paths in a
    // sheet count from there.
    ASSERT_TRUE(red.save(QString::fromStdString(skins.path() + "/skins/img.png")));
    writeStyle("job_stop.sty", "QPushButton { border: none; background-image: url(img.png); }");
    // Three blanks are content, so they must arrive as they are and not be taken for an empty
    // file.
    writeStyle("led_green.sty", "   ");
    const QString workingDirectory = QDir::currentPath();

    QorJobStop stop;
    // The relative img.png has become an absolute, quoted path, so it no longer depends on the
    // working directory.
    EXPECT_TRUE(stop.get_stop_button()->styleSheet().contains(
        QString("url(\"%1/skins/img.png\")").arg(QString::fromStdString(skins.path()))));
    stop.resize(40, 40);
    stop.show();
    QTest::qWait(50);
    const QImage shot = stop.get_stop_button()->grab().toImage();
    // The sheet sets no background-repeat, so the 8 x 8 picture is tiled over the button and its
    // middle pixel is red.
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(Qt::red));

    // Blanks are a skin of their own.
    QorPlcStatusLamp lamp;
    QorJobTeachIn teachIn;
    lamp.process_connectionStateChanged(-1);
    // Runs through several states and ends on 0x20, for which the lamp takes the sheet from
    // led_green.sty. Going through them must not move the working directory either.
    for (int word : {0x20, 0x12, 0x2, 0x30, 0x0, 0x20}) {
        lamp.process_controllerPlcStateChanged(word);
        stop.process_controllerPlcStateChanged(word);
        teachIn.process_controllerPlcStateChanged(word);
    }
    EXPECT_EQ(lamp.get_lamp_label()->styleSheet(), "   ");
    EXPECT_EQ(QDir::currentPath(), workingDirectory);
}

TEST_F(JobSkinsTest, OnlyTheExactVariableNamesTheSkinsFolder)
{
    writeStyle("job_stop.sty", "QPushButton { color: red; }");
    EXPECT_EQ(QorWidgets::skinsFolder().toStdString(), skins.path() + "/skins");
    // A longer name that contains it, earlier in the environment, does not count.
    qunsetenv("QT_PLUGIN_PATH");
    qputenv("MY_QT_PLUGIN_PATH_OLD", QByteArray::fromStdString(skins.path()));
    qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(other.path()));
    // The folder now named has no skins subfolder, so the result is empty and the stop button
    // below falls back to its built-in picture.
    EXPECT_TRUE(QorWidgets::skinsFolder().isEmpty());
    QorJobStop stop;
    EXPECT_TRUE(stop.get_stop_button()->styleSheet().contains("url(:/stop_48x48_active.png)"));
    // With the variable gone altogether, the folder and the sheet both come back empty instead of
    // failing.
    qunsetenv("QT_PLUGIN_PATH");
    EXPECT_TRUE(QorWidgets::skinsFolder().isEmpty());
    EXPECT_TRUE(QorWidgets::readSkinSheet("job_stop.sty").isEmpty());
}

} // namespace
