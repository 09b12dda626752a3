#include "Veltrano3/shell/VeltranoOptions.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FloatVectorOption.h"
#include "TLV_Common/options/FontOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/options/StringListOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QStandardPaths>

#include <climits>
#include <cmath>
#include <initializer_list>

// Each name apart: a whole namespace would reach the sources compiled after this one.
using TLV_Common::CApplicationOptions;
using TLV_Common::CBooleanOption;
using TLV_Common::CColorOption;
using TLV_Common::CColorVectorOption;
using TLV_Common::CFloatOption;
using TLV_Common::CFloatVectorOption;
using TLV_Common::CFontOption;
using TLV_Common::CGenericOption;
using TLV_Common::CIntegerOption;
using TLV_Common::CIntegerVectorOption;
using TLV_Common::CPathListOption;
using TLV_Common::CStringListOption;
using TLV_Common::CStringOption;

namespace {

QStringList withoutDuplicates(QStringList folders)
{
    folders.removeDuplicates();
    return folders;
}

// Keys that belonged to the vector editor's layers once and are no longer
// options; they are dropped from the file.
const QStringList RetiredLayerKeys = {
    QStringLiteral("QmdTopologyViewMode"),        QStringLiteral("QmdTopologyFilterSize"),
    QStringLiteral("QmdTopologyManualScaling"),   QStringLiteral("QmdTopologyManualZMinValue"),
    QStringLiteral("QmdTopologyManualZMaxValue"), QStringLiteral("QmdTopologySamplePointSize")};

const double StandardPenSize = 0.1;
const int StandardPenUnit = 0;
const int StandardPenShown = 1;

} // namespace

CVeltranoOptions::CVeltranoOptions(const QString& fileName, CVeltranoEnvironment* environment, QObject* parent)
    : CApplicationOptions(fileName, parent)
{
    if (environment) {
        createOptions(*environment);
    } else {
        CVeltranoEnvironment defaults;
        defaults.initDataPaths();
        createOptions(defaults);
    }
}

