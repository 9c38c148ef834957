/*
 * Converts the companion's settings into command-line arguments and back. Both directions use the
 * same option objects, so an option's name is written once and the two sides cannot drift apart.
 * ToArguments writes every option with its value; FromArguments parses such a list, passes the
 * values through Required and Duration, and throws at the first one it cannot accept.
 */
#include "CompanionSettings.h"

#include <QCommandLineParser>

#include <stdexcept>

namespace brivan::platform {

namespace {

const QCommandLineOption HostOption(QStringLiteral("xd-host"), QStringLiteral("Design application host"),
                                    QStringLiteral("host"));
const QCommandLineOption PortOption(QStringLiteral("xd-port"), QStringLiteral("Design application port"),
                                    QStringLiteral("port"));
const QCommandLineOption OutputOption(QStringLiteral("xd-output-folder"),
                                      QStringLiteral("Folder the design application renders into"),
                                      QStringLiteral("folder"));
const QCommandLineOption TemporaryOption(QStringLiteral("temporary-root"),
                                         QStringLiteral("The application's private temporary folder"),
                                         QStringLiteral("folder"));

const QCommandLineOption
    ReplyTimeoutOption(QStringLiteral("reply-timeout"),
                       QStringLiteral("Longest wait for the design application's answer"),
                       QStringLiteral("ms"));
const QCommandLineOption IdleTimeoutOption(QStringLiteral("idle-timeout"),
                                           QStringLiteral("Longest silence inside a frame that has begun"),
                                           QStringLiteral("ms"));

// An absent option and an empty one end alike, because value() gives an empty string for an option
// that was not passed and has no default.
QString Required(const QCommandLineParser &parser, const QCommandLineOption &option) {
    const QString value = parser.value(option);
    if (value.isEmpty()) {
        throw std::invalid_argument("The companion needs --" + option.names().first().toStdString());
    }
    return value;
}

// An optional time-out in milliseconds, at least one.
std::chrono::milliseconds Duration(const QCommandLineParser &parser, const QCommandLineOption &option,
                                   std::chrono::milliseconds fallback) {
    if (!parser.isSet(option)) {
        return fallback;
    }
    bool valid = false;
    // toLongLong takes the whole text or fails, so "30s", "1.5" and the empty value of
    // "--idle-timeout=" are refused, just as 0 and -5 are by the range check.
    const qlonglong ms = parser.value(option).toLongLong(&valid);
    if (!valid || ms <= 0) {
        throw std::invalid_argument("The companion's --" + option.names().first().toStdString() +
                                    " is not a number of milliseconds");
    }
    return std::chrono::milliseconds(ms);
}

} // namespace

// The list holds no program name, while FromArguments expects one first: it must be put in front
// before the list is parsed.
QStringList CompanionSettings::ToArguments() const {
    return {"--" + HostOption.names().first(),         xdHost,
            "--" + PortOption.names().first(),         QString::number(xdPort),
            "--" + OutputOption.names().first(),       xdOutputFolder,
            "--" + TemporaryOption.names().first(),    temporaryRoot,
            "--" + ReplyTimeoutOption.names().first(), QString::number(replyTimeout.count()),
            "--" + IdleTimeoutOption.names().first(),  QString::number(idleTimeout.count())};
}

CompanionSettings CompanionSettings::FromArguments(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.addOptions(
        {HostOption, PortOption, OutputOption, TemporaryOption, ReplyTimeoutOption, IdleTimeoutOption});
    // parse() returns false for an unknown option or a missing value, where process() would end
    // the program, so the caller gets an exception it can handle.
    if (!parser.parse(arguments)) {
        throw std::invalid_argument(parser.errorText().toStdString());
    }
    CompanionSettings settings;
    settings.xdHost = Required(parser, HostOption);
    bool valid = false;
    const uint port = Required(parser, PortOption).toUInt(&valid);
    // The range is checked on the wider uint before the cast below: 70000 would otherwise wrap to
    // port 4464.
    if (!valid || port == 0 || port > 65535) {
        throw std::invalid_argument("The companion's --xd-port is not a port number");
    }
    settings.xdPort = static_cast<quint16>(port);
    settings.xdOutputFolder = Required(parser, OutputOption);
    settings.temporaryRoot = Required(parser, TemporaryOption);
    // The fallback is the value the struct's own initializer just gave, so the defaults are kept
    // in one place.
    settings.replyTimeout = Duration(parser, ReplyTimeoutOption, settings.replyTimeout);
    settings.idleTimeout = Duration(parser, IdleTimeoutOption, settings.idleTimeout);
    return settings;
}

} // namespace brivan::platform
