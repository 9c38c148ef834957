/*
 * Checks BundleService against a mocked API client and a fake live channel: how it joins the spots
 * and messages of a bundle into threads, how it adds a spot and sends a message, and how it passes
 * on what the channel announces. GetSpots needs two replies, and a gate can hold the messages back
 * while the spots succeed or fail.
 */
#include "support/MockApiConnector.h"

#include "TestWait.h"
#include "core/Completion.h"
#include "services/BundleService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace brivan::client::test {
namespace {

using brivan::test::WaitFor;
using ::testing::_;
using ::testing::Eq;
using ::testing::NiceMock;

// A live channel that announces what the test tells it to.
class FakeSocketConnector : public ISocketConnector {
public:
    // The channel is never ready and its tasks finish at once, so whatever the service achieves in
    // these tests does not rest on a live connection.
    bool IsReady() const override { return false; }
    void SetAuthProvider(std::shared_ptr<IAuthProvider>) override {}
    QCoro::Task<> Connect() override { co_return; }
    QCoro::Task<> SendMessage(QString, QString) override { co_return; }

    // The channel names itself as the sender, which lets the relay test tell it from the service.
    void Announce(const Message &message) { emit MessageCreated(this, message); }
};

Spot MakeSpot(const QString &id) {
    Spot spot;
    spot.Id = id;
    return spot;
}

// Messages differ in time only by the minute, 0 to 59, so that number alone sets their order
// within a thread.
Message MakeMessage(const QString &text, const QString &spot, int minute) {
    Message message;
    message.Text = text;
    message.BundleSpot = spot;
    message.CreatedAt = QDateTime(QDate(2030, 1, 1), QTime(10, minute), Qt::UTC);
    return message;
}

QStringList Texts(const SpotMessages &entry) {
    QStringList texts;
    // The value call throws when the thread was never set, so a missing thread cannot pass for an
    // empty one.
    for (const Message &message : entry.Messages.value()) {
        texts << message.Text;
    }
    return texts;
}

QCoro::Task<DataResponse<std::vector<Message>>> MessagesWhenReleased(std::shared_ptr<Completion<bool>> gate,
                                                                     std::vector<Message> messages) {
    co_await gate->Wait();
    DataResponse<std::vector<Message>> reply;
    reply.Data = std::move(messages);
    co_return reply;
}

class BundleServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<NiceMock<MockApiConnector>> m_api = std::make_shared<NiceMock<MockApiConnector>>();
    std::shared_ptr<FakeSocketConnector> m_socket = std::make_shared<FakeSocketConnector>();
    std::shared_ptr<BundleService> m_service = std::make_shared<BundleService>(m_api, m_socket);
};

TEST_F(BundleServiceTest, GivesEverySpotInOrderWithItsOwnMessagesOldestFirst) {
    const std::vector<Spot> spots = {MakeSpot("s1"), MakeSpot("s2"), MakeSpot("s3")};
    // The list is out of order on purpose. Spot s1 should get minutes 10 and 20, and s3 minutes 1
    // and 30. The messages for S1 and s9 belong to no listed spot and must appear nowhere; if ids
    // were matched without regard to case, the one from minute 5 would come first in the thread of
    // s1.
    const std::vector<Message> messages = {
        MakeMessage("third on s3", "s3", 30),   MakeMessage("later on s1", "s1", 20),
        MakeMessage("earlier on s1", "s1", 10), MakeMessage("on S1 in capitals", "S1", 5),
        MakeMessage("first on s3", "s3", 1),    MakeMessage("of no spot", "s9", 2)};
    const auto gate = std::make_shared<Completion<bool>>();
    {
        // Both requests go out before either answer is awaited.
        ::testing::InSequence order;
        // The sequence binds only expectations made while the order object lives, hence the
        // separate block. Messages are asked for first, then spots.
        EXPECT_CALL(*m_api, GetMessages(Eq("d1"))).WillOnce([&] {
            return MessagesWhenReleased(gate, messages);
        });
        EXPECT_CALL(*m_api, GetSpots(Eq("d1"))).WillOnce([&] { return Reply(spots); });
    }
    QCoro::Task<std::vector<SpotMessages>> pending = m_service->GetSpots("d1");
    gate->Complete(true);
    const std::vector<SpotMessages> result = WaitFor(std::move(pending));

    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].Spot.Id, "s1");
    EXPECT_EQ(Texts(result[0]), (QStringList{"earlier on s1", "later on s1"}));
    EXPECT_EQ(result[1].Spot.Id, "s2");
    EXPECT_EQ(Texts(result[1]), QStringList{}) << "a spot without messages has an empty thread";
    EXPECT_EQ(Texts(result[2]), (QStringList{"first on s3", "third on s3"}));
}

