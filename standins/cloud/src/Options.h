#pragma once

#include "Faults.h"
#include "Store.h"

#include <QString>

namespace brivan::standin {

// The release the distribution query answers with, and the folder its packages are served from.
struct ReleaseSettings {
    QString AppSecret;
    QString DistributionGroup;
    QString ApiToken; // the "X-API-Token" the query must carry
    QString Version;
    QString Notes;
    bool Mandatory = false;
    QString Package; // file name in the packages folder
    QString PackagesFolder;
};

struct Options {
    quint16 Port = 0;
    QString DataFolder; // empty: a fresh private temporary folder
    QString DemoFile;
    QString DemoPassword; // empty: the demo file's
    bool Record = false;
    bool PrintDemoLogin = false;
    TokenSettings Tokens;
    ReleaseSettings Release;
    Faults InitialFaults;
};

// Reads the command line; prints the usage or the error and ends the program when it must.
Options ParseOptions(const QStringList &arguments);

} // namespace brivan::standin
