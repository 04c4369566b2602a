#include "platform/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lock files this process holds, with the number of FileLocks on each.
std::mutex held_mutex;
std::map<std::string, int>& held_locks() {
    static std::map<std::string, int> held;
    return held;
}

}  // namespace

void remove_stale_temporaries(const std::string& path) {
    const std::string prefix = name_of(path) + temporary_infix;
    std::error_code ec;
    for (fs::directory_iterator it(folder_of(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // PID.RANDOM: a writer that still runs keeps its temporary.
        const std::string rest = name.substr(prefix.size());
        char* end_of_pid = nullptr;
        errno = 0;
        const long pid = std::strtol(rest.c_str(), &end_of_pid, 10);
        if (end_of_pid == rest.c_str() || *end_of_pid != '.' || errno != 0 || pid <= 0) continue;
        if (static_cast<pid_t>(pid) == ::getpid()) continue;
        if (static_cast<long>(static_cast<pid_t>(pid)) == pid && ::kill(static_cast<pid_t>(pid), 0) == 0) continue;
        if (errno == EPERM) continue;  // alive, another user's
        ::unlink(it->path().c_str());
    }
}

int replace_file_whole(const std::string& path, const std::string& bytes) {
    remove_stale_temporaries(path);
    std::string temp = path + temporary_infix + std::to_string(::getpid()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    struct stat st {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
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
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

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
    fd_ = ::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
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
    if (fd_ < 0) return;
    if (found != held_locks().end()) held_locks().erase(found);
    ::close(fd_);  // releases the lock; the lock file stays for the next writer
}
