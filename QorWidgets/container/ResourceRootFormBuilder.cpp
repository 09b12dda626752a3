#include "QorWidgets/container/ResourceRootFormBuilder.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

#include <cctype>

namespace {

// Where a text asks Qt to read a file: rich-text images, table and body
// backgrounds, linked style sheets, and style-sheet urls and imports.
const QRegularExpression& textReferences()
{
    static const QRegularExpression references(
        QStringLiteral("\\b(?:src|background|href)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"
                       "|url\\s*\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)]*?))\\s*\\)"
                       "|@import\\s+(?:\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    return references;
}

QString describe(const QString& what, const QString& name)
{
    return QStringLiteral("%1 '%2' lies outside the controller's resources").arg(what, name);
}

// A style sheet as Qt's style-sheet scanner reads it: hexadecimal escapes
// become their characters, any other escaped character stands for itself,
// and comments are dropped.
QString cssUnescaped(const QString& text)
{
    QString output;
    output.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            i = end + 1;
            continue;
        }
        if (text.at(i) != QLatin1Char('\\') || i + 1 >= text.size()) {
            output += text.at(i);
            continue;
        }
        int digits = 0;
        while (digits < 6 && i + 1 + digits < text.size() && isxdigit(text.at(i + 1 + digits).toLatin1()))
            ++digits;
        if (digits == 0) {
            output += text.at(++i);
            continue;
        }
        bool ok = false;
        const uint code = text.midRef(i + 1, digits).toUInt(&ok, 16);
        output += ok && code > 0 && code <= 0xFFFF ? QChar(code) : QChar(QChar::ReplacementCharacter);
        i += digits;
    }
    return output;
}

// The names a text's references in the style of `textReferences` give,
// outside the root; empty when there is none.
QString outsideSpelledReference(const QString& text, const QString& root)
{
    QRegularExpressionMatchIterator matches = textReferences().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString file;
        for (int group = 1; group <= match.lastCapturedIndex() && file.isEmpty(); ++group)
            file = match.captured(group);
        file = file.trimmed();
        // Data addresses read no file.
        if (file.isEmpty() || file.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            continue;
        static const QRegularExpression link(QStringLiteral("<link\\b"), QRegularExpression::CaseInsensitiveOption);
        if (match.captured(0).startsWith(QLatin1String("href"), Qt::CaseInsensitive) && !text.contains(link))
            continue;
        if (CResourceRootFormBuilder::resolveInsideRoot(file, QString(), root).isEmpty())
            return describe(QStringLiteral("the file"), file);
    }
    return QString();
}

// A document that records every resource Qt's rich-text reader asks for
// while it reads (linked style sheets, backgrounds) and loads none.
class CRecordingDocument : public QTextDocument
{
public:
    QStringList requested;

protected:
    QVariant loadResource(int, const QUrl& name) override
    {
        requested << name.toString();
        return QVariant();
    }
};

// What Qt would read for the text taken as rich text (or as Markdown, which
// a label may be told to show): the resources its reader asks for, and the
// images and backgrounds it would load to show it.
QStringList richTextResources(const QString& text, bool markdown)
{
    CRecordingDocument document;
    if (markdown)
        document.setMarkdown(text);
    else
        document.setHtml(text);
    QStringList names = document.requested;
    for (const QTextFormat& format : document.allFormats()) {
        if (format.isImageFormat())
            names << format.toImageFormat().name();
        if (format.hasProperty(QTextFormat::BackgroundImageUrl))
            names << format.stringProperty(QTextFormat::BackgroundImageUrl);
    }
    return names;
}

// Every controller form's widgets, nested forms included, count on one
// budget while the outermost form loads. Kept on the application object:
// a container may come from the Designer plug-in's copy of this library,
// whose own statics would start the count again. Forms load on the GUI
// thread only.
int g_LoadDepthWithoutApplication = 0;
int g_LoadedObjectsWithoutApplication = 0;

int shared(const char* name, int& fallback)
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application ? application->property(name).toInt() : fallback;
}

void setShared(const char* name, int& fallback, int value)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty(name, value);
    else
        fallback = value;
}

const char* const LoadDepth = "qorFormLoadDepth";
const char* const LoadedObjects = "qorFormLoadedObjects";

