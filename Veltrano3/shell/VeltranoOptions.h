/*
 * Declares the option set through which the rest of the program reads and changes its stored
 * settings. createOptions() is the private step that takes the environment, and the accessors then
 * return the option pointers kept in the fields. They give out option objects rather than plain
 * values, so a change made through one accessor is seen by everyone who uses the same one.
 * afterReading() and beforeWriting() hook into the base class, and the static helpers can be
 * called without an option set.
 */
#pragma once

#include "TLV_Common/options/ApplicationOptions.h"

#include <QStringList>

// Naming the class is enough here because the constructor takes a pointer and createOptions() a
// reference. Code that builds an environment to pass in has to include its header itself.
class CVeltranoEnvironment;

namespace TLV_Common {
// Forward declarations are enough for the pointers below. A caller that goes on to call a method
// of an option must include that option's own header, since a call on an incomplete type does not
// compile. A field of a new option type needs its class added to this list.
class CBooleanOption;
class CColorOption;
class CColorVectorOption;
class CFloatOption;
class CFloatVectorOption;
class CFontOption;
class CIntegerOption;
class CIntegerVectorOption;
class CPathListOption;
class CStringListOption;
class CStringOption;
} // namespace TLV_Common

// The program's main option set ("Veltrano.ini"): user interface, vector
// editor, logs, auto-save, plug-in, font and pen folders, signal-stream
// recorder and standard pens. Each option has an accessor named after its
// group and key.
class CVeltranoOptions : public TLV_Common::CApplicationOptions
{
    Q_OBJECT

public:
    // 'environment' gives the documents and data folders the defaults of the
    // folder options are made of; it is only used during construction. Null
    // stands for an environment with the default folders.
    CVeltranoOptions(const QString& fileName, CVeltranoEnvironment* environment, QObject* parent = nullptr);

    // Creates the missing folders that the folder lists name by default below
    // the documents folder (plug-ins, fonts, pens): the program's own, which a
    // first start would otherwise report as missing.
    void createDefaultFolders();

    // The dock caption pattern chosen by GUI/WidgetCaptionDisplayMode.
    QString getWidgetCaptionPattern() const;
    // Static, so the default pattern can be had without an option set and without looking at the
    // display mode. getWidgetCaptionPattern() is not static because it depends on the stored mode.
    static QString getDefaultWidgetCaptionPattern();

    // A text's place in this list is the index getAutoSavePeriodInMs() expects, so both must
    // change together. That function knows the indexes 0 to 4 and clamps others: -1 gives the
    // interval of 0, and 7 gives that of 4. A sixth text would therefore repeat the interval of
    // the fifth.
    static QStringList getAutoSavePeriodTexts();
    // Paired in the same way with getAutoSaveAgeLimitInDays(), where each step doubles the limit:
    // index 0 gives 7 days, index 1 gives 14 and index 3 gives 56. The days come from that formula
    // and not from the text, so a new or reordered text has to fit the doubling.
    static QStringList getAutoSaveAgeLimitTexts();
    // Interval of an auto-save period choice; below 0 counts as 0, above 4 as 4.
    static int getAutoSavePeriodInMs(int index);
    // Age limit of a backup age choice: 7 x 2^index days.
    static int getAutoSaveAgeLimitInDays(int index);

