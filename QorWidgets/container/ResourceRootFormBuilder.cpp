#include "QorWidgets/container/ResourceRootFormBuilder.h"

#include "QorWidgets/simple/QorSimpleUiContainer.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Where a text asks Qt to read a file: rich-text images, table and body
// backgrounds, linked style sheets, and style-sheet urls and imports.
const QRegularExpression& textReferences()
{
    static const QRegularExpression references(
        QStringLiteral("\\b(?:src|background|href)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"
                       "|url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)]*?))\\s*\\)"
                       "|@import\\s+(?:\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    return references;
}

QString describe(const QString& what, const QString& name)
{
    return QStringLiteral("%1 '%2' lies outside the controller's resources").arg(what, name);
}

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
    QDomDocument document;
    if (!document.setContent(ui))
        return QStringLiteral("the form is no readable XML");
    const QString folder = QFileInfo(formName).path();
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
        } else if (tag == QLatin1String("string")) {
            const QDomElement property = element.parentNode().toElement();
            const QString text = element.text();
            // A nested container's form, taken below the root.
            if (property.tagName() == QLatin1String("property")
                && property.attribute(QStringLiteral("name")) == QLatin1String("uiFilename") && !text.isEmpty()
                && resolveInsideRoot(text, root, root).isEmpty())
                return describe(QStringLiteral("the form"), text);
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
                if (match.captured(0).startsWith(QLatin1String("href"), Qt::CaseInsensitive)
                    && !text.contains(QRegularExpression(QStringLiteral("<link\\b"),
                                                         QRegularExpression::CaseInsensitiveOption)))
                    continue;
                if (resolveInsideRoot(file, QString(), root).isEmpty())
                    return describe(QStringLiteral("the file"), file);
            }
        }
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
    const QString outside = outsideReferenceOf(ui, m_formName, m_root);
    if (!outside.isEmpty()) {
        if (problem)
            *problem = outside;
        return nullptr;
    }
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    QWidget* form = load(&buffer, parentWidget);
    if (!form && problem)
        *problem = errorString().isEmpty() ? QStringLiteral("the form cannot be built") : errorString();
    return form;
}

QWidget* CResourceRootFormBuilder::createWidget(const QString& widgetName, QWidget* parentWidget, const QString& name)
{
    QWidget* widget = QFormBuilder::createWidget(widgetName, parentWidget, name);
    // Before the form's properties are set: a container loads its form as
    // soon as it gets the file name. Reached through the meta-object, as the
    // widget may come from the plug-in's copy of the library.
    if (widget && (widget->inherits("QorUiContainer") || widget->inherits("QorBasePathContainer")))
        QMetaObject::invokeMethod(widget, "restrictToResourceRoot", Qt::DirectConnection, Q_ARG(QString, m_root));
    return widget;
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