void CVeltranoOptions::createOptions(CVeltranoEnvironment& environment)
{
    const QString documents = environment.documentsPath();
    m_DocumentsPath = documents;
    const QString fontsFolder = environment.getDefaultDataPath(CVeltranoEnvironment::Fonts);
    const QString pensFolder = environment.getDefaultDataPath(CVeltranoEnvironment::Pens);

    m_HelpBookmarks = createStringListOption(QStringLiteral("Help"), QStringLiteral("Bookmarks"), QStringList());
    m_RequestLogEnabled = createBooleanOption(QStringLiteral("RequestLog"), QStringLiteral("Enabled"), false);
    m_RequestLogDeleteFirst = createBooleanOption(QStringLiteral("RequestLog"), QStringLiteral("DeleteFirst"), true);
    m_RequestLogMaxSizeInMB = createIntegerOption(QStringLiteral("RequestLog"), QStringLiteral("MaxSizeInMB"), 0);
    m_ApplicationLogDeleteFirst = createBooleanOption(QStringLiteral("ApplicationLog"), QStringLiteral("DeleteFirst"), true);
    m_MessageLogDeleteFirst = createBooleanOption(QStringLiteral("MessageLog"), QStringLiteral("DeleteFirst"), true);
    m_MessageViewFocusLastMessage = createBooleanOption(QStringLiteral("MessageView"), QStringLiteral("FocusLastMessage"), true);
    m_MessageViewViewMode = createIntegerOption(QStringLiteral("MessageView"), QStringLiteral("ViewMode"), 0);
    m_ScriptEditorFont = createFontOption(QStringLiteral("ScriptEditor"), QStringLiteral("Font"), QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ScriptEditorFontsize = createFloatOption(QStringLiteral("ScriptEditor"), QStringLiteral("Fontsize"), 10.0);
    m_DistortionWizardAutoOpenInfo = createBooleanOption(QStringLiteral("DistortionWizard"), QStringLiteral("AutoOpenInfo"), true);
    m_DistortionWizardKeepOpenLaserDevice = createBooleanOption(QStringLiteral("DistortionWizard"), QStringLiteral("KeepOpenLaserDevice"), true);
    m_DistortionWizardKeepOpenLaserPen = createBooleanOption(QStringLiteral("DistortionWizard"), QStringLiteral("KeepOpenLaserPen"), true);
    m_DistortionWizardKeepOpenLinePar = createBooleanOption(QStringLiteral("DistortionWizard"), QStringLiteral("KeepOpenLinePar"), true);
    m_IPConnectionDialogAddressPart1 = createIntegerOption(QStringLiteral("IP connection dialog"), QStringLiteral("address part 1"), 192);
    m_IPConnectionDialogAddressPart2 = createIntegerOption(QStringLiteral("IP connection dialog"), QStringLiteral("address part 2"), 168);
    m_IPConnectionDialogAddressPart3 = createIntegerOption(QStringLiteral("IP connection dialog"), QStringLiteral("address part 3"), 1);
    m_IPConnectionDialogAddressPart4 = createIntegerOption(QStringLiteral("IP connection dialog"), QStringLiteral("address part 4"), 42);
    m_IPConnectionDialogPort = createIntegerOption(QStringLiteral("IP connection dialog"), QStringLiteral("port"), 1610);
    m_PreferencesLanguage = createStringOption(QStringLiteral("Preferences"), QStringLiteral("Language"), QStringLiteral("en"));
    m_PreferencesConfirmVeltranoShutdown = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("ConfirmVeltranoShutdown"), true);
    m_PreferencesSaveLayout = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("SaveLayout"), true);
    m_PreferencesReloadLayout = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("ReloadLayout"), true);
    m_PreferencesSelectJobOnClearAndLoad = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("SelectJobOnClearAndLoad"), true);
    m_PreferencesClientTime = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("ClientTime"), false);
    m_PreferencesShowToasts = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("ShowToasts"), true);
    m_PreferencesEnableWatchDog = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("EnableWatchDog"), true);
    m_PreferencesVersionCheck = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("VersionCheck"), false);
    m_PreferencesEnableCsNodeProperties = createBooleanOption(QStringLiteral("Preferences"), QStringLiteral("EnableCsNodeProperties"), true);
    m_PreferencesDataPathMode = createIntegerOption(QStringLiteral("Preferences"), QStringLiteral("DataPathMode"), 2);
    m_DirectoriesLastUsedSysUpdateDir = createStringOption(QStringLiteral("Directories"), QStringLiteral("LastUsedSysUpdateDir"), QString());
    m_DirectoriesLastUsedSwuDir = createStringOption(QStringLiteral("Directories"), QStringLiteral("LastUsedSwuDir"), QString());
    // The controllers' maintenance log-in; the default password is the
    // controllers' factory one.
    createStringOption(QStringLiteral("ControllerServices"), QStringLiteral("User"), QStringLiteral("root"));
    createIntegerOption(QStringLiteral("ControllerServices"), QStringLiteral("Port"), 22);
    createStringOption(QStringLiteral("ControllerServices"), QStringLiteral("Password"), QStringLiteral("vorpk"));
    m_AutoSaveExecuteOnTimerActive = createBooleanOption(QStringLiteral("AutoSave"), QStringLiteral("ExecuteOnTimerActive"), true);
    m_AutoSaveExecuteOnTimerPeriod = createIntegerOption(QStringLiteral("AutoSave"), QStringLiteral("ExecuteOnTimerPeriod"), 2);
    m_AutoSaveDeleteOnSaveJob = createBooleanOption(QStringLiteral("AutoSave"), QStringLiteral("DeleteOnSaveJob"), false);
    m_AutoSaveDeleteOnStartActive = createBooleanOption(QStringLiteral("AutoSave"), QStringLiteral("DeleteOnStartActive"), true);
    m_AutoSaveDeleteOnStartAgeLimit = createIntegerOption(QStringLiteral("AutoSave"), QStringLiteral("DeleteOnStartAgeLimit"), 2);
    m_AutoSaveUseJobPath = createBooleanOption(QStringLiteral("AutoSave"), QStringLiteral("UseJobPath"), false);
    m_PluginsPath = createPathListOption(QStringLiteral("Plugins"), QStringLiteral("Path"), {documents + QStringLiteral("Plugins") + QDir::separator()});
    m_FontsPath = createPathListOption(QStringLiteral("Fonts"), QStringLiteral("Path"), withoutDuplicates({fontsFolder, QStandardPaths::writableLocation(QStandardPaths::FontsLocation)}));
    m_PensPath = createPathListOption(QStringLiteral("Pens"), QStringLiteral("Path"), withoutDuplicates({pensFolder}));
    m_FontsPath->setOptionalFolders(QStandardPaths::standardLocations(QStandardPaths::FontsLocation)
                                    << QStandardPaths::writableLocation(QStandardPaths::FontsLocation));
    m_JobCreationJobNodeInsertPosition = createIntegerOption(QStringLiteral("JobCreation"), QStringLiteral("JobNodeInsertPosition"), -1);
    m_VectorEditorStepWidthRotate = createFloatOption(QStringLiteral("VectorEditor/StepWidth"), QStringLiteral("Rotate"), 15.0);
    m_VectorEditorStepWidthScale = createFloatOption(QStringLiteral("VectorEditor/StepWidth"), QStringLiteral("Scale"), 0.5);
    m_VectorEditorStepWidthSlant = createFloatOption(QStringLiteral("VectorEditor/StepWidth"), QStringLiteral("Slant"), 0.5);
    m_VectorEditorPageMode = createIntegerOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("Mode"), 0);
    m_VectorEditorPageBackColor = createColorOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("BackColor"), QGuiApplication::palette().color(QPalette::Window));
    m_VectorEditorPageOverlapColor = createColorOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("OverlapColor"), QColor(224, 255, 255, 63));
    m_VectorEditorPageCoordShow = createBooleanOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("CoordShow"), true);
    m_VectorEditorPageCoordColor = createColorOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("CoordColor"), QColor::fromRgbF(0.54, 0.67, 0.86));
    m_VectorEditorPageMoveRectShow = createBooleanOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("MoveRectShow"), true);
    m_VectorEditorPageMoveRectColor = createColorOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("MoveRectColor"), QColor::fromRgbF(0.0, 0.4, 0.5));
    m_VectorEditorPageMarkRectShow = createBooleanOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("MarkRectShow"), true);
    m_VectorEditorPageMarkRectColor = createColorOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("MarkRectColor"), QColor::fromRgbF(0.0, 0.5, 0.75));
    m_VectorEditorPageClipRectShow = createBooleanOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("ClipRectShow"), false);
    m_VectorEditorPageClipRectColor = createColorOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("ClipRectColor"), QColor::fromRgbF(0.0, 0.6, 1.0));
    m_VectorEditorPageSizeLeft = createFloatOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("SizeLeft"), -100.0);
    m_VectorEditorPageSizeTop = createFloatOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("SizeTop"), 100.0);
    m_VectorEditorPageSizeRight = createFloatOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("SizeRight"), 100.0);
    m_VectorEditorPageSizeBottom = createFloatOption(QStringLiteral("VectorEditor/Page"), QStringLiteral("SizeBottom"), -100.0);
    m_VectorEditorCommonStereoMode = createIntegerOption(QStringLiteral("VectorEditor/Common"), QStringLiteral("Stereo/Mode"), 0);
    m_VectorEditorCommonStereoEyeSeparation = createFloatOption(QStringLiteral("VectorEditor/Common"), QStringLiteral("Stereo/EyeSeparation"), 0.3);
    m_VectorEditorCommonRenderPolicyOnDemand = createBooleanOption(QStringLiteral("VectorEditor/Common"), QStringLiteral("RenderPolicyOnDemand"), true);
    m_VectorEditorCommonPaintMode = createIntegerOption(QStringLiteral("VectorEditor/Common"), QStringLiteral("PaintMode"), 1);
    m_VectorEditorCommonLimitTo2D = createBooleanOption(QStringLiteral("VectorEditor/Common"), QStringLiteral("LimitTo2D"), false);
    m_VectorEditorCommonShowRulers = createBooleanOption(QStringLiteral("VectorEditor/Common"), QStringLiteral("ShowRulers"), true);
    m_VectorEditorObjectsSelectedColor = createColorOption(QStringLiteral("VectorEditor/Objects"), QStringLiteral("Selected/Color"), QColor::fromRgbF(0.8, 0.0, 0.0));
    m_VectorEditorObjectsInactiveColor = createColorOption(QStringLiteral("VectorEditor/Objects"), QStringLiteral("Inactive/Color"), QColor::fromRgbF(0.5, 0.5, 0.5));
    m_VectorEditorObjectsHighlightedShow = createBooleanOption(QStringLiteral("VectorEditor/Objects/Highlighted"), QStringLiteral("Show"), true);
    m_VectorEditorObjectsHighlightedColor = createColorOption(QStringLiteral("VectorEditor/Objects/Highlighted"), QStringLiteral("Color"), QColor::fromRgbF(1.0, 0.541, 0.035));
    m_VectorEditorObjectsLineStartPointsShow = createBooleanOption(QStringLiteral("VectorEditor/Objects/LineStartPoints"), QStringLiteral("Show"), false);
    m_VectorEditorObjectsLineStartPointsColor = createColorOption(QStringLiteral("VectorEditor/Objects/LineStartPoints"), QStringLiteral("Color"), QColor::fromRgbF(0.6, 0.85, 0.92));
    m_VectorEditorObjectsLineStartPointsSize = createIntegerOption(QStringLiteral("VectorEditor/Objects/LineStartPoints"), QStringLiteral("Size"), 5);
    m_VectorEditorObjectsLineEndPointArrowsShow = createBooleanOption(QStringLiteral("VectorEditor/Objects/LineEndPointArrows"), QStringLiteral("Show"), false);
    m_VectorEditorObjectsLineEndPointArrowsColor = createColorOption(QStringLiteral("VectorEditor/Objects/LineEndPointArrows"), QStringLiteral("Color"), m_VectorEditorObjectsLineStartPointsColor->getDefault());
    m_VectorEditorObjectsLineEndPointArrowsLength = createIntegerOption(QStringLiteral("VectorEditor/Objects/LineEndPointArrows"), QStringLiteral("Length"), 8);
    m_VectorEditorObjectsLineEndPointArrowsWidth = createIntegerOption(QStringLiteral("VectorEditor/Objects/LineEndPointArrows"), QStringLiteral("Width"), 3);
    m_VectorEditorOverlaysBoundingBoxShow = createBooleanOption(QStringLiteral("VectorEditor/Overlays/BoundingBox"), QStringLiteral("Show"), true);
    m_VectorEditorOverlaysBoundingBoxColor = createColorOption(QStringLiteral("VectorEditor/Overlays/BoundingBox"), QStringLiteral("Color"), QColor(Qt::darkGreen));
    m_VectorEditorGridShow = createBooleanOption(QStringLiteral("VectorEditor/Grid"), QStringLiteral("Show"), true);
    m_VectorEditorGridColor = createColorOption(QStringLiteral("VectorEditor/Grid"), QStringLiteral("Color"), QColor::fromRgbF(0.69, 0.77, 0.87));
    m_VectorEditorPreviewHeadLinesColor = createColorOption(QStringLiteral("VectorEditor/Preview"), QStringLiteral("HeadLines/Color"), QColor::fromRgbF(0.0, 0.0, 0.9));
    m_VectorEditorPreviewJumpLinesColor = createColorOption(QStringLiteral("VectorEditor/Preview"), QStringLiteral("JumpLines/Color"), QColor::fromRgbF(0.9, 0.9, 0.0));
    m_VectorEditorPreviewTailLinesColor = createColorOption(QStringLiteral("VectorEditor/Preview"), QStringLiteral("TailLines/Color"), QColor::fromRgbF(0.9, 0.0, 0.0));
    m_VectorEditorPreviewMainLinesColor = createColorOption(QStringLiteral("VectorEditor/Preview"), QStringLiteral("MainLines/Color"), QColor::fromRgbF(0.0, 0.0, 0.0));
    m_VectorEditorAnimationsLineOrderMode = createIntegerOption(QStringLiteral("VectorEditor/Animations/LineOrder"), QStringLiteral("Mode"), 1);
    m_VectorEditorAnimationsLineOrderPause = createIntegerOption(QStringLiteral("VectorEditor/Animations/LineOrder"), QStringLiteral("Pause"), 1500);
    m_VectorEditorAnimationsLineOrderTimePerVertex = createFloatOption(QStringLiteral("VectorEditor/Animations/LineOrder"), QStringLiteral("TimePerVertex"), 10.0);
    m_VectorEditorLayersTssRegisteredChannels = createStringListOption(QStringLiteral("VectorEditor/Layers"), QStringLiteral("TssRegisteredChannels"), QStringList());
    m_VectorEditorLayersTssCombinations = createStringListOption(QStringLiteral("VectorEditor/Layers"), QStringLiteral("TssCombinations"), QStringList());
    m_VectorEditorLayersMostRecentlyUsed = createStringListOption(QStringLiteral("VectorEditor/Layers"), QStringLiteral("MostRecentlyUsed"), {QStringLiteral("JobLines")});
    m_RawLinesOptimizationParametersPositionTolerance = createFloatOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("PositionTolerance"), 0.0001);
    m_RawLinesOptimizationParametersRemoveDuplicatedPaths = createBooleanOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("RemoveDuplicatedPaths"), true);
    m_RawLinesOptimizationParametersRemoveDuplicatedReversedPaths = createBooleanOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("RemoveDuplicatedReversedPaths"), true);
    m_RawLinesOptimizationParametersAutojoinPaths = createBooleanOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("AutojoinPaths"), true);
    m_RawLinesOptimizationParametersAutojoinReversedPaths = createBooleanOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("AutojoinReversedPaths"), true);
    m_RawLinesOptimizationParametersRemoveDegeneratedLines = createBooleanOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("RemoveDegeneratedLines"), true);
    m_RawLinesOptimizationParametersCloseSubpaths = createBooleanOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("CloseSubpaths"), false);
    m_RawLinesOptimizationParametersMinimizeJumpDistances = createBooleanOption(QStringLiteral("RawLinesOptimizationParameters"), QStringLiteral("MinimizeJumpDistances"), false);
    m_VectorImportParametersFlatness = createFloatOption(QStringLiteral("VectorImportParameters"), QStringLiteral("Flatness"), 0.05);
    m_VectorImportParametersRunOptimize = createBooleanOption(QStringLiteral("VectorImportParameters"), QStringLiteral("RunOptimize"), true);
    m_MostRecentlyUsedFileNamesShow = createIntegerOption(QStringLiteral("MostRecentlyUsedFileNames"), QStringLiteral("show"), 4);
    m_GUISpinboxArrows = createBooleanOption(QStringLiteral("GUI"), QStringLiteral("SpinboxArrows"), false);
    m_GUIMousewheel = createBooleanOption(QStringLiteral("GUI"), QStringLiteral("Mousewheel"), false);
    m_GUIShowDockWidgetIcons = createBooleanOption(QStringLiteral("GUI"), QStringLiteral("ShowDockWidgetIcons"), true);
    m_GUIControllerNameDisplayMode = createIntegerOption(QStringLiteral("GUI"), QStringLiteral("ControllerNameDisplayMode"), 2);
    m_GUIWidgetCaptionDisplayMode = createIntegerOption(QStringLiteral("GUI"), QStringLiteral("WidgetCaptionDisplayMode"), 0);
    m_GUICustomWidgetCaption = createStringOption(QStringLiteral("GUI"), QStringLiteral("CustomWidgetCaption"), DefaultWidgetCaptionPattern);
    m_GUIShowQorCpuLoad = createBooleanOption(QStringLiteral("GUI"), QStringLiteral("ShowQorCpuLoad"), true);
    m_GUIEnhancedLastJobDuration = createBooleanOption(QStringLiteral("GUI"), QStringLiteral("EnhancedLastJobDuration"), false);
    m_GUIUsedStyle = createIntegerOption(QStringLiteral("GUI"), QStringLiteral("UsedStyle"), 0);
    m_GUIUsedStyleSheet = createStringOption(QStringLiteral("GUI"), QStringLiteral("UsedStyleSheet"), QString());
    m_GUIAutoConnectControllers = createBooleanOption(QStringLiteral("GUI"), QStringLiteral("AutoConnectControllers"), false);
    // A folder of the user's documents: a Linux desktop has no drive C:.
    m_TssRecorderStoragePath = createStringOption(QStringLiteral("TssRecorder"), QStringLiteral("StoragePath"), documents + QStringLiteral("TssData") + QDir::separator());
    m_TssRecorderStorageType = createStringOption(QStringLiteral("TssRecorder"), QStringLiteral("StorageType"), QStringLiteral("Binary"));
    // Obfuscates back-channel recordings; a built-in key is a setting, with the
    // fixed phrase as default. Readers that assume the fixed phrase cannot read
    // recordings made with another one.
    m_TssRecorderCipherPassPhrase = createStringOption(QStringLiteral("TssRecorder"), QStringLiteral("CipherPassPhrase"), QStringLiteral("quimbtel"));

    m_StandardPenColors = createColorVectorOption(QStringLiteral("StandardPenColors"));
    m_StandardPenSizes = createFloatVectorOption(QStringLiteral("StandardPenSizes"));
    m_StandardPenUnits = createIntegerVectorOption(QStringLiteral("StandardPenUnits"));
    m_StandardPenShowFlags = createIntegerVectorOption(QStringLiteral("StandardPenShowFlags"));
    const QVector<QColor> penColors = defaultPenColors();
    for (const QColor& color : penColors) {
        m_StandardPenColors->addValue(color, color);
        m_StandardPenSizes->addValue(StandardPenSize, StandardPenSize);
        m_StandardPenUnits->addValue(StandardPenUnit, StandardPenUnit);
        m_StandardPenShowFlags->addValue(StandardPenShown, StandardPenShown);
    }
}

