/*
 * Loads Qt Designer forms at run time and shows one at a time as the content of a frame.
 * load_ui_file takes a form by name, from the disk or from inside a resource root; value_changed
 * reads a form text from the controller and passes it to load_ui_string. Both routes remove the
 * old form, build the new widgets and end in showForm. The controller route works only after
 * process_connectionStateChanged has stored a handle, which is also given to the frame proxies
 * inside the form. Failures are announced through the report_error signal.
 */
#include "QorWidgets/widgets/QorBasePathContainer.h"
#include "QorWidgets/container/ContainerFormBuilder.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/helpers/FormLayout.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/widgets/QorBasePath.h"

#include "TLV_Common/util/FileUtil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdarg>
#include <functional>
#include <vector>

using QorWidgets::runGuarded;

namespace {

// Upper bound for one resource compiler run. The calling thread blocks for up to this long.
constexpr int g_CompilerTimeoutMs = 30000;

// Every compilation gets its own file in a folder of this process; Qt reads
// registered data in place, so each file stays registered (and in place)
// until the process ends.
class CCompiledResources
{
public:
    static CCompiledResources& instance()
    {
        static CCompiledResources resources;
        return resources;
    }
    // The body of a destructor runs before the members are destroyed, so the files are
    // unregistered while m_folder, which deletes its directory, still exists.
    ~CCompiledResources()
    {
        for (const QString& file : m_registered)
            QResource::unregisterResource(file);
    }
    QString nextFileName()
    {
        QMutexLocker lock(&m_lock);
        // The number is used up even when the compilation fails later, so the names form-1.rcc,
        // form-2.rcc and so on are not reused and no run writes over a file Qt is still reading.
        return m_folder.filePath(QStringLiteral("form-%1.rcc").arg(++m_count));
    }
    bool registerFile(const QString& file)
    {
        if (!QResource::registerResource(file))
            return false;
        // Only files Qt accepted are listed, so the destructor unregisters exactly those.
        QMutexLocker lock(&m_lock);
        m_registered << file;
        return true;
    }

private:
    // QTemporaryDir replaces the XXXXXX with characters that make the folder name unique, which
    // keeps two running processes apart.
    CCompiledResources() : m_folder(QDir::tempPath() + QStringLiteral("/qorwidgets-forms-XXXXXX")) {}

    QMutex m_lock;
    QTemporaryDir m_folder;
    int m_count = 0;
    QStringList m_registered;
};

// Forms written on Windows name folders with backslashes.
QString localFileName(const QString& name)
{
    QString local = name;
    return local.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Visits the object itself first, then its descendants depth first. The loop runs over the live
// child list, so visit must not add or remove children of the objects being walked.
void forEachObject(QObject* object, const std::function<void(QObject*)>& visit)
{
    visit(object);
    for (QObject* child : object->children())
        forEachObject(child, visit);
}

} // namespace

// m_lastUi starts with a text that differs from an empty string, so a first empty form text is not
// mistaken for an unchanged one in load_ui_string.
QorBasePathContainer::QorBasePathContainer(QWidget* parent)
    : QFrame(parent)
    , m_lastUi(QStringLiteral("???"))
    , m_proxyName(QorWidgets::defaultProxyName())
{
    qRegisterMetaType<QObject*>("QObject*");
    QorWidgets::registerHandleTypes();
    setFrameStyle(QFrame::Box);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("QorBasePathContainer"));
    resize(200, 200);
    // The path widget becomes a sibling of this container, not a child. It is therefore not part
    // of the shown form and is not touched when forms are exchanged.
    m_jobBasePath = new QorBasePath(parentWidget());
    m_jobBasePath->hide();
    m_jobBasePath->setObjectName(QStringLiteral("JobBasePath_1"));
    m_jobBasePath->setPathName(QStringLiteral("stat.time."));
    set_ui_filename(QString());
    set_left_margin(0);
    set_right_margin(0);
    set_top_margin(0);
    set_bottom_margin(0);
}

QorBasePathContainer::~QorBasePathContainer()
{
    // Made for this container; without a parent it would have no owner.
    delete m_jobBasePath.data();
}

