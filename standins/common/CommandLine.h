#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace brivan::standin {

// The command-line steps every stand-in program takes the same way.

// Prints "<program>: <message>" on the error output and ends the program with status 2. The
// program's name is the application name, so it is set before the command line is read.
[[noreturn]] void Refuse(const QString &message);

// One option per fault switch, each pointing to the switches' description in the usage.
void AddFaultSwitches(QCommandLineParser &parser, const QStringList &names);

// Reads the arguments into the parser and refuses any that is not an option.
void ProcessArguments(QCommandLineParser &parser, const QStringList &arguments);

// The TCP port the option names, 0 for a free one; anything else than 0 to 65535 is refused.
quint16 PortValue(const QCommandLineParser &parser, const QCommandLineOption &port);

} // namespace brivan::standin
