// The host's panel.cfg parser.
#include "fuzz/fuzz_input.h"
#include "standalone_host/panel_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The error list is new for each input, so messages cannot pile up between runs.
    std::vector<std::string> errors;
    (void)volmar_host::parse_panel_config(fuzz::text(data, size), errors);
    return 0;
}
