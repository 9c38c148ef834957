/*
 * Announces a property change twice over: first as PropertyChanged with the name, then as the
 * property's own notify signal, found through the meta-object. Listeners of PropertyChanged
 * therefore run before the bindings update.
 */
#include "NotificationBase.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QSet>

namespace brivan::app {

NotificationBase::NotificationBase(QObject *parent) : QObject(parent) {
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void NotificationBase::RaisePropertyChanged(const QString &name) {
    emit PropertyChanged(name);
    NotifyBindings(name);
}

void NotificationBase::NotifyBindings(const QString &name) {
    // metaObject is virtual, so properties declared by derived classes are found.
    const QMetaObject *meta = metaObject();
    const QMetaMethod announcement = QMetaMethod::fromSignal(&NotificationBase::PropertyChanged);

    auto emitNotify = [this, &announcement](const QMetaProperty &property, QSet<int> &emitted) {
        const QMetaMethod notify = property.notifySignal();
        // Only argument-free notify signals can be raised on their own; PropertyChanged itself
        // has already been emitted.
        if (!notify.isValid() || notify.parameterCount() != 0 || notify == announcement ||
            emitted.contains(notify.methodIndex())) {
            return;
        }
        // Properties may share one notify signal; remembering its index raises it once per
        // announcement.
        emitted.insert(notify.methodIndex());
        notify.invoke(this, Qt::DirectConnection);
    };

    QSet<int> emitted;
    if (name.isEmpty()) {
        // Starting after QObject's own properties leaves out objectName.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            emitNotify(meta->property(i), emitted);
        }
        return;
    }
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    // A name without a matching property gives -1, and only PropertyChanged goes out.
    if (index >= 0) {
        emitNotify(meta->property(index), emitted);
    }
}

} // namespace brivan::app
