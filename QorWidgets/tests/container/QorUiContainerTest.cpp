/*
 * Loads Qt Designer forms into a QorUiContainer and checks the form shown, the texts reported and
 * which compiled resources are registered meanwhile. The first fixture writes small forms, images
 * and collections into a temporary folder, so each test decides what a form refers to; the second
 * uses a saved form with the widget plug-ins. Setting a file name replaces the current form
 * together with its resources, and destroying the container releases them. Since registered
 * resources belong to the whole process, the tests look for them with plain ":/" names.
 */
#include "QorWidgets/container/QorUiContainer.h"
#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/text/TlvTextEdit.h"

#include "TestSupport/TemporaryFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A folder holding forms whose labels show an image of their own collection.
class UiContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        container = std::make_unique<QorUiContainer>();
        // Connected before any form is set, so the reports of the first load are caught as well.
        // Only the text is kept; the sending object is ignored.
        QObject::connect(container.get(), &QorUiContainer::report_error,
                         [this](QObject*, const QString& text) { reports << text; });
    }

    QString path(const std::string& name) const { return QString::fromStdString(folder.file(name)); }

    // form <name>.ui with a label "image" showing :/<prefix>/image.png in <color>.
    QString writeForm(const std::string& name, const QString& prefix, Qt::GlobalColor color,
                      const QString& includes = QString())
    {
        // The image is one solid colour, so a single pixel is enough to tell which form's image is
        // on show.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(path(name + ".png")));
        TestSupport::writeFile(folder.file(name + ".qrc"),
                               "<RCC><qresource prefix=\"/" + prefix.toStdString() + "\"><file alias=\"image.png\">"
                                   + name + ".png</file></qresource></RCC>\n");
        // A caller who leaves out the includes passes a null string, and the form then names the
        // collection of its own name. A text that is given, even an empty one, is inserted as it
        // stands.
        const QString resources = includes.isNull()
            ? QString("<include location=\"%1.qrc\"/>").arg(QString::fromStdString(name))
            : includes;
        TestSupport::writeFile(
            folder.file(name + ".ui"),
            QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Form</class>\n"
                    " <widget class=\"QWidget\" name=\"Form\">\n  <widget class=\"QLabel\" name=\"image\">\n"
                    "   <property name=\"geometry\"><rect><x>0</x><y>0</y><width>16</width><height>16</height></rect></property>\n"
                    "   <property name=\"pixmap\"><pixmap resource=\"%1.qrc\">:/%2/image.png</pixmap></property>\n"
                    "  </widget>\n </widget>\n <resources>%3</resources>\n <connections/>\n</ui>\n")
                .arg(QString::fromStdString(name), prefix, resources)
                .toStdString());
        return path(name + ".ui");
    }

    // Null stands for two cases, no form loaded or a form without the label, so tests assert on it
    // before they use the label.
    QLabel* shownImage() const
    {
        QWidget* form = container->get_form();
        return form ? form->findChild<QLabel*>("image") : nullptr;
    }

    TestSupport::TemporaryFolder folder;
    std::unique_ptr<QorUiContainer> container;
    QStringList reports;
};