void QorBasePathContainer::reset_proxy_name() { m_proxyName = QorWidgets::defaultProxyName(); }

// Relies on showForm putting the form into the layout as its first item.
QWidget* QorBasePathContainer::get_form() const
{
    QLayout* frameLayout = layout();
    if (!frameLayout || frameLayout->count() == 0)
        return nullptr;
    return frameLayout->itemAt(0)->widget();
}

// QString::vasprintf reads %s arguments as UTF-8, which is why callers convert their texts with
// toUtf8 and keep the byte array alive during the call.
void QorBasePathContainer::reportError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    emit report_error(this, text);
}

// Doubled backslashes are reduced to single ones, then the form is loaded at once, even if the
// name is the same as before. restrictToBaseFolder and restrictToResourceRoot merely store their
// setting, so they must be called before this to apply to the load.
void QorBasePathContainer::set_ui_filename(QString name)
{
    m_uiFilename = name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    load_ui_file();
}

void QorBasePathContainer::set_left_margin(int margin)
{
    m_leftMargin = margin;
    applyMargins();
}

void QorBasePathContainer::set_right_margin(int margin)
{
    m_rightMargin = margin;
    applyMargins();
}

void QorBasePathContainer::set_top_margin(int margin)
{
    m_topMargin = margin;
    applyMargins();
}

void QorBasePathContainer::set_bottom_margin(int margin)
{
    m_bottomMargin = margin;
    applyMargins();
}

void QorBasePathContainer::applyMargins()
{
    // The constructor calls the margin setters before any form exists, when the frame has no
    // layout yet.
    if (layout())
        layout()->setContentsMargins(m_leftMargin, m_topMargin, m_rightMargin, m_bottomMargin);
}

void QorBasePathContainer::removeForm()
{
    QorWidgets::deleteFormLayout(this);
}

void QorBasePathContainer::showForm(QWidget* form)
{
    // A widget accepts one layout at a time, so removeForm must have run before. Adding the form
    // to the layout also makes this frame its parent.
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(form);
    show();
}

