/*
 * Keeps one target property in step with a value found by walking a property path. Refresh drops
 * the old subscriptions, Walk reads the path step by step and subscribes to the objects it passes,
 * and Apply converts the result and writes it to the target. Source signals lead back to Refresh,
 * while a change of the target in two-way mode goes through WriteBack to the last object on the
 * path. Nothing is read until Active holds, which needs componentComplete and, inside a control,
 * an initialised BindingSet. Until then the setters only store their values.
 */
#include "Bind.h"

#include "bindings/ConverterRegistry.h"
#include "bindings/Visibility.h"
#include "core/Spawn.h"
#include "pages/UserControl.h"
#include "viewmodels/Records.h"

#include <QQmlInfo>
#include <QQuickItem>
#include <QScopedValueRollback>

namespace brivan::ui {

namespace {

// Null both for a value that is not a QObject pointer and for a pointer that is null, so callers
// need one test.
QObject *AsObject(const QVariant &value) {
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject) ? value.value<QObject *>()
                                                                          : nullptr;
}

// A variant holding a null raw pointer counts as missing too. A null record pointer does not, so
// Walk tests that one itself.
bool IsMissing(const QVariant &value) {
    return !value.isValid() || value.isNull();
}

UserControl *EnclosingControl(QObject *object) {
    // The target itself is skipped: a bind on a control's property is written by the page around it.
    auto next = [](QObject *current) -> QObject * {
        // The visual parent goes first, because an item's QObject parent can be a different
        // object. Objects that are not items, or have no visual parent, fall back to the QObject
        // parent.
        if (auto *item = qobject_cast<QQuickItem *>(current); item && item->parentItem()) {
            return item->parentItem();
        }
        return current->parent();
    };
    for (QObject *current = object ? next(object) : nullptr; current; current = next(current)) {
        if (auto *control = qobject_cast<UserControl *>(current)) {
            return control;
        }
    }
    return nullptr;
}

// The signature must match a declared slot in normalised form. Otherwise indexOfSlot gives -1 and
// the resulting invalid method makes connect fail.
QMetaMethod SlotOf(const char *signature) {
    return Bind::staticMetaObject.method(Bind::staticMetaObject.indexOfSlot(signature));
}

} // namespace

Bind::Bind(QObject *parent) : QObject(parent) {}

Bind::~Bind() = default;

void Bind::SetPath(const QString &path) {
    if (path == m_path) {
        return;
    }
    m_path = path;
    m_names = path.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    emit pathChanged();
    if (Active()) {
        Refresh();
    }
}

void Bind::SetMode(Mode mode) {
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    emit modeChanged();
    if (Active()) {
        Refresh();
    }
}

void Bind::SetSource(const QVariant &source) {
    m_hasSource = true;
    m_source = source;
    // The previous source must no longer be able to clear the new one when it is destroyed.
    disconnect(m_sourceGone);
    m_sourceObject = AsObject(source);
    if (m_sourceObject) {
        m_sourceGone = connect(m_sourceObject, &QObject::destroyed, this, &Bind::OnSourceDestroyed);
    }
    // OnSourceDestroyed takes the bind out of the set, so a new source has to put it back. Add
    // ignores a bind that is still there.
    if (m_complete && m_host) {
        m_host->Bindings().Add(this);
    }
    emit sourceChanged();
    if (Active()) {
        Refresh();
    }
}

// m_hasSource stays true, so Root gives an invalid value afterwards instead of falling back to the
// control's view model.
void Bind::OnSourceDestroyed() {
    // The source is read as missing from now on, and nothing is left to follow or update.
    m_source = QVariant();
    m_sourceObject = nullptr;
    Unsubscribe();
    if (m_host) {
        m_host->Bindings().Remove(this);
    }
}

void Bind::SetConverter(const QString &key) {
    if (key == m_converter) {
        return;
    }
    m_converter = key;
    emit converterChanged();
    if (Active()) {
        Refresh();
    }
}

void Bind::SetConverterParameter(const QVariant &parameter) {
    m_converterParameter = parameter;
    emit converterParameterChanged();
    if (Active()) {
        Refresh();
    }
}

void Bind::setTarget(const QQmlProperty &target) {
    m_target = target;
    // Connected in every mode, since the mode may change later. OnTargetChanged does the
    // filtering.
    m_target.connectNotifySignal(this, SLOT(OnTargetChanged()));
}