    // The accessors are const but return pointers to non-const options, so a const option set does
    // not protect the settings from change. A caller must not delete what it gets: the field keeps
    // the pointer and would hand it out again.
    TLV_Common::CStringListOption* getHelpBookmarks() const { return m_HelpBookmarks; }
    // The request log has a switch, a delete-first flag and a size limit as three separate
    // options. Switching the log off leaves the other two as they are, so they apply again when it
    // is switched back on.
    TLV_Common::CBooleanOption* getRequestLogEnabled() const { return m_RequestLogEnabled; }
    TLV_Common::CBooleanOption* getRequestLogDeleteFirst() const { return m_RequestLogDeleteFirst; }
    // The limit counts megabytes, as the name says. Code that compares it with a file size in
    // bytes has to convert first, and should do so in 64 bits: 4096 MB no longer fits into a
    // 32-bit integer as bytes.
    TLV_Common::CIntegerOption* getRequestLogMaxSizeInMB() const { return m_RequestLogMaxSizeInMB; }
    // The application and message logs have a delete-first flag of their own but neither a switch
    // nor a size limit here, so code that treats the logs alike cannot expect all three options
    // for each.
    TLV_Common::CBooleanOption* getApplicationLogDeleteFirst() const { return m_ApplicationLogDeleteFirst; }
    TLV_Common::CBooleanOption* getMessageLogDeleteFirst() const { return m_MessageLogDeleteFirst; }
    TLV_Common::CBooleanOption* getMessageViewFocusLastMessage() const { return m_MessageViewFocusLastMessage; }
    TLV_Common::CIntegerOption* getMessageViewViewMode() const { return m_MessageViewViewMode; }
    // Font and font size are two options of different types. An editor has to apply and watch
    // both, because a change of the size is a change of the float option and not of the font
    // option.
    TLV_Common::CFontOption* getScriptEditorFont() const { return m_ScriptEditorFont; }
    TLV_Common::CFloatOption* getScriptEditorFontsize() const { return m_ScriptEditorFontsize; }
    TLV_Common::CBooleanOption* getDistortionWizardAutoOpenInfo() const { return m_DistortionWizardAutoOpenInfo; }
    TLV_Common::CBooleanOption* getDistortionWizardKeepOpenLaserDevice() const { return m_DistortionWizardKeepOpenLaserDevice; }
    TLV_Common::CBooleanOption* getDistortionWizardKeepOpenLaserPen() const { return m_DistortionWizardKeepOpenLaserPen; }
    TLV_Common::CBooleanOption* getDistortionWizardKeepOpenLinePar() const { return m_DistortionWizardKeepOpenLinePar; }
    // The address is kept as four integers, one for each part, and not as text. Code that needs
    // the address has to join the parts in the order 1 to 4 with points, and code that stores one
    // has to set all four, or parts of two addresses get mixed.
    TLV_Common::CIntegerOption* getIPConnectionDialogAddressPart1() const { return m_IPConnectionDialogAddressPart1; }
    TLV_Common::CIntegerOption* getIPConnectionDialogAddressPart2() const { return m_IPConnectionDialogAddressPart2; }
    TLV_Common::CIntegerOption* getIPConnectionDialogAddressPart3() const { return m_IPConnectionDialogAddressPart3; }
    TLV_Common::CIntegerOption* getIPConnectionDialogAddressPart4() const { return m_IPConnectionDialogAddressPart4; }
    TLV_Common::CIntegerOption* getIPConnectionDialogPort() const { return m_IPConnectionDialogPort; }
    TLV_Common::CStringOption* getPreferencesLanguage() const { return m_PreferencesLanguage; }
    TLV_Common::CBooleanOption* getPreferencesConfirmVeltranoShutdown() const { return m_PreferencesConfirmVeltranoShutdown; }
    // Saving and reloading the layout are independent flags, so four combinations are possible.
    // With saving off and reloading on, for example, a start can still use a layout that was
    // stored earlier.
    TLV_Common::CBooleanOption* getPreferencesSaveLayout() const { return m_PreferencesSaveLayout; }
    TLV_Common::CBooleanOption* getPreferencesReloadLayout() const { return m_PreferencesReloadLayout; }
    TLV_Common::CBooleanOption* getPreferencesSelectJobOnClearAndLoad() const { return m_PreferencesSelectJobOnClearAndLoad; }
    TLV_Common::CBooleanOption* getPreferencesClientTime() const { return m_PreferencesClientTime; }
    TLV_Common::CBooleanOption* getPreferencesShowToasts() const { return m_PreferencesShowToasts; }
    TLV_Common::CBooleanOption* getPreferencesEnableWatchDog() const { return m_PreferencesEnableWatchDog; }
    TLV_Common::CBooleanOption* getPreferencesVersionCheck() const { return m_PreferencesVersionCheck; }
    TLV_Common::CBooleanOption* getPreferencesEnableCsNodeProperties() const { return m_PreferencesEnableCsNodeProperties; }
    // Modes such as this one are plain integers. The compiler cannot check that a number is a
    // known mode, so code that switches on the value should also cope with a number it does not
    // know, as the file may hold one.
    TLV_Common::CIntegerOption* getPreferencesDataPathMode() const { return m_PreferencesDataPathMode; }
    TLV_Common::CStringOption* getDirectoriesLastUsedSysUpdateDir() const { return m_DirectoriesLastUsedSysUpdateDir; }
    TLV_Common::CStringOption* getDirectoriesLastUsedSwuDir() const { return m_DirectoriesLastUsedSwuDir; }
    // The timer flag and its period are separate options, as are the delete-on-start flag and its
    // age limit below. Code has to look at the flag first, because the period or limit keeps its
    // value while the flag is off.
    TLV_Common::CBooleanOption* getAutoSaveExecuteOnTimerActive() const { return m_AutoSaveExecuteOnTimerActive; }
    // getAutoSavePeriodInMs() is the one place that turns a period choice into milliseconds. A
    // timer needs the result of that conversion and not the choice itself: a raw 4 taken as
    // milliseconds would fire almost without pause.
    TLV_Common::CIntegerOption* getAutoSaveExecuteOnTimerPeriod() const { return m_AutoSaveExecuteOnTimerPeriod; }
    TLV_Common::CBooleanOption* getAutoSaveDeleteOnSaveJob() const { return m_AutoSaveDeleteOnSaveJob; }
    TLV_Common::CBooleanOption* getAutoSaveDeleteOnStartActive() const { return m_AutoSaveDeleteOnStartActive; }
    TLV_Common::CIntegerOption* getAutoSaveDeleteOnStartAgeLimit() const { return m_AutoSaveDeleteOnStartAgeLimit; }
    TLV_Common::CBooleanOption* getAutoSaveUseJobPath() const { return m_AutoSaveUseJobPath; }
    // The plug-in, font and pen options are lists, so each can name several folders.
    // createDefaultFolders() deals only with those that are there by default below the documents
    // folder, and a folder the user adds is not created by it.
    TLV_Common::CPathListOption* getPluginsPath() const { return m_PluginsPath; }
    TLV_Common::CPathListOption* getFontsPath() const { return m_FontsPath; }
    TLV_Common::CPathListOption* getPensPath() const { return m_PensPath; }
    TLV_Common::CIntegerOption* getJobCreationJobNodeInsertPosition() const { return m_JobCreationJobNodeInsertPosition; }
    // Rotating, scaling and slanting each have a step of their own. They are floats, so a step may
    // be a fraction; code that counts steps should multiply the step by the count instead of
    // adding it up, which would gather rounding errors.
    TLV_Common::CFloatOption* getVectorEditorStepWidthRotate() const { return m_VectorEditorStepWidthRotate; }
    TLV_Common::CFloatOption* getVectorEditorStepWidthScale() const { return m_VectorEditorStepWidthScale; }
    TLV_Common::CFloatOption* getVectorEditorStepWidthSlant() const { return m_VectorEditorStepWidthSlant; }
    TLV_Common::CIntegerOption* getVectorEditorPageMode() const { return m_VectorEditorPageMode; }
    TLV_Common::CColorOption* getVectorEditorPageBackColor() const { return m_VectorEditorPageBackColor; }
    TLV_Common::CColorOption* getVectorEditorPageOverlapColor() const { return m_VectorEditorPageOverlapColor; }
    // Show and color are stored apart here and for the move, mark and clip rectangles. Hiding an
    // element keeps its color, and drawing code has to ask for both, since a valid color does not
    // mean that the element is to be drawn.
    TLV_Common::CBooleanOption* getVectorEditorPageCoordShow() const { return m_VectorEditorPageCoordShow; }
    TLV_Common::CColorOption* getVectorEditorPageCoordColor() const { return m_VectorEditorPageCoordColor; }
    TLV_Common::CBooleanOption* getVectorEditorPageMoveRectShow() const { return m_VectorEditorPageMoveRectShow; }
    TLV_Common::CColorOption* getVectorEditorPageMoveRectColor() const { return m_VectorEditorPageMoveRectColor; }
    TLV_Common::CBooleanOption* getVectorEditorPageMarkRectShow() const { return m_VectorEditorPageMarkRectShow; }
    TLV_Common::CColorOption* getVectorEditorPageMarkRectColor() const { return m_VectorEditorPageMarkRectColor; }
    TLV_Common::CBooleanOption* getVectorEditorPageClipRectShow() const { return m_VectorEditorPageClipRectShow; }
    TLV_Common::CColorOption* getVectorEditorPageClipRectColor() const { return m_VectorEditorPageClipRectColor; }
    // The page is given by its four edges and not by a width and height. With left at -100 and
    // right at 100 the page is 200 wide; moving the page means changing two opposite edges by the
    // same amount.
    TLV_Common::CFloatOption* getVectorEditorPageSizeLeft() const { return m_VectorEditorPageSizeLeft; }
    TLV_Common::CFloatOption* getVectorEditorPageSizeTop() const { return m_VectorEditorPageSizeTop; }
    TLV_Common::CFloatOption* getVectorEditorPageSizeRight() const { return m_VectorEditorPageSizeRight; }
    TLV_Common::CFloatOption* getVectorEditorPageSizeBottom() const { return m_VectorEditorPageSizeBottom; }
    TLV_Common::CIntegerOption* getVectorEditorCommonStereoMode() const { return m_VectorEditorCommonStereoMode; }
    // Eye separation is independent of the stereo mode and keeps its value when the mode changes,
    // so code must consult the mode before it applies the separation.
    TLV_Common::CFloatOption* getVectorEditorCommonStereoEyeSeparation() const { return m_VectorEditorCommonStereoEyeSeparation; }
    TLV_Common::CBooleanOption* getVectorEditorCommonRenderPolicyOnDemand() const { return m_VectorEditorCommonRenderPolicyOnDemand; }
    TLV_Common::CIntegerOption* getVectorEditorCommonPaintMode() const { return m_VectorEditorCommonPaintMode; }
    TLV_Common::CBooleanOption* getVectorEditorCommonLimitTo2D() const { return m_VectorEditorCommonLimitTo2D; }
    TLV_Common::CBooleanOption* getVectorEditorCommonShowRulers() const { return m_VectorEditorCommonShowRulers; }
    // Selected and inactive objects have a color but no show flag, unlike the highlighted ones
    // that follow. Code that handles the three alike has to treat the first two as shown at all
    // times.
    TLV_Common::CColorOption* getVectorEditorObjectsSelectedColor() const { return m_VectorEditorObjectsSelectedColor; }
    TLV_Common::CColorOption* getVectorEditorObjectsInactiveColor() const { return m_VectorEditorObjectsInactiveColor; }
    TLV_Common::CBooleanOption* getVectorEditorObjectsHighlightedShow() const { return m_VectorEditorObjectsHighlightedShow; }
    TLV_Common::CColorOption* getVectorEditorObjectsHighlightedColor() const { return m_VectorEditorObjectsHighlightedColor; }
    TLV_Common::CBooleanOption* getVectorEditorObjectsLineStartPointsShow() const { return m_VectorEditorObjectsLineStartPointsShow; }
    TLV_Common::CColorOption* getVectorEditorObjectsLineStartPointsColor() const { return m_VectorEditorObjectsLineStartPointsColor; }
    TLV_Common::CIntegerOption* getVectorEditorObjectsLineStartPointsSize() const { return m_VectorEditorObjectsLineStartPointsSize; }
    // The arrows have a length and a width as two integers, while the start points above get by
    // with one size. All of these are independent of the show flag.
    TLV_Common::CBooleanOption* getVectorEditorObjectsLineEndPointArrowsShow() const { return m_VectorEditorObjectsLineEndPointArrowsShow; }
    TLV_Common::CColorOption* getVectorEditorObjectsLineEndPointArrowsColor() const { return m_VectorEditorObjectsLineEndPointArrowsColor; }
    TLV_Common::CIntegerOption* getVectorEditorObjectsLineEndPointArrowsLength() const { return m_VectorEditorObjectsLineEndPointArrowsLength; }
    TLV_Common::CIntegerOption* getVectorEditorObjectsLineEndPointArrowsWidth() const { return m_VectorEditorObjectsLineEndPointArrowsWidth; }
    TLV_Common::CBooleanOption* getVectorEditorOverlaysBoundingBoxShow() const { return m_VectorEditorOverlaysBoundingBoxShow; }
    TLV_Common::CColorOption* getVectorEditorOverlaysBoundingBoxColor() const { return m_VectorEditorOverlaysBoundingBoxColor; }
    TLV_Common::CBooleanOption* getVectorEditorGridShow() const { return m_VectorEditorGridShow; }
    TLV_Common::CColorOption* getVectorEditorGridColor() const { return m_VectorEditorGridColor; }
    // Each of the four line kinds of the preview has only a color. There is no flag to hide one of
    // them, so a new kind needs another color option here, with its accessor and field.
    TLV_Common::CColorOption* getVectorEditorPreviewHeadLinesColor() const { return m_VectorEditorPreviewHeadLinesColor; }
    TLV_Common::CColorOption* getVectorEditorPreviewJumpLinesColor() const { return m_VectorEditorPreviewJumpLinesColor; }
    TLV_Common::CColorOption* getVectorEditorPreviewTailLinesColor() const { return m_VectorEditorPreviewTailLinesColor; }
    TLV_Common::CColorOption* getVectorEditorPreviewMainLinesColor() const { return m_VectorEditorPreviewMainLinesColor; }
    TLV_Common::CIntegerOption* getVectorEditorAnimationsLineOrderMode() const { return m_VectorEditorAnimationsLineOrderMode; }
    // The pause is an integer and the time per vertex a float, and neither name tells its unit.
    // Check the unit where the options are created before using one in a timer.
    TLV_Common::CIntegerOption* getVectorEditorAnimationsLineOrderPause() const { return m_VectorEditorAnimationsLineOrderPause; }
    TLV_Common::CFloatOption* getVectorEditorAnimationsLineOrderTimePerVertex() const { return m_VectorEditorAnimationsLineOrderTimePerVertex; }
    TLV_Common::CStringListOption* getVectorEditorLayersTssRegisteredChannels() const { return m_VectorEditorLayersTssRegisteredChannels; }
    TLV_Common::CStringListOption* getVectorEditorLayersTssCombinations() const { return m_VectorEditorLayersTssCombinations; }
    TLV_Common::CStringListOption* getVectorEditorLayersMostRecentlyUsed() const { return m_VectorEditorLayersMostRecentlyUsed; }
    TLV_Common::CFloatOption* getRawLinesOptimizationParametersPositionTolerance() const { return m_RawLinesOptimizationParametersPositionTolerance; }
    // Duplicates in the same direction and in the reverse direction have separate switches, and so
    // does joining below. Removing only exact repeats thus leaves a path that runs the other way
    // in place, which matters where direction counts.
    TLV_Common::CBooleanOption* getRawLinesOptimizationParametersRemoveDuplicatedPaths() const { return m_RawLinesOptimizationParametersRemoveDuplicatedPaths; }
    TLV_Common::CBooleanOption* getRawLinesOptimizationParametersRemoveDuplicatedReversedPaths() const { return m_RawLinesOptimizationParametersRemoveDuplicatedReversedPaths; }
    TLV_Common::CBooleanOption* getRawLinesOptimizationParametersAutojoinPaths() const { return m_RawLinesOptimizationParametersAutojoinPaths; }
    TLV_Common::CBooleanOption* getRawLinesOptimizationParametersAutojoinReversedPaths() const { return m_RawLinesOptimizationParametersAutojoinReversedPaths; }
    TLV_Common::CBooleanOption* getRawLinesOptimizationParametersRemoveDegeneratedLines() const { return m_RawLinesOptimizationParametersRemoveDegeneratedLines; }
    TLV_Common::CBooleanOption* getRawLinesOptimizationParametersCloseSubpaths() const { return m_RawLinesOptimizationParametersCloseSubpaths; }
    TLV_Common::CBooleanOption* getRawLinesOptimizationParametersMinimizeJumpDistances() const { return m_RawLinesOptimizationParametersMinimizeJumpDistances; }
    TLV_Common::CFloatOption* getVectorImportParametersFlatness() const { return m_VectorImportParametersFlatness; }
    TLV_Common::CBooleanOption* getVectorImportParametersRunOptimize() const { return m_VectorImportParametersRunOptimize; }
    // Despite the ending it shares with the flags, this option is an integer, so code must not
    // reduce it to shown or hidden.
    TLV_Common::CIntegerOption* getMostRecentlyUsedFileNamesShow() const { return m_MostRecentlyUsedFileNamesShow; }
    TLV_Common::CBooleanOption* getGUISpinboxArrows() const { return m_GUISpinboxArrows; }
    TLV_Common::CBooleanOption* getGUIMousewheel() const { return m_GUIMousewheel; }
    TLV_Common::CBooleanOption* getGUIShowDockWidgetIcons() const { return m_GUIShowDockWidgetIcons; }
    TLV_Common::CIntegerOption* getGUIControllerNameDisplayMode() const { return m_GUIControllerNameDisplayMode; }
    TLV_Common::CIntegerOption* getGUIWidgetCaptionDisplayMode() const { return m_GUIWidgetCaptionDisplayMode; }
    // Code that needs the caption to show should call getWidgetCaptionPattern(), because the
    // display mode decides whether this text is used at all. Read it directly only to edit it.
    TLV_Common::CStringOption* getGUICustomWidgetCaption() const { return m_GUICustomWidgetCaption; }
    TLV_Common::CBooleanOption* getGUIShowQorCpuLoad() const { return m_GUIShowQorCpuLoad; }
    TLV_Common::CBooleanOption* getGUIEnhancedLastJobDuration() const { return m_GUIEnhancedLastJobDuration; }
    TLV_Common::CIntegerOption* getGUIUsedStyle() const { return m_GUIUsedStyle; }
    TLV_Common::CStringOption* getGUIUsedStyleSheet() const { return m_GUIUsedStyleSheet; }
    TLV_Common::CBooleanOption* getGUIAutoConnectControllers() const { return m_GUIAutoConnectControllers; }
    TLV_Common::CStringOption* getTssRecorderStoragePath() const { return m_TssRecorderStoragePath; }
    TLV_Common::CStringOption* getTssRecorderStorageType() const { return m_TssRecorderStorageType; }
    // The converter of recordings does not read this option: it gets its pass phrase through its
    // constructor and keeps a copy. A later change here does not reach a converter that already
    // exists.
    TLV_Common::CStringOption* getTssRecorderCipherPassPhrase() const { return m_TssRecorderCipherPassPhrase; }
    // Colors, sizes, units and show flags of the standard pens are four separate lists that belong
    // together by position. Code that adds or removes a pen has to change all four, and code that
    // reads them should check each length, as the lists are stored one by one.
    TLV_Common::CColorVectorOption* getStandardPenColors() const { return m_StandardPenColors; }
    TLV_Common::CFloatVectorOption* getStandardPenSizes() const { return m_StandardPenSizes; }
    TLV_Common::CIntegerVectorOption* getStandardPenUnits() const { return m_StandardPenUnits; }
    // The flags are an integer list because none of the option types used here holds a list of
    // booleans.
    TLV_Common::CIntegerVectorOption* getStandardPenShowFlags() const { return m_StandardPenShowFlags; }

protected:
    // With 'override', a changed signature in the base class stops the build here instead of
    // leaving a hook that is never called. The same holds for beforeWriting().
    void afterReading() override;
    void beforeWriting() override;

private:
    // Kept as a copy because the environment is only used during construction, while
    // createDefaultFolders() needs the documents folder later.
    QString m_DocumentsPath;
    // Takes a reference, so the constructor has to settle on an environment for a null pointer
    // before this call.
    void createOptions(CVeltranoEnvironment& environment);

