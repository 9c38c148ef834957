#pragma once

#include <QObject>
#include <QString>

#include <concepts>
#include <utility>

namespace brivan::app {

// Base of every view model: announces property changes by name.
//
// Q_PROPERTY names are the announced names ("IsLoggedIn"). QML follows a property through its own
// NOTIFY signal, so every announcement is also turned into the notify signal of the property of
// that name, and an announcement with an empty name into the notify signals of all of them. Notify
// signals of bound properties take no arguments.
//
// View models are owned by shared pointers, never by the markup: each one tells the QML engine so
// when it is made, so no garbage collection deletes it, however the markup came to hold it.
class NotificationBase : public QObject {
    Q_OBJECT

public:
    ~NotificationBase() override = default;

    // Announces the change unless nobody listens (a signal without receivers costs nothing).
    void RaisePropertyChanged(const QString &name);

signals:
    void PropertyChanged(const QString &name);

protected:
    explicit NotificationBase(QObject *parent = nullptr);

    // Stores the value and announces it; false and nothing announced when it equals the stored one.
    // Equality is the type's own: values for numbers, enumerations, dates and texts (texts exactly),
    // identity for pointers to objects.
    template <std::equality_comparable T, typename U>
    bool SetProperty(T &storage, U &&value, const QString &name) {
        if (storage == value) {
            return false;
        }
        storage = std::forward<U>(value);
        RaisePropertyChanged(name);
        return true;
    }

    // For a property whose storage lives in another object: runs the setter only when the values differ.
    template <std::equality_comparable T, std::invocable Setter>
    bool SetProperty(const T &currentValue, const T &newValue, Setter &&setter, const QString &name) {
        if (currentValue == newValue) {
            return false;
        }
        std::forward<Setter>(setter)();
        RaisePropertyChanged(name);
        return true;
    }

private:
    void NotifyBindings(const QString &name);
};

} // namespace brivan::app