void Bind::componentComplete() {
    m_complete = true;
    m_host = EnclosingControl(m_target.object());
    if (m_host) {
        // Add evaluates the bind at once if the set is already initialised. Otherwise the first
        // read waits for the set's Update.
        m_host->Bindings().Add(this);
    } else if (m_hasSource) {
        m_standaloneInitialized = true;
        Refresh();
    } else {
        qmlWarning(this) << "Bind on \"" << m_target.name()
                         << "\" is outside any page or control and has no source to read";
    }
}

bool Bind::Active() const {
    if (!m_complete) {
        return false;
    }
    return m_host ? m_host->Bindings().IsInitialized() : m_standaloneInitialized;
}

QVariant Bind::Root() const {
    return m_hasSource ? m_source : QVariant::fromValue<QObject *>(m_host.data());
}

// Without a source the walk starts at the control, so the view model is itself a step:
// "Filter.Search" becomes viewModel, Filter, Search. With a source it stays Filter, Search, and an
// empty path gives no steps at all.
QStringList Bind::Names() const {
    return m_hasSource ? m_names : QStringList{QStringLiteral("viewModel")} + m_names;
}

void Bind::Refresh() {
    if (!m_target.isValid()) {
        return;
    }
    // Objects along the path may have been replaced, so the subscriptions are rebuilt on each
    // read. In OneTime mode none are made again.
    Unsubscribe();
    std::vector<Step> steps;
    if (Walk(m_mode != Mode::OneTime, steps)) {
        Apply(m_lastValue);
    }
}

bool Bind::Walk(bool track, std::vector<Step> &steps) {
    QVariant value = Root();
    for (const QString &name : Names()) {
        if (IsMissing(value)) {
            // m_lastValue and the target stay as they were. The holders already passed keep their
            // subscriptions, so a tracked bind is read again when the missing object appears.
            return false;
        }
        if (track) {
            Subscribe(value, name);
        }
        steps.push_back({value, name});
        if (const app::RecordType *record = app::FindRecordType(value.metaType())) {
            const void *fields = record->record(value);
            if (fields == nullptr) {
                return false;
            }
            const int index = record->metaObject->indexOfProperty(name.toUtf8().constData());
            if (index < 0) {
                qmlWarning(this) << record->metaObject->className() << " has no property \"" << name << "\"";
                // An unknown name acts as a missing value: as the last name it gives the target
                // its default, while earlier in the path the next round returns false.
                value = QVariant();
                continue;
            }
            value = record->metaObject->property(index).readOnGadget(fields);
        } else if (QObject *object = AsObject(value)) {
            const int index = object->metaObject()->indexOfProperty(name.toUtf8().constData());
            if (index < 0) {
                qmlWarning(this) << object->metaObject()->className() << " has no property \"" << name
                                 << "\"";
                value = QVariant();
                continue;
            }
            value = object->metaObject()->property(index).read(object);
        } else if (const QMetaObject *meta = value.metaType().metaObject();
                   meta && value.metaType().flags().testFlag(QMetaType::IsGadget)) {
            const int index = meta->indexOfProperty(name.toUtf8().constData());
            value = index < 0 ? QVariant() : meta->property(index).readOnGadget(value.constData());
        } else {
            qmlWarning(this) << "cannot read \"" << name << "\" from a " << value.typeName();
            value = QVariant();
        }
    }
    m_lastValue = value;
    return true;
}

void Bind::Subscribe(const QVariant &holder, const QString &name) {
    QObject *object = AsObject(holder);
    if (object == nullptr) {
        return;
    }
    // Both ways a change can be told: the view models' announcement by name, and the property's
    // own notify signal (a list's count, a control's property, a view model raising it alone).
    const QMetaObject *meta = object->metaObject();
    const int announcement = meta->indexOfSignal("PropertyChanged(QString)");
    if (announcement >= 0) {
        m_subscriptions.push_back(
            {object, name,
             connect(object, meta->method(announcement), this, SlotOf("OnSourceAnnounced(QString)"))});
    }
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    // When the notify signal is PropertyChanged itself, the connection above already covers it,
    // and a second one would refresh without checking the announced name.
    if (index >= 0 && meta->property(index).hasNotifySignal() &&
        meta->property(index).notifySignalIndex() != announcement) {
        m_subscriptions.push_back(
            {object, name,
             connect(object, meta->property(index).notifySignal(), this, SlotOf("OnSourceNotified()"))});
    }
}

