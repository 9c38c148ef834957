#pragma once

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace brivan::ui {

// The several-items selection of a list: the markup toggles rows as the user clicks them, the page
// selects and deselects rows to follow its view model, and either way `selectionChanged` reports
// the items added to and removed from the selection (by the model's "modelData" role, or its
// display role). Rows that leave the model, or a reset of it, report their items as removed.
class SelectionHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *model READ Model WRITE SetModel NOTIFY modelChanged)
    Q_PROPERTY(QList<int> selectedRows READ SelectedRows NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList selectedItems READ SelectedItems NOTIFY selectionChanged)

public:
    explicit SelectionHelper(QObject *parent = nullptr);

    QAbstractItemModel *Model() const { return m_model; }
    // A new model starts with nothing selected; the old selection is reported as removed.
    void SetModel(QAbstractItemModel *model);

    // In row order.
    QList<int> SelectedRows() const;
    QVariantList SelectedItems() const;

    Q_INVOKABLE bool isSelected(int row) const;
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void deselect(int row);
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void clear();

signals:
    void modelChanged();
    void selectionChanged(const QVariantList &added, const QVariantList &removed);

private:
    void Change(int row, QItemSelectionModel::SelectionFlags command);
    QVariantList ItemsOf(const QModelIndexList &indexes) const;
    void Report(const QItemSelection &selected, const QItemSelection &deselected);
    int ItemRole() const;

    QPointer<QAbstractItemModel> m_model;
    QItemSelectionModel *m_selection = nullptr;
    QVariantList m_itemsBeforeReset;
};

} // namespace brivan::ui
