/*
 * Stores markup URLs in a hash by page type; looking up an unregistered name gives nullopt, not an
 * empty URL.
 */
#include "PageRegistry.h"

namespace brivan::ui {

void PageRegistry::Register(const QString &pageType, const QUrl &markup) {
    m_markup.insert(pageType, markup);
}

std::optional<QUrl> PageRegistry::Find(const QString &pageType) const {
    const auto found = m_markup.constFind(pageType);
    if (found == m_markup.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace brivan::ui