// Compares whole path parts after turning backslashes into slashes. "icons\a.qrc" and "a..b.qrc"
// pass; an empty name, "/a.qrc", "..\a.qrc" and even "x/../a.qrc" are refused, the last one
// although it would end up inside the folder.
bool QorBasePathContainer::isAllowedRelativeName(const QString& name) const
{
    const QString local = localFileName(name);
    if (local.isEmpty() || !QDir::isRelativePath(local))
        return false;
    const QStringList parts = local.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

void QorBasePathContainer::load_ui_file()
{
    runGuarded(this, "QorBasePathContainer::load_ui_file()", [&]() {
        // The old form goes first, so a failed load leaves the frame empty instead of showing a
        // form that no longer matches the name. An empty name thus just clears the frame.
        removeForm();
        if (m_uiFilename.isEmpty())
            return;
        const QByteArray shownName = m_uiFilename.toUtf8();
        // A resource root takes precedence over the base folder rule: with both set, m_restricted
        // is not looked at here.
        if (!m_root.isEmpty()) {
            loadInsideRoot(shownName);
            return;
        }
        QString path = localFileName(m_uiFilename);
        if (m_restricted) {
            // The name is checked before the base folder is put in front, because the joined path
            // would no longer show whether the name itself was absolute.
            if (!isAllowedRelativeName(m_uiFilename)) {
                reportError("ERROR: file '%s' is not inside the base folder !", shownName.constData());
                return;
            }
            path = applicationBaseFolder() + QLatin1Char('/') + path;
        }
        QFile file(path);
        // Tested apart from the read so that a missing file and an unreadable one give different
        // messages.
        if (!file.exists()) {
            reportError("ERROR: file '%s' not found !", shownName.constData());
            return;
        }
        // A job's form on the disk, under the bound of a controller's form.
        QByteArray ui;
        qint64 size = 0;
        const TLV_Common::CFileUtil::ReadResult read =
            TLV_Common::CFileUtil::readWholeFileWithin(path, CResourceRootFormBuilder::MaxFormBytes, ui, &size);
        if (read == TLV_Common::CFileUtil::ReadResult::TooLarge) {
            const QString problem = QStringLiteral("the file holds %1 bytes, more than the %2 bytes a form may hold")
                                        .arg(size)
                                        .arg(CResourceRootFormBuilder::MaxFormBytes);
            reportError("ERROR: form '%s' refused: %s", shownName.constData(), problem.toUtf8().constData());
            CWidgetsMessageHandler::instance()->appendMessage(
                QWL_OperationAborted, this, QStringLiteral("QorBasePathContainer::load_ui_file()"),
                QStringLiteral("OPERATION"), QStringLiteral("Loading the form %1").arg(m_uiFilename),
                QStringLiteral("CAUSE"), problem);
            return;
        }
        if (read != TLV_Common::CFileUtil::ReadResult::Read) {
            reportError("ERROR: can not open file '%s' !", shownName.constData());
            return;
        }
        // Setting uiFilename on a container inside the form loads that form at once, so loads nest
        // within loader.load below. The object stays in scope until the load is done, and the test
        // stops a form that includes itself from recursing without end.
        const CFormNesting nesting;
        if (nesting.tooDeep()) {
            reportError("ERROR: forms nested too deeply at '%s' !", shownName.constData());
            return;
        }

        // Must come before the form is built, since the widgets look up their icons and images
        // while they are created. The result is ignored: a form whose resources failed is still
        // shown.
        load_resources(path);
        CContainerFormBuilder loader(m_restricted);
        QBuffer buffer(&ui);
        buffer.open(QIODevice::ReadOnly);
        QWidget* form = loader.load(&buffer, this);
        if (!form) {
            reportError("ERROR: QFormBuilder cannot load form '%s'!", shownName.constData());
            return;
        }
        showForm(form);
    });
}

// A controller's form: its resources are in the controller's file already,
// so nothing is compiled, and nothing outside the root is read.
void QorBasePathContainer::loadInsideRoot(const QByteArray& shownName)
{
    const auto refuse = [&](const QString& problem) {
        reportError("ERROR: form '%s' refused: %s", shownName.constData(), problem.toUtf8().constData());
        CWidgetsMessageHandler::instance()->appendMessage(
            QWL_OperationAborted, this, QStringLiteral("QorBasePathContainer::load_ui_file()"),
            QStringLiteral("OPERATION"), QStringLiteral("Loading the form %1").arg(m_uiFilename),
            QStringLiteral("CAUSE"), problem);
    };
    // load_ui_file branches off before it makes its own CFormNesting, so one load creates one such
    // object on either route.
    const CFormNesting nesting;
    if (nesting.tooDeep()) {
        refuse(QStringLiteral("forms nested too deeply"));
        return;
    }
    QString problem;
    QWidget* form = CResourceRootFormBuilder::loadFormInsideRoot(m_uiFilename, m_root, this, &problem);
    if (!form) {
        refuse(problem);
        return;
    }
    showForm(form);
}

// Returns true only when a new form was built and shown. An unchanged text also gives false,
// although its form may still be on display; so do an empty text, a form nested too deeply and a
// text that cannot be loaded.
bool QorBasePathContainer::load_ui_string(QString uicontent)
{
    bool loaded = false;
    runGuarded(this, "QorBasePathContainer::load_ui_string()", [&]() {
        if (uicontent == m_lastUi)
            return;
        // Remembered before the load is tried, so a text that fails is not tried again until a
        // different one has arrived.
        m_lastUi = uicontent;
        removeForm();
        if (uicontent.isEmpty())
            return;
        const CFormNesting nesting;
        if (nesting.tooDeep()) {
            reportError("ERROR: forms nested too deeply !");
            return;
        }

        // Inside a controller's form its resources are in the controller's
        // file already: no compiler runs for it.
        if (m_root.isEmpty())
            load_resources_string(uicontent);
        QBuffer buffer;
        buffer.setData(uicontent.toUtf8());
        buffer.open(QIODevice::ReadOnly);
        CContainerFormBuilder loader(true);
        QWidget* form = loader.load(&buffer, this);
        if (!form) {
            const QByteArray text = uicontent.toUtf8();
            reportError("ERROR: QFormBuilder cannot load form '%s'!", text.constData());
            return;
        }
        // Comes before showForm, so the form is not made visible while a proxy still has its own
        // connect delay set.
        disableAutoConnect(form);
        showForm(form);
        update_proxy_name(form);
        connectExternalController(form, m_controllerHandle);
        loaded = true;
    });
    return loaded;
}

void QorBasePathContainer::disableAutoConnect(QObject* form)
{
    forEachObject(form, [](QObject* object) {
        // The test matters because setProperty on an object without this property would add it as
        // a dynamic one.
        if (object->property("autoConnectDelayMs").isValid())
            object->setProperty("autoConnectDelayMs", 0);
    });
}

// Proxies and the widgets that refer to them get the same prefix, so the references still match:
// in a container named "box", proxy "P1" and a controllerProxy value of "P1" both become "box_P1".
// A second run over the same form would add the prefix twice.
void QorBasePathContainer::update_proxy_name(QObject* object)
{
    const QString prefix = objectName() + QLatin1Char('_');
    forEachObject(object, [&](QObject* each) {
        if (each->inherits("QorControllerProxy") || each->inherits("CQorFrameProxy"))
            each->setObjectName(prefix + each->objectName());
        // An object without the property returns an invalid variant, which counts as null and is
        // skipped.
        const QVariant proxy = each->property("controllerProxy");
        if (!proxy.isNull())
            each->setProperty("controllerProxy", prefix + proxy.toString());
    });
}

// The method is called by name, so the proxy's header is not needed here. Qt matches the argument
// by its type name, so the proxy must declare the parameter as HController. The direct connection
// makes the call finish before the walk goes on.
void QorBasePathContainer::connectExternalController(QObject* object, HController handle)
{
    forEachObject(object, [&](QObject* each) {
        if (each->inherits("CQorFrameProxy"))
            QMetaObject::invokeMethod(each, "connectExternalController", Qt::DirectConnection,
                                      Q_ARG(HController, handle));
    });
}

int QorBasePathContainer::load_resources(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::information(this, QStringLiteral("ERROR"), QStringLiteral("Can not open file ") + fileName,
                                 QMessageBox::Ok);
        return 0;
    }
    // Relative resource locations are resolved against the folder of the form file, not the
    // working directory.
    return compileResources(file.readAll(), QFileInfo(fileName).absolutePath(), true);
}

