#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <optional>

namespace brivan::standin {

// The failures this channel can be told to show, for the peer's tests. All switches hold for every
// connection until cleared.
struct Faults {
    enum class Length { Honest, Huge, Negative };

    bool TooNew = false;           // a version 2 handshake answers "api.too_new"
    bool ForgetHandshakes = false; // forget the handshake now and after every answered request
    bool IoFailed = false;         // requests answer "io.failed"
    bool BadRequest = false;       // requests answer "api.bad_request"
    bool FewerRenditions = false;  // one rendition path fewer than asked
    bool NullRenditions = false;   // every rendition path is null
    bool SameFileName = false;     // renditions share one file name, each in its own subfolder
    bool OutsideOutput = false;    // the first rendition lies outside the output folder
    int DelayMs = 0;               // wait before each answer
    bool CloseMidFrame = false;    // send half an answer, then close the connection
    bool Freeze = false;           // do the work of each request but never answer it
    bool FreezeMidFrame = false;   // send half an answer, then nothing more, the connection open
    Length LengthPrefix = Length::Honest;

    // Applies one control request ({"control":"<name>", ...}). Returns an error text when the
    // name or its arguments are not understood; nothing changes then.
    std::optional<QString> Apply(const nlohmann::ordered_json &control);

    // Applies one switch named on the command line (a control name, "delay" taking its value).
    std::optional<QString> ApplyFlag(const QString &name, const QString &value = {});

    // The switch names that are plain flags, without "delay" and "clear".
    static QStringList FlagNames();
};

// How the switches and the control requests are used, for the usage text.
extern const char *const FaultUsage;

} // namespace brivan::standin
