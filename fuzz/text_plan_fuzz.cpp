// The text flight plans (version 9).
#include "fuzz/fuzz_input.h"
#include "route_utility/flight_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RouteCard card;
    // The card is reset for each input; the import then runs whatever form detect_plan_form
    // reports.
    reset(card);
    const std::string input = fuzz::text(data, size);
    (void)detect_plan_form(input);
    (void)import_text_plan(card, input);
    return 0;
}
