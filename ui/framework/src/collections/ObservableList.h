#pragma once

#include "ObservableListModel.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace brivan::ui {

// A collection that announces its changes, for view models and the lists that show them: every
// change goes out as the list model's insert, remove, change or reset notification. Items are
// compared with ==, so pointers compare by identity. An index outside the list throws
// std::out_of_range and changes nothing.
template <typename T> class ObservableList : public ObservableListModel {
public:
    // No parent argument: with items that are QObject pointers, {item} would pick it silently.
    ObservableList() = default;
    explicit ObservableList(std::vector<T> items) : m_items(std::move(items)) {}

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
        return QVariant::fromValue(m_items[static_cast<std::size_t>(row)]);
    }

private:
    static void Check(int index, int limit) {
        if (index < 0 || index >= limit) {
            throw std::out_of_range("Index " + std::to_string(index) + " is outside the list");
        }
    }

    std::vector<T> m_items;
};

} // namespace brivan::ui