// How a guarded text browser follows the links of its pages.
enum class BrowserLinks {
    // The form's own browser follows pages below the root by itself.
    ByItself,
    // Any other browser of a form held to a root would read the pages it
    // follows from the disk: it follows none.
    Never,
    // A browser of a form a node holds follows pages in the resources only,
    // through the guard.
    ByGuard,
};

// The widget's own opening of links turned off: of external links always, of
// a text browser's links too unless it follows its pages itself.
void turnOffOwnLinkOpening(QObject* widget, bool browserFollowsItself)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->openExternalLinks())
            label->setOpenExternalLinks(false);
    } else if (auto* browser = qobject_cast<QTextBrowser*>(widget)) {
        if (browser->openExternalLinks())
            browser->setOpenExternalLinks(false);
        if (!browserFollowsItself && browser->openLinks())
            browser->setOpenLinks(false);
    }
}

// A link of a controller's form opens through the desktop only when it is a
// web page: a local file, a share, a mail or a program's own scheme is
// refused, each link logged once per widget.
class CFormLinkGuard : public QObject
{
public:
    CFormLinkGuard(QWidget* widget, const QString& root, BrowserLinks links)
        : QObject(widget)
        , m_root(root)
        , m_links(links)
    {
    }

    void follow(const QUrl& url, QObject* widget)
    {
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
            QDesktopServices::openUrl(url);
            return;
        }
        auto* browser = qobject_cast<QTextBrowser*>(widget);
        const bool insideRoot =
            !url.isEmpty() && !CResourceRootFormBuilder::resolveInsideRoot(url.toString(), QString(), m_root).isEmpty();
        // A text browser of the form follows its pages inside the root itself.
        if (browser && m_links == BrowserLinks::ByItself && insideRoot)
            return;
        // A place on the page shown, or a page inside the root.
        const bool onThePage = url.scheme().isEmpty() && url.host().isEmpty() && url.path().isEmpty()
                               && !url.fragment().isEmpty();
        if (browser && m_links == BrowserLinks::ByGuard && (insideRoot || onThePage)) {
            browser->setSource(url);
            return;
        }
        const QString link = url.toString();
        if (m_refused.contains(link))
            return;
        m_refused.insert(link);
        CWidgetsMessageHandler::instance()->appendMessage(
            QWL_OperationAborted, widget, QStringLiteral("CResourceRootFormBuilder::followLink()"),
            QStringLiteral("OPERATION"), QStringLiteral("Opening the link %1 of a controller's form").arg(link),
            QStringLiteral("CAUSE"), QStringLiteral("a controller's form opens web pages (http, https) only"));
    }

protected:
    // Whatever turned the widget's own opening of links on (the form, or
    // anything after it) is undone before each event the widget handles,
    // so that every click and key reaches follow() instead.
    bool eventFilter(QObject*, QEvent*) override
    {
        turnOffOwnLinkOpening(parent(), m_links == BrowserLinks::ByItself);
        return false;
    }

private:
    const QString m_root;
    const BrowserLinks m_links;
    QSet<QString> m_refused;
};

void guardLinks(QWidget* widget, const QString& root, BrowserLinks links)
{
    auto* label = qobject_cast<QLabel*>(widget);
    auto* browser = qobject_cast<QTextBrowser*>(widget);
    static const QString guardName = QStringLiteral("qorFormLinkGuard");
    if ((!label && !browser) || widget->findChild<QObject*>(guardName, Qt::FindDirectChildrenOnly))
        return;
    auto* guard = new CFormLinkGuard(widget, root, links);
    guard->setObjectName(guardName);
    widget->installEventFilter(guard);
    turnOffOwnLinkOpening(widget, links == BrowserLinks::ByItself);
    if (label) {
        QObject::connect(label, &QLabel::linkActivated, guard,
                         [guard, label](const QString& link) { guard->follow(QUrl(link), label); });
    } else {
        browser->viewport()->installEventFilter(guard);
        QObject::connect(browser, &QTextBrowser::anchorClicked, guard,
                         [guard, browser](const QUrl& url) { guard->follow(url, browser); });
    }
}

