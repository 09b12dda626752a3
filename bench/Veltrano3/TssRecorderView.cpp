// The recorder view of the running program recording four streams of the
// simulated controller at once, into binary files: cartesian samples and
// 16-bit digital values at 50,000 samples a second, the encrypted back channel
// at 100,000 and qmd payloads at 20,000, for 30 s (VELTRANO_BENCH_RECORD_SECONDS
// shortens it). The streams end by themselves, so that every sample sent must
// be in the files.
//
// Reports the samples missing from the files (must be 0), the longest delay of
// a 10 ms GUI timer while recording (must stay at or below 100 ms), and how
// long "Stop recording" takes under the same load (at or below 1 s).
#include "ProgramWithController.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/TssRecorderViewWidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <map>

namespace {

struct Stream
{
    const char* channel;
    const char* type;
    int samplesPerSecond;
    int samplesPerBlock;
    int recordSize; // 0: encrypted records of 88 bytes after five header records
};

const Stream Streams[] = {
    {"Pos", "mmCartesianSample", 50000, 500, 12},
    {"Gate", "digital16bit", 50000, 500, 10},
    {"Back", "subframeBackchannelSample", 100000, 1000, 0},
    {"Qmd", "qmdPayload", 20000, 200, 26},
};

int recordSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("VELTRANO_BENCH_RECORD_SECONDS");
    return seconds > 0 ? seconds : 30;
}

QorSim::CSignalStreamSettings settings(int blocksPerStream)
{
    QorSim::CSignalStreamSettings settings;
    for (const Stream& stream : Streams)
        settings.ratesOfType[stream.type] = {stream.samplesPerSecond, stream.samplesPerBlock, blocksPerStream};
    return settings;
}

// The simulator's data side, kept from the program's fill.
std::shared_ptr<QorSim::CDataState>& simulatorData()
{
    static std::shared_ptr<QorSim::CDataState> data;
    return data;
}

CProgramWithController& program()
{
    static CProgramWithController instance(
        [](QorSim::CSimulator&, QorSim::CDefaultCommands& commands, QorSim::CNodeTree& tree) {
            simulatorData() = commands.data;
            std::vector<QorSim::CSimChannel> channels;
            for (const Stream& stream : Streams)
                channels.push_back({stream.channel, stream.type, {}});
            commands.data->setChannels(channels);
            std::vector<QorSim::CSimFeature> features = commands.session->features();
            features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
            commands.session->setFeatures(features);
            QorSim::addTssSampleRateNode(tree, "50000");
        });
    return instance;
}

// Samples in the stream's files of the folder.
qint64 samplesInFiles(const QString& folder, const Stream& stream)
{
    qint64 samples = 0;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QString("%1_*.bin").arg(stream.channel)}, QDir::Files)) {
        if (stream.recordSize == 0)
            samples += file.size() / 88 - 5;
        else
            samples += (file.size() - 24 - qstrlen(stream.type)) / stream.recordSize;
    }
    return samples;
}

void checkAll(CTssRecorderViewWidget& view)
{
    auto* list = view.findChild<QListWidget*>("lv_streams");
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Checked);
}

void BM_RecorderFourStreams(benchmark::State& state)
{
    CProgramWithController& running = program();
    if (!running.controller) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    std::shared_ptr<QorSim::CSignalStreamState> streams = simulatorData()->signalStreams();
    const int seconds = recordSeconds();
    TLV_Common::CStringOption* storagePath = CVeltranoLifetimeManager::getOptions()->getTssRecorderStoragePath();
    for (auto _ : state) {
        QTemporaryDir folder;
        storagePath->setValue(folder.path());
        streams->setSettings(settings(seconds * 100));
        CTssRecorderViewWidget view;
        view.show();
        view.onNodeContextChanged(running.controller->findExistingNode(QStringLiteral("sys.TssSampleRate")), nullptr);
        checkAll(view);
        if (view.findChild<QListWidget*>("lv_streams")->count() != 4) {
            state.SkipWithError("the view lists the wrong streams");
            return;
        }

        // A 10 ms timer: how late does it fire while the streams come in?
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 worstDelay = 0;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            worstDelay = std::max(worstDelay, now - last - 10);
            last = now;
        });
        QSignalSpy stopped(&view, &CTssRecorderViewWidget::recordingStopped);
        view.findChild<QPushButton*>("btn_startRecording")->click();
        if (!view.isRecording()) {
            state.SkipWithError("the recording did not start");
            return;
        }
        clock.start();
        probe.start();
        const bool ended = stopped.wait((seconds + 120) * 1000);
        probe.stop();
        if (!ended) {
            state.SkipWithError("the recording did not end by itself");
            return;
        }
        qint64 missing = 0;
        for (const Stream& stream : Streams) {
            const qint64 sent = qint64(seconds) * stream.samplesPerSecond;
            const qint64 stored = samplesInFiles(folder.path(), stream);
            state.counters[std::string("stored_") + stream.channel] = double(stored);
            missing += sent - stored;
        }
        state.counters["missing_samples"] = double(missing);
        state.counters["worst_gui_delay_ms"] = double(worstDelay);

        // The same load, stopped by the operator after three seconds.
        QTemporaryDir second;
        storagePath->setValue(second.path());
        streams->setSettings(settings(0));
        view.findChild<QPushButton*>("btn_startRecording")->click();
        QTest::qWait(3000);
        QElapsedTimer stopClock;
        stopClock.start();
        view.findChild<QPushButton*>("btn_stopRecording")->click();
        state.counters["stop_ms"] = double(stopClock.elapsed());
        streams->stop();
    }
}

} // namespace

BENCHMARK(BM_RecorderFourStreams)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
