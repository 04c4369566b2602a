// The private-profile reader: any text, any section and key (the first two lines of the input).
#include "fuzz/fuzz_input.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::text(data, size);
    const size_t first = input.find('\n');
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\n', first + 1);
    const std::string section = first == std::string::npos ? "system" : input.substr(0, first);
    const std::string key = second == std::string::npos ? "key" : input.substr(first + 1, second - first - 1);
    std::string value;
    if (profile_find_in_text(input, section.c_str(), key.c_str(), value)) (void)profile_int_of(value);
    if (profile_find_in_text(input, "punkt", "num_01", value)) (void)profile_int_of(value);
    return 0;
}
