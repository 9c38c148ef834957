/*
 * Drives real pages in a QML engine against sample view models and checks how operations called on
 * a page run, fail and outlive it. Tests navigate the fixture's frame, which gets view models from
 * the resolver; closing the shared gate first leaves Load or Fail suspended at a known point, and
 * opening it lets them go on. Weak and guarded pointers and the live count show what has been
 * freed. Events must be pumped between steps, since a page that was left is deleted later, not at
 * once. The last test repeats the round trip to measure the heap.
 */
#include "QmlFixture.h"
#include "ReportedFailures.h"
#include "SampleViewModels.h"
#include "TestWait.h"

#include "pages/Page.h"

#include <QPointer>
#include <QtQuickTest/quicktest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count: its allocator is not glibc's. Declared here, as GCC installs no header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>

using brivan::app::NavigationMode;
using brivan::app::PageState;
using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

// Bytes the program holds on the heap now.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Counts bytes in allocated blocks only, so free memory the allocator keeps back does not look
    // like a leak.
    return mallinfo2().uordblks;
#endif
}

// Registers a list and a detail page whose view models the tests can hold back, observe and
// outlive.
class PageOperationsTest : public QmlFixture {
protected:
    PageOperationsTest() {
        app::RegisterRecord<SampleRecord>();
        RegisterPage("Views.List", "SampleListPage.qml");
        RegisterPage("Views.Detail", "SampleDetailPage.qml");
        // Runs for each list view model made: all share the fixture's one gate, so a test can
        // close it before or after the page exists. Opening an item navigates the same frame,
        // passing the item on as the parameter.
        m_viewModels->Add("ISampleListViewModel", [this] {
            auto viewModel = std::make_shared<SampleListViewModel>();
            viewModel->m_gate = m_gate;
            viewModel->m_open = [this](const QVariant &item) { m_frame->Navigate("Views.Detail", item); };
            m_list = viewModel;
            return viewModel;
        });
        m_viewModels->Add("ISampleDetailViewModel", [] { return std::make_shared<SampleDetailViewModel>(); });
        // A refused navigation fails the test with its reason, even where the caller ignores the
        // result.
        m_frame->SetNavigationFailedHandler([](const QString &type, const QString &reason) {
            ADD_FAILURE() << "navigation to " << type.toStdString() << " failed: " << reason.toStdString();
        });
    }

    // Returns once the bindings are initialized, which does not mean that the load has ended: with
    // the gate closed it is still suspended here.
    Page *ShowList() {
        EXPECT_TRUE(m_frame->Navigate("Views.List"));
        Page *page = m_frame->Content();
        EXPECT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
        return page;
    }
    // A missing item gives "(none)", so it can't be mistaken for an item whose text is empty.
    QString Text(const char *name) {
        QQuickItem *item = FindItem(m_frame->Content(), name);
        return item ? item->property("text").toString() : QStringLiteral("(none)");
    }
    // Two steps, because processEvents called outside a running event loop leaves deferred
    // deletions queued; the second call carries them out. Tests that need the left page still
    // alive call processEvents alone.
    void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
    // Weak, so that the fixture never keeps alive a view model whose release a test checks. It
    // refers to the list view model made last.
    std::weak_ptr<SampleListViewModel> m_list;
};

TEST_F(PageOperationsTest, LoadAwaitsTheOperationThenUpdatesTheBindings) {
    // Closed before the page is shown, as an open gate would let Load run through without
    // suspending.
    m_gate->Close();
    Page *page = ShowList();
    auto viewModel = m_list.lock();
    ASSERT_NE(viewModel, nullptr);
    EXPECT_EQ(viewModel->m_loads, 1);
    EXPECT_TRUE(FindItem(page, "progress")->isVisible()) << "the page shows its Loading state";
    // Load has already stored "Projects" without a notification, so the empty text shows that the
    // page has not yet read it.
    EXPECT_EQ(Text("title"), "") << "a one-time binding waits for the update after the load";

    m_gate->Open();
    ASSERT_TRUE(WaitUntil([&] { return page->property("completedLoads").toInt() == 1; }));
    EXPECT_EQ(Text("title"), "Projects");
    EXPECT_FALSE(FindItem(page, "progress")->isVisible());
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_window));
    EXPECT_EQ(Text("item1"), "Bob") << "item templates read the records through their pointers";

    Click(FindItem(page, "item0"));
    ASSERT_EQ(m_frame->CurrentPageType(), "Views.Detail") << "a click invoked the view model's Open";
    ASSERT_TRUE(WaitUntil([&] { return Text("name") == "Alice"; }))
        << "the detail page loaded with the record it was handed";
    EXPECT_EQ(m_frame->Content()->ViewModelAs<ISampleDetailViewModel>()->Record()->Name, "Alice");
}

