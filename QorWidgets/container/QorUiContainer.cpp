/*
 * Turns a file name into a shown form: setting the name drops the old form and its resource data,
 * then reads, checks and builds the new one. With a resource root set, loading goes entirely
 * through the root's own builder; otherwise the file comes from the disk, and its resource
 * collections are compiled and registered before the widgets are built. Both restrictions must be
 * in place before the name is set, because setting it loads immediately. Problems leave through
 * the report_error signal, and refusals also go to the message handler. A failed load leaves the
 * container empty.
 */
#include "QorWidgets/container/QorUiContainer.h"
#include "QorWidgets/container/ContainerFormBuilder.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/helpers/FormLayout.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/messages/ExceptionGuard.h"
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
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdarg>

using QorWidgets::runGuarded;

namespace {

// Applies separately to starting and to finishing the compiler, so with the one second after a
// kill a load can block its thread for about 61 seconds.
constexpr int g_CompilerTimeoutMs = 30000;
const QString g_Root;

// A relative name without "..", Windows separators allowed; empty otherwise.
QString relativeInsideBase(const QString& name)
{
    QString local = name;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon test also rejects drive letters and resource paths. Whole path parts are compared
    // with "..", so "forms\main.ui" gives "forms/main.ui" and "a..b.ui" passes, while "a/../b.ui"
    // is refused although it would stay inside.
    if (local.isEmpty() || !QDir::isRelativePath(local) || local.contains(QLatin1Char(':'))
        || local.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    return local;
}

} // namespace

QorUiContainer::QorUiContainer(QWidget* parent)
    : QFrame(parent)
{
    qRegisterMetaType<QObject*>("QObject*");
    QorWidgets::registerHandleTypes();
    setWindowTitle(QStringLiteral("QorUiContainer"));
    resize(200, 200);
    setAutoFillBackground(true);
    set_ui_filename(QString());
    set_left_margin(0);
    set_right_margin(0);
    set_top_margin(0);
    set_bottom_margin(0);
    setFrameStyle(QFrame::Box);
}

QorUiContainer::~QorUiContainer()
{
    // The form's widgets may still draw from the data: they go first.
    removeForm();
    releaseResources();
}

QWidget* QorUiContainer::get_form() const
{
    QLayout* frameLayout = layout();
    if (!frameLayout || frameLayout->count() == 0)
        return nullptr;
    // The layout holds the form as its single item, put there by showForm().
    return frameLayout->itemAt(0)->widget();
}

void QorUiContainer::reportError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // vasprintf decodes %s as UTF-8, which is why callers pass toUtf8() data and not local 8-bit
    // text.
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    emit report_error(this, text);
}

void QorUiContainer::process_connectionStateChanged(HController) {}

void QorUiContainer::set_ui_filename(QString name)
{
    // Each pair of backslashes becomes one, so "forms\\main.ui" with a doubled separator is stored
    // as "forms\main.ui". Setting the same name again reloads the form.
    m_uiFilename = name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    load_ui_file();
}

void QorUiContainer::set_left_margin(int margin)
{
    m_leftMargin = margin;
    applyMargins();
}

void QorUiContainer::set_right_margin(int margin)
{
    m_rightMargin = margin;
    applyMargins();
}

void QorUiContainer::set_top_margin(int margin)
{
    m_topMargin = margin;
    applyMargins();
}

void QorUiContainer::set_bottom_margin(int margin)
{
    m_bottomMargin = margin;
    applyMargins();
}

void QorUiContainer::applyMargins()
{
    if (layout())
        layout()->setContentsMargins(m_leftMargin, m_topMargin, m_rightMargin, m_bottomMargin);
}

void QorUiContainer::removeForm()
{
    QorWidgets::deleteFormLayout(this);
}

void QorUiContainer::releaseResources()
{
    // Null means that nothing is registered, so repeated calls do no harm.
    if (!m_resources)
        return;
    // Unregistering needs the same pointer and root that were registered, so the bytes may be
    // freed only afterwards.
    QResource::unregisterResource(reinterpret_cast<const uchar*>(m_resources->constData()), g_Root);
    m_resources.reset();
}

