/*
 * Fills a list of translated names and fixed texts once, in the constructor, and answers lookups
 * by searching it. The build tag and compiler texts come from VersionInfoValues.h.
 */
#include "Veltrano3/shell/VersionInfo.h"

#include "Veltrano3/shell/VersionInfoValues.h"

namespace {

const QString CompanyName = QStringLiteral("Quorvale");

} // namespace

CVersionInfo::CVersionInfo(QObject* parent)
    : QObject(parent)
{
    // The order here is the order getEntries() hands out.
    m_Entries = {
        {tr("Company name"), CompanyName},
        {tr("Product name"), QStringLiteral("Veltrano")},
        {tr("Product version"), QStringLiteral("5.0")},
        {tr("File description"), QStringLiteral("Qor Config Utility")},
        {tr("Original filename"), QStringLiteral("Veltrano")},
        {tr("File version"), QStringLiteral("5.0.1.65")},
        {tr("Legal copyright"), QStringLiteral("Copyright (C) 2024 Quorvale")},
        {tr("Legal trademarks"), QStringLiteral("Veltrano and Qor are trademarks of Quorvale")},
        {tr("Internal name"), QStringLiteral("Veltrano")},
        {tr("Comments"), QString::fromUtf8(VeltranoBuildTag)},
        {tr("Compiled by"), CompanyName},
        {tr("Build date"), QStringLiteral("2024-04-22")},
        {tr("Compiler"), QString::fromUtf8(VeltranoCompiler)},
        {tr("Compiler version"), QString::fromUtf8(VeltranoCompilerVersion)},
        {tr("Compiler platform"), QString::fromUtf8(VeltranoCompilerPlatform)},
    };
}

QString CVersionInfo::getValue(const QString& key) const
{
    // A linear search that compares exactly, including case, and stops at the first match.
    for (const auto& entry : m_Entries)
        if (entry.first == key)
            return entry.second;
    return QString();
}

QString CVersionInfo::getFileVersion() const
{
    // Key and entry go through tr() in the same class with the same source text, so they match
    // while the language is the one in force at construction. Change both texts together.
    return getValue(tr("File version"));
}

const QList<QPair<QString, QString>>& CVersionInfo::getEntries() const
{
    return m_Entries;
}

QString CVersionInfo::getComments() const
{
    return getValue(tr("Comments"));
}
