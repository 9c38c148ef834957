#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace brivan::companion {

// An open file descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(Descriptor &&other) noexcept;
    Descriptor &operator=(Descriptor &&other) noexcept;
    int Get() const { return m_fd; }
    // Gives up the descriptor without closing it.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// A name inside a folder that the caller holds open. Whatever replaces a folder of the path by a
// symbolic link after the guard looked, an operation on the entry still happens in the folder the
// walk reached.
struct Entry {
    int folder = -1;
    QByteArray name;
};

// Opens the folder at the absolute path one component at a time from "/", never through a
// symbolic link; with makeMissing, missing folders are made (0700) on the way. Throws PathRefused.
Descriptor OpenFolder(const QString &path, bool makeMissing = false);

// The folders one request works in, each reached as OpenFolder reaches it: one component at a time
// from "/", never through a symbolic link. The folders of the last walk stay open, so the next
// path walks on from the deepest folder the two share instead of from "/" again: the many files
// of one folder cost one walk, and a request's source and target share the walk to their common
// folder. A walk lasts one request; the request's checks have been made before it starts.
class FolderWalk {
public:
    // The folder at the absolute path, as a descriptor of its own. Throws PathRefused.
    Descriptor Open(const QString &path);

private:
    // "/" first, then each folder below the one before, with its name.
    std::vector<std::pair<QByteArray, Descriptor>> m_chain;
};

} // namespace brivan::companion