TEST_F(PageOperationsTest, InvokeCallsTheOperationWithTheArgumentsItTakes) {
    brivan::test::ReportedFailures reported;
    Page *page = ShowList();
    auto viewModel = m_list.lock();

    page->invoke("Take", {3, "artboards"});
    EXPECT_EQ(viewModel->m_taken, "3 artboards");
    // Two arguments go to an operation that takes none, as when a signal handler forwards its
    // event.
    page->invoke("Refresh", {QVariant::fromValue<QObject *>(page), QVariantMap{{"added", 1}}});
    EXPECT_EQ(viewModel->m_refreshes, 1) << "an operation without parameters ignores the event's";
    EXPECT_TRUE(reported.Messages().empty());

    // "many" does not convert to the int parameter. That is reported as a failure naming the
    // argument, counted from 1, while the wrong calls below end up as warnings.
    page->invoke("Take", {"many", "artboards"});
    ASSERT_EQ(reported.Messages().size(), 1u);
    EXPECT_NE(reported.Messages().front().find("Argument 1 of brivan::ui::test::SampleListViewModel.Take"),
              std::string::npos)
        << reported.Messages().front();

    page->invoke("Reload");
    page->invoke("Take", {3});
    // Taking the warnings also empties the trap; left there, these two expected ones would fail
    // the test in TearDown.
    const QStringList warnings = m_warnings.Take();
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains("SampleListViewModel has no operation \"Reload\""))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains("takes more than the 1 arguments given")) << warnings[1].toStdString();
}

TEST_F(PageOperationsTest, AFailureThatEscapesAnOperationReachesTheLastResortHandler) {
    brivan::test::ReportedFailures reported;
    Page *page = ShowList();
    ASSERT_TRUE(WaitUntil([&] { return page->property("completedLoads").toInt() == 1; }));
    // Closed only after the first load has completed, so that both calls of Fail suspend and then
    // throw when the gate opens.
    m_gate->Close();

    page->load("Fail");
    page->invoke("Fail");
    m_gate->Open();
    ASSERT_TRUE(WaitUntil([&] { return reported.Messages().size() == 2; }));
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>(2, "the service is unreachable")));
    // Gives a wrongly queued page update the chance to run before the count is checked; the 1
    // comes from the first load.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->property("completedLoads").toInt(), 1) << "a failed load updates nothing";
}

TEST_F(PageOperationsTest, ALoadResumingAfterItsPageIsGoneTouchesNothingFreed) {
    m_gate->Close();
    // Turns null when the page is destroyed, which makes the deletion visible without touching
    // freed memory.
    QPointer<Page> page = ShowList();
    std::weak_ptr<SampleListViewModel> viewModel = m_list;
    ASSERT_EQ(viewModel.lock()->m_loads, 1);

    ASSERT_TRUE(
        m_frame->Navigate("Views.Detail", QVariant::fromValue(std::make_shared<const SampleRecord>())));
    // The page is deleted here while its load is still suspended at the gate.
    Settle();
    ASSERT_TRUE(page.isNull());
    EXPECT_FALSE(viewModel.expired()) << "the running load holds its view model";

    m_gate->Open();
    ASSERT_TRUE(WaitUntil([&] { return viewModel.expired(); }))
        << "the view model is let go once its load ends";
    EXPECT_EQ(LiveCount::Alive, 1) << "only the detail page's view model is left";
}

// The page that was left waits for its deletion; its load ending meanwhile (or the load that
// navigated away itself, as one that finds nobody signed in) must not carry on on it.
TEST_F(PageOperationsTest, ALoadEndingAfterItsPageWasLeftDoesNotCarryOnThere) {
    m_gate->Close();
    QPointer<Page> page = ShowList();
    std::weak_ptr<SampleListViewModel> viewModel = m_list;
    ASSERT_TRUE(
        m_frame->Navigate("Views.Detail", QVariant::fromValue(std::make_shared<const SampleRecord>())));
    m_gate->Open();
    ASSERT_TRUE(WaitUntil([&] { return viewModel.lock()->State() == PageState::Loaded; }));
    // Only pending events run, not deferred deletions: the test needs the left page to exist, so
    // that an update wrongly made on it would be seen.
    QCoreApplication::processEvents();
    ASSERT_FALSE(page.isNull()) << "the page left is still waiting for its deletion";
    EXPECT_EQ(page->property("completedLoads").toInt(), 0);
    EXPECT_EQ(FindItem(page, "title")->property("text").toString(), "")
        << "the left page's bindings were updated";
}

TEST_F(PageOperationsTest, APageReachedByBackHasNoViewModelAndLoadsNothing) {
    auto record = std::make_shared<const SampleRecord>(SampleRecord{"Alice"});
    ShowList();
    ASSERT_TRUE(m_frame->Navigate("Views.Detail", QVariant::fromValue(record)));
    ASSERT_TRUE(WaitUntil([&] { return Text("name") == "Alice"; }));
    ASSERT_TRUE(m_frame->Navigate("Views.List"));
    m_frame->GoBack();
    ASSERT_EQ(m_frame->CurrentPageType(), "Views.Detail");
    Page *detail = m_frame->Content();
    ASSERT_TRUE(WaitUntil([&] { return detail->Bindings().IsInitialized(); }));
    Settle();

    // Going back asked the resolver for nothing: the single resolution counted below is from the
    // first visit.
    EXPECT_EQ(detail->ViewModel(), nullptr);
    EXPECT_EQ(m_viewModels->Resolutions("ISampleDetailViewModel"), 1);
    EXPECT_EQ(Text("name"), "");
    detail->invoke("Load");
    EXPECT_TRUE(m_warnings.Take().isEmpty()) << "without a view model an operation does nothing";
}

