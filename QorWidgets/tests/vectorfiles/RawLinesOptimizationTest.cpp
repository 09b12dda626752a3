/*
 * Runs the optimization and shuffle helpers on small models and judges them by three things: the
 * return value, the model's serialized words before and after, and the messages sent. The
 * optimization call blocks in its parameter dialog, so a DialogWatch with a callback is set up
 * first and presses the buttons from inside the call. A MessageCollector created before the call
 * gathers what is reported. The two text tests need no dialog and fill a results object by hand.
 */
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include "vectorfiles/RawLinesHelperTesting.h"

#include "Vectane/document/RawLines.h"
#include "Vectane/optimization/OptimizationResults.h"

#include <TestSupport/TemporaryFolder.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace RawLinesHelperTesting;
using Vectane::CRawLines;
using Vectane::TPoint;

namespace {

// The order matters: the first test reads the boxes in this order and compares them with a list of
// seven flags. The names must equal the dialog's object names letter for letter, since findChild
// looks them up.
const char* const kBoxes[] = {"chb_removeDuplicatedSubpaths", "chb_removeReversedDuplicatedSubpaths",
                              "chb_autojoinSubpaths",         "chb_autojoinReversedSubpaths",
                              "chb_removeDegeneratedLines",   "chb_closeSubpaths",
                              "chb_minimzeJumpDistances"};

// Two copies of one line and a second line far away.
CRawLines modelWithDuplicate()
{
    CRawLines model;
    model.newLine(TPoint(0, 0, 0), TPoint(10, 0, 0));
    model.newLine(TPoint(0, 0, 0), TPoint(10, 0, 0));
    model.newLine(TPoint(50, 50, 0), TPoint(60, 50, 0));
    return model;
}

// The model is taken by value, so serializing works on a copy and the caller's model stays as it
// was for the later comparison.
Vectane::TWords wordsOf(CRawLines model)
{
    Vectane::TWords words;
    model.serialize(words);
    return words;
}

// GoogleTest builds a new fixture for each test, so options written by one test do not reach the
// next. The folder must stay declared above optionFile, because members are initialized in that
// order and the path is made from the folder.
class RawLinesOptimizationTest : public ::testing::Test
{
protected:
    TestSupport::TemporaryFolder folder;
    QString optionFile = QString::fromStdString(folder.file("options.ini"));
};

TEST_F(RawLinesOptimizationTest, DialogShowsTheOptionsAndCancelChangesNothing)
{
    TestOptions options(optionFile);
    CRawLines model = modelWithDuplicate();
    const Vectane::TWords before = wordsOf(model);
    MessageCollector collector;
    // An impossible tolerance: if the callback never ran, this value would remain and the check
    // for 0.0001 would fail.
    double shownTolerance = -1;
    std::vector<bool> shownBoxes;
    DialogWatch watch([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("RawLines Optimization Parameters"));
        shownTolerance = dialog->findChild<QDoubleSpinBox*>("dsb_positionTolerance")->value();
        for (const char* name : kBoxes) {
            auto* box = dialog->findChild<QCheckBox*>(name);
            shownBoxes.push_back(box->isChecked());
            // Every box is flipped before Cancel, so that a dialog which stored its state despite
            // the cancel would leave the options dirty.
            box->setChecked(!box->isChecked());
        }
        pressButton(dialog, false);
    });
    EXPECT_FALSE(CRawLinesHelper::performOptimization(&model, options.options.get(), nullptr));
    EXPECT_DOUBLE_EQ(shownTolerance, 0.0001);
    // Same order as kBoxes: the first five options start on, closing subpaths and shortening jumps
    // start off.
    EXPECT_EQ(shownBoxes, (std::vector<bool>{true, true, true, true, true, false, false}));
    EXPECT_EQ(wordsOf(model), before);
    EXPECT_FALSE(options.options->isDirty());
    EXPECT_TRUE(collector.messages.empty());
}

