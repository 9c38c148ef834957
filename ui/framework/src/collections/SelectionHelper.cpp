/*
 * Keeps a selection over column 0 of a replaceable list model and turns its index changes into
 * lists of item values. Row requests pass through Change; the selection model's signal then
 * reaches Report, which reads the values by ItemRole. A model reset bypasses that path, so the
 * items are saved before it and reported after it.
 */
#include "SelectionHelper.h"

#include <algorithm>

namespace brivan::ui {

SelectionHelper::SelectionHelper(QObject *parent) : QObject(parent) {}

void SelectionHelper::SetModel(QAbstractItemModel *model) {
    if (model == m_model) {
        return;
    }
    // Read while the old model and selection are still attached, since both are replaced before
    // the signal goes out.
    const QVariantList before = SelectedItems();
    if (m_selection != nullptr) {
        m_selection->disconnect(this);
        delete m_selection;
        m_selection = nullptr;
    }
    if (m_model) {
        // Drops the two reset connections made below; otherwise a later reset of the old model
        // would report the new model's items as removed.
        m_model->disconnect(this);
    }
    m_model = model;
    if (model != nullptr) {
        m_selection = new QItemSelectionModel(model, this);
        connect(m_selection, &QItemSelectionModel::selectionChanged, this, &SelectionHelper::Report);
        // The selection model forgets a reset model's selection without a word.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { m_itemsBeforeReset = SelectedItems(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            const QVariantList removed = std::exchange(m_itemsBeforeReset, {});
            if (!removed.isEmpty()) {
                emit selectionChanged({}, removed);
            }
        });
    }
    emit modelChanged();
    if (!before.isEmpty()) {
        emit selectionChanged({}, before);
    }
}

QList<int> SelectionHelper::SelectedRows() const {
    QList<int> rows;
    if (m_selection != nullptr) {
        for (const QModelIndex &index : m_selection->selectedIndexes()) {
            rows.append(index.row());
        }
    }
    // Selected indexes come in the order of their ranges: selecting row 5, then row 2 can yield 5,
    // 2, which becomes 2, 5 here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QVariantList SelectionHelper::SelectedItems() const {
    QVariantList items;
    if (m_model) {
        for (int row : SelectedRows()) {
            items.append(m_model->data(m_model->index(row, 0), ItemRole()));
        }
    }
    return items;
}

bool SelectionHelper::isSelected(int row) const {
    // The guarded m_model turns null when the model is destroyed, while m_selection stays set, so
    // the model is tested.
    return m_model && m_selection->isSelected(m_model->index(row, 0));
}

void SelectionHelper::select(int row) {
    Change(row, QItemSelectionModel::Select);
}

void SelectionHelper::deselect(int row) {
    Change(row, QItemSelectionModel::Deselect);
}

void SelectionHelper::toggle(int row) {
    Change(row, QItemSelectionModel::Toggle);
}

void SelectionHelper::clear() {
    if (m_selection != nullptr) {
        m_selection->clearSelection();
    }
}

void SelectionHelper::Change(int row, QItemSelectionModel::SelectionFlags command) {
    // With 3 rows, 0 to 2 pass, while -1 and 3 are ignored silently.
    if (!m_model || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    m_selection->select(m_model->index(row, 0), command);
}

QVariantList SelectionHelper::ItemsOf(const QModelIndexList &indexes) const {
    QVariantList items;
    for (const QModelIndex &index : indexes) {
        // Rows being removed can still be read, because Qt deselects them before they leave the
        // model.
        items.append(index.data(ItemRole()));
    }
    return items;
}

void SelectionHelper::Report(const QItemSelection &selected, const QItemSelection &deselected) {
    const QVariantList added = ItemsOf(selected.indexes());
    const QVariantList removed = ItemsOf(deselected.indexes());
    if (!added.isEmpty() || !removed.isEmpty()) {
        emit selectionChanged(added, removed);
    }
}

int SelectionHelper::ItemRole() const {
    if (m_model) {
        // The fallback is -1 because 0 is itself a valid role.
        const int role = m_model->roleNames().key("modelData", -1);
        if (role >= 0) {
            return role;
        }
    }
    return Qt::DisplayRole;
}

} // namespace brivan::ui
