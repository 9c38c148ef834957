#pragma once

#include <QAbstractListModel>

namespace brivan::app {

// The list-model face of every ObservableList: one item per row, read by the roles "modelData"
// (the item itself) and "display", and a `count` that follows every change.
class ObservableListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    static constexpr int ModelDataRole = Qt::UserRole;

    ObservableListModel();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The item of the row; an invalid value outside the list.
    Q_INVOKABLE QVariant get(int row) const;

signals:
    void countChanged();

protected:
    virtual int Size() const = 0;
    virtual QVariant ItemAt(int row) const = 0;
};

} // namespace brivan::app