void QorUiContainer::load_ui_file()
{
    runGuarded(this, "QorUiContainer::load_ui_file()", [&]() {
        // The old form goes before its data, since its widgets may still read from it. Both go
        // before any check, so an empty name simply clears the container.
        removeForm();
        releaseResources();
        if (m_uiFilename.isEmpty())
            return;
        // The resource root takes precedence: when it is set, the base folder rule below is not
        // consulted.
        if (!m_root.isEmpty()) {
            loadInsideRoot();
            return;
        }
        // Kept in a variable because several messages below use its constData() pointer.
        const QByteArray shownName = m_uiFilename.toUtf8();
        reportError(" load_ui_file %s", shownName.constData());
        QString path = m_uiFilename;
        if (m_restricted) {
            const QString local = relativeInsideBase(m_uiFilename);
            if (local.isEmpty()) {
                refuse(QStringLiteral("the file is not inside the base folder"));
                return;
            }
            path = applicationBaseFolder() + QLatin1Char('/') + local;
        }
        QFile file(path);
        if (!file.exists()) {
            reportError("ERROR: file '%s' not found !", shownName.constData());
            return;
        }
        // A job's form on the disk, under the bound of a controller's form.
        QByteArray ui;
        qint64 size = 0;
        // The size limit is applied while reading, and the form is later built from these bytes,
        // not from a second read of the file.
        const TLV_Common::CFileUtil::ReadResult read =
            TLV_Common::CFileUtil::readWholeFileWithin(path, CResourceRootFormBuilder::MaxFormBytes, ui, &size);
        if (read == TLV_Common::CFileUtil::ReadResult::TooLarge) {
            refuse(QStringLiteral("the file holds %1 bytes, more than the %2 bytes a form may hold")
                       .arg(size)
                       .arg(CResourceRootFormBuilder::MaxFormBytes));
            return;
        }
        if (read != TLV_Common::CFileUtil::ReadResult::Read) {
            reportError("ERROR: can not open file '%s' !", shownName.constData());
            return;
        }
        // Counts this load until the lambda returns. Nested containers load while builder.load()
        // runs, so each level adds one: eight levels pass and the ninth is refused, which ends a
        // form that names itself.
        const CFormNesting nesting;
        if (nesting.tooDeep()) {
            reportError("ERROR: forms nested too deeply at '%s' !", shownName.constData());
            return;
        }

        // Must run before the build, as the builder looks up images while it sets properties. The
        // result does not decide whether the form loads: without its resources it is still built.
        load_resources(path);
        CContainerFormBuilder builder(m_restricted);
        QBuffer buffer(&ui);
        buffer.open(QIODevice::ReadOnly);
        QWidget* form = builder.load(&buffer, nullptr);
        if (!form) {
            reportError(" ERROR: QFormBuilder cannot load form '%s'!", shownName.constData());
            return;
        }
        showForm(form);
    });
}

void QorUiContainer::showForm(QWidget* form)
{
    // A widget accepts only one layout, so removeForm() must have run before this.
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(form);
    form->setParent(this);
    show();
}

void QorUiContainer::refuse(const QString& problem)
{
    reportError("ERROR: form '%s' refused: %s", m_uiFilename.toUtf8().constData(), problem.toUtf8().constData());
    CResourceRootFormBuilder::reportRefusedForm(this, QStringLiteral("QorUiContainer::load_ui_file()"), m_uiFilename,
                                                problem);
}

// A controller's form: its resources are in the controller's file already,
// so nothing is compiled, and nothing outside the root is read.
void QorUiContainer::loadInsideRoot()
{
    // Shares its counter with load_ui_file(), so both kinds of form count towards one nesting
    // limit.
    const CFormNesting nesting;
    if (nesting.tooDeep()) {
        refuse(QStringLiteral("forms nested too deeply"));
        return;
    }
    QString problem;
    // A null form comes with the reason in problem, which is passed on to refuse().
    QWidget* form = CResourceRootFormBuilder::loadFormInsideRoot(m_uiFilename, m_root, nullptr, &problem);
    if (!form) {
        refuse(problem);
        return;
    }
    showForm(form);
}

