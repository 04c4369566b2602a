// The navigation computer's card reader: one value of any key of the card (the first byte picks
// the key), as the reader's buffer holds it.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "route_utility/card_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int keys[] = {1, 25, 49, 50, 53, 60, 61, 68, 70, 71, 79, 80, 85, 91};
    const int key = keys[fuzz::take_byte(data, size) % (sizeof keys / sizeof keys[0])];
    char value[card_value_buffer] = {};
    std::memcpy(value, data, size < sizeof value - 1 ? size : sizeof value - 1);
    CardEntry entry;
    (void)card_take_value(key, value, entry);
    (void)card_beacon_frequency(value);
    return 0;
}
