#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace brivan::ui::test {

// Announces like the application's view models: one PropertyChanged(name) signal, no per-property
// notify signals, and an empty name for "everything changed".
class FakeChild : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)

public:
    explicit FakeChild(QString name) : m_name(std::move(name)) {}
    QString Name() const { return m_name; }
    void SetName(const QString &name) {
        m_name = name;
        emit PropertyChanged("Name");
    }

signals:
    void PropertyChanged(const QString &name);

private:
    QString m_name;
};

class FakeViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(QString Search READ Search WRITE SetSearch)
    Q_PROPERTY(QObject *Child READ Child WRITE SetChild)

public:
    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { Set(m_title, title, "Title"); }
    int Count() const { return m_count; }
    void SetCount(int count) { Set(m_count, count, "Count"); }
    QString Search() const { return m_search; }
    void SetSearch(const QString &search) {
        ++m_searchWrites;
        Set(m_search, search, "Search");
    }
    QObject *Child() const { return m_child; }
    void SetChild(QObject *child) { Set(m_child, QPointer<QObject>(child), "Child"); }

    // Changes values without a word, as a view model that announces everything at once later.
    bool m_quiet = false;
    int m_searchWrites = 0;

signals:
    void PropertyChanged(const QString &name);

private:
    template <typename T> void Set(T &field, const T &value, const char *name) {
        if (field == value) {
            return;
        }
        field = value;
        if (!m_quiet) {
            emit PropertyChanged(name);
        }
    }

    QString m_title;
    int m_count = 0;
    QString m_search;
    QPointer<QObject> m_child;
};

} // namespace brivan::ui::test