TEST_F(BundleServiceTest, AbsentListsReadAsEmptyAndASpotFailureDoesNotWaitForTheMessages) {
    // A reply without Data stands for an empty list, so the spot still gets a thread, with nothing
    // in it.
    EXPECT_CALL(*m_api, GetMessages(_)).WillOnce([] { return Ready(DataResponse<std::vector<Message>>{}); });
    EXPECT_CALL(*m_api, GetSpots(_)).WillOnce([] { return Reply(std::vector<Spot>{MakeSpot("s1")}); });
    const std::vector<SpotMessages> result = WaitFor(m_service->GetSpots("d1"));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(Texts(result[0]), QStringList{});

    const auto never = std::make_shared<Completion<bool>>();
    EXPECT_CALL(*m_api, GetMessages(_)).WillOnce([&] { return MessagesWhenReleased(never, {}); });
    EXPECT_CALL(*m_api, GetSpots(_)).WillOnce([] {
        return Fails<DataResponse<std::vector<Spot>>>(ApiError(404, "Bundle not found"));
    });
    // The messages are held back by a gate that is still closed, so a service that waited for them
    // before looking at the spots would not throw within the two seconds.
    EXPECT_THROW(WaitFor(m_service->GetSpots("d1"), std::chrono::seconds(2)), ApiErrorException);
    // Let the abandoned request finish, so nothing of it outlives the test.
    never->Complete(true);
    QCoreApplication::processEvents();
}

TEST_F(BundleServiceTest, AStoredSpotComesWithAnEmptyThreadAndAMessageGoesThroughTheWebApi) {
    EXPECT_CALL(*m_api, AddSpot(_)).WillOnce([] { return Reply(MakeSpot("stored")); });
    // The spot passed in has no id of its own; the one checked next comes from the reply, so the
    // service returns the stored record and not its argument.
    const SpotMessages added = WaitFor(m_service->AddSpot(Spot{}));
    EXPECT_EQ(added.Spot.Id, "stored");
    // The thread must be set and empty, which differs from the unset state that a new SpotMessages
    // starts in.
    ASSERT_TRUE(added.Messages.has_value());
    EXPECT_TRUE(added.Messages->empty());

    // The fake channel's SendMessage returns no message, so the text checked below can only come
    // from the API's reply.
    EXPECT_CALL(*m_api, SendMessage(Eq("s1"), Eq("hello"))).WillOnce([] {
        return Reply(MakeMessage("hello", "s1", 0));
    });
    EXPECT_EQ(WaitFor(m_service->SendMessage("s1", "hello")).Text, "hello");
}

TEST_F(BundleServiceTest, RelaysTheChannelsMessagesAsItselfForAsLongAsItLives) {
    std::vector<std::pair<IBundleService *, QString>> heard;
    QObject::connect(
        m_service.get(), &IBundleService::MessageCreated,
        [&](IBundleService *sender, const Message &message) { heard.emplace_back(sender, message.Text); });
    m_socket->Announce(MakeMessage("live", "s1", 0));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, m_service.get()) << "the sender is the service, not the channel";
    EXPECT_EQ(heard[0].second, "live");

    // The fixture still holds the channel, which therefore outlives the service. Destroying the
    // service must end its subscription, or the next announcement would reach a freed object.
    m_service.reset();
    m_socket->Announce(MakeMessage("after", "s1", 0));
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
} // namespace brivan::client::test