void Bind::Unsubscribe() {
    for (const auto &subscription : m_subscriptions) {
        disconnect(subscription.connection);
    }
    m_subscriptions.clear();
}

void Bind::OnSourceAnnounced(const QString &name) {
    QObject *announcer = sender();
    for (const auto &subscription : m_subscriptions) {
        if (subscription.object == announcer && (name.isEmpty() || name == subscription.name)) {
            Refresh();
            // Refresh has rebuilt m_subscriptions, so the loop's iterators are invalid and it must
            // not go on.
            return;
        }
    }
}

void Bind::OnSourceNotified() {
    Refresh();
}

const IValueConverter *Bind::NamedConverter() {
    const IValueConverter *converter = ConverterRegistry::Application().Find(m_converter);
    if (converter == nullptr) {
        qmlWarning(this) << "No value converter has the key \"" << m_converter << "\"";
    }
    return converter;
}

// Takes a copy, so m_lastValue keeps the source's own value from before any conversion.
void Bind::Apply(QVariant value) {
    if (!m_converter.isEmpty()) {
        const IValueConverter *converter = NamedConverter();
        if (converter == nullptr) {
            return;
        }
        try {
            value = converter->Convert(value, m_converterParameter);
        } catch (...) {
            // The target keeps its old value when a converter throws.
            ReportUnhandled(std::current_exception());
            return;
        }
    }
    const QMetaType targetType = m_target.propertyMetaType();
    // Remembered for WriteBack, which has to turn the boolean back into a Visibility. Here
    // Collapsed is written as false.
    m_shownAsVisibility =
        targetType == QMetaType::fromType<bool>() && value.metaType() == QMetaType::fromType<Visibility>();
    if (m_shownAsVisibility) {
        value = value.value<Visibility>() == Visibility::Visible;
    }
    const bool takesAnything =
        targetType == QMetaType::fromType<QVariant>() || targetType.id() == qMetaTypeId<QJSValue>();
    // An unset value becomes the default of the target's type, such as 0 for an int. Targets of
    // type QVariant or QJSValue receive the invalid value itself.
    if (!value.isValid() && !takesAnything) {
        value = QVariant(targetType);
    }
    if (m_target.read() == value) {
        return;
    }
    // The write raises the target's notify signal. The flag makes OnTargetChanged ignore it, so a
    // value coming from the source is not sent back.
    QScopedValueRollback applying(m_applying, true);
    if (!m_target.write(value)) {
        qmlWarning(this) << "cannot set \"" << m_target.name() << "\" to a " << value.typeName();
    }
}

void Bind::OnTargetChanged() {
    if (m_applying || m_mode != Mode::TwoWay || !Active()) {
        return;
    }
    try {
        WriteBack();
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

void Bind::WriteBack() {
    std::vector<Step> steps;
    // Walks again to find the current holder and to bring m_lastValue up to date for the
    // comparison below. An empty path with a source has no property to write to.
    if (!Walk(false, steps) || steps.empty()) {
        return;
    }
    QObject *holder = AsObject(steps.back().holder);
    // Records and gadgets are held as values, so only a QObject holder can take the write.
    if (holder == nullptr) {
        qmlWarning(this) << "cannot write \"" << steps.back().name << "\" back into a value";
        return;
    }
    const QMetaObject *meta = holder->metaObject();
    const QMetaProperty property =
        meta->property(meta->indexOfProperty(steps.back().name.toUtf8().constData()));
    QVariant value = m_target.read();
    // Undoes Apply in reverse order: first the boolean becomes a Visibility, then the converter
    // turns that back into the source's value.
    if (m_shownAsVisibility) {
        value = QVariant::fromValue(value.toBool() ? Visibility::Visible : Visibility::Collapsed);
    }
    if (!m_converter.isEmpty()) {
        const IValueConverter *converter = NamedConverter();
        if (converter == nullptr) {
            return;
        }
        value = converter->ConvertBack(value, m_converterParameter);
    }
    // The source already holds this value, so writing it would only cause another announcement.
    if (m_lastValue == value) {
        return;
    }
    if (!property.isValid() || !property.write(holder, value)) {
        qmlWarning(this) << "cannot write \"" << steps.back().name << "\" back into " << meta->className();
    }
}

} // namespace brivan::ui
