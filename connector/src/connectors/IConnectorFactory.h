/*
 * Declares an asynchronous source of shared connectors that hides which implementation the caller
 * gets.
 */
#pragma once

#include "connectors/IConnector.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brivan::xd {

class IConnectorFactory {
public:
    virtual ~IConnectorFactory() = default;

    virtual QCoro::Task<std::shared_ptr<IConnector>> Create() = 0;
};

} // namespace brivan::xd
