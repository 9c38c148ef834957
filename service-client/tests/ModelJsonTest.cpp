#include "json/ModelJson.h"

#include <gtest/gtest.h>

namespace brivan::client {
namespace {

using json::Json;

TEST(ModelJsonTest, Compiles) {
    const auto reply = json::Read<DataResponse<std::vector<ProjectInfo>>>(Json::parse(R"({"data":[{"id":"x"}]})"));
    EXPECT_EQ(reply.Data->at(0).Id, "x");
}

} // namespace
} // namespace brivan::client
