#pragma once

#include "FakeViewModel.h"

#include "core/Completion.h"
#include "viewmodels/ObservableList.h"
#include "viewmodels/PageViewModel.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>

namespace brivan::ui::test {

// Counts the view models alive, to show that pages let theirs go.
struct LiveCount {
    LiveCount() { ++Alive; }
    LiveCount(const LiveCount &) : LiveCount() {}
    ~LiveCount() { --Alive; }
    inline static int Alive = 0;
};

// Opens when the test says so; an operation awaiting it stays suspended until then.
class Gate {
public:
    QCoro::Task<> Wait() {
        if (!m_completion) {
            co_return;
        }
        // Held by the coroutine: the gate may be reset while the operation waits.
        const auto completion = m_completion;
        co_await completion->Wait();
    }
    void Close() { m_completion = std::make_shared<Completion<bool>>(); }
    void Open() {
        if (m_completion) {
            m_completion->Complete(true);
        }
    }

private:
    std::shared_ptr<Completion<bool>> m_completion;
};

// An item view model, as a view model keeps them by shared pointer.
class SampleItemViewModel : public app::NotificationBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)

public:
    QString Name() const { return QStringLiteral("child"); }
};

// A list page's view model, written the way the pages' view models are: the interface declares
// what the markup sees, the class implements it.
class ISampleListViewModel : public app::IPageViewModel {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
    Q_PROPERTY(QString Search READ Search WRITE SetSearch NOTIFY SearchChanged)
    Q_PROPERTY(QObject *Items READ Items CONSTANT)

public:
    virtual QString Title() const = 0;
    virtual QString Search() const = 0;
    virtual void SetSearch(const QString &search) = 0;
    virtual QObject *Items() = 0;

    Q_INVOKABLE virtual QCoro::Task<> Load() = 0;
    Q_INVOKABLE virtual void Open(const QVariant &item) = 0;
    Q_INVOKABLE virtual QCoro::Task<> Take(int count, const QString &text) = 0;
    Q_INVOKABLE virtual QCoro::Task<> Fail() = 0;
    Q_INVOKABLE virtual void Refresh() = 0;
    // Here only to show that an object returned to the markup is not the collector's to delete.
    Q_INVOKABLE virtual QObject *Child() = 0;

signals:
    void TitleChanged();
    void SearchChanged();
};

class SampleListViewModel : public app::PageViewModel<ISampleListViewModel> {
    Q_OBJECT

public:
    QString Title() const override { return m_title; }
    QString Search() const override { return m_search; }
    void SetSearch(const QString &search) override {
        SetProperty(m_search, search, QStringLiteral("Search"));
    }
    QObject *Items() override { return &m_items; }

    QCoro::Task<> Load() override {
        ++m_loads;
        SetState(app::PageState::Loading);
        // Quietly, as a load that announces nothing: only the page's update after it shows it.
        m_title = QStringLiteral("Projects");
        co_await m_gate->Wait();
        m_items.Reset({std::make_shared<const SampleRecord>(SampleRecord{"Alice"}),
                       std::make_shared<const SampleRecord>(SampleRecord{"Bob"})});
        SetState(app::PageState::Loaded);
    }
    void Open(const QVariant &item) override {
        if (m_open) {
            m_open(item);
        }
    }
    QCoro::Task<> Take(int count, const QString &text) override {
        m_taken = QStringLiteral("%1 %2").arg(count).arg(text);
        co_return;
    }
    QCoro::Task<> Fail() override {
        co_await m_gate->Wait();
        throw std::runtime_error("the service is unreachable");
    }
    void Refresh() override { ++m_refreshes; }
    QObject *Child() override { return m_child.get(); }

    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
    std::function<void(const QVariant &)> m_open;
    app::ObservableList<std::shared_ptr<const SampleRecord>> m_items;
    std::shared_ptr<SampleItemViewModel> m_child = std::make_shared<SampleItemViewModel>();
    int m_loads = 0;
    int m_refreshes = 0;
    QString m_taken;

private:
    QString m_title;
    QString m_search;
    LiveCount m_live;
};

// The detail page's: it takes the record the list page navigated with.
class ISampleDetailViewModel : public app::IPageViewModel {
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<const brivan::ui::test::SampleRecord> Record READ Record WRITE SetRecord NOTIFY
                   RecordChanged)

public:
    virtual std::shared_ptr<const SampleRecord> Record() const = 0;
    virtual void SetRecord(std::shared_ptr<const SampleRecord> record) = 0;
    Q_INVOKABLE virtual QCoro::Task<> Load() = 0;

signals:
    void RecordChanged();
};

class SampleDetailViewModel : public app::PageViewModel<ISampleDetailViewModel> {
    Q_OBJECT

public:
    std::shared_ptr<const SampleRecord> Record() const override { return m_record; }
    void SetRecord(std::shared_ptr<const SampleRecord> record) override {
        SetProperty(m_record, std::move(record), QStringLiteral("Record"));
    }
    QCoro::Task<> Load() override {
        SetState(app::PageState::Loaded);
        co_return;
    }

private:
    std::shared_ptr<const SampleRecord> m_record;
    LiveCount m_live;
};

} // namespace brivan::ui::test