int QorBasePathContainer::load_resources_string(const QString& uicontent)
{
    if (uicontent.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("ERROR"), QStringLiteral("ui is empty !"), QMessageBox::Ok);
        return 0;
    }
    return compileResources(uicontent.toUtf8(), applicationBaseFolder(), false);
}

// Returns 1 when the resources were registered or there was nothing to compile, and 0 when the
// form is not valid XML or the compiler or the registration failed.
int QorBasePathContainer::compileResources(const QByteArray& content, const QString& baseFolder, bool trusted)
{
    QDomDocument document(QStringLiteral("mydocument"));
    if (!document.setContent(content))
        return 0;
    QStringList locations;
    const QDomNodeList resources = document.elementsByTagName(QStringLiteral("resources"));
    for (int i = 0; i < resources.count(); ++i) {
        for (QDomElement include = resources.at(i).firstChildElement(QStringLiteral("include")); !include.isNull();
             include = include.nextSiblingElement(QStringLiteral("include")))
            locations << include.attribute(QStringLiteral("location"));
    }
    if (locations.isEmpty())
        return 1;

    QStringList inputs;
    for (const QString& location : qAsConst(locations)) {
        if (!trusted && !isAllowedRelativeName(location)) {
            const QByteArray shown = location.toUtf8();
            reportError("ERROR: resource file '%s' is not inside the base folder, skipped !", shown.constData());
            // A refused location drops out alone; the remaining ones are still compiled.
            continue;
        }
        const QString local = trusted ? location : localFileName(location);
        // With base folder "/app" the location "res/icons.qrc" becomes "/app/res/icons.qrc".
        // Absolute locations get this far only when trusted is true, since the check above refuses
        // them.
        inputs << (QDir::isRelativePath(local) ? baseFolder + QLatin1Char('/') + local : local);
    }
    if (inputs.isEmpty())
        return 1;

    CCompiledResources& store = CCompiledResources::instance();
    const QString output = store.nextFileName();
    QProcess compiler;
    compiler.setStandardOutputFile(QProcess::nullDevice());
    compiler.setStandardErrorFile(QProcess::nullDevice());
    // The arguments go to the program as a list without a shell, so paths with spaces need no
    // quoting. Its output is discarded; success is judged by the exit code and the result file.
    compiler.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
                   QStringList{QStringLiteral("-binary"), QStringLiteral("-o"), output} + inputs);
    // This branch is also taken when the compiler could not be started at all.
    if (!compiler.waitForFinished(g_CompilerTimeoutMs)) {
        compiler.kill();
        compiler.waitForFinished(1000);
        QFile::remove(output);
        return 0;
    }
    // A zero exit code alone is not enough. A missing output file has size 0 and fails the size
    // test too.
    if (compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0
        || QFileInfo(output).size() <= 20) {
        QFile::remove(output);
        return 0;
    }
    return store.registerFile(output) ? 1 : 0;
}

