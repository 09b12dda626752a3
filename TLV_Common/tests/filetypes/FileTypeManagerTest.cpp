/*
 * Checks the table of file types that supplies dialog filters, default extensions and backup
 * names. A manager finds a category or group by its enum value and builds its answer from the
 * groups stored there; values outside the table give empty results and no error. Extension checks
 * and backup names run from parameter tables, so a new case is one more row. The category class is
 * also tested alone, with groups added by hand, to show how it picks a default extension.
 */
#include "TLV_Common/filetypes/FileTypeCategory.h"
#include "TLV_Common/filetypes/FileTypeGroup.h"
#include "TLV_Common/filetypes/FileTypeManager.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace TLV_Common;

namespace {
// 99 stands for a value the table does not hold, to reach the lookups' answer for unknown input.
const VeltranoFileCategory OutsideCategory = static_cast<VeltranoFileCategory>(99);
const VeltranoFileGroup OutsideGroup = static_cast<VeltranoFileGroup>(99);
} // namespace

TEST(FileTypeManager, CategoryFilterAppendsAllFilesOnRequest)
{
    CFileTypeManager manager;
    // Groups are joined by two semicolons, the form QFileDialog expects, and the extensions within
    // a group by blanks.
    EXPECT_EQ(QString("Job files (*.jobx);;Subtree files (*.tre);;All files (*.*)"),
              manager.getFilterStringForCategory(FileCategoryJob, true));
    EXPECT_EQ(QString("Job files (*.jobx);;Subtree files (*.tre)"),
              manager.getFilterStringForCategory(FileCategoryJob, false));
    // The category already consists of this entry, so asking for it to be appended must not list
    // it twice.
    EXPECT_EQ(QString("All files (*.*)"), manager.getFilterStringForCategory(FileCategoryAll, true));
    // An unknown category adds nothing, not even a separator before the appended entry.
    EXPECT_EQ(QString("All files (*.*)"), manager.getFilterStringForCategory(OutsideCategory, true));
    EXPECT_EQ(QString(), manager.getFilterStringForCategory(OutsideCategory, false));
    EXPECT_EQ(QString("BMP files (*.bmp);;JPG files (*.jpg *.jpe *.jpeg *.jfif);;PNG files (*.png)"),
              manager.getFilterStringForCategory(FileCategoryRasterGraphic, false));
}

TEST(FileTypeManager, GroupLookupsAnswerFromFirstCategoryHoldingTheGroup)
{
    CFileTypeManager manager;
    EXPECT_EQ(QString("Font files (*.fdt)"), manager.getFilterStringForGroup(FileGroupFont));
    EXPECT_EQ(QString(".fdt"), manager.getDefaultExtensionForGroup(FileGroupFont));
    // The filter above names .fdt only, yet .sfh counts as an extension of the same group, so the
    // two lookups do not cover the same set.
    EXPECT_TRUE(manager.hasFileExtensionOfGroup(".sfh", FileGroupFont));
    EXPECT_EQ(QString("CSV files (*.csv)"), manager.getFilterStringForGroup(FileGroupCsv));
    // The unknown group in the middle is left out without leaving an empty entry between the
    // separators.
    EXPECT_EQ(QString("BMP files (*.bmp);;PNG files (*.png)"),
              manager.getFilterStringForGroupList({FileGroupBmp, OutsideGroup, FileGroupPng}));
    EXPECT_EQ(QString(), manager.getFilterStringForGroup(OutsideGroup));
    EXPECT_EQ(QString(".lay3"), manager.getDefaultExtensionForCategory(FileCategoryLayout));
    EXPECT_EQ(QString(), manager.getDefaultExtensionForCategory(OutsideCategory));
}

struct ExtensionCase
{
    const char* extension;
    // A plain int, because one table serves both enums; isGroup decides which one it is cast to.
    int id;
    bool isGroup;
    bool expected;
};

// googletest finds this by argument type and uses it in failure messages, where it would otherwise
// print the bytes of the struct. It has to stay in the same namespace as the struct.
void PrintTo(const ExtensionCase& c, std::ostream* out)
{
    *out << c.extension << (c.isGroup ? " in group " : " in category ") << c.id;
}

class FileTypeExtensionTest : public ::testing::TestWithParam<ExtensionCase>
{
};

TEST_P(FileTypeExtensionTest, ChecksExtensionCaseSensitively)
{
    CFileTypeManager manager;
    const ExtensionCase& c = GetParam();
    const QString extension = QString::fromLatin1(c.extension);
    if (c.isGroup)
        EXPECT_EQ(c.expected, manager.hasFileExtensionOfGroup(extension, VeltranoFileGroup(c.id)));
    else
        EXPECT_EQ(c.expected,
                  manager.hasFileExtensionOfCategory(extension, VeltranoFileCategory(c.id)));
}