TEST_F(UiContainerTest, LoadsFormsByNameAndReportsWhatItCannotLoad)
{
    writeForm("plain", "plain", Qt::red, "");
    // The file has one backslash in its name, while the case below asks for it with two. The
    // container reduces the pair to one, as its report shows.
    QFile::copy(path("plain.ui"), path("back\\slash.ui"));
    // Sparse: no disk space, but reading it would take its size in memory and more.
    QFile::copy(path("plain.ui"), path("huge.ui"));
    // One byte over the bound is the smallest size that is refused.
    QFile(path("huge.ui")).resize(CResourceRootFormBuilder::MaxFormBytes + 1);
    const struct
    {
        const char* what;
        QString name;
        bool shown;
        QString lastReport;
    } cases[] = {
        {"form without resources", path("plain.ui"), true, " load_ui_file " + path("plain.ui")},
        {"missing file", path("missing.ui"), false, "ERROR: file '" + path("missing.ui") + "' not found !"},
        {"doubled backslash", path("back\\\\slash.ui"), true, " load_ui_file " + path("back\\slash.ui")},
        {"not a form", path("plain.png"), false, " ERROR: QFormBuilder cannot load form '" + path("plain.png") + "'!"},
        {"beyond the bound", path("huge.ui"), false,
         QStringLiteral("ERROR: form '%1' refused: the file holds %2 bytes, more than the %3 bytes a form may hold")
             .arg(path("huge.ui"))
             .arg(CResourceRootFormBuilder::MaxFormBytes + 1)
             .arg(CResourceRootFormBuilder::MaxFormBytes)},
        {"empty name", QString(), false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good form is loaded before each case, so a missing form afterwards proves that the
        // failed load removed the old one. The reports are cleared only after that, leaving those
        // of the case itself.
        container->set_ui_filename(path("plain.ui"));
        reports.clear();
        container->set_ui_filename(c.name);
        EXPECT_EQ(container->get_form() != nullptr, c.shown);
        // With no reports the index is -1, for which value() returns an empty string where at()
        // would fail. The case with the empty name relies on this, as it reports nothing.
        EXPECT_EQ(reports.value(reports.size() - 1), c.lastReport) << reports.join('|').toStdString();
        // A form without collections runs no compiler: nothing else is said.
        if (c.shown) {
            EXPECT_EQ(reports.size(), 1);
        }
    }
}

TEST_F(UiContainerTest, FormImagesComeFromTheCollectionBesideTheForm)
{
    container->set_ui_filename(writeForm("red", "red", Qt::red));
    ASSERT_NE(shownImage(), nullptr) << reports.join('|').toStdString();
    EXPECT_FALSE(QPixmap(":/red/image.png").isNull());
    // The container gets a size before the label is grabbed, so the form has room for the whole 16
    // by 16 image, and pixel 8, 8 lies in its middle.
    container->resize(64, 64);
    const QImage shown = shownImage()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(UiContainerTest, MarginsApplyOnlyOnceSetAfterLoading)
{
    // Loading leaves all margins at 0. Setting the property afterwards changes the left one alone,
    // giving 8, 0, 0, 0.
    container->set_ui_filename(writeForm("plain", "plain", Qt::red, ""));
    ASSERT_NE(container->layout(), nullptr);
    EXPECT_EQ(container->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    container->setProperty("leftMargin", 8);
    EXPECT_EQ(container->layout()->contentsMargins(), QMargins(8, 0, 0, 0));
}

// Each form's compiled data is registered while that form is shown, and only then.
TEST_F(UiContainerTest, EachFormKeepsItsOwnResourcesWhileShown)
{
    const QString first = writeForm("one", "one", Qt::red);
    const QString second = writeForm("two", "two", Qt::blue);
    // The third step goes back to the first form, so its resources must register again after
    // having been dropped for the second form.
    const struct
    {
        QString form;
        QColor color;
        const char* present;
        const char* absent;
    } steps[] = {
        {first, Qt::red, ":/one/image.png", ":/two/image.png"},
        {second, Qt::blue, ":/two/image.png", ":/one/image.png"},
        {first, Qt::red, ":/one/image.png", ":/two/image.png"},
    };
    for (const auto& step : steps) {
        container->set_ui_filename(step.form);
        ASSERT_NE(shownImage(), nullptr);
        EXPECT_TRUE(QFile::exists(step.present));
        EXPECT_FALSE(QFile::exists(step.absent));
        EXPECT_EQ(shownImage()->pixmap(Qt::ReturnByValue).toImage().pixelColor(2, 2), step.color);
    }
    // Destroying the container must release the resources of the form still shown, not just those
    // of forms it replaced.
    container.reset();
    EXPECT_FALSE(QFile::exists(":/one/image.png"));
}

TEST_F(UiContainerTest, AFormNamingAMissingCollectionLoadsWithoutItsImages)
{
    container->set_ui_filename(writeForm("lost", "lost", Qt::red, "<include location=\"nowhere.qrc\"/>"));
    EXPECT_NE(shownImage(), nullptr);
    EXPECT_FALSE(QFile::exists(":/lost/image.png"));
    // The size is asserted first because at(1) needs a second entry. The first entry is the note
    // that the form is being loaded, the second the complaint about its collection.
    ASSERT_GE(reports.size(), 2);
    EXPECT_TRUE(reports.at(1).startsWith("ERROR: can not compile the resources of '" + path("lost.ui") + "'"))
        << reports.join('|').toStdString();
}

// A form that embeds itself stops at a bounded depth.
TEST_F(UiContainerTest, AFormEmbeddingItselfStops)
{
    const QString self = path("self.ui");
    // The inner container names the file it is part of, so each load starts another one until the
    // container stops it. Without a limit the call to set_ui_filename below would not return
    // normally.
    TestSupport::writeFile(self.toStdString(),
                           ("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Form\"><layout class=\"QVBoxLayout\">"
                            "<item><widget class=\"QorUiContainer\" name=\"inner\"><property name=\"uiFilename\">"
                            "<string>" + self + "</string></property></widget></item></layout></widget></ui>\n")
                               .toStdString());
    // The form builder gets the QorUiContainer class from the plug-in folder. The path is taken
    // out again right after the load, so that later tests do not find the plug-ins by chance.
    QCoreApplication::addLibraryPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR));
    container->set_ui_filename(self);
    QCoreApplication::removeLibraryPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR));
    ASSERT_NE(container->get_form(), nullptr);
    EXPECT_NE(container->get_form()->findChild<QWidget*>("inner"), nullptr);
}

