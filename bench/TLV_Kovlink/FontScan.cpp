// Font listing and conversion: the first scan of a folder of 100 font files
// (copies of Debian's DejaVu fonts), and one outline font converted to FDT.
#include "TLV_Kovlink/fonts/FdtCompiler.h"
#include "TLV_Kovlink/fonts/FontLoader.h"
#include "TLV_Kovlink/fonts/TTF2SFHConverter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace TLV_Kovlink;
namespace fs = std::filesystem;

namespace {

// Times the listing of font names with and without an earlier scan, the conversion of one outline
// font, and the compilation of SFH text to FDT on its own. Each benchmark fills its FontFolder
// before the timed loop, so copying the files is not measured, and the folder's destructor removes
// them again. Font names are kept beyond the life of a single converter, so a benchmark has to
// call forgetFontNames() to measure a first scan.
const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu";

// A temporary folder holding `count` font files, removed at the end.
class FontFolder {
public:
    explicit FontFolder(int count)
    {
        // An unset or empty TMPDIR falls back to /tmp.
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/veltrano-fontscan-XXXXXX";
        // mkdtemp() changes its argument in place and needs the terminating zero, hence a writable
        // copy of the pattern.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
        std::vector<fs::path> fonts;
        for (const auto& entry : fs::directory_iterator(DEJAVU))
            fonts.push_back(entry.path());
        // A directory iterator promises no order; sorting ties each numbered copy to the same
        // source font from run to run.
        std::sort(fonts.begin(), fonts.end());
        // Goes round the source fonts when count is larger: with 8 of them, font008.ttf is a copy
        // of the first again. Without source fonts the folder stays empty.
        for (int i = 0; i < count && !fonts.empty(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "font%03d.ttf", i);
            fs::copy_file(fonts[static_cast<size_t>(i) % fonts.size()], m_path + "/" + name);
        }
    }
    ~FontFolder()
    {
        // The overload with an error code reports a failed removal without throwing, which matters
        // in a destructor.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void BM_FirstFontNamesScanOf100Files(benchmark::State& state)
{
    FontFolder folder(100);
    size_t names = 0;
    for (auto _ : state) {
        // Inside the loop, so that each iteration scans the files anew; the forgetting itself is
        // timed too.
        CTTF2SFHConverter::forgetFontNames();
        CTTF2SFHConverter converter;
        names = converter.fontNames({folder.path()}).size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_FirstFontNamesScanOf100Files)->Unit(benchmark::kMillisecond);

void BM_KeptFontNames(benchmark::State& state)
{
    FontFolder folder(100);
    CTTF2SFHConverter::forgetFontNames();
    // Fills the kept names before timing starts, with the same folder list that the loop asks for.
    CTTF2SFHConverter().fontNames({folder.path()});
    for (auto _ : state) {
        CTTF2SFHConverter converter;
        benchmark::DoNotOptimize(converter.fontNames({folder.path()}));
    }
}
BENCHMARK(BM_KeptFontNames)->Unit(benchmark::kMicrosecond);

// The whole conversion of the loader: find the face among the files, write SFH, compile FDT.
void BM_ConvertOutlineFont(benchmark::State& state)
{
    FontFolder folder(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = CFontLoader::instance().convertOutlineFont("DejaVu Sans", {folder.path()}).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fdtBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ConvertOutlineFont)->Arg(22)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CompileFdt(benchmark::State& state)
{
    FontFolder folder(22);
    CTTF2SFHConverter converter;
    converter.convert("DejaVu Sans", {folder.path()});
    // The SFH text is made once, so the loop times compileFdt() without the search and the
    // conversion.
    const std::string text = converter.sfhText();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        compileFdt(1.0f, 1.0f, 0.0f, text.data(), text.size(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The rate refers to SFH text read, not to FDT bytes produced.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CompileFdt)->Unit(benchmark::kMicrosecond);

} // namespace
