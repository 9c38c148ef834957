#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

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

// A name inside a folder that is held open. Whatever replaces a folder of the path by a symbolic
// link after the guard looked, an operation on the entry still happens in the folder the walk
// reached.
struct Entry {
    Descriptor folder;
    QByteArray name;
};

// Opens the folder at the absolute path one component at a time from "/", never through a
// symbolic link. Throws PathRefused.
Descriptor OpenFolder(const QString &path);

// The last component of the path within its opened parent folder. Throws PathRefused.
Entry OpenEntry(const QString &path);

} // namespace brivan::companion