void QorBasePathContainer::process_connectionStateChanged(HController hc)
{
    runGuarded(this, "QorBasePathContainer::process_connectionStateChanged()", [&]() {
        // Stored even when it is -1, which makes value_changed return early until the next
        // connection. The form on display stays.
        m_controllerHandle = hc;
        if (hc == -1)
            return;
        emit register_node_name(this, QorWidgets::selectedJobNodePath(), QString());
        // Loads the form of the current job right away instead of waiting for the next job change.
        // The full name is needed because it becomes the start of a node path.
        value_changed(get_selected_job_name(true));
    });
}

void QorBasePathContainer::value_changed(QString seljob)
{
    runGuarded(this, "QorBasePathContainer::value_changed()", [&]() {
        const HController hc = m_controllerHandle;
        if (hc == -1)
            return;
        // For the job "usr.job.A" the path is "usr.job.A..UI".
        const QByteArray path = (seljob + QStringLiteral("..UI")).toUtf8();
        const HNodeObject node = GetNodeFromCache(hc, path.constData());
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.constData(), node);
            return;
        }
        QString text;
        const int length = GetNodeValueStringLen(hc, node);
        if (length >= 0) {
            // One byte more than the text for the terminator: a length of 5 gives a buffer of 6,
            // whose last byte is set to zero again after the call.
            std::vector<char> buffer(size_t(length) + 1, '\0');
            if (GetNodeValueString(hc, node, buffer.data(), int(buffer.size())) == 0) {
                buffer.back() = '\0';
                text = QString::fromUtf8(buffer.data());
            } else {
                reportError("ERROR: Can not get node value from %s (handle:%d)", path.constData(), node);
            }
        } else {
            reportError("ERROR: Can not get node value from %s (handle:%d)", path.constData(), node);
        }
        // If the value could not be fetched, the text is empty and the old form is removed. A
        // failed ReadNode returned earlier and keeps it.
        load_ui_string(text);
    });
}

QString QorBasePathContainer::get_selected_job_name(bool fullName)
{
    const HController hc = m_controllerHandle;
    const HNodeObject node = GetNodeFromCache(hc, QorWidgets::selectedJobNodePath().toLatin1().constData());
    if (node == -1) {
        reportError("Error: cannot read current jobname");
        return QString();
    }
    ReadNode(hc, node);
    const int length = GetNodeValueStringLen(hc, node);
    // An empty value, an error or an implausibly long one all give an empty name.
    if (length < 1 || length > 99999)
        return QString();
    // For a length of 8 the buffer has 10 bytes, 9 of them are offered to the call, and index 8 is
    // then zeroed to end the text there.
    std::vector<char> buffer(size_t(length) + 2, '\0');
    if (GetNodeValueString(hc, node, buffer.data(), length + 1) != 0)
        return QString();
    buffer[size_t(length)] = '\0';
    const QString value = QString::fromUtf8(buffer.data());
    if (fullName)
        return value;
    // "usr.job.A" gives "A"; a name without a dot is returned whole.
    return value.split(QLatin1Char('.')).last();
}
