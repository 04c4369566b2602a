// The navigation computer's card reader: one value of any key of the card (the first byte picks
// the key), as the reader's buffer holds it; with the first byte's high bit set, the rest of the
// input as the text of a card file instead.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "nav_computer/card_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int keys[] = {1, 25, 49, 50, 53, 60, 61, 68, 70, 71, 79, 80, 85, 91};
    const uint8_t choice = fuzz::take_byte(data, size);
    if (choice & 0x80) {
        CardEntry route[card_route_entries];
        (void)card_read_text(std::string_view(reinterpret_cast<const char*>(data), size), route);
        return 0;
    }
    const int key = keys[choice % (sizeof keys / sizeof keys[0])];
    char value[card_value_buffer] = {};
    std::memcpy(value, data, size < sizeof value - 1 ? size : sizeof value - 1);
    CardEntry entry;
    (void)card_take_value(key, value, entry);
    (void)card_beacon_frequency(value);
    return 0;
}