TEST_F(PageOperationsTest, AViewModelHandedToTheMarkupSurvivesGarbageCollection) {
    Page *page = ShowList();
    ASSERT_TRUE(WaitUntil([&] { return page->property("completedLoads").toInt() == 1; }));
    QPointer<QObject> viewModel = page->ViewModel().get();
    QPointer<QObject> child = m_list.lock()->m_child.get();

    // The markup takes hold of the objects, then the list is emptied so that no script value
    // refers to them. Anything the engine believed it owned, as it does by default with a
    // parentless object returned from an invokable, would be deleted by the collection.
    QMetaObject::invokeMethod(page, "holdEverything");
    page->setProperty("held", QVariantList());
    m_engine.collectGarbage();
    Settle();
    EXPECT_FALSE(viewModel.isNull());
    EXPECT_FALSE(child.isNull()) << "an object an invokable returned";

    ASSERT_TRUE(
        m_frame->Navigate("Views.Detail", QVariant::fromValue(std::make_shared<const SampleRecord>())));
    Settle();
    m_engine.collectGarbage();
    Settle();
    EXPECT_TRUE(m_list.expired()) << "the page's view model goes with the page, once";
    EXPECT_TRUE(viewModel.isNull());
}

// Counted, not timed: the live view models and the heap after many round trips.
TEST_F(PageOperationsTest, ListToDetailAndBackManyTimesKeepsViewModelsAndHeapFlat) {
    // The engine's caches fill during the first two thousand or so trips, then the heap stays put.
    constexpr int WarmUp = 2500;
    // The heap is read at three windows of trips, a span apart, each as the least it held there:
    // what a busy machine leaves queued at one reading is gone at another. A leak raises the heap
    // between every two windows; a container that grew its capacity once under load raises it once.
    constexpr int Window = 100;
    constexpr int Span = 1200;
    // 2500 + 2 * 1200 + 100 - 1 = 4999, the last trip of the third window. The windows cover trips
    // 2500 to 2599, 3700 to 3799 and 4900 to 4999.
    constexpr int Trips = WarmUp + 2 * Span + Window - 1;
    ShowList();
    std::size_t least[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    int aliveAfterWarmUp = 0;
    for (int trip = 1; trip <= Trips; ++trip) {
        // Read anew on each trip, since a page kept from an earlier one may have been deleted.
        Page *list = m_frame->Content();
        ASSERT_TRUE(WaitUntil([&] { return list->property("completedLoads").toInt() == 1; }))
            << "trip " << trip;
        // Alternates the records: trip 1 opens index 1, "Bob", and trip 2 opens index 0, "Alice".
        list->invoke("Open", {QVariant::fromValue(m_list.lock()->m_items.At(trip % 2))});
        ASSERT_EQ(m_frame->CurrentPageType(), "Views.Detail") << "trip " << trip;
        Settle();
        m_frame->GoBack();
        Settle();
        const int sinceWarmUp = trip - WarmUp;
        // The sign is tested first because the remainder of a negative number is not positive:
        // trip 2499 gives -1 % 1200 = -1, which would pass as inside a window.
        if (sinceWarmUp < 0 || sinceWarmUp % Span >= Window) {
            continue;
        }
        // Collecting and then deleting what was released keeps garbage out of the reading.
        m_engine.collectGarbage();
        Settle();
        // Trip 3750 is 1250 past the warm-up: 1250 % 1200 = 50 lies inside a window, and 1250 /
        // 1200 = 1 picks the second.
        std::size_t &window = least[sinceWarmUp / Span];
        window = std::min(window, HeapInUse());
        if (trip == WarmUp) {
            aliveAfterWarmUp = LiveCount::Alive;
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return m_frame->Content()->property("completedLoads").toInt() == 1; }));
    m_engine.collectGarbage();
    Settle();
    EXPECT_EQ(aliveAfterWarmUp, 1) << "one list page, one view model";
    EXPECT_EQ(LiveCount::Alive, aliveAfterWarmUp);
    // Signed, as the heap may shrink between windows and an unsigned difference would wrap to a
    // huge gain.
    const auto gained = [&](int from) {
        return static_cast<long long>(least[from + 1]) - static_cast<long long>(least[from]);
    };
    // The smaller gain counts. Growth of 65536 bytes and then 0 gives 0 and passes; 20000 bytes
    // twice gives 20000, above the limit of 16384.
    const long long growth = std::min(gained(0), gained(1));
    // Below 14 bytes a trip: a leak of even the smallest object per trip shows.
    EXPECT_LT(growth, 16 * 1024) << "bytes gained over each " << Span << " trips: " << gained(0) << " then "
                                 << gained(1);
    RecordProperty("HeapGrowthBytes", std::to_string(growth));
}

} // namespace
} // namespace brivan::ui::test
