#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivan::ui {

// The page types the frame can show: each registered name ("Views.Xd.ProjectsPage") maps to the
// markup whose root is the page.
class PageRegistry {
public:
    // A name registered twice keeps the later markup.
    void Register(const QString &pageType, const QUrl &markup);
    std::optional<QUrl> Find(const QString &pageType) const;

private:
    QHash<QString, QUrl> m_markup;
};

} // namespace brivan::ui
