// The XML flight plans (version 10).
#include "fuzz/fuzz_input.h"
#include "route_utility/flight_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RouteCard card;
    // Reset first, so the import starts from the same card whatever the previous input held.
    reset(card);
    const std::string input = fuzz::text(data, size);
    (void)import_xml_plan(card, input);
    return 0;
}
