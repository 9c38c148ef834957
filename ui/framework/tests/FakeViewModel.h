#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace brivan::ui::test {

// A record as the web API's are: a gadget, held as a shared pointer to const.
struct SampleRecord {
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)

public:
    QString Name;
};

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
    Q_PROPERTY(QString Notified READ Notified NOTIFY NotifiedChanged)
    Q_PROPERTY(std::shared_ptr<const brivan::ui::test::SampleRecord> Record READ Record)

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
    // Told only by its own notify signal, never by PropertyChanged.
    QString Notified() const { return m_notified; }
    void SetNotified(const QString &notified) {
        m_notified = notified;
        emit NotifiedChanged();
    }
    std::shared_ptr<const SampleRecord> Record() const { return m_record; }
    void SetRecord(std::shared_ptr<const SampleRecord> record) {
        m_record = std::move(record);
        emit PropertyChanged("Record");
    }

    // Changes values without a word, as a view model that announces everything at once later.
    bool m_quiet = false;
    int m_searchWrites = 0;

signals:
    void PropertyChanged(const QString &name);
    void NotifiedChanged();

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
    QString m_notified;
    std::shared_ptr<const SampleRecord> m_record;
};

} // namespace brivan::ui::test

Q_DECLARE_METATYPE(std::shared_ptr<const brivan::ui::test::SampleRecord>)
