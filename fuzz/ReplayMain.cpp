// Runs a fuzz target over saved inputs without libFuzzer, so that any
// compiler's build replays the seed corpus and the saved crash inputs as a
// regression test. Arguments are files or folders (read recursively; names
// starting with a dot are skipped). A failed check aborts the program.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool isHidden(const fs::path& path)
{
    const std::string name = path.filename().string();
    return !name.empty() && name[0] == '.';
}

void runFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A private copy of exactly the file's size: reads behind it are caught.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.c_str(), input.size());
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path root(argv[i]);
        std::error_code error;
        if (fs::is_directory(root, error)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                if (entry.is_regular_file() && !isHidden(entry.path()))
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                runFile(file);
                ++count;
            }
        } else if (fs::is_regular_file(root, error)) {
            runFile(root);
            ++count;
        } else if (!fs::exists(root, error)) {
            // A target without saved crash inputs has no folder for them.
            continue;
        }
    }
    std::printf("%zu inputs replayed\n", count);
    // An empty run would pass without testing anything: the seeds are missing.
    return count > 0 ? 0 : 1;
}
