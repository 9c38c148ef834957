#pragma once

#include <QAbstractListModel>

namespace brivan::app {

// The list-model face of every ObservableList: one item per row, read by the roles "modelData"
// (the item itself) and "display", and a `count` that follows every change. Like the view models
// that hold them, lists are never the QML engine's to delete, and neither are their object items.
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

    // An object handed out as a row stays its owner's: `get` and `data` are invokables, and the
    // engine would otherwise take what they return for its collector to delete.
    static void KeepFromCollector(QObject *item);
};

} // namespace brivan::app