// A text browser of a controller's form: the pages it shows come from the
// controller's resources and are not checked, so everything they name is
// read below the root only; anything else gets a blank stand-in, as Qt
// would read the name from the disk itself when given nothing.
class CRootTextBrowser : public QTextBrowser
{
public:
    CRootTextBrowser(const QString& root, QWidget* parent)
        : QTextBrowser(parent)
        , m_root(root)
    {
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return QVariant();
        // Relative names are taken below the page's own folder, as Qt takes them.
        QString page = source().toString();
        if (page.isEmpty())
            page = document()->metaInformation(QTextDocument::DocumentUrl);
        if (page.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive))
            page = QLatin1Char(':') + page.mid(4);
        const QString folder = page.startsWith(QLatin1Char(':')) ? QFileInfo(page).path() : QString();
        const QString path = CResourceRootFormBuilder::resolveInsideRoot(name.toString(), folder, m_root);
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
            return file.readAll();
        if (type == QTextDocument::ImageResource) {
            QImage blank(1, 1, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            return blank;
        }
        return QByteArray("");
    }

    // Pages are followed inside the root only; any other link stays on the
    // page shown (the form's link guard opens web pages on the desktop).
    using QTextBrowser::setSource;
    void setSource(const QUrl& name) override
    {
        // A place on the page shown reads nothing.
        const bool onThePage =
            name.scheme().isEmpty() && name.host().isEmpty() && name.path().isEmpty() && !name.fragment().isEmpty();
        if (!name.isEmpty() && !onThePage
            && CResourceRootFormBuilder::resolveInsideRoot(name.toString(), QString(), m_root).isEmpty())
            return;
        QTextBrowser::setSource(name);
    }

private:
    const QString m_root;
};

} // namespace

CResourceRootFormBuilder::CResourceRootFormBuilder(const QString& root, const QString& formName)
    : m_root(root)
    , m_formName(formName)
{
    // The widget library's own plug-in folder only, as the program's forms.
    setPluginPath({QorSimpleUiContainer::formPluginFolder()});
    // Relative pixmaps and icons are read below the form's own folder, never
    // below the program's working folder.
    setWorkingDirectory(QDir(QFileInfo(formName).path()));
}

QString CResourceRootFormBuilder::resourceRootOf(const QString& formName)
{
    QString name = formName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive))
        name = QLatin1Char(':') + name.mid(4);
    if (!name.startsWith(QLatin1Char(':')))
        return QString();
    const QStringList parts = name.mid(1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.first() == QLatin1String(".") || parts.first() == QLatin1String(".."))
        return QString();
    return QStringLiteral(":/") + parts.first();
}

QString CResourceRootFormBuilder::resolveInsideRoot(const QString& name, const QString& folder, const QString& root)
{
    if (root.isEmpty())
        return QString();
    QString path = name.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive)) {
        path = QLatin1Char(':') + path.mid(4);
    } else if (!path.startsWith(QLatin1Char(':'))) {
        // Any other scheme, an absolute local name, or a relative name Qt
        // would take from the working folder.
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
        if (path.isEmpty() || folder.isEmpty() || path.startsWith(QLatin1Char('/')) || scheme.match(path).hasMatch())
            return QString();
        path = folder + QLatin1Char('/') + path;
    }
    const QString cleaned = QLatin1Char(':') + QDir::cleanPath(QLatin1Char('/') + path.mid(1));
    return cleaned.startsWith(root + QLatin1Char('/')) ? cleaned : QString();
}

QString CResourceRootFormBuilder::outsideReferenceOf(const QByteArray& ui, const QString& formName,
                                                     const QString& root)
{
    int objects = 0;
    return problemOf(ui, formName, root, &objects);
}

