// The script editor with its highlighter: loading a 5,000-line script
// (target below 2.5 s) and the re-highlighting of one block after a
// keystroke (target below 16 ms).
#include "QorWidgets/script/QorSimpleScriptEditor.h"

#include "BenchSession.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace QorWidgetsBench;

// Repeats five kinds of line, so keywords, strings, node names and both comment styles all occur.
// The block comment opened in the third line closes in the fourth, which makes the highlighter
// carry state from one block to the next.
QString scriptOfLines(int lines)
{
    QStringList text;
    for (int i = 0; i < lines; ++i) {
        switch (i % 5) {
        case 0:
            text << QStringLiteral("for (i = 0; i < 10; i = i + 1) do x=sqrt($usr.var.speed$) + sin($a$); // step %1").arg(i);
            break;
        case 1:
            text << QStringLiteral("  if $usr.job.JobA.count$ > 3 then s = \"text %1\" + concat_xft(\"b\"); end").arg(i);
            break;
        case 2:
            text << QStringLiteral("  /* comment over");
            break;
        case 3:
            text << QStringLiteral("     two lines */ var y = map_GetXValue($<.JobB.speed$, %1);").arg(i);
            break;
        default:
            text << QStringLiteral("  while not done do msleep(10); wait4ready(); return true;");
            break;
        }
    }
    return text.join(QLatin1Char('\n'));
}

void BM_LoadFiveThousandLineScript(benchmark::State& state)
{
    application();
    const QString script = scriptOfLines(5000);
    for (auto _ : state) {
        // A new editor for each iteration keeps earlier text and formats out of the figure;
        // building and showing it stays outside the timed span.
        QorSimpleScriptEditor editor;
        editor.resize(800, 600);
        editor.show();
        QElapsedTimer timer;
        timer.start();
        editor.setPlainText(script);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Guards the figure: if highlighting were put off until later, setPlainText would look
        // fast without having done the work. The last line, i = 4999, is the while line, whose
        // keywords should leave formats behind.
        if (editor.document()->lastBlock().layout()->formats().isEmpty())
            state.SkipWithError("the script was not highlighted while loading");
    }
}
BENCHMARK(BM_LoadFiveThousandLineScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeystrokeRehighlightsItsBlock(benchmark::State& state)
{
    application();
    QorSimpleScriptEditor editor;
    editor.resize(800, 600);
    editor.show();
    editor.setPlainText(scriptOfLines(5000));
    // Block 2500 is a for line (2500 % 5 is 0) ending in a // comment. Each x lengthens that
    // comment and neither opens nor closes a block comment, so the following blocks keep their
    // state. The cursor moves along with the inserted text, and the line grows by one character
    // per iteration.
    QTextCursor cursor(editor.document()->findBlockByNumber(2500));
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        cursor.insertText(QStringLiteral("x"));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_KeystrokeRehighlightsItsBlock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
