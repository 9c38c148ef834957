#include "TemporaryDirectory.h"

#include <exception>

namespace brivan::bundle {

TemporaryDirectory::TemporaryDirectory(const platform::FolderHandle &parent, QString name)
    : m_parent(parent.Duplicate()), m_name(std::move(name)) {}

TemporaryDirectory::~TemporaryDirectory() {
    Dispose();
}

void TemporaryDirectory::Dispose() {
    if (m_isDisposed) {
        return;
    }
    m_isDisposed = true;
    if (!Keep) {
        // What cannot be removed (no longer ours to remove, say) stays, without an error.
        try {
            m_parent.RemoveTree(m_name);
        } catch (const std::exception &) {
        }
    }
}

} // namespace brivan::bundle
