#pragma once

#include "Faults.h"
#include "packages/PackageVersion.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace brivan::standin {

struct Options {
    quint16 Port = 0;
    QString DocumentsFolder;
    QString OutputFolder; // empty: a fresh private temporary folder
    QStringList Generate;
    platform::PackageVersion Version{10, 0, 12, 9};
    // Unset: the first listed document is the active one; set to none: no active document.
    std::optional<std::optional<std::string>> ActiveDocument;
    Faults InitialFaults;
};

// Reads the command line; prints the usage or the error and ends the program when it must.
Options ParseOptions(const QStringList &arguments);

} // namespace brivan::standin
