#pragma once

#include "ObservableListModel.h"
#include "Records.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace brivan::app {

namespace detail {
template <typename T> struct SharedItem : std::false_type {};
template <typename U> struct SharedItem<std::shared_ptr<U>> : std::true_type {
    using Element = std::remove_const_t<U>;
};
} // namespace detail

// A collection that announces its changes, for view models and the lists that show them: every
// change goes out as the list model's insert, remove, change or reset notification. Items are
// compared with ==, so pointers compare by identity. An index outside the list throws
// std::out_of_range and changes nothing.
//
// What a row shows the markup: an item view model (std::shared_ptr to a QObject) as the object
// itself; a record (std::shared_ptr<const T> of a gadget, Records.h) as the shared pointer, which
// bindings read through; any other item as its value.
template <typename T> class ObservableList : public ObservableListModel {
public:
    // No parent argument: with items that are QObject pointers, {item} would pick it silently.
    ObservableList() { RegisterItemType(); }
    explicit ObservableList(std::vector<T> items) : m_items(std::move(items)) { RegisterItemType(); }

    int Count() const { return static_cast<int>(m_items.size()); }
    const T &At(int index) const {
        Check(index, Count());
        return m_items[static_cast<std::size_t>(index)];
    }
    const std::vector<T> &Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    int IndexOf(const T &item) const {
        const auto found = std::find(m_items.begin(), m_items.end(), item);
        return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
    }
    bool Contains(const T &item) const { return IndexOf(item) >= 0; }

    void Append(T item) { Insert(Count(), std::move(item)); }

    void Insert(int index, T item) {
        Check(index, Count() + 1);
        beginInsertRows({}, index, index);
        m_items.insert(m_items.begin() + index, std::move(item));
        endInsertRows();
    }

    void RemoveAt(int index) {
        Check(index, Count());
        beginRemoveRows({}, index, index);
        m_items.erase(m_items.begin() + index);
        endRemoveRows();
    }

    // Removes the first equal item; false when there is none.
    bool Remove(const T &item) {
        const int index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        RemoveAt(index);
        return true;
    }

    void Replace(int index, T item) {
        Check(index, Count());
        m_items[static_cast<std::size_t>(index)] = std::move(item);
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed);
    }

    void Reset(std::vector<T> items) {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
    }

    void Clear() { Reset({}); }

protected:
    int Size() const override { return Count(); }
    QVariant ItemAt(int row) const override {
        const T &item = m_items[static_cast<std::size_t>(row)];
        if constexpr (IsItemViewModel) {
            KeepFromCollector(item.get());
            return QVariant::fromValue<QObject *>(item.get());
        } else {
            if constexpr (IsObjectPointer) {
                KeepFromCollector(item);
            }
            return QVariant::fromValue(item);
        }
    }

private:
    static constexpr bool IsObjectPointer =
        std::is_pointer_v<T> && std::is_base_of_v<QObject, std::remove_cv_t<std::remove_pointer_t<T>>>;

    static constexpr bool IsItemViewModel = [] {
        if constexpr (detail::SharedItem<T>::value) {
            return std::is_base_of_v<QObject, typename detail::SharedItem<T>::Element>;
        }
        return false;
    }();

    static void RegisterItemType() {
        if constexpr (detail::SharedItem<T>::value && !IsItemViewModel) {
            if constexpr (Gadget<typename detail::SharedItem<T>::Element>) {
                RegisterRecord<typename detail::SharedItem<T>::Element>();
            }
        }
    }

    static void Check(int index, int limit) {
        if (index < 0 || index >= limit) {
            throw std::out_of_range("Index " + std::to_string(index) + " is outside the list");
        }
    }

    std::vector<T> m_items;
};

} // namespace brivan::app
