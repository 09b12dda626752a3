// The UI-file container on its own: form files, base paths, drops, restored
// layouts and the controller's translation. Runs in a child process.
#include "PropertiesFixture.h"
#include "support/StartupScenario.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/widgets/QorBasePath.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TestSupport/WaitBounds.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>

#include <sys/stat.h>

#include <memory>

using PropertiesTesting::CMessages;
using PropertiesTesting::CPropertiesSetup;
using PropertiesTesting::resource;
using TLV_CAL::CAbstractNode;
using TLV_CAL_Tests::waitUntil;

namespace {

// A form whose label shows the job description below the viewed node.
const char* const kPanel = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Panel</class>
 <widget class="QWidget" name="Panel">
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="QorSimpleLabel" name="description">
     <property name="basePathProxy" stdset="0"><string>QorBasePath_1</string></property>
     <property name="qorNodeName" stdset="0"><string>description</string></property>
    </widget>
   </item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget><class>QorSimpleLabel</class><extends>QLabel</extends><header>QorSimpleLabel.h</header></customwidget>
 </customwidgets>
</ui>
)";

// Returns the path even if the file could not be opened. The file is closed when the function
// returns, so its content is complete on disk for the caller.
QString write(const QTemporaryDir& folder, const char* name, const char* text)
{
    const QString path = folder.filePath(QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// Builds the data as a drop of local files carries it. The caller owns the result; a temporary
// passed on with get() lives until the end of that full expression.
std::unique_ptr<QMimeData> files(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A missing form or label gives an empty text, so a wait can poll this while the form is still
// being filled.
QString text(const QWidget* form, const char* name)
{
    auto* label = form ? form->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}

// A form named `name` holding `children`; declares the containers it may use.
QString controllerForm(const QString& name, const QString& children, const QString& resources = QString())
{
    // The name serves as class and as object name of the form. `children` and `resources` go in
    // unescaped and must be XML already. The arg() overload with several strings replaces in one
    // pass, so a percent sign inside an inserted text is not taken for a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>%1</class>\n"
                          " <widget class=\"QWidget\" name=\"%1\">\n  <layout class=\"QVBoxLayout\" name=\"l\">\n%2"
                          "  </layout>\n </widget>\n <customwidgets>\n"
                          "  <customwidget><class>QorUiContainer</class><extends>QFrame</extends>"
                          "<header>QorUiContainer.h</header></customwidget>\n"
                          "  <customwidget><class>QorBasePathContainer</class><extends>QFrame</extends>"
                          "<header>QorBasePathContainer.h</header></customwidget>\n"
                          " </customwidgets>\n <resources>%3</resources>\n</ui>\n")
        .arg(name, children, resources);
}

QString item(const QString& widget, const QString& name, const QString& property, const QString& value)
{
    // The value is escaped because some callers pass markup: an img tag must reach the property as
    // text, not become an element of the form's XML.
    return QStringLiteral("   <item><widget class=\"%1\" name=\"%2\"><property name=\"%3\"><string>%4</string>"
                          "</property></widget></item>\n")
        .arg(widget, name, property, value.toHtmlEscaped());
}

// False if rcc cannot start, takes more than 30 seconds, crashes or reports an error. The exit
// status is asked before the exit code, which means nothing after a crash.
bool runRcc(const QStringList& arguments)
{
    QProcess rcc;
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"), arguments);
    return rcc.waitForFinished(30000) && rcc.exitStatus() == QProcess::NormalExit && rcc.exitCode() == 0;
}

} // namespace

// One view goes through all the stages in turn, and each starts from the form, node and lock that
// the stage before left behind, so their order cannot be changed freely.
STARTUP_SCENARIO(UiFileContainerFormsDropsAndRestore)
{
    // Serves the GUI resources, which the translation stage needs for the form Job.ui; start()
    // fails if serving them did not work.
    CPropertiesSetup setup;
    ASSERT_TRUE(setup.start());
    QTemporaryDir folder;
    const QString panel = write(folder, "panel.ui", kPanel);
    // The same valid form under a suffix in capitals, for the drop stage.
    const QString shouted = write(folder, "Shouted.UI", kPanel);
    // The XML breaks off inside a tag, so the file can be read but not parsed.
    const QString broken = write(folder, "broken.ui", "<ui version=\"4.0\"><widget class=\"QWidget\"");
    // Holds a valid form, so its suffix is the sole reason to refuse it.
    const QString note = write(folder, "note.txt", kPanel);
    const QString gone = folder.filePath(QStringLiteral("gone.ui"));
    const QString pipe = folder.filePath(QStringLiteral("pipe.ui"));
    // Sparse: no disk space, but reading it would take its size in memory and more.
    const QString huge = write(folder, "huge.ui", kPanel);
    // One byte past the bound is the smallest size that must be refused. The file still begins
    // with a valid form, so the size alone decides.
    ASSERT_TRUE(QFile(huge).resize(CResourceRootFormBuilder::MaxFormBytes + 1));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);

    CUiFileContainerViewWidget view;
    QSignalSpy fileChanged(&view, &CUiFileContainerViewWidget::uiFileNameChanged);
    CMessages messages;
    view.setUiFileName(panel);
    QWidget* form = view.getForm();
    ASSERT_NE(form, nullptr);
    // The form declares QorSimpleLabel as extending QLabel; the class name shows that the real
    // widget was built and not just its base class.
    EXPECT_STREQ(form->findChild<QObject*>(QStringLiteral("description"))->metaObject()->className(),
                 "QorSimpleLabel");
    // Setting the name already in use must neither rebuild the form nor emit the signal: the
    // pointer stays and the count remains 1.
    view.setUiFileName(panel);
    EXPECT_EQ(view.getForm(), form);
    EXPECT_EQ(fileChanged.count(), 1);

    // A missing file, a pipe, a file beyond the bound and a file the loader
    // cannot read keep the form.
    const struct
    {
        const char* what;
        QString file;
        const char* message;
    } refused[] = {{"missing", gone, "VT_FileNotFound"},
                   {"pipe", pipe, "VT_FileNotFound"},
                   {"beyond the bound", huge, "VT_FileTooLarge"},
                   {"unreadable", broken, "VT_OperationFailed"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Drops the messages of the case before, so that the list compared below holds this case's
        // alone.
        messages.spy.clear();
        QElapsedTimer clock;
        clock.start();
        view.setUiFileName(c.file);
        // Reading the pipe would wait for a writer for ever; a loaded machine may be slow.
        EXPECT_LT(clock.elapsed(), TestSupport::WaitBoundMs);
        // Has to stop the scenario on a mismatch, since parameters(0) needs at least one message.
        ASSERT_EQ(messages.names(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(view.getForm(), form);
        const TLV_Common::TMessageParameters parameters = messages.parameters(0);
        if (QLatin1String(c.message) == QLatin1String("VT_FileNotFound")) {
            EXPECT_EQ(parameters.value(QStringLiteral("FILE")).toString(), c.file);
        } else if (QLatin1String(c.message) == QLatin1String("VT_FileTooLarge")) {
            EXPECT_EQ(parameters.value(QStringLiteral("FILE")).toString(), c.file);
            EXPECT_EQ(parameters.value(QStringLiteral("SIZE")).toString(),
                      QString::number(CResourceRootFormBuilder::MaxFormBytes + 1));
            EXPECT_EQ(parameters.value(QStringLiteral("LIMIT")).toString(),
                      QString::number(CResourceRootFormBuilder::MaxFormBytes));
        } else {
            EXPECT_EQ(parameters.value(QStringLiteral("OPERATION")).toString(),
                      QStringLiteral("Loading the form %1").arg(c.file));
            // The wording comes from the loader, so no more than its presence is checked.
            EXPECT_FALSE(parameters.value(QStringLiteral("CAUSE")).toString().isEmpty());
        }
    }
    // An empty name is taken; the form stays in sight.
    view.setUiFileName(panel);
    // Fetched again because setting the name after the refused files may have built a new form.
    form = view.getForm();
    view.setUiFileName(QString());
    EXPECT_TRUE(view.getUiFileName().isEmpty());
    EXPECT_EQ(view.getForm(), form);
    // The view is never shown, so isHidden() is asked: it tells whether the form itself was
    // hidden.
    EXPECT_FALSE(form->isHidden());

    // The base path: two dots below a job node, one below any other node.
    view.setUiFileName(panel);
    CAbstractNode* job = setup.node("usr.job.A");
    view.setViewedNode(setup.node("dev.L1"));
    // The path ends in its separator, so a widget's node name can be appended directly. For the
    // job, "usr.job.A.." and "description" give "usr.job.A..description", the node the fixture
    // sets to "first job".
    EXPECT_EQ(view.getBasePath()->getPathName(), QStringLiteral("dev.L1."));
    view.setViewedNode(job);
    EXPECT_EQ(view.getBasePath()->getPathName(), QStringLiteral("usr.job.A.."));
    // The value comes from the controller after the node is set, so the label fills later than the
    // call returns.
    EXPECT_TRUE(waitUntil([&] { return text(view.getForm(), "description") == QStringLiteral("first job"); }))
        << text(view.getForm(), "description").toStdString();

    // One dropped form file of any letter case; two files or another suffix are refused.
    EXPECT_TRUE(view.acceptsDrop(files({shouted}).get()));
    EXPECT_FALSE(view.acceptsDrop(files({shouted, panel}).get()));
    EXPECT_FALSE(view.acceptsDrop(files({note}).get()));
    // A form suffix is not enough: the pipe has one and is still refused.
    EXPECT_FALSE(view.acceptsDrop(files({pipe}).get()));
    EXPECT_FALSE(view.dropData(files({note}).get()));
    EXPECT_TRUE(view.dropData(files({shouted}).get()));
    EXPECT_EQ(view.getUiFileName(), shouted);
    // The drop replaces the form and keeps the node, so the new form's label must show the same
    // description again.
    EXPECT_EQ(view.getViewedNode(), job);
    EXPECT_TRUE(waitUntil([&] { return text(view.getForm(), "description") == QStringLiteral("first job"); }));

    // Node data whose handle names another node than it says is ignored.
    CAbstractNode* single = setup.node("usr.job.Single");
    // The caller takes over the mime data that the node creates.
    std::unique_ptr<QMimeData> honest(single->getNodeInfoMimeData());
    auto forged = std::make_unique<QMimeData>();
    const QString format = CAbstractNode::getNodeInfoMimeType();
    // Only the name is exchanged: the rest of the data still describes usr.job.Single, so name and
    // handle contradict each other.
    forged->setData(format, QString::fromUtf8(honest->data(format))
                                .replace(QStringLiteral("FullName=usr.job.Single"), QStringLiteral("FullName=usr.job.A"))
                                .toUtf8());
    // Makes sure the replacement found its text; otherwise the forged data would equal the honest
    // one and the next check would test nothing.
    ASSERT_NE(forged->data(format), honest->data(format));
    // Both ways of accepting would be noticed: following the handle would change the viewed node
    // to `single`, and following the name would return true.
    EXPECT_FALSE(view.dropData(forged.get()));
    EXPECT_EQ(view.getViewedNode(), job);
    EXPECT_TRUE(view.dropData(honest.get()));
    EXPECT_EQ(view.getViewedNode(), single);
    EXPECT_FALSE(view.isViewLocked());

    // A restored layout whose form file is gone still brings back lock and node.
    const QString copy = folder.filePath(QStringLiteral("copy.ui"));
    // A copy is used because the file is deleted below.
    ASSERT_TRUE(QFile::copy(panel, copy));
    view.setUiFileName(copy);
    view.setViewedNode(job);
    view.setViewLocked(true);
    // Saved while the copy exists and the view is locked on the job; the file is removed only
    // afterwards, so the layout names a form that can no longer be found.
    const QByteArray layout = view.getWidgetData();
    ASSERT_TRUE(QFile::remove(copy));
    messages.spy.clear();
    CUiFileContainerViewWidget restored;
    // Restoring counts as successful despite the missing form, which is reported once as a
    // message.
    EXPECT_TRUE(restored.setWidgetData(layout, 1));
    EXPECT_EQ(messages.names(), QStringList{QStringLiteral("VT_FileNotFound")});
    EXPECT_TRUE(restored.isViewLocked());
    EXPECT_EQ(restored.getViewedNode(), job);
    // The new view had no earlier form to keep, so it has none at all.
    EXPECT_EQ(restored.getForm(), nullptr);

    // After a language change the controller's form reads in its translation,
    // with the form's name as context.
    TLV_CAL::CControllerResourcesManager::instance()->updateControllerTranslations(setup.controller,
                                                                                   QStringLiteral("de"));
    // Created after the German translation is in place, so the form is translated while it is
    // loaded, without a call to retranslateUi().
    CUiFileContainerViewWidget translated;
    translated.setUiFileName(resource("dialogs/jobnodes/Job.ui"));
    ASSERT_NE(translated.getForm(), nullptr);
    EXPECT_EQ(translated.getForm()->objectName(), QStringLiteral("FJobEditor"));
    EXPECT_EQ(text(translated.getForm(), "label"), QStringLiteral("Beschreibung"));
    auto* group = translated.getForm()->findChild<QGroupBox*>(QStringLiteral("groupBox"));
    ASSERT_NE(group, nullptr);
    // Title and tool tip are checked besides the label, as each is a separate property to
    // translate.
    EXPECT_EQ(group->title(), QStringLiteral("Auftrag"));
    EXPECT_EQ(group->toolTip(), QStringLiteral("Die Einstellungen des Auftrags"));
    TLV_CAL::CControllerResourcesManager::instance()->updateControllerTranslations(setup.controller,
                                                                                   QStringLiteral("en"));
    // The form already built must change its texts in place when asked to; it is not loaded again
    // here.
    translated.retranslateUi();
    EXPECT_EQ(text(translated.getForm(), "label"), QStringLiteral("Description"));
}

TEST(UiFileContainerViewTest, FormFilesBasePathsDropsRestoreAndTranslation)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("UiFileContainerFormsDropsAndRestore", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// A controller's forms reach only the controller's resources: a form that
// names a local form, image, style-sheet image or resource collection is
// refused with a message naming it, and what it names is never shown; a form
// that nests one of the controller's own forms shows it.
STARTUP_SCENARIO(UiFileContainerControllerFormsReachOnlyTheirResources)
{
    // The controller supplies the firmware build name under which the forms below are registered,
    // so they count as its own.
    CPropertiesSetup setup;
    ASSERT_TRUE(setup.start());
    QTemporaryDir local;
    const QString localForm = local.filePath(QStringLiteral("local.ui"));
    {
        // The block closes the file, so its content is on disk before a form refers to it.
        QFile file(localForm);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(controllerForm(QStringLiteral("LocalForm"),
                                  item(QStringLiteral("QLabel"), QStringLiteral("localLabel"), QStringLiteral("text"),
                                       QStringLiteral("from the user's disk")))
                       .toUtf8());
    }
    const QString localImage = local.filePath(QStringLiteral("local.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(localImage));
    // Becomes part of the compiled resources below, as the image that a controller's form may use.
    ASSERT_TRUE(QFile::copy(localImage, local.filePath(QStringLiteral("ok.png"))));
    // Gives local.qrc an existing image, so that a refusal cannot be blamed on a broken
    // collection.
    ASSERT_TRUE(QFile::copy(localImage, local.filePath(QStringLiteral("image.png"))));
    {
        QFile qrc(local.filePath(QStringLiteral("local.qrc")));
        ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
        qrc.write("<RCC><qresource prefix=\"/local\"><file>image.png</file></qresource></RCC>\n");
    }

    const QString root = resource("dialogs/hostile");
    // `named` is the local file that the refusal must mention; it shows that the form failed for
    // what it refers to and not for some other error.
    const struct
    {
        const char* name;
        QString children;
        QString resources;
        QString named;
    } hostile[] = {
        {"Nested", item("QorUiContainer", "nested", "uiFilename", localForm), {}, localForm},
        {"NestedBase", item("QorBasePathContainer", "nested", "uiFilename", localForm), {}, localForm},
        {"Image", item("QLabel", "picture", "text", "<img src=\"" + localImage + "\">"), {}, localImage},
        {"Style", item("QFrame", "styled", "styleSheet", "background-image: url(" + localImage + ");"), {},
         localImage},
        {"Include", {}, "<include location=\"" + local.filePath("local.qrc") + "\"/>", local.filePath("local.qrc")},
    };
    // The prefix is `root` without its leading colon, so a file listed as Nested.ui is found as
    // root + "/Nested.ui".
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/%1/dialogs/hostile\">").arg(PropertiesTesting::firmwareBuild());
    // Writes a form and lists it in the collection in one step. A failing ASSERT leaves the lambda
    // only, not the scenario; the form is then missing from the list.
    const auto addForm = [&](const QString& name, const QString& text) {
        QFile file(local.filePath(name + QStringLiteral(".ui")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        qrc += QStringLiteral("<file>%1.ui</file>").arg(name);
    };
    for (const auto& form : hostile)
        addForm(QLatin1String(form.name), controllerForm(QLatin1String(form.name), form.children, form.resources));
    // The permitted counterpart: Inner shows an image below `root`, and Outer nests Inner by its
    // resource path.
    addForm(QStringLiteral("Inner"),
            controllerForm(QStringLiteral("Inner"), item("QLabel", "innerLabel", "text",
                                                         "<img src=\"" + root + "/ok.png\"> inner")));
    addForm(QStringLiteral("Outer"), controllerForm(QStringLiteral("Outer"),
                                                    item("QorUiContainer", "nested", "uiFilename", root + "/Inner.ui")));
    // Closes the collection, so each form has to be added before this point.
    qrc += QStringLiteral("<file>ok.png</file></qresource></RCC>\n");
    {
        QFile file(local.filePath(QStringLiteral("hostile.qrc")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(qrc.toUtf8());
    }
    const QString compiled = local.filePath(QStringLiteral("hostile.rcc"));
    // The binary format is the one that can be registered at run time. rcc looks up the listed
    // names relative to the .qrc file, which is why forms and image lie in the same folder.
    ASSERT_TRUE(runRcc({QStringLiteral("-binary"), local.filePath(QStringLiteral("hostile.qrc")), QStringLiteral("-o"),
                        compiled}));
    ASSERT_TRUE(QResource::registerResource(compiled));

    CUiFileContainerViewWidget view;
    // Loaded first for two reasons: it proves that nesting works within the resources, and it
    // provides the form that must stay in sight through all the refusals.
    view.setUiFileName(root + QStringLiteral("/Outer.ui"));
    ASSERT_NE(view.getForm(), nullptr);
    // The search goes down into the nested container. The text begins with the img tag, so just
    // its end is compared.
    EXPECT_TRUE(text(view.getForm(), "innerLabel").endsWith(QLatin1String("inner")));
    QWidget* shown = view.getForm();

    for (const auto& form : hostile) {
        SCOPED_TRACE(form.name);
        // A new spy for each form, so the list starts empty.
        CMessages messages;
        view.setUiFileName(root + QLatin1Char('/') + QLatin1String(form.name) + QStringLiteral(".ui"));
        // The form shown before stays; nothing of the local files is shown.
        EXPECT_EQ(view.getForm(), shown);
        // Searches the whole view, not just the form, so a nested form left over from a half-built
        // one would be found as well.
        EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("localLabel")), nullptr);
        ASSERT_EQ(messages.names(), QStringList{QStringLiteral("VT_OperationFailed")});
        EXPECT_TRUE(messages.parameters(0).value(QStringLiteral("CAUSE")).toString().contains(form.named))
            << messages.parameters(0).value(QStringLiteral("CAUSE")).toString().toStdString();
    }
    // A name that climbs out of the root is no form of the controller.
    CMessages messages;
    // Three steps up from dialogs/hostile lead to the resource root, so the name resolves to
    // ":/<build>-other/x.ui". It begins with the same characters as the controller's folder yet
    // lies outside it; comparing prefixes without the separator would let it pass.
    view.setUiFileName(root + QStringLiteral("/../../../") + PropertiesTesting::firmwareBuild()
                       + QStringLiteral("-other/x.ui"));
    EXPECT_EQ(view.getForm(), shown);
    // Released before the temporary folder, and the compiled file in it, is deleted at the end of
    // the scope.
    QResource::unregisterResource(compiled);
}

// A separate child process and home keep the resources registered here away from the other
// scenario.
TEST(UiFileContainerViewTest, AControllersFormsReachOnlyTheControllersResources)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("UiFileContainerControllerFormsReachOnlyTheirResources", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