QString CVeltranoOptions::getWidgetCaptionPattern() const
{
    if (!m_GUIWidgetCaptionDisplayMode)
        return DefaultWidgetCaptionPattern;
    switch (m_GUIWidgetCaptionDisplayMode->getValue()) {
    case 1:
        return AlternativeWidgetCaptionPattern;
    case 2: {
        const QString custom = m_GUICustomWidgetCaption->getValue();
        if (custom.contains(WidgetCaptionIdPlaceholder) || custom.contains(WidgetCaptionNamePlaceholder)
            || custom.contains(WidgetCaptionContentPlaceholder))
            return custom;
        return DefaultWidgetCaptionPattern;
    }
    default:
        return DefaultWidgetCaptionPattern;
    }
}

QString CVeltranoOptions::getDefaultWidgetCaptionPattern()
{
    return DefaultWidgetCaptionPattern;
}

QStringList CVeltranoOptions::getAutoSavePeriodTexts()
{
    return {tr("1 min", "The first  entry of the \"Execute every\" drop down box in the Autostart group on the "
                        "DataStore preferences page"),
            tr("2 min", "The second entry of the \"Execute every\" drop down box in the Autostart group on the "
                        "DataStore preferences page"),
            tr("5 min", "The third  entry of the \"Execute every\" drop down box in the Autostart group on the "
                        "DataStore preferences page"),
            tr("10 min", "The fourth entry of the \"Execute every\" drop down box in the Autostart group on the "
                         "DataStore preferences page"),
            tr("15 min", "The fifth  entry of the \"Execute every\" drop down box in the Autostart group on the "
                         "DataStore preferences page")};
}

