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

// A name inside a folder that the caller holds open. Whatever replaces a folder of the path by a
// symbolic link after the guard looked, an operation on the entry still happens in the folder the
// walk reached.
struct Entry {
    int folder = -1;
    QByteArray name;
};

// Opens the folder at the absolute path one component at a time from "/", never through a
// symbolic link. A path that is whole and free of links is opened by OpenWholeFolder; what that
// refuses is walked component by component, which says why. Throws PathRefused.
Descriptor OpenFolder(const QString &path);

// The folder at the absolute path opened in one call, the system refusing a symbolic link at any
// of its components (from "/" on) just as OpenFolder does; an invalid descriptor when that call
// fails for whatever reason (a component missing, a link, a system without the call).
Descriptor OpenWholeFolder(const QString &path);

} // namespace brivan::companion
