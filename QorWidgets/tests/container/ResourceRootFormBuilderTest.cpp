// A form from a controller's resource file reaches only that controller's
// resources: the names it may use, the names it is refused for, and the
// containers it makes, which load only the controller's own forms.
#include "QorWidgets/container/QorUiContainer.h"
#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"
#include "QorWidgets/widgets/QorBasePathContainer.h"

#include "TestSupport/TemporaryFolder.h"
#include "support/FormLinkClicks.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The root is the first folder of a resource path and stands for one controller's resources.
// Folder lies two levels below it: "../../" from there arrives exactly at the root, and a third
// ".." leaves it.
const QString Root = QStringLiteral(":/fw-7.1");
const QString Folder = QStringLiteral(":/fw-7.1/dialogs/devices");

// Both texts go in through a single arg() call, so a "%1" or "%2" inside the children is kept as
// text and not replaced in turn. QorUiContainer is declared as a custom widget based on QFrame,
// which a builder can fall back on if it does not know the class.
QByteArray form(const QString& children, const QString& resources = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>F</class>\n"
                          " <widget class=\"QWidget\" name=\"F\">\n%1 </widget>\n"
                          " <customwidgets>\n"
                          "  <customwidget><class>QorUiContainer</class><extends>QFrame</extends>"
                          "<header>QorUiContainer.h</header></customwidget>\n"
                          " </customwidgets>\n <resources>%2</resources>\n</ui>\n")
        .arg(children, resources)
        .toUtf8();
}

// The value is escaped, so rich text arrives in the property as text and does not turn into
// elements of the form. Each widget is named w; tests that need another name replace it in the
// returned text.
QString property(const QString& widget, const QString& name, const QString& value, const QString& type = "string")
{
    return QStringLiteral("  <widget class=\"%1\" name=\"w\"><property name=\"%2\"><%3>%4</%3></property></widget>\n")
        .arg(widget, name, type, value.toHtmlEscaped());
}

// The resources of `qrc` compiled by Qt's own rcc into `rcc` and registered.
bool compileAndRegister(const QString& qrc, const QString& rcc)
{
    QProcess compiler;
    // The tests are chained: the exit code is read only once rcc has finished, and the file is
    // registered only if compiling succeeded. Registration lasts for the whole process, so each
    // caller unregisters the same file at its end.
    compiler.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/rcc", {"-binary", qrc, "-o", rcc});
    return compiler.waitForFinished(30000) && compiler.exitCode() == 0 && QResource::registerResource(rcc);
}

} // namespace

TEST(ResourceRootFormBuilderTest, NamesResolveInsideTheRootOrNotAtAll)
{
    // An empty result means refused. From dialogs/devices, "../../icons/a.png" climbs to the root
    // and gives ":/fw-7.1/icons/a.png", while "../../../Resources/a.png" ends beside the root.
    // ":/fw-7.10" begins with the same characters as the root but is another folder, so comparing
    // the start of the text is not enough. The root's own name is refused too, and a relative name
    // without a folder has nothing to start from.
    const struct
    {
        const char* name;
        const char* folder;
        const char* resolved;
    } cases[] = {
        {":/fw-7.1/icons/a.png", "", ":/fw-7.1/icons/a.png"},
        {"qrc:/fw-7.1/icons/a.png", "", ":/fw-7.1/icons/a.png"},
        {"qrc:///fw-7.1/icons/a.png", "", ":/fw-7.1/icons/a.png"},
        {"../../icons/a.png", ":/fw-7.1/dialogs/devices", ":/fw-7.1/icons/a.png"},
        {"..\\..\\icons\\a.png", ":/fw-7.1/dialogs/devices", ":/fw-7.1/icons/a.png"},
        {"a.png", "", ""},
        {"/home/user/a.png", ":/fw-7.1/dialogs/devices", ""},
        {"file:///home/user/a.png", ":/fw-7.1/dialogs/devices", ""},
        {"http://host/a.png", ":/fw-7.1/dialogs/devices", ""},
        {":/fw-7.1/../Resources/a.png", "", ""},
        {"../../../Resources/a.png", ":/fw-7.1/dialogs/devices", ""},
        {":/fw-7.10/a.png", "", ""},
        {":/fw-7.1", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CResourceRootFormBuilder::resolveInsideRoot(QLatin1String(c.name), QLatin1String(c.folder), Root),
                  QLatin1String(c.resolved));
    }
    // The root is the first part of a resource path. A path on the disk has none, and neither has
    // a resource path whose first part is "..".
    EXPECT_EQ(CResourceRootFormBuilder::resourceRootOf(":/fw-7.1/dialogs/devices/L_cfg.ui"), Root);
    EXPECT_EQ(CResourceRootFormBuilder::resourceRootOf("/home/user/form.ui"), QString());
    EXPECT_EQ(CResourceRootFormBuilder::resourceRootOf(":/../home/form.ui"), QString());
}

