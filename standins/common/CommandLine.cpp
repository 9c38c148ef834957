#include "CommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace brivan::standin {

void Refuse(const QString &message) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    std::exit(2);
}

void AddFaultSwitches(QCommandLineParser &parser, const QStringList &names) {
    for (const QString &name : names) {
        parser.addOption(QCommandLineOption(name, QStringLiteral("Fault switch %1 (see above).").arg(name)));
    }
}

void ProcessArguments(QCommandLineParser &parser, const QStringList &arguments) {
    parser.process(arguments);
    // process() itself ends the program on an unknown option, so stray positional arguments are
    // what remains to be checked.
    if (!parser.positionalArguments().isEmpty()) {
        Refuse(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    }
}

quint16 PortValue(const QCommandLineParser &parser, const QCommandLineOption &port) {
    bool ok = false;
    const uint number = parser.value(port).toUInt(&ok);
    if (!ok || number > 65535) {
        Refuse(QStringLiteral("--port takes 0 to 65535"));
    }
    // Refuse does not return, so the cast sees 0 to 65535 and a value such as 65536 cannot wrap
    // round to 0.
    return static_cast<quint16>(number);
}

} // namespace brivan::standin
