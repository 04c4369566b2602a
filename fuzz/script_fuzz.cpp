// The host's script parser.
#include "fuzz/fuzz_input.h"
#include "standalone_host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Script and error list both start empty for each input, so no run depends on an earlier one.
    volmar_host::Script script;
    std::vector<std::string> errors;
    (void)volmar_host::parse_script_text(fuzz::text(data, size), "/nonexistent/fuzz.vhs", script, errors);
    return 0;
}
