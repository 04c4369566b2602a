/*
 * Replaces a file by renaming a finished copy over it, and makes writers take turns through a lock
 * file. A replacement clears leftovers of ended processes, writes and flushes its temporary, and
 * renames it once that has succeeded; a failed attempt deletes the temporary again. The steps
 * report errno values, into which the Windows half translates its own error codes. The lock
 * objects share one table, guarded by a mutex, of the lock files this process holds; replacing a
 * file takes no lock itself, so the caller must.
 */
#include "platform/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Both separators count on either platform. "cards/a.txt" gives "cards", "/a.txt" gives "/"
// instead of an empty name, and "a.txt" gives ".", so the result can be opened as a folder.
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lock files this process holds.
std::mutex held_mutex;
// Maps a lock file's path to its number of holders here. Take held_mutex before touching it.
std::map<std::string, int>& held_locks() {
    static std::map<std::string, int> held;
    return held;
}

#ifdef _WIN32

long current_pid() { return static_cast<long>(::GetCurrentProcessId()); }

bool process_running(long pid) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // An invalid parameter is how Windows reports an id that no process has. Other failures count
    // as running, so a doubtful temporary is kept.
    if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it runs
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

int errno_of(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    default: return EIO;
    }
}

// Creates a new temporary file with the given prefix and writes the bytes to it; the name it got.
int write_temporary(const std::string& prefix, const std::string& bytes, std::string& name) {
    std::random_device seed;
    std::mt19937 random(seed());
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(random() & 0xFFFFFFu));
        name = prefix + suffix;
        file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A name already taken leads to another random suffix, up to 100 tries; a different
        // failure would only repeat, so it is returned at once.
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return errno_of(::GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE) return EEXIST;
    size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        // WriteFile counts in 32 bits, so large contents go in pieces of at most 1 GiB: 2.5 GiB
        // takes three passes.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) error = errno_of(::GetLastError());
        done += written;
    }
    // The bytes must be on the disk before the caller renames, or a crash could leave the new name
    // on incomplete contents.
    if (error == 0 && !::FlushFileBuffers(file)) error = errno_of(::GetLastError());
    if (!::CloseHandle(file) && error == 0) error = errno_of(::GetLastError());
    return error;
}

int rename_over(const std::string& from, const std::string& to) {
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0
                                                                                                          : errno_of(::GetLastError());
}

intptr_t open_lock(const std::string& path, int& error) {
    // Sharing everything lets other writers open the file too, so that they wait in LockFileEx
    // instead of failing here.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = errno_of(::GetLastError());
        return -1;
    }
    OVERLAPPED whole {};
    // Without the fail-immediately flag this call blocks until the lock is free. The range covers
    // the whole file, and may do so even while the file is empty.
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        error = errno_of(::GetLastError());
        ::CloseHandle(file);
        return -1;
    }
    return reinterpret_cast<intptr_t>(file);
}

void close_lock(intptr_t handle) { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

#else

long current_pid() { return static_cast<long>(::getpid()); }

bool process_running(long pid) {
    // A number too large for pid_t would be cut to some other process's id: with 32 bits,
    // 4294967297 would become 1.
    if (static_cast<long>(static_cast<pid_t>(pid)) != pid) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;  // EPERM: another user's
}

int write_temporary(const std::string& prefix, const std::string& bytes, std::string& name) {
    name = prefix + "XXXXXX";
    // mkstemp replaces the six X in place, so name holds the real file name afterwards.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return errno;
    // The new file gets the mode of the one it replaces, else the usual mode of a new file.
    const std::string target = prefix.substr(0, prefix.rfind(temporary_infix));
    struct stat st {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 the new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal interrupted the call before a byte was written, so the same piece is tried
            // again. Short writes are continued through done.
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int rename_over(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

intptr_t open_lock(const std::string& path, int& error) {
    // Close-on-exec keeps a program started from here from inheriting the descriptor, which would
    // hold the lock after this process had let it go.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = errno;
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

void close_lock(intptr_t handle) { ::close(static_cast<int>(handle)); }  // releases the lock

#endif

}  // namespace

void remove_stale_temporaries(const std::string& path) {
    const std::string prefix = name_of(path) + temporary_infix;
    std::error_code ec;
    // The error-code forms do not throw: a folder that cannot be read ends the loop, and the
    // cleanup is simply skipped.
    for (fs::directory_iterator it(folder_of(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // PID.RANDOM: a writer that still runs keeps its temporary.
        const std::string rest = name.substr(prefix.size());
        char* end_of_pid = nullptr;
        errno = 0;
        const long pid = std::strtol(rest.c_str(), &end_of_pid, 10);
        // For "123.ab12cd" the number is 123 and parsing stops at the dot. Names without such a
        // number are left alone, as are overflowing ones; zero and negative values must not reach
        // kill, where they mean process groups.
        if (end_of_pid == rest.c_str() || *end_of_pid != '.' || errno != 0 || pid <= 0) continue;
        // This process's own temporaries stay, since another thread may be writing one.
        if (pid == current_pid() || process_running(pid)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

int replace_file_whole(const std::string& path, const std::string& bytes) {
    remove_stale_temporaries(path);
    std::string temp;
    int error = write_temporary(path + temporary_infix + std::to_string(current_pid()) + ".", bytes, temp);
    if (error == 0) error = rename_over(temp, path);
    if (error != 0 && !temp.empty()) {
        std::error_code ignored;
        fs::remove(temp, ignored);
    }
    return error;
}

// A second lock on the same file within this process would wait for the first one for ever,
// because the system lock belongs to the separately opened file. The table catches this and turns
// the new object into a nested one without a handle. Its key is the path text, so nesting is
// recognised only for the same spelling.
FileLock::FileLock(const std::string& path) : lock_path_(lock_path(path)) {
    {
        const std::lock_guard<std::mutex> guard(held_mutex);
        auto found = held_locks().find(lock_path_);
        if (found != held_locks().end()) {
            ++found->second;
            nested_ = true;
            return;
        }
    }
    // The mutex is free during this wait, so other threads can still take or release locks on
    // other files.
    handle_ = open_lock(lock_path_, error_);
    if (handle_ < 0) return;
    const std::lock_guard<std::mutex> guard(held_mutex);
    held_locks()[lock_path_] = 1;
}

FileLock::~FileLock() {
    const std::lock_guard<std::mutex> guard(held_mutex);
    auto found = held_locks().find(lock_path_);
    if (nested_) {
        if (found != held_locks().end()) --found->second;
        return;
    }
    // Taking the lock failed, so there is neither a table entry nor a handle of this object to
    // give back.
    if (handle_ < 0) return;
    if (found != held_locks().end()) held_locks().erase(found);
    close_lock(handle_);  // the lock file stays for the next writer
}