// A form and its collection as Qt Designer saved them (the form with the
// library's plug-ins loaded): the lamp image is green, the stop icon red.
class DesignerSavedFormTest : public ::testing::Test
{
protected:
    void SetUp() override { QCoreApplication::addLibraryPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR)); }
    void TearDown() override { QCoreApplication::removeLibraryPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR)); }

    // Its images, and the library's push button (from the plug-in, so
    // reached by class name) when the builder had the plug-ins.
    static void expectPanel(QWidget* panel, const char* laserClass)
    {
        // An ASSERT in this helper ends the helper only, and the calling test goes on. The
        // pointers are therefore tested here, before any of them is used.
        ASSERT_NE(panel, nullptr);
        auto* lamp = panel->findChild<QLabel*>("lampLabel");
        auto* stop = panel->findChild<QPushButton*>("stopButton");
        auto* laser = panel->findChild<QPushButton*>("QorPushButton_1");
        ASSERT_TRUE(lamp && stop && laser);
        EXPECT_EQ(lamp->pixmap(Qt::ReturnByValue).toImage().pixelColor(4, 4), QColor(0x20, 0xa0, 0x40));
        EXPECT_EQ(stop->icon().pixmap(24).toImage().pixelColor(4, 4), QColor(0xd0, 0x20, 0x20));
        EXPECT_EQ(laser->icon().pixmap(24).toImage().pixelColor(4, 4), QColor(0x20, 0xa0, 0x40));
        // The class name tells which builder made the button: QorPushButton with the plug-ins,
        // QPushButton without them.
        EXPECT_STREQ(laser->metaObject()->className(), laserClass);
    }

    const QString form = QStringLiteral(QORWIDGETS_TESTS_DIR "/container/designer/PanelForm.ui");
};

TEST_F(DesignerSavedFormTest, ShowsItsImagesInTheContainerAndThroughLaunchUi)
{
    QorUiContainer container;
    QStringList reports;
    QObject::connect(&container, &QorUiContainer::report_error,
                     [&reports](QObject*, const QString& text) { reports << text; });
    container.set_ui_filename(form);
    expectPanel(container.get_form(), "QorPushButton");
    EXPECT_EQ(container.get_form()->findChild<QWidget*>("QorPushButton_1")->property("qorNodeName"), "usr.var.bool");
    // The load note is the one report expected, so compiling the collection raised no complaint.
    EXPECT_EQ(reports, QStringList{" load_ui_file " + form});

    // "Launch UI" compiles no collections: the form's images resolve while
    // the container keeps them registered. Its builder has Qt's default
    // (empty) plug-in path, so the library's widgets come as their base class.
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TlvTextEdit edit;
    edit.setPlainText(QString::fromUtf8(file.readAll()));
    edit.launch_ui();
    QWidget* launched = nullptr;
    // The launched form is found among the top-level windows by name. The container's own form is
    // a child widget and does not appear in this list.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "PanelForm" && window->isVisible())
            launched = window;
    }
    // The test takes ownership here, so the launched window is deleted even if an expectation
    // fails. If none was found the pointer is null, which expectPanel reports.
    const std::unique_ptr<QWidget> window(launched);
    expectPanel(window.get(), "QPushButton");
}

} // namespace