QString CResourceRootFormBuilder::problemOf(const QByteArray& ui, const QString& formName, const QString& root,
                                            int* objects, bool nestedFormsInsideRoot)
{
    if (ui.size() > MaxFormBytes)
        return QStringLiteral("the form is larger than %1 bytes").arg(MaxFormBytes);
    QDomDocument document;
    if (!document.setContent(ui))
        return QStringLiteral("the form is no readable XML");
    int& made = *objects;
    made = 0;
    // Without a form name relative names have no folder: Qt would take them from the working folder.
    const QString folder = formName.isEmpty() ? QString() : QFileInfo(formName).path();
    QList<QDomElement> pending{document.documentElement()};
    while (!pending.isEmpty()) {
        const QDomElement element = pending.takeLast();
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending << child;
        const QString tag = element.tagName();
        if (tag == QLatin1String("include") && element.parentNode().nodeName() == QLatin1String("resources")) {
            const QString location = element.attribute(QStringLiteral("location"));
            if (resolveInsideRoot(location, folder, root).isEmpty())
                return describe(QStringLiteral("the resource collection"), location);
        } else if (tag == QLatin1String("pixmap") || element.parentNode().nodeName() == QLatin1String("iconset")
                   || (tag == QLatin1String("iconset") && !element.text().trimmed().isEmpty()
                       && element.firstChildElement().isNull())) {
            const QString file = element.text().trimmed();
            if (!file.isEmpty() && resolveInsideRoot(file, folder, root).isEmpty())
                return describe(QStringLiteral("the image"), file);
        } else if (tag == QLatin1String("url")) {
            const QString url = element.text().trimmed();
            if (!url.isEmpty() && resolveInsideRoot(url, QString(), root).isEmpty())
                return describe(QStringLiteral("the address"), url);
        } else if ((tag == QLatin1String("widget") || tag == QLatin1String("layout") || tag == QLatin1String("spacer")
                    || tag == QLatin1String("action"))
                   && ++made > MaxFormObjects) {
            return QStringLiteral("the form makes more than %1 widgets, layouts and actions").arg(MaxFormObjects);
        }
        // Every text the form gives a property (of any type: string, cstring,
        // string list, ...) may reach a widget that shows it as rich text or
        // reads it as a style sheet.
        QString text;
        for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
            if (node.isText() || node.isCDATASection())
                text += node.toCharacterData().data();
        if (text.isEmpty())
            continue;
        const QDomElement property = element.parentNode().toElement();
        // A nested container's form, taken below the root.
        if (nestedFormsInsideRoot && property.tagName() == QLatin1String("property")
            && property.attribute(QStringLiteral("name")) == QLatin1String("uiFilename")
            && resolveInsideRoot(text, root, root).isEmpty())
            return describe(QStringLiteral("the form"), text);
        const QString outside = outsideReferenceOfText(text, root);
        if (!outside.isEmpty())
            return outside;
    }
    return QString();
}

QString CResourceRootFormBuilder::outsideReferenceOfText(const QString& text, const QString& root)
{
    QString outside = outsideSpelledReference(text, root);
    const QString unescaped = cssUnescaped(text);
    if (outside.isEmpty() && unescaped != text)
        outside = outsideSpelledReference(unescaped, root);
    const bool html = text.contains(QLatin1Char('<'));
    const bool markdown = text.contains(QLatin1Char('['));
    if (!outside.isEmpty() || (!html && !markdown))
        return outside;
    // Qt's rich-text reader needs an application object; the program always has one.
    if (!QCoreApplication::instance())
        return QStringLiteral("the rich text cannot be checked");
    for (const bool asMarkdown : {false, true}) {
        if (!(asMarkdown ? markdown : html))
            continue;
        for (const QString& name : richTextResources(text, asMarkdown))
            if (!name.isEmpty() && !name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
                && resolveInsideRoot(name, QString(), root).isEmpty())
                return describe(QStringLiteral("the file"), name);
    }
    return QString();
}

QWidget* CResourceRootFormBuilder::loadFormInsideRoot(const QString& fileName, const QString& root,
                                                     QWidget* parentWidget, QString* problem)
{
    const QString path = resolveInsideRoot(fileName, root, root);
    if (path.isEmpty()) {
        *problem = QStringLiteral("the file lies outside the controller's resources");
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("the file cannot be read");
        return nullptr;
    }
    CResourceRootFormBuilder builder(root, path);
    return builder.loadChecked(file.readAll(), parentWidget, problem);
}

