#pragma once

#include "models/Responses.h"

#include <QCoro/QCoroTask>

#include <type_traits>
#include <vector>

namespace brivan::client {

namespace detail {
template <typename T> struct IsList : std::false_type {};
template <typename T> struct IsList<std::vector<T>> : std::true_type {};
} // namespace detail

// The payload of a reply: a list that the reply leaves out is empty; a record that it leaves out
// fails (BrivanApplicationException).
template <typename T> T DataOf(const DataResponse<T> &reply) {
    if constexpr (detail::IsList<T>::value) {
        return reply.Data.value_or(T{});
    } else {
        return reply.RequireData();
    }
}

// The payload of the reply that the request gives.
template <typename T> QCoro::Task<T> DataOf(QCoro::Task<DataResponse<T>> request) {
    const DataResponse<T> reply = co_await std::move(request);
    co_return DataOf(reply);
}

} // namespace brivan::client
