// Files written whole, and the lock that serialises the writers of one file.
//
// A file is never written in place: the bytes go to a temporary file in the same folder, are
// flushed to the disk, and the temporary then replaces the file in one rename. A writer that
// fails (a full disk, a folder it may not write) or is killed leaves the previous file as it
// was. Temporary files are named TARGET.volmar-tmp.PID.RANDOM; a temporary of a writer that is
// no longer running is removed by the next write of the same file, so killed writers never pile
// up copies beside it.
//
// A read-modify-write of a file shared by several programs (the punched card, a settings file)
// holds a FileLock for the whole cycle: an advisory lock on TARGET.lock beside the file, which
// every writer of the project takes, so two writers at once serialise instead of losing an
// update. The lock is taken again without waiting by the process that already holds it.
#pragma once

#include <cstdint>
#include <string>

// The temporary-file name pattern: TARGET + temporary_infix + PID.RANDOM.
inline constexpr const char* temporary_infix = ".volmar-tmp.";

// Replaces path with bytes as described above. Returns 0 when written, else the errno value of
// the step that failed (the previous file is then untouched). A new file gets the mode of the
// file it replaces, else the usual mode of a new file.
int replace_file_whole(const std::string& path, const std::string& bytes);

// Removes the temporaries of path whose writers are no longer running; replace_file_whole calls
// it before each write.
void remove_stale_temporaries(const std::string& path);

class FileLock {
public:
    // Waits until the lock of path is free, then holds it until destroyed. locked() is false
    // (and error() the errno value) when the lock file cannot be created.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return handle_ >= 0 || nested_; }
    int error() const { return error_; }
    static std::string lock_path(const std::string& path) { return path + ".lock"; }

private:
    std::string lock_path_;
    intptr_t handle_ = -1;  // the lock file's descriptor (a handle on Windows)
    bool nested_ = false;
    int error_ = 0;
};
