/*
 * Builds a table of file categories and their groups in the constructor and answers lookups from
 * it by linear search. A question about a category goes to the first entry with that identifier; a
 * question about a group first finds a category that holds the group and then passes the question
 * on to it. Identifiers outside the table lead to empty strings or false, not to an error. The
 * backup helpers at the end are static and work on text alone, without the table.
 */
#include "TLV_Common/filetypes/FileTypeManager.h"

#include "TLV_Common/filetypes/FileTypeCategory.h"
#include "TLV_Common/filetypes/FileTypeGroup.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace TLV_Common {

CFileTypeManager::CFileTypeManager(QObject* parent)
    : QObject(parent)
{
    // The texts are translated at this moment and then stored, so a translator has to be installed
    // before the manager is made; a later change of language does not reach the table.
    buildTable();
}

CFileTypeManager::~CFileTypeManager()
{
    // The categories were made without a Qt parent, so the list is what deletes them, and they in
    // turn delete their groups.
    qDeleteAll(m_categories);
    m_categories.clear();
    // Only a second pointer to an entry of the list, already deleted with it.
    m_allFilesCategory = nullptr;
}

CFileTypeCategory* CFileTypeManager::addCategory(VeltranoFileCategory category,
                                                 const QString& description)
{
    auto* result = new CFileTypeCategory(category, description);
    // The list takes ownership; the returned pointer is only for filling in the groups.
    m_categories.append(result);
    return result;
}

