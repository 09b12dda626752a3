// The correction wizard with its three chart pages against the simulator:
// - constructing the whole wizard, each chart with its own Qt3D engine
//   (target below 1.5 s and 150 MB resident);
// - an accepted edit of the Z-mapping and the 2D focus tables: the write of
//   the controller's text, the refit and the chart update (target below 50 ms).
// The counters report the resident size after the run.
// Needs an OpenGL 3.2 core display; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_CorrectionWizardPages
#include "GLApplication.h"
#include "ProgramWithController.h"

#include "QorSim/CorrectionFixture.h"
#include "QorSim/SessionCommands.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/Focus2DMeasureTableModel.h"
#include "Veltrano3/wizard/FocusMeasurePage.h"
#include "Veltrano3/wizard/ZMappingPage.h"
#include "Veltrano3/wizard/ZMappingTableModel.h"

#include <QFile>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

// Seventeen rows of each table, as a controller with that many circles gives them.
std::string table(const char* first, const char* second, bool common)
{
    std::string lengths;
    std::string values;
    for (int i = 1; i <= 17; ++i) {
        lengths += std::to_string(i) + "=" + std::to_string(240 + i) + ".000\n";
        values += std::to_string(i) + "=" + std::to_string(i * i % 37 + 3 * i) + ".500\n";
    }
    return (common ? std::string("[Common]\nCount=17\nZmin=-100\nZmax=100\n\n") : std::string()) + "[" + first
           + "]\n" + lengths + "\n[" + second + "]\n" + values + "\n";
}

CProgramWithController& program()
{
    static CProgramWithController* instance = [] {
        setGLDefaultFormat();
        qputenv("QT_QPA_PLATFORM", "xcb");
        return new CProgramWithController(
            [](QorSim::CSimulator&, QorSim::CDefaultCommands& commands, QorSim::CNodeTree& tree) {
                commands.session->setFeatures(QorSim::CCorrectionFeatures().list());
                QorSim::addCorrectionDevice(tree);
                QorSim::addCorrectionRoadNodes(tree);
                tree.setValue("dev.dist_xy.m_zmd.zmap_text",
                              QorSim::CSimValue::string(table("Length", "Translator", false)));
                tree.setValue("dev.dist_xy.m_zmd.zmp_text", QorSim::CSimValue::string(table("Length", "Angle", true)));
            });
    }();
    return *instance;
}

void ConstructWizard(benchmark::State& state)
{
    CProgramWithController& rig = program();
    if (!rig.controller) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    for (auto _ : state) {
        auto wizard = std::make_unique<CDistortionWizard>(rig.controller, nullptr);
        benchmark::DoNotOptimize(wizard.get());
        state.PauseTiming();
        wizard.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["ResidentMB"] = residentMegabytes();
}

// Shows the wizard at `id`; every iteration changes one cell of its table.
template <class Page, class Model>
void AcceptedEdit(benchmark::State& state, int id, int column)
{
    CProgramWithController& rig = program();
    if (!rig.controller) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    CDistortionWizard wizard(rig.controller, nullptr);
    wizard.setStartId(id);
    wizard.show();
    if (!QTest::qWaitForWindowExposed(&wizard)) {
        state.SkipWithError("the wizard did not show");
        return;
    }
    wizard.restart();
    auto* model = qobject_cast<Model*>(static_cast<Page*>(wizard.currentPage())->model());
    if (!model || model->rowCount() != 17) {
        state.SkipWithError("the table did not load");
        return;
    }
    // The controller keeps the last run's table: start from what it holds.
    double value = model->data(model->index(8, column), Qt::EditRole).toDouble();
    for (auto _ : state) {
        value = value > 100.0 ? 10.0 : value + 1.5;
        if (!model->setData(model->index(8, column), value)) {
            state.SkipWithError(qPrintable(QStringLiteral("the edit to %1 was refused at %2")
                                               .arg(value)
                                               .arg(model->index(8, column).data().toString())));
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["ResidentMB"] = residentMegabytes();
}

void ZMappingEdit(benchmark::State& state)
{
    AcceptedEdit<CZMappingPage, CZMappingTableModel>(state, CDistortionWizard::Page_ZMapping, 1);
}

void FocusAngleEdit(benchmark::State& state)
{
    AcceptedEdit<CFocusMeasurePage, CFocus2DMeasureTableModel>(state, CDistortionWizard::Page_Focus2DMeasure, 1);
}

} // namespace

BENCHMARK(ConstructWizard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZMappingEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FocusAngleEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