// The .jobx and .JOBX rows differ in case alone. The .plt, .dxf and .csv rows keep import and
// export apart, and the rows with 99 expect false for an unknown id of either kind.
INSTANTIATE_TEST_SUITE_P(
    Table, FileTypeExtensionTest,
    ::testing::Values(ExtensionCase{".jobx", FileGroupJob, true, true},
                      ExtensionCase{".JOBX", FileGroupJob, true, false},
                      ExtensionCase{".jfif", FileGroupJpg, true, true},
                      ExtensionCase{".plt", FileCategoryVectorGraphicImport, false, true},
                      ExtensionCase{".dxf", FileCategoryVectorGraphicExport, false, false},
                      ExtensionCase{".csv", FileCategoryVectorGraphicExport, false, true},
                      ExtensionCase{".jobx", 99, false, false},
                      ExtensionCase{".jobx", 99, true, false}));

TEST(FileTypeManager, BackupExtensionsInsertTildeAfterThePoint)
{
    CFileTypeManager manager;
    EXPECT_EQ(QString(".~penx"), manager.getBackupExtensionForCategory(FileCategoryPen));
    EXPECT_EQ(QString(".~tre"), manager.getBackupExtensionForGroup(FileGroupSubtree));
    EXPECT_EQ(QString(".~jobx"), CFileTypeManager::toBackupExtension(".jobx"));
    // An empty extension stays empty and does not become a lone tilde.
    EXPECT_EQ(QString(), manager.getBackupExtensionForCategory(OutsideCategory));
}

struct BackupNameCase
{
    const char* name;
    const char* backup;
};

void PrintTo(const BackupNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class BackupFileNameTest : public ::testing::TestWithParam<BackupNameCase>
{
};

TEST_P(BackupFileNameTest, AppliesRuleToFileNamePartOnly)
{
    EXPECT_EQ(QString::fromUtf8(GetParam().backup),
              CFileTypeManager::toBackupFileName(QString::fromUtf8(GetParam().name)));
}

// The tilde goes after the last point of the file name, so a.b.jobx becomes a.b.~jobx. With no
// point, or only a leading one, it goes at the end: .hidden becomes .hidden~. Points in folder
// names do not count, so /home/u/.cfg/job becomes /home/u/.cfg/job~.
INSTANTIATE_TEST_SUITE_P(
    Table, BackupFileNameTest,
    ::testing::Values(BackupNameCase{"job.jobx", "job.~jobx"}, BackupNameCase{"job", "job~"},
                      BackupNameCase{".hidden", ".hidden~"}, BackupNameCase{"job.", "job.~"},
                      BackupNameCase{"/home/u/.cfg/job", "/home/u/.cfg/job~"},
                      BackupNameCase{"/home/u/.cfg/.hidden", "/home/u/.cfg/.hidden~"},
                      BackupNameCase{"/home/u/.cfg/job.jobx", "/home/u/.cfg/job.~jobx"},
                      BackupNameCase{"/data.d/a.b.jobx", "/data.d/a.b.~jobx"}));

TEST(FileTypeCategory, OwnsGroupsAndPrefersOwnDefaultExtension)
{
    CFileTypeCategory category(FileCategoryFont, "Font");
    EXPECT_EQ(QString(), category.getDefaultExtension());
    EXPECT_EQ(QString(), category.getFilterString());
    // Null is ignored, as the count of two below shows.
    category.addGroup(nullptr);
    // The category takes over the groups, so they are not deleted here. Two groups may share an
    // id; the second does not replace the first.
    category.addGroup(new CFileTypeGroup(FileGroupFont, "Font files", ".fdt", {".fdt"}));
    category.addGroup(new CFileTypeGroup(FileGroupFont, "Font files", ".sfh", {".sfh"}));
    EXPECT_EQ(2, category.getFileTypeGroups()->size());
    // Until the category has a default of its own, that of the first group added applies.
    EXPECT_EQ(QString(".fdt"), category.getDefaultExtension());
    category.setDefaultExtension(".sfh");
    EXPECT_EQ(QString(".sfh"), category.getDefaultExtension());
    // Found in the second group with this id, so the search does not stop at the first match of
    // the id.
    EXPECT_TRUE(category.hasFileExtensionOfGroup(".sfh", FileGroupFont));
    EXPECT_FALSE(category.hasFileExtensionOfGroup(".sfh", FileGroupJob));
}

TEST(FileTypeManager, FileDialogsUseQtDefaults)
{
    EXPECT_FALSE(CFileTypeManager::dontUseNativeFileDialogs());
    EXPECT_EQ(QFileDialog::Options(), CFileTypeManager::getDefaultFileDialogOptions());
}
