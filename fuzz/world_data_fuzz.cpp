// World data files (aerodromes, runways, beacons), read from an in-memory file.
#include "fuzz/fuzz_input.h"
#include "standalone_host/world/world_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    volmar_world::WorldData world;
    std::string error;
    if (world.load(file.path(), error) && !world.empty()) {
        (void)world.nearest_aerodrome(55.0, 37.0);
        (void)world.magnetic_variation_deg(55.0, 37.0);
        (void)world.ground_elevation_m(55.0, 37.0);
    }
    return 0;
}
