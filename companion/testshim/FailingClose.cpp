// Makes close() fail with EIO for a file open for writing whose path ends with the text of
// BRIVAN_FAIL_CLOSE_SUFFIX; the file is closed all the same. Every other close is the system's.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool ShouldFail(int fd) {
    const char *suffix = std::getenv("BRIVAN_FAIL_CLOSE_SUFFIX");
    const int flags = ::fcntl(fd, F_GETFL);
    if (!suffix || *suffix == '\0' || flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        return false;
    }
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(length);
    const std::size_t wanted = std::strlen(suffix);
    return size >= wanted && std::memcmp(path + size - wanted, suffix, wanted) == 0;
}

} // namespace

extern "C" int close(int fd) {
    using Close = int (*)(int);
    static const Close system = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    const bool fail = ShouldFail(fd);
    const int result = system(fd);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}