QWidget* CResourceRootFormBuilder::loadChecked(const QByteArray& ui, QWidget* parentWidget, QString* problem)
{
    int objects = 0;
    QString refusal = problemOf(ui, m_formName, m_root, &objects);
    // Forms nested in this one load while it loads and share its budget.
    if (shared(LoadDepth, g_LoadDepthWithoutApplication) == 0)
        setShared(LoadedObjects, g_LoadedObjectsWithoutApplication, 0);
    const int loaded = shared(LoadedObjects, g_LoadedObjectsWithoutApplication);
    if (refusal.isEmpty() && loaded + objects > MaxFormObjects)
        refusal = QStringLiteral("the form and the forms it holds make more than %1 widgets, layouts and actions")
                      .arg(MaxFormObjects);
    if (!refusal.isEmpty()) {
        if (problem)
            *problem = refusal;
        return nullptr;
    }
    setShared(LoadedObjects, g_LoadedObjectsWithoutApplication, loaded + objects);
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    QWidget* form = nullptr;
    {
        struct CDepth
        {
            CDepth() { change(1); }
            ~CDepth() { change(-1); }
            static void change(int by)
            {
                setShared(LoadDepth, g_LoadDepthWithoutApplication,
                          shared(LoadDepth, g_LoadDepthWithoutApplication) + by);
            }
        } depth;
        form = load(&buffer, parentWidget);
    }
    if (!form && problem)
        *problem = errorString().isEmpty() ? QStringLiteral("the form cannot be built") : errorString();
    return form;
}

QWidget* CResourceRootFormBuilder::createWidget(const QString& widgetName, QWidget* parentWidget, const QString& name)
{
    if (widgetName == QLatin1String("QTextBrowser")) {
        auto* browser = new CRootTextBrowser(m_root, parentWidget);
        browser->setObjectName(name);
        guardLinks(browser, m_root, BrowserLinks::ByItself);
        return browser;
    }
    QWidget* widget = QFormBuilder::createWidget(widgetName, parentWidget, name);
    // Before the form's properties are set: a container loads its form as
    // soon as it gets the file name. Reached through the meta-object, as the
    // widget may come from the plug-in's copy of the library.
    if (widget && (widget->inherits("QorUiContainer") || widget->inherits("QorBasePathContainer")))
        QMetaObject::invokeMethod(widget, "restrictToResourceRoot", Qt::DirectConnection, Q_ARG(QString, m_root));
    guardLinks(widget, m_root, BrowserLinks::Never);
    return widget;
}

void CResourceRootFormBuilder::guardLinksOfNodeForm(QWidget* widget)
{
    // Such a form has no resource root: its pages may lie anywhere in the
    // resources (the controller's, or those of the job form it sits in).
    guardLinks(widget, QStringLiteral(":"), BrowserLinks::ByGuard);
}

QString CResourceRootFormBuilder::problemOfNodeForm(const QByteArray& ui)
{
    int objects = 0;
    return problemOf(ui, QString(), QStringLiteral(":"), &objects, false);
}

QWidget* CResourceRootFormBuilder::createNodeFormTextBrowser(QWidget* parentWidget, const QString& name)
{
    auto* browser = new CRootTextBrowser(QStringLiteral(":"), parentWidget);
    browser->setObjectName(name);
    guardLinksOfNodeForm(browser);
    return browser;
}

void CResourceRootFormBuilder::reportRefusedForm(QObject* sender, const QString& place, const QString& form,
                                                 const QString& problem)
{
    CWidgetsMessageHandler::instance()->appendMessage(QWL_OperationAborted, sender, place, QStringLiteral("OPERATION"),
                                                      QStringLiteral("Loading the form %1").arg(form),
                                                      QStringLiteral("CAUSE"), problem);
}

void CResourceRootFormBuilder::applyProperties(QObject* object, const QList<DomProperty*>& properties)
{
    QFormBuilder::applyProperties(object, properties);
    // The form's own properties may have turned links on; they go off again here.
    turnOffOwnLinkOpening(object, true);
}

namespace {

constexpr int MaxFormNesting = 8;
// Forms load on the GUI thread only.
int g_FormNesting = 0;

} // namespace

CFormNesting::CFormNesting()
{
    ++g_FormNesting;
}

CFormNesting::~CFormNesting()
{
    --g_FormNesting;
}

bool CFormNesting::tooDeep() const
{
    return g_FormNesting > MaxFormNesting;
}