TEST_F(RawLinesOptimizationTest, AcceptedRunReplacesTheModelAndReports)
{
    TestOptions options(optionFile);
    CRawLines model = modelWithDuplicate();
    MessageCollector collector;
    DialogWatch watch([](QWidget* dialog) {
        // This box starts unchecked, so finding the last switch true after the run shows that the
        // dialog's choice was stored.
        dialog->findChild<QCheckBox*>("chb_minimzeJumpDistances")->setChecked(true);
        pressButton(dialog, true);
    });
    EXPECT_TRUE(CRawLinesHelper::performOptimization(&model, options.options.get(), nullptr));
    // Three lines go in and one duplicate is dropped. The other two cannot be joined, because
    // (10,0,0) and (50,50,0) lie far apart.
    EXPECT_EQ(model.getCollections().size(), 2u);
    EXPECT_TRUE(options.optimizationSwitches.back()->getValue());
    EXPECT_FALSE(options.options->isDirty()); // written at once
    ASSERT_EQ(collector.messages.size(), 1u);
    const Received& message = collector.messages.front();
    EXPECT_EQ(message.name, QWL_Information);
    EXPECT_EQ(message.caller, QStringLiteral("CRawLinesHelper::performOptimization"));
    // Only the beginning is compared, since the run time that follows differs from run to run.
    EXPECT_TRUE(message.parameter("INFORMATION").startsWith("Rawlines optimization succeeded within "));
    EXPECT_TRUE(message.parameter("DESCRIPTION").contains("Removed duplicated paths: 1 \n"));

    // Optimal data is left alone and says so.
    const Vectane::TWords optimal = wordsOf(model);
    // The collector keeps listening, so the first report is cleared to make the count of one below
    // belong to the second run.
    collector.messages.clear();
    // False alone does not tell the outcomes apart: cancel and abort send no message, a run with
    // nothing to improve sends this information, and bad input sends an error message.
    EXPECT_FALSE(CRawLinesHelper::performOptimization(&model, options.options.get(), nullptr));
    EXPECT_EQ(wordsOf(model), optimal);
    ASSERT_EQ(collector.messages.size(), 1u);
    EXPECT_EQ(collector.messages[0].parameter("INFORMATION"),
              "Rawlines optimization completed, but nothing has been optimized.");
    EXPECT_EQ(collector.messages[0].parameter("DESCRIPTION"), "It seems to be, that the data is optimal already.");
    EXPECT_EQ(collector.messages[0].parameter("REMEDY"),
              "If this isn't the case, check your optimization settings and try again.");
}

TEST_F(RawLinesOptimizationTest, AbortLeavesTheModelAndSaysNothing)
{
    TestOptions options(optionFile);
    CRawLines model = modelWithDuplicate();
    const Vectane::TWords before = wordsOf(model);
    MessageCollector collector;
    bool aborted = false;
    DialogWatch watch([](QWidget* dialog) {
        // The jump phase always reports its start, where the abort lands.
        dialog->findChild<QCheckBox*>("chb_minimzeJumpDistances")->setChecked(true);
        pressButton(dialog, true);
    });
    // Set before the call, since the progress window exists only while the call is running. The
    // flag is passed along so that the test can see whether an abort took place.
    watch.onVisible = abortProgress(aborted);
    EXPECT_FALSE(CRawLinesHelper::performOptimization(&model, options.options.get(), nullptr));
    // Without this check the test could fail to exercise the abort at all, for example if no
    // progress window ever became visible.
    EXPECT_TRUE(aborted);
    // Work done before the abort must not show in the model: it changes only when a run completes.
    EXPECT_EQ(wordsOf(model), before);
    EXPECT_TRUE(collector.messages.empty());
}

TEST_F(RawLinesOptimizationTest, MissingOptionIsReportedInTableOrder)
{
    // Options without "CloseSubpaths": the six before it are found first.
    TLV_Common::CApplicationOptions options(optionFile);
    options.createFloatOption("RawLinesOptimizationParameters", "PositionTolerance", 0.0001);
    for (const char* key : {"RemoveDuplicatedPaths", "RemoveDuplicatedReversedPaths", "AutojoinPaths",
                            "AutojoinReversedPaths", "RemoveDegeneratedLines"})
        options.createBooleanOption("RawLinesOptimizationParameters", key, true);
    CRawLines model = modelWithDuplicate();
    MessageCollector collector;
    // No DialogWatch is set up here, as these calls must fail before a dialog opens and waits for
    // an answer. Their order fixes the message indexes: 0 for the option not found, 1 for the null
    // model, 2 for the null options, 3 for the shuffle.
    EXPECT_FALSE(CRawLinesHelper::performOptimization(&model, &options, nullptr));
    EXPECT_FALSE(CRawLinesHelper::performOptimization(nullptr, &options, nullptr));
    EXPECT_FALSE(CRawLinesHelper::performOptimization(&model, nullptr, nullptr));
    EXPECT_FALSE(CRawLinesHelper::performShuffle(nullptr, nullptr));
    // One message per call: the jump option is not created either, but the search stops at
    // CloseSubpaths, the first one it cannot find.
    ASSERT_EQ(collector.messages.size(), 4u);
    EXPECT_EQ(collector.messages[0].name, QWL_OperationFailed);
    EXPECT_EQ(collector.messages[0].caller, "CRawLinesHelper::performOptimization");
    EXPECT_EQ(collector.messages[0].parameter("OPERATION"), "applicationOptions->findOption");
    EXPECT_EQ(collector.messages[0].parameter("CAUSE"),
              "The group RawLinesOptimizationParameters does not contain any option CloseSubpaths.");
    const QString params[] = {"pRawLinesManager", "pApplicationOptions", "pRawLinesManager"};
    for (int i = 0; i < 3; ++i) {
        // Message 0 is the failed option lookup, so params[i] belongs to message i + 1; for i = 1
        // that is message 2, about pApplicationOptions.
        EXPECT_EQ(collector.messages[size_t(i) + 1].name, QWL_ParameterValidationFailed);
        EXPECT_EQ(collector.messages[size_t(i) + 1].parameter("PARAM"), params[i]);
    }
    EXPECT_EQ(collector.messages[3].caller, "CRawLinesHelper::performShuffle");
}

