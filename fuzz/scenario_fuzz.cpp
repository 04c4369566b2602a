// Scenario files of the world, read from an in-memory file.
#include "fuzz/fuzz_input.h"
#include "standalone_host/world/flight_model_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    static volmar_world::FlightModelWorld world;
    std::string error;
    if (world.load_scenario(file.path(), error)) world.advance(1.0 / 18.0);
    return 0;
}