bool QorUiContainer::load_resources(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::information(this, QStringLiteral("ERROR"), QStringLiteral("Can not open file ") + fileName,
                                 QMessageBox::Ok);
        return false;
    }
    QDomDocument document(QStringLiteral("mydocument"));
    if (!document.setContent(&file))
        return false;
    QStringList inputs;
    // Locations are relative to the folder of the form file, not to the base folder or the working
    // folder.
    const QString folder = QFileInfo(fileName).absolutePath();
    const QDomNodeList resources = document.elementsByTagName(QStringLiteral("resources"));
    for (int i = 0; i < resources.count(); ++i) {
        for (QDomElement include = resources.at(i).firstChildElement(QStringLiteral("include")); !include.isNull();
             include = include.nextSiblingElement(QStringLiteral("include"))) {
            const QString location = include.attribute(QStringLiteral("location"));
            if (m_restricted) {
                const QString local = relativeInsideBase(location);
                if (local.isEmpty()) {
                    reportError("ERROR: resource file '%s' is not inside the base folder, skipped !",
                                location.toUtf8().constData());
                    // Only this entry is dropped; the remaining collections are still compiled.
                    continue;
                }
                inputs << folder + QLatin1Char('/') + local;
                continue;
            }
            inputs << (QDir::isRelativePath(location) ? folder + QLatin1Char('/') + location : location);
        }
    }
    // A form without collections is a success with nothing registered, and no compiler is started.
    if (inputs.isEmpty())
        return true;

    // The folder and the compiled file vanish when this function returns, so the result has to be
    // read into memory first.
    QTemporaryDir output;
    if (!output.isValid()) {
        reportError("ERROR: no folder for the compiled resources of '%s' !", fileName.toUtf8().constData());
        return false;
    }
    const QString compiled = output.filePath(QStringLiteral("form.rcc"));
    QProcess compiler;
    // Merging the channels lets readAll() below return the compiler's error output as well.
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    // For two collections the arguments are -binary a.qrc b.qrc -o form.rcc, which puts all of
    // them into one file and needs only one registration.
    compiler.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
                   QStringList{QStringLiteral("-binary")} + inputs + QStringList{QStringLiteral("-o"), compiled});
    if (!compiler.waitForStarted(g_CompilerTimeoutMs)) {
        reportError("ERROR: resource compiler not started: %s", compiler.errorString().toUtf8().constData());
        return false;
    }
    if (!compiler.waitForFinished(g_CompilerTimeoutMs)) {
        compiler.kill();
        // Gives the killed process time to end before the QProcess object is destroyed.
        compiler.waitForFinished(1000);
        reportError("ERROR: resource compiler did not finish for '%s' !", fileName.toUtf8().constData());
        return false;
    }
    // The exit code is meaningful only after a normal exit, so a crash is tested first.
    if (compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0) {
        const QByteArray messages = compiler.readAll().trimmed();
        reportError("ERROR: can not compile the resources of '%s': %s", fileName.toUtf8().constData(),
                    messages.constData());
        return false;
    }
    QFile result(compiled);
    if (!result.open(QIODevice::ReadOnly))
        return false;
    // On the heap so that the bytes keep their address when ownership moves to the member below;
    // Qt keeps the registered pointer and does not copy the data.
    auto data = std::make_unique<QByteArray>(result.readAll());
    if (data->size() <= 20)
        return false;
    if (!QResource::registerResource(reinterpret_cast<const uchar*>(data->constData()), g_Root))
        return false;
    // Stored only after registration succeeded, so a non-null member always means registered data.
    // The member must be empty here, which load_ui_file() ensures by releasing first; replacing
    // registered data would free bytes that Qt still reads.
    m_resources = std::move(data);
    return true;
}