TEST(RawLinesOptimizationTexts, InformationStringSplitsTheRunTime)
{
    // Leading units that are zero are left out, but once hours appear the minutes are shown even
    // when 0. 61005 ms is 1 minute and 1005 ms, hence 1.005 seconds. Full days are not counted:
    // 86400001 ms leaves 1 ms, shown as 0.001 seconds.
    const struct
    {
        qint64 ms;
        const char* text;
    } cases[] = {
        {2005, "Rawlines optimization succeeded within 2.005 seconds with the following results:"},
        {61005, "Rawlines optimization succeeded within 1 minute(s) and 1.005 seconds with the following results:"},
        {3600000, "Rawlines optimization succeeded within 1 hour(s), 0 minute(s) and 0.000 seconds with the "
                  "following results:"},
        {86400000 + 1, "Rawlines optimization succeeded within 0.001 seconds with the following results:"},
    };
    for (const auto& c : cases) {
        Vectane::COptimizationResults results;
        results.setElapsedTime(c.ms);
        EXPECT_EQ(CRawLinesHelper::getInformationStringFromOptimizationResult(results), QString::fromLatin1(c.text));
    }
}

TEST(RawLinesOptimizationTexts, DescriptionListsJumpsOnlyWhenThereAreAny)
{
    Vectane::COptimizationResults results;
    results.setPasses(2);
    results.setEstimatedRuns(10);
    results.setPerformedRuns(7);
    results.setStartCollectionSize(3);
    results.setEndCollectionSize(1);
    results.setDuplicatedPaths(1);
    results.setAutojoinedPaths(1);
    // Counters that were not set print as 0, as the degenerated lines and closed paths do. Every
    // line ends with a blank before its line break, which an exact comparison needs.
    const QString noJumps = "Passes: 2 \nEstimated iterations: 10 \nPerformed iterations: 7 \n"
                            "Number of paths before optimization: 3 \nNumber of paths after  optimization: 1 \n"
                            "Removed duplicated paths: 1 \nAutojoined paths: 1 \nRemoved degenerated lines: 0 \n"
                            "Closed paths: 0 \n";
    EXPECT_EQ(CRawLinesHelper::getDescriptionStringFromOptimizationResult(results), noJumps);
    // The distance before optimization alone adds nothing to the text; both jump lines appear once
    // the distance after it is set too.
    results.setTotalJumpDistanceBeforeOptimization(12.5f);
    EXPECT_EQ(CRawLinesHelper::getDescriptionStringFromOptimizationResult(results), noJumps);
    results.setTotalJumpDistanceAfterOptimization(2.25f);
    EXPECT_EQ(CRawLinesHelper::getDescriptionStringFromOptimizationResult(results),
              noJumps + "Total jump distance before optimization: 12.5 mm \n"
                        "Total jump distance after  optimization: 2.25 mm \n");
}

TEST(RawLinesShuffleTest, KeepsEveryElement)
{
    CRawLines model;
    for (int i = 0; i < 20; ++i)
        model.newLine(TPoint(float(i), 0, 0), TPoint(float(i), 1, 0));
    model.newDot(TPoint(5, 5, 0));
    model.newDot(TPoint(6, 6, 0));
    auto elements = [](CRawLines copy) {
        // Without pens every element is one command and its floats: the sorted
        // words compare the multisets of elements.
        Vectane::TWords all = wordsOf(copy);
        std::sort(all.begin(), all.end());
        return all;
    };
    // Sorting discards the order, so the comparison catches lost, repeated or altered coordinates,
    // but it also passes if the shuffle happens to leave the order unchanged.
    const Vectane::TWords before = elements(model);
    EXPECT_TRUE(CRawLinesHelper::performShuffle(&model, nullptr));
    EXPECT_EQ(elements(model), before);
}

} // namespace
