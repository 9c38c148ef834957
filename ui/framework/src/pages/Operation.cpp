/*
 * Turns an operation name into a call through Qt's meta-object system. Find picks one overload and
 * checks its return type and parameter count; Call relies on those checks, converts the arguments
 * and invokes the method. Both kinds of operation come back as a task, so the caller awaits them
 * alike.
 */
#include "Operation.h"

#include <array>
#include <stdexcept>

namespace brivan::ui {

namespace {

// Sizes both arrays in Call and must match the passed[0] to passed[9] written out there.
constexpr int MaximumArguments = 10;

bool ReturnsNothing(const QMetaMethod &method) {
    return method.returnMetaType().id() == QMetaType::Void;
}

bool ReturnsTask(const QMetaMethod &method) {
    return method.returnMetaType() == QMetaType::fromType<QCoro::Task<>>();
}

// The co_return makes this a coroutine, so awaiting its task ends normally with nothing left to
// run.
QCoro::Task<> Finished() {
    co_return;
}

} // namespace

std::optional<Operation> Operation::Find(const QObject &viewModel, const QString &name, int argumentCount,
                                         QString &error) {
    const QMetaObject *meta = viewModel.metaObject();
    const QByteArray wanted = name.toUtf8();
    std::optional<QMetaMethod> best;
    bool named = false;
    // Starting past QObject's own methods keeps markup from naming deleteLater and the like;
    // methods inherited from classes in between still count.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != wanted || method.access() != QMetaMethod::Public ||
            method.methodType() == QMetaMethod::Signal) {
            continue;
        }
        named = true;
        // With two arguments given and overloads taking none, one and three, the one-parameter
        // overload wins. On a tie the first found stays, since parameter types are not compared.
        if (method.parameterCount() <= argumentCount &&
            (!best || method.parameterCount() > best->parameterCount())) {
            best = method;
        }
    }
    const QString owner = QString::fromLatin1(meta->className());
    if (!best) {
        error = named ? QStringLiteral("%1.%2 takes more than the %3 arguments given")
                            .arg(owner, name)
                            .arg(argumentCount)
                      : QStringLiteral("%1 has no operation \"%2\"").arg(owner, name);
        return std::nullopt;
    }
    // Only the chosen overload is checked: a wrong return type is an error, not a reason to fall
    // back to a shorter overload.
    if (!ReturnsNothing(*best) && !ReturnsTask(*best)) {
        error = QStringLiteral("%1.%2 returns %3: an operation returns nothing or QCoro::Task<>")
                    .arg(owner, name, QString::fromLatin1(best->typeName()));
        return std::nullopt;
    }
    if (best->parameterCount() > MaximumArguments) {
        error = QStringLiteral("%1.%2 takes more than %3 arguments").arg(owner, name).arg(MaximumArguments);
        return std::nullopt;
    }
    return Operation(*best);
}

QCoro::Task<> Operation::Call(QObject &viewModel, const QVariantList &arguments) const {
    // The generic arguments hold only pointers, so these values must stay in place until the
    // direct invocation returns. Entries of `passed` left at their default mark the end of the
    // arguments.
    std::array<QVariant, MaximumArguments> values;
    std::array<QGenericArgument, MaximumArguments> passed;
    for (int i = 0; i < m_method.parameterCount(); ++i) {
        const QMetaType type = m_method.parameterMetaType(i);
        QVariant &value = values[static_cast<std::size_t>(i)];
        value = arguments.value(i);
        // A QVariant parameter takes the variant itself, so its own address is passed, not that of
        // its content.
        if (type == QMetaType::fromType<QVariant>()) {
            passed[static_cast<std::size_t>(i)] = QGenericArgument("QVariant", &value);
            continue;
        }
        // Converts the local copy, leaving the caller's list unchanged. Call is no coroutine, so a
        // failure throws here, before the operation has started, and not at the await.
        if (value.metaType() != type && !value.convert(type)) {
            throw std::invalid_argument(QStringLiteral("Argument %1 of %2 cannot be a %3")
                                            .arg(i + 1)
                                            .arg(Describe(viewModel), QString::fromLatin1(type.name()))
                                            .toStdString());
        }
        passed[static_cast<std::size_t>(i)] = QGenericArgument(type.name(), value.constData());
    }
    const auto call = [&](QGenericReturnArgument result) {
        // Only a method that exists with these parameters is ever called, so this cannot fail.
        m_method.invoke(&viewModel, Qt::DirectConnection, result, passed[0], passed[1], passed[2], passed[3],
                        passed[4], passed[5], passed[6], passed[7], passed[8], passed[9]);
    };
    if (ReturnsNothing(m_method)) {
        call(QGenericReturnArgument());
        return Finished();
    }
    // The invocation assigns the operation's task to this empty one through the pointer.
    QCoro::Task<> task;
    // The name the method itself declares, so the invocation matches it however it is spelled.
    call(QGenericReturnArgument(m_method.typeName(), &task));
    return task;
}

QString Operation::Describe(const QObject &viewModel) const {
    return QStringLiteral("%1.%2").arg(QString::fromLatin1(viewModel.metaObject()->className()),
                                       QString::fromLatin1(m_method.name()));
}

} // namespace brivan::ui
