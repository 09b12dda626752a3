/*
 * Drives QorBasePathContainer with forms generated as XML text, on two routes: from files in
 * temporary folders, and from job nodes of a simulated controller. The helpers at the top write
 * the forms, images and resource collections; the fixtures gather report_error texts in a list
 * that the tests compare with the expected messages. Image tests check pixels, so a form passes
 * only if its resources were registered and drawn. Job tests wait for the form after connecting or
 * selecting another job, because it does not appear within the call.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/proxies/QorControllerProxy.h"
#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/widgets/QorBasePathContainer.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TestSupport/TemporaryFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace FrameProxyTesting;

namespace {

// The widgets of forms come from the build tree's plug-in.
void usePluginFolder()
{
    // Has to run before a form is loaded, as plug-ins are searched along the library paths. Qt
    // ignores a path already in the list, so calling this from every SetUp() adds nothing twice.
    QCoreApplication::addLibraryPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR));
}

// Goes into every generated form, including those that use plain labels. The extends entry names
// the base class of each custom widget, and the container flag marks CQorFrameProxy as a parent
// for nested widgets, which the job form relies on.
QString customWidgets()
{
    return " <customwidgets>\n"
           "  <customwidget><class>CQorFrameProxy</class><extends>QFrame</extends>"
           "<header>QorFrameProxy.h</header><container>1</container></customwidget>\n"
           "  <customwidget><class>QorBasePath</class><extends>QWidget</extends>"
           "<header>QorBasePath.h</header></customwidget>\n"
           "  <customwidget><class>QorBasePathContainer</class><extends>QFrame</extends>"
           "<header>QorBasePathContainer.h</header></customwidget>\n"
           "  <customwidget><class>QorUiContainer</class><extends>QFrame</extends>"
           "<header>QorUiContainer.h</header></customwidget>\n"
           "  <customwidget><class>QorControllerProxy</class><extends>QWidget</extends>"
           "<header>QorControllerProxy.h</header></customwidget>\n"
           " </customwidgets>\n";
}

// A form whose top widget holds `children`, with optional resource includes.
QString form(const QString& children, const QStringList& includes = {})
{
    // Stays empty without includes, which leaves a <resources> element with no entries; the plain
    // form in the resource test depends on that.
    QString resources;
    for (const QString& include : includes)
        resources += QString("  <include location=\"%1\"/>\n").arg(include);
    // The children are inserted as they are, without XML escaping, so callers must pass complete,
    // well-formed elements.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Form</class>\n"
           " <widget class=\"QWidget\" name=\"Form\">\n"
           + children + " </widget>\n" + customWidgets() + " <resources>\n" + resources + " </resources>\n</ui>\n";
}

QString label(const QString& name, const QString& text)
{
    // Passing both values to one arg() call replaces them in a single pass, so a text containing
    // %1 is not expanded again. Markup characters in the text are not escaped.
    return QString("  <widget class=\"QLabel\" name=\"%1\"><property name=\"text\"><string>%2</string></property>"
                   "</widget>\n")
        .arg(name, text);
}

QString pixmapLabel(const QString& name, const QString& resource)
{
    // The top widget has no layout, so the label needs its own geometry. It has the 8 by 8 size of
    // the images from writeResource, which lets the pixmap cover it entirely.
    return QString("  <widget class=\"QLabel\" name=\"%1\"><property name=\"geometry\"><rect><x>0</x><y>0</y>"
                   "<width>8</width><height>8</height></rect></property><property name=\"pixmap\">"
                   "<pixmap>%2</pixmap></property></widget>\n")
        .arg(name, resource);
}

// An image file and a resource collection naming it under `prefix`.
void writeResource(const QString& folder, const QString& qrcName, const QString& prefix, const QString& image,
                   QColor colour)
{
    // One solid colour, saved without loss as PNG, comes back exactly, so the tests can compare
    // colours without a tolerance.
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(colour);
    // A failed ASSERT leaves this helper but not the calling test, which goes on and usually fails
    // again at the missing image.
    ASSERT_TRUE(pixels.save(folder + "/" + image));
    // The image is named relative to the collection, so both files belong in the same folder. Its
    // resource path is the prefix plus the file name: "/near" and "red.png" give ":/near/red.png".
    const QString qrc =
        QString("<RCC>\n  <qresource prefix=\"%1\">\n    <file>%2</file>\n  </qresource>\n</RCC>\n").arg(prefix, image);
    ASSERT_TRUE(TestSupport::writeFile((folder + "/" + qrcName).toStdString(), qrc.toStdString()));
}

QColor centreOf(QWidget* widget)
{
    // Renders the widget off screen, so the form need not be shown. For an 8 by 8 label the
    // sampled pixel is 4,4.
    return widget->grab().toImage().pixelColor(widget->width() / 2, widget->height() / 2);
}

// File-based fixture: the container has no parent and no controller, and its forms come from
// set_ui_filename.
class QorBasePathContainerFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        usePluginFolder();
        // Connected before any form is set, so the index of a text in the list matches the order
        // in which the test caused it.
        QObject::connect(&container, &QorBasePathContainer::report_error, &container,
                         [this](QObject*, QString text) { reports << text; });
    }
    QString file(const std::string& name) const { return QString::fromStdString(folder.file(name)); }
    bool write(const std::string& name, const QString& text) const
    {
        return TestSupport::writeFile(folder.file(name), text.toStdString());
    }

    // Declared before the container and therefore destroyed after it.
    TestSupport::TemporaryFolder folder;
    TestSupport::TemporaryFolder other;
    QorBasePathContainer container;
    QStringList reports;
};

TEST_F(QorBasePathContainerFileTest, FormShowsImagesOfRelativeAndAbsoluteIncludes)
{
    const QString otherFolder = QString::fromStdString(other.path());
    writeResource(QString::fromStdString(folder.path()), "near.qrc", "/near", "red.png", Qt::red);
    writeResource(otherFolder, "far.qrc", "/far", "blue.png", Qt::blue);
    // One include is relative and must be resolved against the form's folder; the other is
    // absolute and lies in a different folder.
    ASSERT_TRUE(write("form.ui", form(pixmapLabel("nearImage", ":/near/red.png") + pixmapLabel("farImage", ":/far/blue.png"),
                                      {"near.qrc", otherFolder + "/far.qrc"})));
    container.set_ui_filename(file("form.ui"));
    QWidget* shown = container.get_form();
    ASSERT_NE(shown, nullptr) << reports.join("|").toStdString();
    EXPECT_TRUE(reports.isEmpty()) << reports.join("|").toStdString();
    auto* nearImage = shown->findChild<QLabel*>("nearImage");
    auto* farImage = shown->findChild<QLabel*>("farImage");
    ASSERT_TRUE(nearImage && farImage);
    // The colours differ, so a swapped or unregistered resource would show here even though both
    // labels exist.
    EXPECT_EQ(centreOf(nearImage), QColor(Qt::red));
    EXPECT_EQ(centreOf(farImage), QColor(Qt::blue));
}

TEST_F(QorBasePathContainerFileTest, ReportsMissingAndBrokenFormsAndOpensWindowsNames)
{
    const QString missing = file("missing.ui");
    container.set_ui_filename(missing);
    // value() yields an empty string for a missing index, so an absent report fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(reports.value(0), "ERROR: file '" + missing + "' not found !");

    // Neither the widget nor the ui element is closed, so the file exists but cannot be parsed as
    // a form.
    ASSERT_TRUE(write("broken.ui", "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Form\">"));
    container.set_ui_filename(file("broken.ui"));
    EXPECT_EQ(reports.value(1), "ERROR: QFormBuilder cannot load form '" + file("broken.ui") + "'!");
    EXPECT_EQ(container.get_form(), nullptr);

    // Folder separators written as pairs of backslashes.
    ASSERT_TRUE(QDir(QString::fromStdString(folder.path())).mkdir("sub"));
    ASSERT_TRUE(write("sub/form.ui", form(label("inSub", "here"))));
    // Four backslashes in the literal are two in the string; the name read back is expected to
    // hold one in each place.
    const QString windowsName = QString::fromStdString(folder.path()) + "\\\\sub\\\\form.ui";
    container.set_ui_filename(windowsName);
    EXPECT_EQ(container.get_ui_filename(), QString::fromStdString(folder.path()) + "\\sub\\form.ui");
    ASSERT_NE(container.get_form(), nullptr) << reports.join("|").toStdString();
    EXPECT_NE(container.get_form()->findChild<QLabel*>("inSub"), nullptr);
    // Still the two reports from above: the name with backslashes added none, and index 2 below
    // counts on it.
    EXPECT_EQ(reports.size(), 2);

    // A form beyond the bound is refused unread (sparse: no disk space).
    ASSERT_TRUE(QFile::copy(file("sub/form.ui"), file("huge.ui")));
    // One byte over the bound, at the start of which stands a copy of a form that has just loaded,
    // so size is the reason left for refusing it.
    ASSERT_TRUE(QFile(file("huge.ui")).resize(CResourceRootFormBuilder::MaxFormBytes + 1));
    container.set_ui_filename(file("huge.ui"));
    EXPECT_EQ(reports.value(2),
              QStringLiteral("ERROR: form '%1' refused: the file holds %2 bytes, more than the %3 bytes a form may hold")
                  .arg(file("huge.ui"))
                  .arg(CResourceRootFormBuilder::MaxFormBytes + 1)
                  .arg(CResourceRootFormBuilder::MaxFormBytes));
}

// Every compilation stays registered with data of its own.
TEST_F(QorBasePathContainerFileTest, EarlierFormsKeepTheirImages)
{
    const QString path = QString::fromStdString(folder.path());
    const int forms = 100;
    // Red alone differs for every i, so no two images share a colour. Components must stay within
    // 0 to 255, which allows at most 128 forms; i = 7 gives 14, 241 and 259 % 256 = 3.
    auto colourOf = [](int i) { return QColor(i * 2, 255 - i * 2, (i * 37) % 256); };
    for (int i = 0; i < forms; ++i) {
        const QString prefix = QString("/form%1").arg(i);
        const QString qrc = QString("form%1.qrc").arg(i);
        writeResource(path, qrc, prefix, QString("image%1.png").arg(i), colourOf(i));
        const std::string name = QString("form%1.ui").arg(i).toStdString();
        ASSERT_TRUE(write(name, form(pixmapLabel("image", ":" + prefix + QString("/image%1.png").arg(i)), {qrc})));
        // The same container takes all the forms in turn, each replacing the one before, while
        // their resources are expected to remain.
        container.set_ui_filename(file(name));
        ASSERT_NE(container.get_form(), nullptr) << i;
    }
    EXPECT_EQ(centreOf(container.get_form()->findChild<QLabel*>("image")), colourOf(forms - 1));
    for (int i = 0; i < forms; ++i) {
        // Reads straight from the resource system, not from a widget, after all 100 forms have
        // been loaded. Data shared between compilations would show as a null image or as the
        // colour of another index.
        const QImage image(QString(":/form%1/image%1.png").arg(i));
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(image.pixelColor(4, 4), colourOf(i)) << i;
    }
}

// The resource step's own failures are modal boxes.
class ResourceContainer : public QorBasePathContainer
{
public:
    using QorBasePathContainer::load_resources;
    using QorBasePathContainer::load_resources_string;
};

TEST_F(QorBasePathContainerFileTest, ResourceStepReportsUnreadableInputInABox)
{
    ResourceContainer resources;
    const QString missing = file("gone.ui");
    // Pairs a call that must fail with the text of its box, so both entry points go through the
    // same steps.
    const struct
    {
        std::function<int()> run;
        QString text;
    } cases[] = {{[&]() { return resources.load_resources(missing); }, "Can not open file " + missing},
                 {[&]() { return resources.load_resources_string(QString()); }, "ui is empty !"}};
    for (const auto& c : cases) {
        QString title;
        QString text;
        // Queued before the call because the modal box blocks it in an event loop of its own; the
        // timer fires once that loop runs. Starting it afterwards would leave the test waiting at
        // the box.
        QTimer::singleShot(0, [&]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Without a box the captured strings stay empty, and the comparisons after the call
            // report the failure.
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            // Ends the box's event loop so that the blocked call can return its 0.
            box->accept();
        });
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(title, "ERROR");
        EXPECT_EQ(text, c.text);
    }
    // Forms without resources need no compilation.
    ASSERT_TRUE(write("plain.ui", form(label("plain", "x"))));
    EXPECT_EQ(resources.load_resources(file("plain.ui")), 1);
}

// Exposes the job-name helper.
class JobContainer : public QorBasePathContainer
{
public:
    using QorBasePathContainer::QorBasePathContainer;
    using QorBasePathContainer::get_selected_job_name;
};

// Adds a controller proxy with a container inside it to the simulated controller, plus three jobs:
// A with nested proxy widgets, B with an empty form text and C with text beyond ASCII.
class QorBasePathContainerJobTest : public FrameProxyTest
{
protected:
    void SetUp() override
    {
        usePluginFolder();
        auto& tree = nodes->tree();
        // The path refers to its frame by object name, so renaming the frame requires the same
        // change in the controllerProxy property. The first job test checks both.
        const QString jobForm = form("  <widget class=\"CQorFrameProxy\" name=\"QorControllerProxy_1\">\n"
                                     "   <widget class=\"QorBasePath\" name=\"AxisPath\">\n"
                                     "    <property name=\"controllerProxy\"><string>QorControllerProxy_1</string>"
                                     "</property>\n   </widget>\n  </widget>\n");
        // The label texts take 9 more bytes in UTF-8 than they have characters: 2 for "Größe", 3
        // for "äöü" and 4 for "日本". A read sized by characters would stop 9 bytes early, within
        // the closing tags, and the form would not load.
        const QString wideForm = form(label("size", "Größe") + label("umlauts", "äöü") + label("japan", "日本")
                                      + label("last", "end"));
        for (const auto& [job, text] : {std::pair<const char*, QString>{"A", jobForm}, {"B", QString()}, {"C", wideForm}}) {
            tree.add("usr.job", job, "JOB:Job");
            ASSERT_TRUE(tree.setJobForm(std::string("usr.job.") + job, text.toStdString()));
        }
        // Job A is selected before any connection exists, so the first form must come from the
        // initial value and not from a change.
        tree.setValue("stat.job.SelectedNode", QorSim::CSimValue::string("usr.job.A"));
        FrameProxyTest::SetUp();
        proxy = std::make_unique<QorControllerProxy>();
        // The proxy is the parent and owns the container, so the raw pointer is valid as long as
        // the proxy lives.
        container = new JobContainer(proxy.get());
        // This name becomes the prefix of the renamed proxies: QorControllerProxy_1 turns into
        // JobArea_QorControllerProxy_1.
        container->setObjectName("JobArea");
        QObject::connect(container, &QorBasePathContainer::report_error, container,
                         [this](QObject*, QString text) { reports << text; });
    }
    // Deletes the container along with its parent while the reports list still exists. Left to
    // member order, the list would go first although the report_error lambda writes to it.
    void TearDown() override { proxy.reset(); }
    // Announces a new selection as a change of the node; the argument is the full node path, such
    // as "usr.job.B".
    void selectJob(const char* job)
    {
        const TLV_Kovlink::TOBJ_STRING value(job);
        nodes->notifyModified("stat.job.SelectedNode", &value);
    }

    std::unique_ptr<QorControllerProxy> proxy;
    JobContainer* container = nullptr;
    QStringList reports;
};

TEST_F(QorBasePathContainerJobTest, ShowsTheSelectedJobsFormWithRenamedProxies)
{
    proxy->connectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return container->get_form() != nullptr; })) << reports.join("|").toStdString();
    // QPointer turns null when the widget is deleted, which later shows that the old form was
    // destroyed and not merely detached.
    QPointer<QWidget> shown = container->get_form();
    QWidget* frame = shown->findChild<QWidget*>("JobArea_QorControllerProxy_1");
    ASSERT_NE(frame, nullptr);
    // Checks the class by name before the static_cast below relies on it. A qobject_cast compares
    // meta-object addresses and could fail for a class that exists in two copies.
    EXPECT_STREQ(frame->metaObject()->className(), "CQorFrameProxy");
    QWidget* axis = frame->findChild<QWidget*>("AxisPath");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->property("controllerProxy").toString(), "JobArea_QorControllerProxy_1");
    // The form's proxy comes from the plug-in's copy of the library: read through the shared layout.
    EXPECT_EQ(static_cast<CQorFrameProxy*>(frame)->getControllerHandle(), ctrl);

    // The same text again builds nothing.
    container->value_changed("usr.job.A");
    EXPECT_EQ(container->get_form(), shown.data());

    selectJob("usr.job.B");
    // Job B has an empty form text, which must clear the area rather than leave job A's form
    // standing.
    ASSERT_TRUE(waitFor([&]() { return container->get_form() == nullptr; }));
    EXPECT_TRUE(shown.isNull());

    selectJob("usr.job.C");
    ASSERT_TRUE(waitFor([&]() { return container->get_form() != nullptr; })) << reports.join("|").toStdString();
    const QStringList texts = {"Größe", "äöü", "日本", "end"};
    const QStringList names = {"size", "umlauts", "japan", "last"};
    for (int i = 0; i < texts.size(); ++i) {
        auto* shownLabel = container->get_form()->findChild<QLabel*>(names[i]);
        ASSERT_NE(shownLabel, nullptr) << names[i].toStdString();
        EXPECT_EQ(shownLabel->text(), texts[i]);
    }

    // No such job was added to the tree, so its form node cannot be read and the report carries
    // the handle -1.
    selectJob("usr.job.Cut1");
    EXPECT_TRUE(waitFor([&]() { return reports.contains("ERROR: Can not read node usr.job.Cut1..UI (handle:-1)"); }))
        << reports.join("|").toStdString();
    // The failed read does not undo the selection: true returns the whole path, false the part
    // after the last dot.
    EXPECT_EQ(container->get_selected_job_name(true), "usr.job.Cut1");
    EXPECT_EQ(container->get_selected_job_name(false), "Cut1");
}

// Job forms come from the controller: what they name stays inside the base
// folder and their proxies do not connect by themselves.
TEST_F(QorBasePathContainerJobTest, JobFormsReachNoOutsideFilesOrControllers)
{
    TestSupport::TemporaryFolder folder;
    const QString outside = QString::fromStdString(folder.file("outside.ui"));
    ASSERT_TRUE(TestSupport::writeFile(outside.toStdString(), form(label("outsideLabel", "x")).toStdString()));
    // Taken before the form is loaded, so an additional connection shows up as a difference at the
    // end.
    const size_t clients = simulator.clientCount();
    // The proxy is set to dial the simulator after 1 ms, and both nested containers name a form
    // that really exists outside. If nothing connects or appears, a wrong address or a missing
    // file is not the cause. One arg() call fills both places of %3.
    const QString hostile =
        form(QString("  <widget class=\"QorControllerProxy\" name=\"Dialer\">\n"
                     "   <property name=\"controllerIp\"><string>%1</string></property>\n"
                     "   <property name=\"controllerPort\"><number>%2</number></property>\n"
                     "   <property name=\"autoConnectDelayMs\"><number>1</number></property>\n"
                     "  </widget>\n"
                     "  <widget class=\"QorBasePathContainer\" name=\"Nested\">\n"
                     "   <property name=\"uiFilename\"><string>%3</string></property>\n"
                     "  </widget>\n"
                     "  <widget class=\"QorUiContainer\" name=\"NestedUi\">\n"
                     "   <property name=\"uiFilename\"><string>%3</string></property>\n"
                     "  </widget>\n")
                 .arg(QString::fromStdString(simulator.address()))
                 .arg(simulator.discoveryPort())
                 .arg(outside),
             {outside + ".qrc", "../up.qrc"});
    proxy->show();
    // Loading succeeds although both includes are refused: a skipped resource file is reported but
    // does not reject the form.
    ASSERT_TRUE(container->load_ui_string(hostile)) << reports.join("|").toStdString();
    QWidget* shown = container->get_form();
    ASSERT_NE(shown, nullptr);
    // The label exists solely in the outside file, so finding it would mean that one of the nested
    // containers had loaded that file.
    EXPECT_EQ(shown->findChild<QLabel*>("outsideLabel"), nullptr);
    EXPECT_TRUE(reports.contains("ERROR: resource file '" + outside + ".qrc' is not inside the base folder, skipped !"))
        << reports.join("|").toStdString();
    EXPECT_TRUE(reports.contains("ERROR: resource file '../up.qrc' is not inside the base folder, skipped !"));
    // Keeps the event loop running far longer than the 1 ms delay, so a connection timer would
    // have had time to fire before the clients are counted again.
    QTest::qWait(500);
    EXPECT_EQ(simulator.clientCount(), clients);
    // The same text a second time is not built again, and load_ui_string says so by returning
    // false.
    EXPECT_FALSE(container->load_ui_string(hostile));
}

} // namespace