QStringList CVeltranoOptions::getAutoSaveAgeLimitTexts()
{
    return {tr("1 week", "The first  entry of the \"Delete backups older than\" drop down box in the Autostart "
                         "group on the DataStore preferences page"),
            tr("2 weeks", "The second entry of the \"Delete backups older than\" drop down box in the Autostart "
                          "group on the DataStore preferences page"),
            tr("4 weeks", "The third  entry of the \"Delete backups older than\" drop down box in the Autostart "
                          "group on the DataStore preferences page")};
}

int CVeltranoOptions::getAutoSavePeriodInMs(int index)
{
    static const int intervals[] = {60000, 120000, 300000, 600000, 900000};
    if (index < 0)
        index = 0;
    if (index > 4)
        index = 4;
    return intervals[index];
}

int CVeltranoOptions::getAutoSaveAgeLimitInDays(int index)
{
    // A large choice from a hand-edited file must not overflow.
    const double days = 7.0 * std::pow(2.0, index);
    if (days >= double(INT_MAX))
        return INT_MAX;
    return int(days);
}

void CVeltranoOptions::createDefaultFolders()
{
    if (m_DocumentsPath.isEmpty())
        return;
    const QString documents = QDir::cleanPath(m_DocumentsPath) + QLatin1Char('/');
    for (TLV_Common::CPathListOption* option : {m_PluginsPath, m_FontsPath, m_PensPath}) {
        QStringList defaults;
        for (const QString& folder : option->getDefault())
            defaults << QDir::cleanPath(folder);
        for (const QString& folder : option->getValue()) {
            const QString clean = QDir::cleanPath(folder);
            if (defaults.contains(clean) && (clean + QLatin1Char('/')).startsWith(documents))
                QDir().mkpath(clean);
        }
    }
}

void CVeltranoOptions::afterReading()
{
    const QStringList systemFontFolders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    const QStringList before = m_FontsPath->getValue();
    m_FontsPath->addValue(systemFontFolders);
    if (m_FontsPath->getValue() != before)
        writeSettings();
}

void CVeltranoOptions::beforeWriting()
{
    QSettings* store = settings();
    if (!store)
        return;
    store->beginGroup(QStringLiteral("VectorEditor/Layers"));
    for (const QString& key : RetiredLayerKeys)
        if (store->contains(key))
            store->remove(key);
    store->endGroup();
}