    // The fields have no initial value here, so each must be assigned during construction before
    // its accessor is used. A new option needs its field, its accessor and its creation together;
    // a missing creation shows only at run time.
    TLV_Common::CStringListOption* m_HelpBookmarks;
    TLV_Common::CBooleanOption* m_RequestLogEnabled;
    TLV_Common::CBooleanOption* m_RequestLogDeleteFirst;
    TLV_Common::CIntegerOption* m_RequestLogMaxSizeInMB;
    TLV_Common::CBooleanOption* m_ApplicationLogDeleteFirst;
    TLV_Common::CBooleanOption* m_MessageLogDeleteFirst;
    TLV_Common::CBooleanOption* m_MessageViewFocusLastMessage;
    TLV_Common::CIntegerOption* m_MessageViewViewMode;
    TLV_Common::CFontOption* m_ScriptEditorFont;
    TLV_Common::CFloatOption* m_ScriptEditorFontsize;
    TLV_Common::CBooleanOption* m_DistortionWizardAutoOpenInfo;
    TLV_Common::CBooleanOption* m_DistortionWizardKeepOpenLaserDevice;
    TLV_Common::CBooleanOption* m_DistortionWizardKeepOpenLaserPen;
    TLV_Common::CBooleanOption* m_DistortionWizardKeepOpenLinePar;
    TLV_Common::CIntegerOption* m_IPConnectionDialogAddressPart1;
    TLV_Common::CIntegerOption* m_IPConnectionDialogAddressPart2;
    TLV_Common::CIntegerOption* m_IPConnectionDialogAddressPart3;
    TLV_Common::CIntegerOption* m_IPConnectionDialogAddressPart4;
    TLV_Common::CIntegerOption* m_IPConnectionDialogPort;
    TLV_Common::CStringOption* m_PreferencesLanguage;
    TLV_Common::CBooleanOption* m_PreferencesConfirmVeltranoShutdown;
    TLV_Common::CBooleanOption* m_PreferencesSaveLayout;
    TLV_Common::CBooleanOption* m_PreferencesReloadLayout;
    TLV_Common::CBooleanOption* m_PreferencesSelectJobOnClearAndLoad;
    TLV_Common::CBooleanOption* m_PreferencesClientTime;
    TLV_Common::CBooleanOption* m_PreferencesShowToasts;
    TLV_Common::CBooleanOption* m_PreferencesEnableWatchDog;
    TLV_Common::CBooleanOption* m_PreferencesVersionCheck;
    TLV_Common::CBooleanOption* m_PreferencesEnableCsNodeProperties;
    TLV_Common::CIntegerOption* m_PreferencesDataPathMode;
    TLV_Common::CStringOption* m_DirectoriesLastUsedSysUpdateDir;
    TLV_Common::CStringOption* m_DirectoriesLastUsedSwuDir;
    TLV_Common::CBooleanOption* m_AutoSaveExecuteOnTimerActive;
    TLV_Common::CIntegerOption* m_AutoSaveExecuteOnTimerPeriod;
    TLV_Common::CBooleanOption* m_AutoSaveDeleteOnSaveJob;
    TLV_Common::CBooleanOption* m_AutoSaveDeleteOnStartActive;
    TLV_Common::CIntegerOption* m_AutoSaveDeleteOnStartAgeLimit;
    TLV_Common::CBooleanOption* m_AutoSaveUseJobPath;
    TLV_Common::CPathListOption* m_PluginsPath;
    TLV_Common::CPathListOption* m_FontsPath;
    TLV_Common::CPathListOption* m_PensPath;
    TLV_Common::CIntegerOption* m_JobCreationJobNodeInsertPosition;
    TLV_Common::CFloatOption* m_VectorEditorStepWidthRotate;
    TLV_Common::CFloatOption* m_VectorEditorStepWidthScale;
    TLV_Common::CFloatOption* m_VectorEditorStepWidthSlant;
    TLV_Common::CIntegerOption* m_VectorEditorPageMode;
    TLV_Common::CColorOption* m_VectorEditorPageBackColor;
    TLV_Common::CColorOption* m_VectorEditorPageOverlapColor;
    TLV_Common::CBooleanOption* m_VectorEditorPageCoordShow;
    TLV_Common::CColorOption* m_VectorEditorPageCoordColor;
    TLV_Common::CBooleanOption* m_VectorEditorPageMoveRectShow;
    TLV_Common::CColorOption* m_VectorEditorPageMoveRectColor;
    TLV_Common::CBooleanOption* m_VectorEditorPageMarkRectShow;
    TLV_Common::CColorOption* m_VectorEditorPageMarkRectColor;
    TLV_Common::CBooleanOption* m_VectorEditorPageClipRectShow;
    TLV_Common::CColorOption* m_VectorEditorPageClipRectColor;
    TLV_Common::CFloatOption* m_VectorEditorPageSizeLeft;
    TLV_Common::CFloatOption* m_VectorEditorPageSizeTop;
    TLV_Common::CFloatOption* m_VectorEditorPageSizeRight;
    TLV_Common::CFloatOption* m_VectorEditorPageSizeBottom;
    TLV_Common::CIntegerOption* m_VectorEditorCommonStereoMode;
    TLV_Common::CFloatOption* m_VectorEditorCommonStereoEyeSeparation;
    TLV_Common::CBooleanOption* m_VectorEditorCommonRenderPolicyOnDemand;
    TLV_Common::CIntegerOption* m_VectorEditorCommonPaintMode;
    TLV_Common::CBooleanOption* m_VectorEditorCommonLimitTo2D;
    TLV_Common::CBooleanOption* m_VectorEditorCommonShowRulers;
    TLV_Common::CColorOption* m_VectorEditorObjectsSelectedColor;
    TLV_Common::CColorOption* m_VectorEditorObjectsInactiveColor;
    TLV_Common::CBooleanOption* m_VectorEditorObjectsHighlightedShow;
    TLV_Common::CColorOption* m_VectorEditorObjectsHighlightedColor;
    TLV_Common::CBooleanOption* m_VectorEditorObjectsLineStartPointsShow;
    TLV_Common::CColorOption* m_VectorEditorObjectsLineStartPointsColor;
    TLV_Common::CIntegerOption* m_VectorEditorObjectsLineStartPointsSize;
    TLV_Common::CBooleanOption* m_VectorEditorObjectsLineEndPointArrowsShow;
    TLV_Common::CColorOption* m_VectorEditorObjectsLineEndPointArrowsColor;
    TLV_Common::CIntegerOption* m_VectorEditorObjectsLineEndPointArrowsLength;
    TLV_Common::CIntegerOption* m_VectorEditorObjectsLineEndPointArrowsWidth;
    TLV_Common::CBooleanOption* m_VectorEditorOverlaysBoundingBoxShow;
    TLV_Common::CColorOption* m_VectorEditorOverlaysBoundingBoxColor;
    TLV_Common::CBooleanOption* m_VectorEditorGridShow;
    TLV_Common::CColorOption* m_VectorEditorGridColor;
    TLV_Common::CColorOption* m_VectorEditorPreviewHeadLinesColor;
    TLV_Common::CColorOption* m_VectorEditorPreviewJumpLinesColor;
    TLV_Common::CColorOption* m_VectorEditorPreviewTailLinesColor;
    TLV_Common::CColorOption* m_VectorEditorPreviewMainLinesColor;
    TLV_Common::CIntegerOption* m_VectorEditorAnimationsLineOrderMode;
    TLV_Common::CIntegerOption* m_VectorEditorAnimationsLineOrderPause;
    TLV_Common::CFloatOption* m_VectorEditorAnimationsLineOrderTimePerVertex;
    TLV_Common::CStringListOption* m_VectorEditorLayersTssRegisteredChannels;
    TLV_Common::CStringListOption* m_VectorEditorLayersTssCombinations;
    TLV_Common::CStringListOption* m_VectorEditorLayersMostRecentlyUsed;
    TLV_Common::CFloatOption* m_RawLinesOptimizationParametersPositionTolerance;
    TLV_Common::CBooleanOption* m_RawLinesOptimizationParametersRemoveDuplicatedPaths;
    TLV_Common::CBooleanOption* m_RawLinesOptimizationParametersRemoveDuplicatedReversedPaths;
    TLV_Common::CBooleanOption* m_RawLinesOptimizationParametersAutojoinPaths;
    TLV_Common::CBooleanOption* m_RawLinesOptimizationParametersAutojoinReversedPaths;
    TLV_Common::CBooleanOption* m_RawLinesOptimizationParametersRemoveDegeneratedLines;
    TLV_Common::CBooleanOption* m_RawLinesOptimizationParametersCloseSubpaths;
    TLV_Common::CBooleanOption* m_RawLinesOptimizationParametersMinimizeJumpDistances;
    TLV_Common::CFloatOption* m_VectorImportParametersFlatness;
    TLV_Common::CBooleanOption* m_VectorImportParametersRunOptimize;
    TLV_Common::CIntegerOption* m_MostRecentlyUsedFileNamesShow;
    TLV_Common::CBooleanOption* m_GUISpinboxArrows;
    TLV_Common::CBooleanOption* m_GUIMousewheel;
    TLV_Common::CBooleanOption* m_GUIShowDockWidgetIcons;
    TLV_Common::CIntegerOption* m_GUIControllerNameDisplayMode;
    TLV_Common::CIntegerOption* m_GUIWidgetCaptionDisplayMode;
    TLV_Common::CStringOption* m_GUICustomWidgetCaption;
    TLV_Common::CBooleanOption* m_GUIShowQorCpuLoad;
    TLV_Common::CBooleanOption* m_GUIEnhancedLastJobDuration;
    TLV_Common::CIntegerOption* m_GUIUsedStyle;
    TLV_Common::CStringOption* m_GUIUsedStyleSheet;
    TLV_Common::CBooleanOption* m_GUIAutoConnectControllers;
    TLV_Common::CStringOption* m_TssRecorderStoragePath;
    TLV_Common::CStringOption* m_TssRecorderStorageType;
    TLV_Common::CStringOption* m_TssRecorderCipherPassPhrase;
    TLV_Common::CColorVectorOption* m_StandardPenColors;
    TLV_Common::CFloatVectorOption* m_StandardPenSizes;
    TLV_Common::CIntegerVectorOption* m_StandardPenUnits;
    TLV_Common::CIntegerVectorOption* m_StandardPenShowFlags;
};
