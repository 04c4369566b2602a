// File names and folders as the modules need them on this platform: the module's and the host
// program's file names, the user's documents folder, folder creation, and file lookup without
// regard to letter case in each path component (on Windows `Gauges` and `gauges` are the same
// folder, and the files of a simulator folder are spelled both ways).
#pragma once

#include <cstddef>
#include <cstdio>

// Full file name of the shared library (or program) that contains `address`. False when it
// cannot be found or does not fit into size bytes with its terminator.
bool module_file_name(const void* address, char* buffer, size_t size);

// Full file name of the simulator program: the host's own answer when it gives one, else the
// running executable.
bool program_file_name(char* buffer, size_t size);

// The user's documents folder without a trailing '/': XDG_DOCUMENTS_DIR, else the entry of the
// user-dirs file, else $HOME/Documents.
bool documents_folder(char* buffer, size_t size);

// Creates the folder (and its missing parents); true when it exists afterwards.
bool make_folders(const char* path);

// Resolves `path` component by component: a component that exists as spelled is kept, else the
// first entry of its folder that matches without regard to case is taken, else the rest stays
// as spelled. False (and an empty result) when the result does not fit into size bytes.
bool resolve_path_case(const char* path, char* out, size_t size);

// fopen after resolve_path_case; null when the file cannot be opened.
FILE* open_file(const char* path, const char* mode);

// Appends text to the zero-terminated string in buffer. On overflow the buffer is left empty
// and false is returned (a path that does not fit is a path that is not found, never a cut one).
bool append_path(char* buffer, size_t size, const char* text);
