#pragma once

#include <QCoro/QCoroTask>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace brivan::ui {

// A view-model operation as the markup names it: a public Q_INVOKABLE (or slot) of the view model
// that returns nothing or a QCoro::Task<>. Of the overloads by that name, the one taking the most of
// the given arguments is called, with the first that many: an event's sender and arguments reach an
// operation that takes them, and one that takes none is called without.
class Operation {
public:
    // Null, with the reason in `error`, when the view model has no such operation.
    static std::optional<Operation> Find(const QObject &viewModel, const QString &name, int argumentCount,
                                         QString &error);

    // Calls it and hands back what it returned; an operation that returns nothing has finished when
    // it returns. Throws std::invalid_argument when an argument cannot become its parameter's type.
    QCoro::Task<> Call(QObject &viewModel, const QVariantList &arguments) const;

    // "IArtboardsViewModel.Load", for messages.
    QString Describe(const QObject &viewModel) const;

private:
    explicit Operation(QMetaMethod method) : m_method(method) {}

    QMetaMethod m_method;
};

} // namespace brivan::ui