void CFileTypeManager::buildTable()
{
    // Makes a group without a parent; it must go straight into addGroup, which takes ownership.
    auto group = [](VeltranoFileGroup id, const QString& description, const QString& defaultExtension,
                    const QStringList& extensions) {
        return new CFileTypeGroup(id, description, defaultExtension, extensions);
    };
    const QString pyl = tr("Veltrano Raw Lines files");
    const QString svg = tr("Scalable Vector Graphics files");
    const QString csv = tr("CSV files");
    const QString allVector = tr("All VectorGraphic files");

    // The position in the table need not follow the identifier (this one is 9), because lookups
    // compare identifiers and never use them as an index.
    CFileTypeCategory* category =
        addCategory(FileCategoryPincushionTestmarks, tr("Pincushion Testmark Values"));
    category->addGroup(group(FileGroupPtv, tr("Pincushion Testmark Value files"), ".ptv", {".ptv"}));

    category = addCategory(FileCategoryJob, tr("Job"));
    category->addGroup(group(FileGroupJob, tr("Job files"), ".jobx", {".jobx"}));
    category->addGroup(group(FileGroupSubtree, tr("Subtree files"), ".tre", {".tre"}));

    category = addCategory(FileCategoryPen, tr("Pen"));
    category->addGroup(group(FileGroupPen, tr("Pen files"), ".penx", {".penx"}));

    category = addCategory(FileCategoryFont, tr("Font"));
    category->addGroup(group(FileGroupFont, tr("Font files"), ".fdt", {".fdt"}));
    // Same identifier as the group above. A check of an extension against FileGroupFont looks at
    // both, while the filter and default extension of that group come from the first, ".fdt".
    category->addGroup(group(FileGroupFont, tr("Font files"), ".sfh", {".sfh"}));

    category = addCategory(FileCategoryRasterGraphic, tr("RasterGraphic"));
    category->addGroup(group(FileGroupBmp, tr("BMP files"), ".bmp", {".bmp"}));
    category->addGroup(
        group(FileGroupJpg, tr("JPG files"), ".jpg", {".jpg", ".jpe", ".jpeg", ".jfif"}));
    category->addGroup(group(FileGroupPng, tr("PNG files"), ".png", {".png"}));

    category = addCategory(FileCategoryVectorGraphicImport, tr("VectorGraphic"));
    // The Pyl, Svg and Csv groups appear again in later categories. A lookup by group ends here,
    // so their repeated entries must keep the same texts and extensions to give the same answer
    // everywhere.
    category->addGroup(group(FileGroupPyl, pyl, ".pyl", {".pyl"}));
    category->addGroup(group(FileGroupSvg, svg, ".svg", {".svg"}));
    category->addGroup(group(FileGroupDxf, tr("AutoCAD DXF files"), ".dxf", {".dxf"}));
    category->addGroup(group(FileGroupHpgl, tr("HPGL files"), ".hpgl", {".hpgl", ".plt"}));
    category->addGroup(group(FileGroupIges, tr("IGES files"), ".iges", {".iges", ".igs"}));
    category->addGroup(group(FileGroupCsv, csv, ".csv", {".csv"}));
    // A union of the import groups above: an extension added to one of them has to be added here
    // too. Its default, ".pyl", is separate from the category's, which comes from the first group.
    category->addGroup(group(FileGroupAllVectorImport, allVector, ".pyl",
                             {".pyl", ".svg", ".dxf", ".hpgl", ".plt", ".iges", ".igs", ".csv"}));

    category = addCategory(FileCategoryVectorGraphicExport, tr("VectorGraphic"));
    category->addGroup(group(FileGroupPyl, pyl, ".pyl", {".pyl"}));
    category->addGroup(group(FileGroupSvg, svg, ".svg", {".svg"}));
    category->addGroup(group(FileGroupCsv, csv, ".csv", {".csv"}));
    // The export counterpart, limited to the three formats of this category.
    category->addGroup(
        group(FileGroupAllVectorExport, allVector, ".pyl", {".pyl", ".svg", ".csv"}));

    category = addCategory(FileCategoryDistortionDstx, tr("Distortion"));
    category->addGroup(group(FileGroupDstx, tr("Distortion files"), ".dstx", {".dstx"}));

    category = addCategory(FileCategoryDistortionDst, tr("Distortion"));
    category->addGroup(group(FileGroupDst, tr("Distortion files"), ".dst", {".dst"}));

    category = addCategory(FileCategoryExtrapolationData, tr("Extrapolationdata"));
    category->addGroup(group(FileGroupZed, tr("Telvor Extrapolation Data files"), ".zed", {".zed"}));

    category = addCategory(FileCategoryUserInterface, tr("UI files"));
    category->addGroup(group(FileGroupUi, tr("Veltrano 3 User Interface files"), ".ui", {".ui"}));

    category = addCategory(FileCategoryLayout, tr("Layout files"));
    category->addGroup(group(FileGroupLayout, tr("Veltrano 3 Layout files"), ".lay3", {".lay3"}));

    category = addCategory(FileCategoryCsv, tr("CSV files"));
    category->addGroup(group(FileGroupCsv, csv, ".csv", {".csv"}));

    category = addCategory(FileCategoryXml, tr("XML files"));
    category->addGroup(group(FileGroupXml, tr("XML files"), ".xml", {".xml"}));

    category = addCategory(FileCategoryAll, tr("All files"));
    // Becomes the filter "(*.*)". In extension checks ".*" is plain text and not a pattern, so
    // ".jobx" does not match it.
    category->addGroup(group(FileGroupAll, tr("All files"), ".*", {".*"}));
    // Remembered so that getFilterStringForCategory can append this filter without a search.
    m_allFilesCategory = category;
}

CFileTypeCategory* CFileTypeManager::firstCategory(int categoryId) const
{
    for (CFileTypeCategory* category : m_categories) {
        if (category->getCategoryId() == categoryId)
            return category;
    }
    return nullptr;
}

CFileTypeCategory* CFileTypeManager::firstCategoryWithGroup(int groupId) const
{
    // The order of the table decides for groups held by several categories: FileGroupCsv is found
    // in the vector import category, not in FileCategoryCsv.
    for (CFileTypeCategory* category : m_categories) {
        if (category->containsGroup(groupId))
            return category;
    }
    return nullptr;
}

QString CFileTypeManager::getFilterStringForCategory(VeltranoFileCategory category,
                                                     bool addAllFilesFilter) const
{
    QString filter;
    for (CFileTypeCategory* entry : m_categories) {
        if (entry->getCategoryId() == category)
            filter += entry->getFilterString();
    }
    // The "all files" filter is not added to itself. For the job category the untranslated result
    // is "Job files (*.jobx);;Subtree files (*.tre);;All files (*.*)".
    if (addAllFilesFilter && category != FileCategoryAll && m_allFilesCategory) {
        // Without this test a category that has no filter would give a text starting with an empty
        // entry.
        if (!filter.isEmpty())
            filter += QStringLiteral(";;");
        filter += m_allFilesCategory->getFilterString();
    }
    return filter;
}

