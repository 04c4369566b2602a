// Path text in fixed-size buffers, shared by the platform implementations.
#pragma once

#include <cstddef>

// Copies text into buffer; false (and an empty buffer) when it does not fit with its terminator.
bool copy_path_text(const char* text, char* buffer, size_t size);
// Leaves the buffer empty and returns false: the result of every lookup that failed.
bool clear_path_text(char* buffer, size_t size);
