/*
 * Keeps one view-model resolver per QML engine in a named child object of that engine. Setting and
 * reading both go through the same lookup, so a replacement serves the next resolution.
 */
#include "ViewModelResolution.h"

#include <QQmlEngine>

namespace brivan::ui {

namespace {

// Lives as a child of its engine, so the resolver goes with it.
class ResolverHolder : public QObject {
    Q_OBJECT

public:
    ResolverHolder(QQmlEngine &engine, std::shared_ptr<app::IViewModelResolver> resolver)
        : QObject(&engine), m_resolver(std::move(resolver)) {
        // Holder searches by this name, so the two literals must stay equal.
        setObjectName(QStringLiteral("brivanViewModelResolver"));
    }
    std::shared_ptr<app::IViewModelResolver> m_resolver;
};

ResolverHolder *Holder(const QQmlEngine &engine) {
    return engine.findChild<ResolverHolder *>(QStringLiteral("brivanViewModelResolver"),
                                              Qt::FindDirectChildrenOnly);
}

} // namespace

void SetViewModelResolver(QQmlEngine &engine, std::shared_ptr<app::IViewModelResolver> resolver) {
    if (ResolverHolder *holder = Holder(engine)) {
        // Reusing the holder keeps the lookup unambiguous: a second child by that name could leave
        // the old resolver being found.
        holder->m_resolver = std::move(resolver);
        return;
    }
    new ResolverHolder(engine, std::move(resolver));
}

std::shared_ptr<app::IViewModelResolver> ViewModelResolver(const QQmlEngine &engine) {
    ResolverHolder *holder = Holder(engine);
    return holder ? holder->m_resolver : nullptr;
}

} // namespace brivan::ui

#include "ViewModelResolution.moc"
