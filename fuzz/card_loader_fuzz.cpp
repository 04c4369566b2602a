// The utility's card loader, and the card it loaded written out again.
#include "fuzz/fuzz_input.h"
#include "route_utility/card_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RouteCard card;
    const std::string input = fuzz::text(data, size);
    (void)load_card_text(card, input);
    std::vector<std::string> messages;
    (void)card_file_text(card, &messages);
    return 0;
}
