/*
 * Gives the numbers by which the file-type table is searched. The two enumerations overlap: 13 is
 * both FileCategoryXml and FileGroupAllVectorExport. As both convert silently to int, the compiler
 * does not notice a mix-up where a lookup takes an int.
 */
#pragma once

namespace TLV_Common {

// Identifiers of the file categories of the file-type table.
enum VeltranoFileCategory {
    FileCategoryJob = 0,
    FileCategoryPen = 1,
    FileCategoryFont = 2,
    FileCategoryRasterGraphic = 3,
    FileCategoryVectorGraphicImport = 4,
    FileCategoryVectorGraphicExport = 5,
    FileCategoryDistortionDstx = 6,
    FileCategoryDistortionDst = 7,
    FileCategoryExtrapolationData = 8,
    FileCategoryPincushionTestmarks = 9,
    FileCategoryUserInterface = 10,
    FileCategoryLayout = 11,
    FileCategoryCsv = 12,
    FileCategoryXml = 13,
    FileCategoryAll = 14
};

// Identifiers of the file groups of the file-type table.
enum VeltranoFileGroup {
    FileGroupJob = 0,
    FileGroupSubtree = 1,
    FileGroupPen = 2,
    FileGroupFont = 3,
    FileGroupBmp = 4,
    FileGroupJpg = 5,
    FileGroupPng = 6,
    FileGroupPyl = 7,
    FileGroupSvg = 8,
    FileGroupDxf = 9,
    FileGroupHpgl = 10,
    FileGroupIges = 11,
    // Not a format of its own but the import formats taken together; FileGroupAllVectorExport does
    // the same for export.
    FileGroupAllVectorImport = 12,
    FileGroupAllVectorExport = 13,
    FileGroupDstx = 14,
    FileGroupDst = 15,
    FileGroupZed = 16,
    FileGroupPtv = 17,
    FileGroupUi = 18,
    FileGroupLayout = 19,
    FileGroupCsv = 20,
    FileGroupXml = 21,
    FileGroupAll = 22
};

} // namespace TLV_Common
