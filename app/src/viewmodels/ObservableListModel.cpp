/*
 * Presents a flat list to QML and Qt views, drawing the row count and items from the derived class
 * through Size and ItemAt. Changes of length reach the count property through the model's own
 * signals.
 */
#include "ObservableListModel.h"

#include <QQmlEngine>

namespace brivan::app {

ObservableListModel::ObservableListModel() {
    // A view model may hand its list out from an invokable.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // These signals fire once the rows have changed, so count already reads the new length. A
    // replaced row leaves the length alone and needs no connection.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ObservableListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ObservableListModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ObservableListModel::countChanged);
}

int ObservableListModel::rowCount(const QModelIndex &parent) const {
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : Size();
}

QVariant ObservableListModel::data(const QModelIndex &index, int role) const {
    // Also rejects an index of another model or a row past the end, so ItemAt gets only existing
    // rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role != ModelDataRole && role != Qt::DisplayRole) {
        return {};
    }
    return ItemAt(index.row());
}

QHash<int, QByteArray> ObservableListModel::roleNames() const {
    return {{ModelDataRole, "modelData"}, {Qt::DisplayRole, "display"}};
}

QVariant ObservableListModel::get(int row) const {
    if (row < 0 || row >= Size()) {
        return {};
    }
    return ItemAt(row);
}

void ObservableListModel::KeepFromCollector(QObject *item) {
    if (item != nullptr) {
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    }
}

} // namespace brivan::app
