/*
 * Holds the switches that decide how requests are made to fail. Control requests reach Apply as
 * JSON, and command-line flags are turned into the same JSON by ApplyFlag, so both obey one set of
 * checks. AnswerNames links the spelling of each answer fault to its enum value, and Names offers
 * those spellings as flags. Switches add up in one Faults value until "clear" resets it.
 */
#include "Faults.h"

#include <array>
#include <utility>

namespace brivan::standin {

namespace {

// Normal has no row, as it is reached through "clear". The 9 has to grow with the rows: one row
// too many doesn't compile, and one too few would leave an entry with a null name.
constexpr std::array<std::pair<const char *, Faults::Answer>, 9> AnswerNames{{
    {"empty-error-body", Faults::Answer::EmptyErrorBody},
    {"non-json-error-body", Faults::Answer::NonJsonErrorBody},
    {"server-error", Faults::Answer::ServerError},
    {"www-authenticate", Faults::Answer::WwwAuthenticate},
    {"envelope-status", Faults::Answer::EnvelopeStatus},
    {"redirect-other-origin", Faults::Answer::RedirectOtherOrigin},
    {"redirect-same-origin", Faults::Answer::RedirectSameOrigin},
    {"drop-connection", Faults::Answer::DropConnection},
    {"cut-reply", Faults::Answer::CutReply},
}};

// Has three outcomes: nothing when the key is absent, min - 1 when the value is no integer or out
// of range, and otherwise the value. For 100 to 599, both 700 and the text "400" give 99. The
// range is tested as long long, before the value is narrowed to int.
std::optional<int> Number(const Json &control, const char *key, int min, int max) {
    const auto found = control.find(key);
    if (found == control.end()) {
        return std::nullopt;
    }
    if (!found->is_number_integer() || found->get<long long>() < min || found->get<long long>() > max) {
        return min - 1;
    }
    return found->get<int>();
}

} // namespace

// ParseOptions puts this text into the program's help. It is written by hand, so a new row in
// AnswerNames needs its line here too.
const char *const FaultUsage =
    "Fault switches (control request POST /_standin/control {\"fault\": NAME, ...}; \"path\" limits a switch "
    "to\n"
    "targets starting with it):\n"
    "  empty-error-body [status]      non-json-error-body [status]     server-error\n"
    "  www-authenticate               envelope-status [http, status]   redirect-other-origin\n"
    "  redirect-same-origin           drop-connection                  cut-reply\n"
    "  slow {ms}                      upload-status {status}           clear\n"
    "Other control requests: {\"action\": \"expire-tokens\"}.";

// A plain prefix test on the target as received, still percent-encoded: "/api/a" also covers
// "/api/ab".
bool Faults::Applies(const QByteArray &target) const {
    return Path.isEmpty() || QString::fromUtf8(target).startsWith(Path);
}

std::optional<QString> Faults::Apply(const Json &control) {
    if (!control.is_object() || !control.contains("fault") || !control["fault"].is_string()) {
        return QStringLiteral("a control request names its \"fault\"");
    }
    const std::string name = control["fault"].get<std::string>();
    // Changes are made on a copy and assigned at the end, so a request refused halfway leaves the
    // old switches whole. Starting from the current state is also what lets them add up: "slow"
    // followed by "server-error" gives a delayed 500. There is one Path for all of them, and a
    // request without "path" keeps the one already set.
    Faults next = *this;
    if (name == "clear") {
        *this = Faults();
        return std::nullopt;
    }
    if (control.contains("path")) {
        if (!control["path"].is_string()) {
            return QStringLiteral("\"path\" is text");
        }
        next.Path = QString::fromStdString(control["path"].get<std::string>());
    }
    if (name == "slow") {
        const auto ms = Number(control, "ms", 0, 600000);
        if (!ms || *ms < 0) {
            return QStringLiteral("slow takes \"ms\" from 0 to 600000");
        }
        next.DelayMs = *ms;
    } else if (name == "upload-status") {
        if (!control.contains("status") || !control["status"].is_string()) {
            return QStringLiteral("upload-status takes a \"status\" text");
        }
        // Kind is left alone, so this combines with an answer fault. The value takes effect
        // through HandleApi, which is given the switches.
        next.UploadStatus = QString::fromStdString(control["status"].get<std::string>());
    } else {
        const auto found = std::find_if(AnswerNames.begin(), AnswerNames.end(),
                                        [&](const auto &entry) { return name == entry.first; });
        if (found == AnswerNames.end()) {
            return QStringLiteral("unknown fault \"%1\"").arg(QString::fromStdString(name));
        }
        next.Kind = found->second;
        // These three kinds start from 400 again, so a status given earlier doesn't carry over:
        // "empty-error-body" with 503, then "non-json-error-body" without a status, answers 400.
        next.HttpStatus = next.Kind == Answer::EnvelopeStatus || next.Kind == Answer::EmptyErrorBody ||
                                  next.Kind == Answer::NonJsonErrorBody
                              ? 400
                              : next.HttpStatus;
        // For the envelope fault "status" means the number inside the JSON, so the HTTP status
        // needs a key of its own.
        const char *const httpKey = next.Kind == Answer::EnvelopeStatus ? "http" : "status";
        if (const auto status = Number(control, httpKey, 100, 599)) {
            if (*status < 100) {
                return QStringLiteral("\"%1\" is an HTTP status").arg(QLatin1String(httpKey));
            }
            next.HttpStatus = *status;
        }
        if (next.Kind == Answer::EnvelopeStatus) {
            if (const auto status = Number(control, "status", -100000, 100000)) {
                next.EnvelopeStatusValue = *status;
            }
        }
    }
    *this = next;
    return std::nullopt;
}

// The value is read for "slow" only. A negative number passes toInt and is then refused by the
// range check in Apply.
std::optional<QString> Faults::ApplyFlag(const QString &name, const QString &value) {
    Json control{{"fault", name.toStdString()}};
    if (name == QLatin1String("slow")) {
        bool ok = false;
        const int ms = value.toInt(&ok);
        if (!ok) {
            return QStringLiteral("--slow takes milliseconds");
        }
        control["ms"] = ms;
    }
    return Apply(control);
}

QStringList Faults::Names() {
    QStringList names;
    for (const auto &[name, kind] : AnswerNames) {
        names.append(QString::fromLatin1(name));
    }
    return names;
}

} // namespace brivan::standin
