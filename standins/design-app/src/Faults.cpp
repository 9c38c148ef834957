/*
 * Keeps the table of fault switches and turns them on by name, both for the command line and for
 * control requests. Apply unpacks a JSON request into a name and a value and passes them to
 * ApplyFlag, which makes the changes, so both sources obey the same limits. An empty result means
 * success; a text is the error, and the switches are then as they were.
 */
#include "Faults.h"

#include <utility>

namespace brivan::standin {

namespace {

using Switch = bool Faults::*;

// Switches that set one bool. A row here is enough for ApplyFlag to accept the name and for
// FlagNames to list it; the usage text below is separate and has to be extended by hand.
const std::pair<const char *, Switch> Switches[] = {
    {"too-new", &Faults::TooNew},
    {"forget-handshakes", &Faults::ForgetHandshakes},
    {"io-failed", &Faults::IoFailed},
    {"bad-request", &Faults::BadRequest},
    {"fewer-renditions", &Faults::FewerRenditions},
    {"null-renditions", &Faults::NullRenditions},
    {"same-file-name", &Faults::SameFileName},
    {"outside-output", &Faults::OutsideOutput},
    {"close-mid-frame", &Faults::CloseMidFrame},
    {"freeze", &Faults::Freeze},
    {"freeze-mid-frame", &Faults::FreezeMidFrame},
};

// A delay longer than this would only hang the peer's tests.
constexpr int MaxDelayMs = 600000;

} // namespace

const char *const FaultUsage =
    "Fault switches, as flags at start or as control frames {\"control\":\"<name>\", ...} sent on any\n"
    "connection at any time (no handshake needed; answered {\"ok\":true}, or "
    "{\"error\":\"api.bad_request\"}\n"
    "for an unknown name). They hold for every connection until cleared:\n"
    "  too-new            a version 2 handshake answers {\"error\":\"api.too_new\"}\n"
    "  forget-handshakes  forget the handshake now and after every answered request, as after a restart\n"
    "  io-failed          every request (not the handshake) answers {\"error\":\"io.failed\"}\n"
    "  bad-request        every request (not the handshake) answers {\"error\":\"api.bad_request\"}\n"
    "  fewer-renditions   \"get.renditions\" answers one path fewer than asked\n"
    "  null-renditions    \"get.renditions\" answers null for every path\n"
    "  same-file-name     renditions share one file name, each in its own subfolder\n"
    "  outside-output     the first rendition is written beside the output folder, not inside it\n"
    "  delay              {\"control\":\"delay\",\"ms\":N} (flag --delay N): wait N ms before each answer\n"
    "  close-mid-frame    send the length and half of each answer, then close the connection\n"
    "  freeze             do what each request asks (renditions are rendered) but never answer; the\n"
    "                     connection stays open\n"
    "  freeze-mid-frame   send the length and half of each answer, then nothing more; the connection\n"
    "                     stays open\n"
    "  huge-length        each answer announces a length of 2^63-1 bytes\n"
    "  negative-length    each answer announces its length negated\n"
    "  clear              {\"control\":\"clear\"}: turn every switch off, flags of the command line "
    "included\n"
    "Control frames themselves are always answered at once and in full.\n";

std::optional<QString> Faults::Apply(const nlohmann::ordered_json &control) {
    const auto name = control.find("control");
    if (name == control.end() || !name->is_string()) {
        return QStringLiteral("\"control\" must name a switch");
    }
    const QString text = QString::fromStdString(name->get<std::string>());
    if (text == QLatin1String("delay")) {
        const auto ms = control.find("ms");
        if (ms == control.end() || !ms->is_number_integer()) {
            return QStringLiteral("\"delay\" needs an integer \"ms\"");
        }
        // The number goes back to text so that ApplyFlag alone checks the range. A value too large
        // for an int, such as 5000000000, fails the conversion there and is refused like any other
        // bad delay.
        return ApplyFlag(text, QString::number(ms->get<long long>()));
    }
    return ApplyFlag(text);
}

std::optional<QString> Faults::ApplyFlag(const QString &name, const QString &value) {
    // Assigning a fresh object resets the delay and the length prefix along with the bools.
    if (name == QLatin1String("clear")) {
        *this = Faults();
        return std::nullopt;
    }
    if (name == QLatin1String("delay")) {
        bool ok = false;
        const int ms = value.toInt(&ok);
        // Both ends are allowed: 0 and 600000 pass, -1 and 600001 do not. A missing value arrives
        // as an empty string, fails the conversion and is refused too.
        if (!ok || ms < 0 || ms > MaxDelayMs) {
            return QStringLiteral("the delay must be 0 to %1 ms").arg(MaxDelayMs);
        }
        DelayMs = ms;
        return std::nullopt;
    }
    if (name == QLatin1String("huge-length")) {
        // Both length switches write this one field, so the later one wins: huge-length followed
        // by negative-length leaves Negative.
        LengthPrefix = Length::Huge;
        return std::nullopt;
    }
    if (name == QLatin1String("negative-length")) {
        LengthPrefix = Length::Negative;
        return std::nullopt;
    }
    for (const auto &[switchName, member] : Switches) {
        if (name == QLatin1String(switchName)) {
            // Switches are only turned on here, never toggled, so repeating a name changes nothing
            // and different names add up until "clear".
            this->*member = true;
            return std::nullopt;
        }
    }
    return QStringLiteral("unknown switch \"%1\"").arg(name);
}

QStringList Faults::FlagNames() {
    QStringList names;
    for (const auto &entry : Switches) {
        names << QString::fromLatin1(entry.first);
    }
    // These two set an enum value, not a bool, so they have no row in the table and are added by
    // name.
    names << QStringLiteral("huge-length") << QStringLiteral("negative-length");
    return names;
}

} // namespace brivan::standin
