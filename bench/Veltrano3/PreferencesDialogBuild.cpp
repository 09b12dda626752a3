// The preferences dialog with all 17 pages (the "support" page set), built
// offscreen as its creator builds it: about 165 pen-row widgets and 300
// keywords. Building should stay well below 200 ms; one keystroke in the
// search field, which filters every page, below 5 ms.
#include "ProgramEnvironment.h"

#include "Veltrano3/preferences/ApplicationLogPrefWidget.h"
#include "Veltrano3/preferences/DataStoragePrefWidget.h"
#include "Veltrano3/preferences/FontsPrefWidget.h"
#include "Veltrano3/preferences/MessageLogPrefWidget.h"
#include "Veltrano3/preferences/MessageViewPrefWidget.h"
#include "Veltrano3/preferences/PensPrefWidget.h"
#include "Veltrano3/preferences/PluginPrefWidget.h"
#include "Veltrano3/preferences/PreferencesDialog.h"
#include "Veltrano3/preferences/RequestLogPrefWidget.h"
#include "Veltrano3/preferences/ScriptEditorPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorBackgroundPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorCommonPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorPagePrefWidget.h"
#include "Veltrano3/preferences/VectorEditorPensPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorViewPrefWidget.h"
#include "Veltrano3/preferences/VeltranoCommonPrefWidget.h"
#include "Veltrano3/preferences/VeltranoExperimentalPrefWidget.h"
#include "Veltrano3/preferences/VeltranoGuiPrefWidget.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both benchmarks call this, and whichever runs first pays for the start-up, outside its timed
// loop. Later calls only repeat the environment set-up and return the same manager.
CVeltranoLifetimeManager* startedProgram()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "bench_PreferencesDialogBuild";
    static char* argv[] = {name, nullptr};
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    // The initialiser runs once per process. The names are set first because the settings are
    // found through them, and the resource folders are set before initPrepare().
    static CVeltranoLifetimeManager* manager = [] {
        nameProgram();
        CVeltranoLifetimeManager* started = CVeltranoLifetimeManager::instance();
        started->setResourceFolders(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Messages/"),
                                    QString());
        started->initPrepare();
        return started;
    }();
    return manager;
}

// The pages in the creator's order.
std::unique_ptr<CPreferencesDialog> buildDialog()
{
    // Every page gets the dialog as its parent, so Qt's parent ownership deletes the pages with
    // the dialog and the raw pointers need no clean-up, even for a page that has not been added
    // yet.
    auto dialog = std::make_unique<CPreferencesDialog>(nullptr);
    CPreferencesDialog* parent = dialog.get();
    // These five are constructed before all the other pages but added after the first three, so
    // the order of construction differs from the order in the dialog. The braces guarantee
    // construction from left to right.
    QWidget* vectorEditorPages[] = {new CVectorEditorViewPrefWidget(parent), new CVectorEditorBackgroundPrefWidget(parent),
                                    new CVectorEditorPagePrefWidget(parent), new CVectorEditorPensPrefWidget(parent),
                                    new CVectorEditorCommonPrefWidget(parent)};
    dialog->addPreferencesWidget(new CVeltranoCommonPrefWidget(parent));
    dialog->addPreferencesWidget(new CVeltranoGuiPrefWidget(parent));
    dialog->addPreferencesWidget(new CVeltranoExperimentalPrefWidget(parent));
    for (QWidget* page : vectorEditorPages)
        dialog->addPreferencesWidget(page);
    dialog->addPreferencesWidget(new CMessageViewPrefWidget(parent));
    dialog->addPreferencesWidget(new CPluginPrefWidget(parent));
    dialog->addPreferencesWidget(new CFontsPrefWidget(parent));
    dialog->addPreferencesWidget(new CPensPrefWidget(parent));
    dialog->addPreferencesWidget(new CDataStoragePrefWidget(parent));
    dialog->addPreferencesWidget(new CScriptEditorPrefWidget(parent));
    dialog->addPreferencesWidget(new CRequestLogPrefWidget(parent));
    dialog->addPreferencesWidget(new CMessageLogPrefWidget(parent));
    dialog->addPreferencesWidget(new CApplicationLogPrefWidget(parent));
    return dialog;
}

void BM_BuildPreferencesDialog(benchmark::State& state)
{
    // The options object serves as the sign of a completed start; without it no dialog is built.
    if (!startedProgram()->getOptions()) {
        state.SkipWithError("the program did not start");
        return;
    }
    int pages = 0;
    // The dialog goes out of scope at the end of each pass, so the measured time covers building
    // and destroying it.
    for (auto _ : state) {
        std::unique_ptr<CPreferencesDialog> dialog = buildDialog();
        pages = dialog->getPreferencesWidgets().size();
    }
    // 3 general pages, 5 vector editor pages and 9 more make 17. The check stands after the loop
    // so that it adds nothing to the timing; a page added to or removed from buildDialog() needs
    // the number changed here.
    if (pages != 17)
        state.SkipWithError("the dialog does not hold 17 pages");
}
BENCHMARK(BM_BuildPreferencesDialog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FilterOneKeystroke(benchmark::State& state)
{
    if (!startedProgram()->getOptions()) {
        state.SkipWithError("the program did not start");
        return;
    }
    // Built once outside the loop, so that only the filtering is timed and the dialog keeps its
    // state from one keystroke to the next.
    std::unique_ptr<CPreferencesDialog> dialog = buildDialog();
    // Typing "pen colour" and deleting it again, one character at a time.
    const QString typed = QStringLiteral("pen colour");
    QStringList texts;
    // Lengths 0 to 10 give 11 texts.
    for (int length = 0; length <= typed.size(); ++length)
        texts << typed.left(length);
    // Lengths 9 down to 1 give 9 more, 20 in all. Length 0 is left out because the wrap to the
    // first entry supplies it; repeating it would add a step in which the text does not change.
    for (int length = typed.size() - 1; length > 0; --length)
        texts << typed.left(length);
    int next = 0;
    for (auto _ : state) {
        // Neighbouring texts differ by one character, also across the wrap from "p" to the first
        // entry, so every pass after the first stands for a single keystroke.
        dialog->onSearchStringChanged(texts.at(next));
        next = (next + 1) % texts.size();
    }
}
BENCHMARK(BM_FilterOneKeystroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