const QString& CFileTypeManager::getFilterStringForGroup(VeltranoFileGroup group) const
{
    if (CFileTypeCategory* category = firstCategoryWithGroup(group))
        return category->getFilterStringForGroup(group);
    // The reference stays valid as long as the manager does, like those into the table.
    return m_emptyString;
}

QString CFileTypeManager::getFilterStringForGroupList(const QList<VeltranoFileGroup>& groups) const
{
    QStringList filters;
    for (VeltranoFileGroup group : groups) {
        const QString& filter = getFilterStringForGroup(group);
        // Unknown groups are left out, since an empty entry would put two separators side by side.
        // Repeated groups are kept, in the order given.
        if (!filter.isEmpty())
            filters << filter;
    }
    return filters.join(QStringLiteral(";;"));
}

const QString& CFileTypeManager::getDefaultExtensionForCategory(VeltranoFileCategory category) const
{
    if (CFileTypeCategory* entry = firstCategory(category))
        return entry->getDefaultExtension();
    return m_emptyString;
}

const QString& CFileTypeManager::getDefaultExtensionForGroup(VeltranoFileGroup group) const
{
    if (CFileTypeCategory* category = firstCategoryWithGroup(group))
        return category->getDefaultExtensionForGroup(group);
    return m_emptyString;
}

QString CFileTypeManager::getBackupExtensionForCategory(VeltranoFileCategory category) const
{
    // An unknown category gives an empty extension, which toBackupExtension passes through.
    return toBackupExtension(getDefaultExtensionForCategory(category));
}

QString CFileTypeManager::getBackupExtensionForGroup(VeltranoFileGroup group) const
{
    return toBackupExtension(getDefaultExtensionForGroup(group));
}

bool CFileTypeManager::hasFileExtensionOfCategory(const QString& extension,
                                                  VeltranoFileCategory category) const
{
    if (CFileTypeCategory* entry = firstCategory(category))
        return entry->hasFileExtension(extension);
    return false;
}

bool CFileTypeManager::hasFileExtensionOfGroup(const QString& extension,
                                               VeltranoFileGroup group) const
{
    // The category is asked with the group's identifier, so extensions of its other groups do not
    // count: ".svg" is refused for FileGroupDxf although both share a category.
    if (CFileTypeCategory* category = firstCategoryWithGroup(group))
        return category->hasFileExtensionOfGroup(extension, group);
    return false;
}

QString CFileTypeManager::toBackupExtension(const QString& extension)
{
    // An empty extension (a lookup outside the table) stays empty rather
    // than becoming a padded " ~".
    if (extension.isEmpty())
        return extension;
    // Position 1 lies just behind the leading point, which the extension must therefore have;
    // "jobx" would become "j~obx".
    QString result = extension;
    return result.insert(1, QLatin1Char('~'));
}

QString CFileTypeManager::toBackupFileName(const QString& fileName)
{
    // Only the last path component is looked at: a point in a folder name
    // (~/.config/job) must not move the "~" into the folder part.
    const int separator =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QDir::separator()));
    // Without a separator lastIndexOf gives -1, so the name starts at 0.
    const int nameStart = separator + 1;
    const int point = fileName.lastIndexOf(QLatin1Char('.'));

    QString result = fileName;
    // Three cases have no extension to mark: no point in the name, a point only at its start
    // (".profile" becomes ".profile~") and a point at its end ("job." becomes "job.~").
    if (point < nameStart || point == nameStart || point == fileName.size() - 1)
        return result.append(QLatin1Char('~'));
    // For "a/b.jobx" the name starts at 2 and the point is at 3, so the insertion at 4 gives
    // "a/b.~jobx". With several points the last one counts.
    return result.insert(point + 1, QLatin1Char('~'));
}

bool CFileTypeManager::dontUseNativeFileDialogs()
{
    return false;
}

QFileDialog::Options CFileTypeManager::getDefaultFileDialogOptions()
{
    // No option is set, DontUseNativeDialog included, which agrees with dontUseNativeFileDialogs
    // returning false.
    return QFileDialog::Options();
}

} // namespace TLV_Common
