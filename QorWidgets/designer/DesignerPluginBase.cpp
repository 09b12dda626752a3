#include "QorWidgets/designer/DesignerPluginBase.h"

#include <QIcon>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

std::mutex g_RegistryLock;
std::map<int, QorWidgets::DesignerPluginFactory>& registry()
{
    static std::map<int, QorWidgets::DesignerPluginFactory> rows;
    return rows;
}

const QString g_Language = QStringLiteral("c++");

} // namespace

namespace QorWidgets {

bool registerDesignerPlugin(int row, DesignerPluginFactory factory)
{
    std::lock_guard<std::mutex> guard(g_RegistryLock);
    registry()[row] = std::move(factory);
    return true;
}

QList<QPair<int, DesignerPluginFactory>> registeredDesignerPlugins()
{
    std::lock_guard<std::mutex> guard(g_RegistryLock);
    QList<QPair<int, DesignerPluginFactory>> rows;
    for (const auto& row : registry())
        rows << qMakePair(row.first, row.second);
    return rows;
}

} // namespace QorWidgets

CDesignerPluginBase::CDesignerPluginBase(const CDesignerPluginRow& row, QObject* parent)
    : QObject(parent)
    , m_row(row)
{
}

QIcon CDesignerPluginBase::icon() const
{
    return QIcon(QStringLiteral(":/logo_off.png"));
}

void CDesignerPluginBase::initialize(QDesignerFormEditorInterface*)
{
    m_initialized = true;
}

QString CDesignerPluginBase::domXml() const
{
    switch (m_row.form) {
    case CDesignerPluginRow::PropertyForm:
        return propertyFormXml(m_row.name, m_row.objectName, m_row.properties);
    case CDesignerPluginRow::NodeForm:
        return propertyFormXml(m_row.name, m_row.objectName, m_row.properties, true);
    case CDesignerPluginRow::FixedForm:
        return fixedFormXml(m_row.name, m_row.objectName);
    case CDesignerPluginRow::MinimalForm:
        break;
    }
    return minimalFormXml(m_row.name, m_row.objectName);
}

QString CDesignerPluginBase::propertyFormXml(const QString& className, const QString& objectName,
                                             const QList<QPair<QString, QString>>& properties,
                                             bool blankBeforeClose)
{
    const QString line = blankBeforeClose
        ? QStringLiteral("        <stringpropertyspecification name=\"%1\" notr=\"true\" type=\"%2\" />\n")
        : QStringLiteral("        <stringpropertyspecification name=\"%1\" notr=\"true\" type=\"%2\"/>\n");
    QString specifications;
    for (const auto& property : properties)
        specifications += line.arg(property.first, property.second);
    const QString pattern = QStringLiteral("<ui language=\"") + g_Language + QStringLiteral("\">\n"
                            "  <widget class=\"%1\" name=\"%2\"/>\n"
                            "  <customwidgets>\n"
                            "    <customwidget>\n"
                            "      <propertyspecifications>\n")
                            + specifications
                            + QStringLiteral("      </propertyspecifications>\n"
                                             "    </customwidget>\n"
                                             "  </customwidgets>\n"
                                             "</ui>\n");
    // Both markers in one pass: a class or name holding "%2" stays as it is.
    return pattern.arg(className, objectName);
}

QString CDesignerPluginBase::fixedFormXml(const QString& className, const QString& objectName)
{
    return QStringLiteral("<ui language=\"") + g_Language + QStringLiteral("\">\n <widget class=\"") + className
           + QStringLiteral("\" name=\"") + objectName + QStringLiteral("\">\n </widget>\n</ui>");
}

QString CDesignerPluginBase::minimalFormXml(const QString& className, const QString& objectName)
{
    return (QStringLiteral("<ui language=\"") + g_Language
            + QStringLiteral("\">\n  <widget class=\"%1\" name=\"%2\"/>\n</ui>"))
        .arg(className, objectName);
}
