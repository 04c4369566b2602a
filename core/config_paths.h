// The module's folders and the full paths of its data files, built once at start into fixed
// buffers of 260 bytes (terminator included). Paths use '/', and folder paths end with '/'. A
// path that would not fit stays empty: the file is then not found, never half-named.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t path_capacity = 260;

// Fills every path buffer (module start, first step).
void build_paths();

// As build_paths, from given file names of the module and of the host program (null = not
// obtained). build_paths asks the platform for them.
void build_paths_from(const char* module_file, const char* program_file);

const char* module_folder();
const char* config_folder();
const char* sound_folder();
const char* host_gauges_folder();
const char* settings_file_path();
const char* ap_coef_file_path();
const char* joy_config_path();
const char* punched_card_path();
const char* rsbn_beacons_path();
// The Volmar_MSRP folder of the user's documents; empty when there is no documents folder, so
// the recorder finds no place to create its file.
const char* recorder_folder();

// Sound folder + name in one shared buffer that the next call overwrites; empty when the sound
// folder is empty or the name does not fit.
const char* sound_file_path(const char* name);
