#pragma once

#include "FileOperations.h"
#include "XdRelay.h"

#include "appservice/AppServiceMessage.h"

#include <QCoro/QCoroTask>

namespace brivan::companion {

// Answers the application's requests: the register request, plug-in messages for the design
// application, and file operations. A request that cannot be carried out is answered with an
// "error" text that says why.
class CompanionService {
public:
    CompanionService(XdRelay &relay, FileOperations files);

    QCoro::Task<platform::ValueSet> Handle(platform::ValueSet request);

private:
    platform::ValueSet HandleFiles(const platform::ValueSet &request) const;

    XdRelay &m_relay;
    FileOperations m_files;
};

} // namespace brivan::companion
