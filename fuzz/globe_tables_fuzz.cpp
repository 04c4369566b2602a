// The globe's tables of the world data (runways.csv and navaids.csv in a folder) and the ILS
// table placed on them. The input holds the three texts in that order, split at NUL bytes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "standalone_host/world/world_data.h"

namespace {

std::string folder;

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/volmar-globe-fuzz-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) folder = pattern;
    std::atexit([] {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (folder.empty()) return 0;
    const std::string input = fuzz::text(data, size);
    const size_t first = input.find('\0');
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
    write(folder + "/runways.csv", input.substr(0, first));
    write(folder + "/navaids.csv", first == std::string::npos ? std::string() : input.substr(first + 1, second - first - 1));
    volmar_world::WorldData world;
    std::string error;
    if (!world.load(folder, error)) return 0;
    (void)world.nearest_aerodrome(55.0, 37.0);
    (void)world.magnetic_variation_deg(55.0, 37.0);
    (void)world.tuned(113300.0, true, 55.0, 37.0);
    if (second != std::string::npos) {
        const fuzz::MemoryFile ils(data + second + 1, size - second - 1);
        std::vector<volmar_world::Ils> table;
        if (ils.ok()) (void)world.load_ils_table(ils.path(), table, error);
    }
    return 0;
}
