#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace brivan::platform {

// Where the companion finds the application's channel and its token: in the environment only,
// never on the command line, where every local user could read the token.
inline constexpr char ChannelVariable[] = "BRIVAN_APPSERVICE_CHANNEL";
inline constexpr char TokenVariable[] = "BRIVAN_APPSERVICE_TOKEN";

// What the companion needs to know besides the channel. None of it is secret, so it travels as
// command-line arguments.
struct CompanionSettings {
    // The design application's plug-in channel.
    QString xdHost = QStringLiteral("127.0.0.1");
    quint16 xdPort = 0;
    // The folder the design application renders into: the only source of "copy-all".
    QString xdOutputFolder;
    // The application's private temporary folder: the only place "move" and "move-all" touch, and
    // the only place any file operation writes to.
    QString temporaryRoot;
    // How long the design application may take to answer one request, and how long either peer of
    // the companion may fall silent inside a frame it has begun.
    std::chrono::milliseconds replyTimeout{5 * 60 * 1000};
    std::chrono::milliseconds idleTimeout{30 * 1000};

    QStringList ToArguments() const;

    // Reads the arguments of a companion's command line (the program name first); throws
    // std::invalid_argument naming what is missing or wrong.
    static CompanionSettings FromArguments(const QStringList &arguments);
};

} // namespace brivan::platform
