#pragma once

#include <QHash>
#include <QMetaType>

#include <memory>
#include <type_traits>

namespace brivan::app {

// Records of the web API and the document model (a project, an artboard, a message) reach the
// markup as they are: plain structs held as std::shared_ptr<const T>, with a Q_GADGET and one
// Q_PROPERTY MEMBER for each field a page shows:
//
//     struct ArtboardRef {
//         Q_GADGET
//         Q_PROPERTY(QString Name MEMBER Name)
//     public:
//         QString Id;
//         QString Name;
//     };
//     Q_DECLARE_METATYPE(std::shared_ptr<const brivan::xd::ArtboardRef>)
//
// A binding reads the fields through the shared pointer, and the record keeps its identity on the
// way back (a selection hands the same pointers back to the view model). Lists of records register
// their record type themselves; a view model property of a record type needs RegisterRecord<T>()
// once, in the user interface's start-up.

template <typename T>
concept Gadget = requires {
    T::staticMetaObject;
}
&&bool(QtPrivate::IsGadgetHelper<T>::IsRealGadget);

// How a binding reads a shared record held in a QVariant.
struct RecordType {
    const QMetaObject *metaObject;
    // The record a QVariant's std::shared_ptr<const T> points to; null for an empty pointer.
    const void *(*record)(const QVariant &value);
};

namespace detail {
inline QHash<int, RecordType> &RecordTypes() {
    static QHash<int, RecordType> types;
    return types;
}
} // namespace detail

template <Gadget T> void RegisterRecord() {
    const int id = QMetaType::fromType<std::shared_ptr<const T>>().id();
    detail::RecordTypes().insert(id,
                                 RecordType{&T::staticMetaObject, [](const QVariant &value) -> const void * {
                                                return value.value<std::shared_ptr<const T>>().get();
                                            }});
}

// Null when the value holds no registered record type.
inline const RecordType *FindRecordType(QMetaType type) {
    const auto &types = detail::RecordTypes();
    const auto found = types.constFind(type.id());
    return found == types.cend() ? nullptr : &*found;
}

} // namespace brivan::app
