// Saved flight states of the world. A state that loads flies a few frames; unless the world
// then reports that it failed, what it saves loads again (the host never saves a flight it
// cannot load).
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "standalone_host/world/flight_model_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static volmar_world::FlightModelWorld world, again;
    std::string error;
    if (!world.load_state(fuzz::text(data, size), error)) return 0;
    for (int frame = 0; frame < 3; ++frame) world.advance(1.0 / 18.0);
    std::string why;
    if (world.failed(why)) return 0;
    if (!again.load_state(world.save_state(), error)) std::abort();
    return 0;
}