TEST(ResourceRootFormBuilderTest, EachWayAFormNamesALocalFileIsRefused)
{
    // Each form holds one reference that leads out of the root, in one of the places Qt would load
    // from. Escapes in a style sheet are read as Qt reads them: "\72" is the hexadecimal code of
    // the letter r, so "u\72l" is "url" again. Nested forms count from the root and not from the
    // form's folder, which is why "../../x.ui" escapes there while the same climb is fine for a
    // pixmap.
    const struct
    {
        const char* what;
        QByteArray ui;
        // This text must appear in the problem, so the message names the reference at fault. The
        // entity case lists it without the leading slash, which fits whether the message shows the
        // slash or its entity.
        const char* named;
    } cases[] = {
        {"nested form", form(property("QorUiContainer", "uiFilename", "/home/user/secret.ui")), "/home/user/secret.ui"},
        {"relative nested form escaping", form(property("QorUiContainer", "uiFilename", "../../x.ui")), "../../x.ui"},
        {"resource collection", form({}, "<include location=\"/home/user/r.qrc\"/>"), "/home/user/r.qrc"},
        {"pixmap", form(property("QLabel", "pixmap", "/home/user/a.png", "pixmap")), "/home/user/a.png"},
        {"icon",
         form("  <widget class=\"QPushButton\" name=\"b\"><property name=\"icon\"><iconset><normaloff>/etc/a.png"
              "</normaloff></iconset></property></widget>\n"),
         "/etc/a.png"},
        {"rich-text image", form(property("QLabel", "text", "<p><img src=\"/home/user/a.png\"/></p>")),
         "/home/user/a.png"},
        {"relative rich-text image", form(property("QLabel", "text", "<img src='a.png'>")), "a.png"},
        {"table background", form(property("QLabel", "text", "<table background=/etc/a.png><tr><td/></tr></table>")),
         "/etc/a.png"},
        {"linked style sheet", form(property("QLabel", "text", "<link rel=\"stylesheet\" href=\"/etc/s.css\">x")),
         "/etc/s.css"},
        {"style-sheet url", form(property("QFrame", "styleSheet", "QFrame { border-image: url(\"/etc/a.png\") }")),
         "/etc/a.png"},
        {"style-sheet import", form(property("QFrame", "styleSheet", "@import \"/etc/s.css\";")), "/etc/s.css"},
        {"address", form(property("QTextBrowser", "source", "<string>file:///etc/passwd</string>", "url")),
         "file:///etc/passwd"},
        // Every property type Qt turns into a text, not only <string>.
        {"rich text in a byte-string property", form(property("QLabel", "text", "<img src=\"/etc/a.png\">", "cstring")),
         "/etc/a.png"},
        // What Qt resolves, not how it is spelled.
        {"style-sheet url with an escape",
         form(property("QFrame", "styleSheet", "QFrame { image: u\\72l(/etc/a.png) }")),
         "/etc/a.png"},
        {"style-sheet url with an escaped letter",
         form(property("QFrame", "styleSheet", "QFrame { image: \\u\\R\\l(/etc/a.png) }")), "/etc/a.png"},
        {"style-sheet url with a comment",
         form(property("QFrame", "styleSheet", "QFrame { image: ur/**/l(/etc/a.png) }")),
         "/etc/a.png"},
        {"rich-text image through an entity", form(property("QLabel", "text", "<img src=\"&#47;etc/a.png\">")),
         "etc/a.png"},
        {"rich-text background in a style", form(property("QLabel", "text", "<p style=\"background-image: "
                                                                                "u\\72l(/etc/a.png)\">x</p>")),
         "/etc/a.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the bytes of the form are examined; nothing is built or loaded. The file name
        // supplies the folder that relative names start from.
        const QString problem = CResourceRootFormBuilder::outsideReferenceOf(c.ui, Folder + "/L_cfg.ui", Root);
        EXPECT_TRUE(problem.contains(QLatin1String(c.named)) && problem.contains("outside"))
            << problem.toStdString();
    }
    // What stays inside is accepted, links to elsewhere only followed by the user.
    const QByteArray inside = form(property("QLabel", "pixmap", "../../icons/a.png", "pixmap")
                                   + property("QLabel", "text", "<img src=\":/fw-7.1/icons/a.png\"> <a href=\"/x\">x</a>")
                                   + property("QFrame", "styleSheet", "background: url(qrc:/fw-7.1/a.png)")
                                   + property("QorUiContainer", "uiFilename", "dialogs/devices/inner.ui"),
                                   "<include location=\"../../gui.qrc\"/>");
    // An empty text means that nothing leads outside. From the form's folder "../../icons/a.png"
    // becomes ":/fw-7.1/icons/a.png" and "../../gui.qrc" becomes ":/fw-7.1/gui.qrc", while the
    // nested form's name is taken from the root.
    EXPECT_EQ(CResourceRootFormBuilder::outsideReferenceOf(inside, Folder + "/L_cfg.ui", Root), QString());
}

// The containers a controller's form makes load only forms inside its root
// and refuse the rest with a message.
TEST(ResourceRootFormBuilderTest, ContainersHeldToTheRootLoadOnlyTheControllersForms)
{
    // With the plug-ins the nested element becomes a real QorUiContainer that loads its file. As a
    // plain frame it would load nothing, and the nested part of this test would have no leaf to
    // find.
    QorSimpleUiContainer::setFormPluginFolder(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    TestSupport::TemporaryFolder folder;
    const auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // The label is renamed to leaf so that it can be found by name, apart from the nested
    // container, which keeps the name w.
    const QByteArray labelForm = form(property("QLabel", "text", "shown").replace("name=\"w\"", "name=\"leaf\""));
    ASSERT_TRUE(write("local.ui", labelForm));
    // Same content as local.ui, but this copy goes into the collection. A refusal of the one and
    // not the other can therefore only come from where the form lies.
    ASSERT_TRUE(write("leaf.ui", labelForm));
    ASSERT_TRUE(write("inner.ui", form(property("QorUiContainer", "uiFilename", "dialogs/leaf.ui"))));
    ASSERT_TRUE(write("gui.qrc", "<RCC><qresource prefix=\"/fw-7.1/dialogs\"><file>leaf.ui</file>"
                                 "<file>inner.ui</file></qresource></RCC>\n"));
    ASSERT_TRUE(compileAndRegister(path("gui.qrc"), path("gui.rcc")));

    QorUiContainer uiContainer;
    QorBasePathContainer basePathContainer;
    QStringList reports;
    QObject::connect(&uiContainer, &QorUiContainer::report_error, [&](QObject*, QString text) { reports << text; });
    QObject::connect(&basePathContainer, &QorBasePathContainer::report_error,
                     [&](QObject*, QString text) { reports << text; });
    // The restriction is set before any file name, so it already applies to the first load.
    uiContainer.restrictToResourceRoot(Root);
    basePathContainer.restrictToResourceRoot(Root);
    // A container without a form gives null here, which fails an expectation instead of crashing
    // the test.
    const auto leafOf = [](QWidget* form) { return form ? form->findChild<QLabel*>("leaf") : nullptr; };

    uiContainer.set_ui_filename(path("local.ui"));
    basePathContainer.set_ui_filename(path("local.ui"));
    EXPECT_EQ(uiContainer.get_form(), nullptr);
    EXPECT_EQ(basePathContainer.get_form(), nullptr);
    // Exactly one report from each of the two containers. The size is asserted before at(0) is
    // used.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports.at(0).contains("outside the controller's resources")) << reports.at(0).toStdString();

    // Its own forms, the nested one held to the same root.
    uiContainer.set_ui_filename(":/fw-7.1/dialogs/inner.ui");
    // The name is relative and is completed from the root, so it means the same form that the
    // other container was given in full.
    basePathContainer.set_ui_filename("dialogs/inner.ui");
    // The leaf sits two forms deep: inner.ui holds a container, and that one loads leaf.ui.
    // Finding it shows that the nested load worked as well, since findChild searches all levels.
    EXPECT_NE(leafOf(uiContainer.get_form()), nullptr) << reports.join('|').toStdString();
    EXPECT_NE(leafOf(basePathContainer.get_form()), nullptr) << reports.join('|').toStdString();
    QResource::unregisterResource(path("gui.rcc"));
}

// A controller's translated text is held to the same root as its form.
TEST(ResourceRootFormBuilderTest, ATextReachesOnlyTheRoot)
{
    // What counts is whether showing the text would load something. A data image brings its own
    // bytes and names no file, and a link is only followed by a click. ":/fw-7.2" is also a
    // resource path, but belongs to another root. In Markdown the leading "!" makes the difference
    // between an image and a link, and an image may name its target in a separate definition
    // further down.
    const struct
    {
        const char* text;
        bool outside;
    } cases[] = {
        {"Power", false},
        {"<b>Leistung</b> in mm<sup>2</sup>", false},
        {"<img src=\":/fw-7.1/icons/a.png\">", false},
        {"<img src=\"data:image/png;base64,iVBORw0KGgo=\">", false},
        {"<img src=\"/etc/a.png\">", true},
        {"<img src=\"file:///etc/a.png\">", true},
        {"<img src=\":/fw-7.2/icons/a.png\">", true},
        {"<table><tr><td background=\"/etc/a.png\">x</td></tr></table>", true},
        {"<html><head><link rel=\"stylesheet\" href=\"/etc/s.css\"></head><body>x</body></html>", true},
        // A label told to show Markdown loads its images too.
        {"![x](/etc/a.png)", true},
        {"![x][p]\n\n[p]: file:///etc/a.png", true},
        {"[Power](http://example.org) in [%]", false},
        {"![x](:/fw-7.1/icons/a.png)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The function returns a description of the problem or an empty text, so "not empty" is
        // compared with the expected flag.
        EXPECT_EQ(!CResourceRootFormBuilder::outsideReferenceOfText(QString::fromUtf8(c.text), Root).isEmpty(),
                  c.outside);
    }
}

// A form's size is bounded before it is built.
TEST(ResourceRootFormBuilderTest, AFormTooLargeIsRefusedBeforeItIsBuilt)
{
    QString many;
    // The loop includes the bound itself, so the form holds one label more than is allowed: 5,001
    // for a bound of 5,000.
    for (int i = 0; i <= CResourceRootFormBuilder::MaxFormObjects; ++i)
        many += QStringLiteral("  <widget class=\"QLabel\" name=\"l%1\"/>\n").arg(i);
    CResourceRootFormBuilder builder(Root, Folder + "/L_cfg.ui");
    QString problem;
    EXPECT_EQ(builder.loadChecked(form(many), nullptr, &problem), nullptr);
    EXPECT_TRUE(problem.contains(QLatin1String("more than 5000 widgets"))) << problem.toStdString();

    QByteArray large = form(property("QLabel", "text", "x"));
    // Spaces between two elements keep the XML valid, and adding as many as the whole bound pushes
    // the form just over it. The form has a single label, so only the size in bytes can be the
    // reason for the refusal.
    large.insert(large.indexOf("<widget"), QByteArray(CResourceRootFormBuilder::MaxFormBytes, ' '));
    EXPECT_EQ(builder.loadChecked(large, nullptr, &problem), nullptr);
    EXPECT_TRUE(problem.contains(QLatin1String("larger than"))) << problem.toStdString();

    // A real form's size is built.
    std::unique_ptr<QWidget> built(builder.loadChecked(form(property("QLabel", "text", "x")), nullptr, &problem));
    // The same builder refused two forms before this one, so a refusal must not spoil the next
    // load.
    EXPECT_NE(built, nullptr) << problem.toStdString();
}

// The forms nested in a form count on the form's budget: the second of two
// containers that each load a form of 3,000 widgets is refused, so a form
// cannot grow past the bound by nesting.
TEST(ResourceRootFormBuilderTest, NestedFormsShareTheFormsBudget)
{
    QorSimpleUiContainer::setFormPluginFolder(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    TestSupport::TemporaryFolder folder;
    const auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QString labels;
    // One form of 3,000 labels stays below the bound of 5,000, two of them make 6,000 and exceed
    // it.
    for (int i = 0; i < 3000; ++i)
        labels += QStringLiteral("  <widget class=\"QLabel\" name=\"l%1\"/>\n").arg(i);
    ASSERT_TRUE(write("big.ui", form(labels)));
    const QString container = property("QorUiContainer", "uiFilename", "dialogs/big.ui");
    // replace() changes a string in place, so each container is made from its own copy. The
    // different names keep the two apart within the form.
    ASSERT_TRUE(write("outer.ui", form(QString(container).replace("\"w\"", "\"a\"")
                                       + QString(container).replace("\"w\"", "\"b\""))));
    ASSERT_TRUE(write("gui.qrc", "<RCC><qresource prefix=\"/fw-7.1/dialogs\"><file>big.ui</file>"
                                 "<file>outer.ui</file></qresource></RCC>\n"));
    ASSERT_TRUE(compileAndRegister(path("gui.qrc"), path("gui.rcc")));

    QString problem;
    std::unique_ptr<QWidget> outer(
        CResourceRootFormBuilder::loadFormInsideRoot(":/fw-7.1/dialogs/outer.ui", Root, nullptr, &problem));
    // The outer form is still delivered. Refusing a nested form leaves that one container empty
    // and does not fail the whole load.
    ASSERT_NE(outer, nullptr) << problem.toStdString();
    // The search covers all levels, so the number tells what happened: 6,000 would mean that both
    // containers loaded, 0 that neither did.
    EXPECT_EQ(outer->findChildren<QLabel*>().size(), 3000);
    // A form loaded on its own afterwards has the whole budget again.
    std::unique_ptr<QWidget> alone(
        CResourceRootFormBuilder::loadFormInsideRoot(":/fw-7.1/dialogs/big.ui", Root, nullptr, &problem));
    // The outer form is still alive at this point, so the budget belongs to a single load and does
    // not count all widgets that exist.
    EXPECT_NE(alone, nullptr) << problem.toStdString();
    // Both forms go before the resources they were loaded from are unregistered.
    outer.reset();
    alone.reset();
    QResource::unregisterResource(path("gui.rcc"));
}

// A text browser of a controller's form shows a page of the controller's
// resources, which no check read: what the page names is read below the
// root only, a file on the disk never.
TEST(ResourceRootFormBuilderTest, ATextBrowsersPageReadsOnlyTheRoot)
{
    TestSupport::TemporaryFolder folder;
    const auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
    // Both files hold the same red picture, but the page shows only local.png. Any red found on
    // screen later must therefore have come from the disk.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path("local.png")));
    ASSERT_TRUE(red.save(path("inside.png")));
    {
        // The block closes the file at its end, so the page is completely written before rcc reads
        // it. The collection file below is written the same way.
        QFile page(path("page.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        // The page names the local picture twice, once as a plain path and once as a file address,
        // because the two reach the browser as different kinds of address.
        page.write(QStringLiteral("<p><img src=\"%1\" width=40 height=40><img src=\"%2\" width=40 height=40></p>")
                       .arg(path("local.png"), QUrl::fromLocalFile(path("local.png")).toString())
                       .toUtf8());
    }
    {
        QFile qrc(path("gui.qrc"));
        ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
        qrc.write("<RCC><qresource prefix=\"/fw-7.1/help\"><file>page.html</file><file>inside.png</file>"
                  "</qresource></RCC>\n");
    }
    ASSERT_TRUE(compileAndRegister(path("gui.qrc"), path("gui.rcc")));

    CResourceRootFormBuilder builder(Root, Folder + "/L_cfg.ui");
    QString problem;
    std::unique_ptr<QWidget> built(builder.loadChecked(
        form("  <widget class=\"QTextBrowser\" name=\"w\"><property name=\"source\"><url>"
             "<string>qrc:/fw-7.1/help/page.html</string></url></property></widget>\n"),
        nullptr, &problem));
    ASSERT_NE(built, nullptr) << problem.toStdString();
    auto* browser = built->findChild<QTextBrowser*>("w");
    ASSERT_NE(browser, nullptr);
    // Shows that the page was really loaded and still names the picture. In an empty browser the
    // expectations below would prove little.
    EXPECT_TRUE(browser->toHtml().contains("local.png"));
    for (const QString& name : {path("local.png"), QUrl::fromLocalFile(path("local.png")).toString()}) {
        SCOPED_TRACE(name.toStdString());
        // The picture on the disk is 8 by 8 pixels, so an image of 1 by 1 shows that the browser
        // handed out a substitute and did not read the file.
        const QVariant image = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
        ASSERT_EQ(image.userType(), int(QMetaType::QImage));
        EXPECT_EQ(image.value<QImage>().size(), QSize(1, 1));
    }
    // Its own pictures, named from its page.
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("inside.png")).toByteArray().isEmpty());
    // As it paints: the local picture's red never shows.
    browser->resize(200, 100);
    // Grabbing the viewport makes the browser lay out and paint the page, so this covers the path
    // a user would see and not just the direct calls above. At 200 by 100 there is room for both
    // pictures of 40 by 40.
    const QImage shown = browser->viewport()->grab().toImage();
    // Nothing else on the page is pure red, so a single such pixel would reveal the local picture.
    int reds = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            reds += shown.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(reds, 0);
    built.reset();
    QResource::unregisterResource(path("gui.rcc"));
}

// A form that asks its labels and text browsers to open their links on the
// desktop gets web pages opened only; a local file, a share, a mail or a
// program's own scheme is refused and logged once, however often clicked.
TEST(ResourceRootFormBuilderTest, AFormsLinksOpenWebPagesOnly)
{
    // The list holds the schemes used by the cases below. The recorder is created once and lives
    // through all of them.
    FormLinkTesting::CDesktopRecorder desktop({"file", "https", "http", "mailto", "smb", "ssh"});
    const struct
    {
        const char* link;
        bool opens;
    } cases[] = {
        {"file:///etc/passwd", false},
        {"https://example.com/manual.html", true},
        {"http://example.com/", true},
        {"mailto:service@example.com", false},
        {"smb://host/share", false},
        {"ssh://host", false},
        {"https:///etc/passwd", false},
    };
    // Both widget classes go through all seven links, each time with a newly built form. The last
    // link has a web scheme but no host and is refused, so the scheme alone does not decide.
    for (const char* widget : {"QLabel", "QTextBrowser"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(widget) + " " + c.link);
            // The long run of wide letters gives the click a large target.
            const QString text = QStringLiteral("<a href=\"%1\">WWWWWWWWWWWWWWWW</a>").arg(c.link);
            const bool label = QLatin1String(widget) == QLatin1String("QLabel");
            // A label takes its link from the text property and reacts to clicks only with the
            // interaction flags set; the alignment keeps the link in the top left corner. A text
            // browser takes it from html and needs neither.
            const QString properties =
                QStringLiteral("<property name=\"openExternalLinks\"><bool>true</bool></property>"
                               "<property name=\"%1\"><string>%2</string></property>")
                    .arg(label ? "text" : "html", text.toHtmlEscaped())
                + (label ? QStringLiteral("<property name=\"textInteractionFlags\">"
                                          "<set>Qt::TextBrowserInteraction</set></property>"
                                          "<property name=\"alignment\"><set>Qt::AlignLeft|Qt::AlignTop</set>"
                                          "</property>")
                         : QString());
            CResourceRootFormBuilder builder(Root, Folder + "/L_cfg.ui");
            QString problem;
            std::unique_ptr<QWidget> built(builder.loadChecked(
                form(QStringLiteral("  <widget class=\"%1\" name=\"w\">%2</widget>\n").arg(widget, properties)),
                nullptr, &problem));
            ASSERT_NE(built, nullptr) << problem.toStdString();
            auto* shown = built->findChild<QWidget*>("w");
            ASSERT_NE(shown, nullptr);
            shown->resize(400, 120);
            built->show();
            // The click needs a window that is laid out and on screen, so the test waits until it
            // is exposed.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(built.get()));
            // Created anew for each case and before the first click, so its count covers this link
            // alone.
            const FormLinkTesting::CRefusedLinks refused;
            // The recorder is shared by all cases, so the addresses opened by the previous one are
            // dropped first.
            desktop.urls.clear();
            // This click has to hit the link, otherwise the empty list expected for a refused link
            // would prove nothing.
            ASSERT_TRUE(FormLinkTesting::clickFirstLink(shown, QLatin1String(c.link)));
            // Turned on again once the form is built, as a form's widget might.
            shown->setProperty("openExternalLinks", true);
            // The property has just been turned on again. If that handed the link back to Qt's own
            // opening, a refused address would now show up in the recorder.
            FormLinkTesting::clickFirstLink(shown, QLatin1String(c.link));
            if (c.opens) {
                // Both clicks open the page, so the same address is expected twice.
                EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl(c.link), QUrl(c.link)}));
                EXPECT_EQ(refused.logged.count(), 0);
            } else {
                EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
                // Two clicks but one entry: the second click on the same refused link is turned
                // down without being logged again.
                EXPECT_EQ(refused.logged.count(), 1);
                // The list is tested first because first() must not be called on an empty one.
                EXPECT_TRUE(!refused.logged.isEmpty()
                            && refused.logged.first().value("OPERATION").toString().contains(QLatin1String(c.link)));
            }
            // A form's browser stays on its page.
            if (auto* browser = qobject_cast<QTextBrowser*>(shown)) {
                // A text browser normally replaces its page with the target of a clicked link. The
                // link text still being there shows that it did not move on.
                EXPECT_TRUE(browser->toPlainText().contains("WWWW"));
            }
        }
    }
}
