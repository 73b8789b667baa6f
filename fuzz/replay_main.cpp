// Runs a fuzz target over files instead of under libFuzzer: each file named,
// and each file in each folder named, is one input. The ordinary build links
// every target with this main and replays its seed corpus as a test, so the
// targets are compiled and run on every test run.
//
// Every target defines LLVMFuzzerInitialize (optional for libFuzzer), so
// this main needs no weak symbols.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// A buffer of exactly the input's size, as libFuzzer passes it, so that the
// address checker sees a read past its end.
void runOne(const std::vector<char>& bytes)
{
    const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
}

bool readFile(const std::filesystem::path& file, std::vector<char>& bytes)
{
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(given, error)) {
            std::vector<std::filesystem::path> inside;
            for (const auto& entry : std::filesystem::directory_iterator(given, error))
                if (entry.is_regular_file())
                    inside.push_back(entry.path());
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else if (std::filesystem::is_regular_file(given, error)) {
            files.push_back(given);
        }
        if (error) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.message().c_str());
            return 1;
        }
    }
    // A corpus that is not there would otherwise pass as replayed.
    if (files.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }

    // libFuzzer starts with the empty input too.
    runOne({});
    std::vector<char> bytes;
    for (const auto& file : files) {
        if (!readFile(file, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
            return 1;
        }
        std::fprintf(stderr, "%s (%zu bytes)\n", file.string().c_str(), bytes.size());
        runOne(bytes);
    }
    std::fprintf(stderr, "%zu inputs replayed\n", files.size());
    return 0;
}
