#pragma once

#include "HttpMessage.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brivan::standin {

// The failures the service can be told to show, for its peers' tests. A switch holds for every
// request whose path starts with its "path" (every request when it names none) until cleared.
struct Faults {
    enum class Answer {
        Normal,
        EmptyErrorBody,   // the HTTP status ("status", default 400) with an empty body
        NonJsonErrorBody, // the HTTP status ("status", default 400) with an HTML page
        ServerError,      // 500 with an error envelope
        WwwAuthenticate,  // 401 with a WWW-Authenticate challenge and an error envelope of status 401
        EnvelopeStatus,   // HTTP "http" (default 400) with an error envelope of status "status" (default 401)
        RedirectOtherOrigin, // 307 to the same target on the other listener (another origin)
        RedirectSameOrigin,  // 307 to the same target under "/_moved" on this listener
        DropConnection,      // close the connection without an answer
        CutReply,            // send the headers and half the body, then close
    };

    Answer Kind = Answer::Normal;
    int HttpStatus = 400;
    int EnvelopeStatusValue = 401;
    int DelayMs = 0;                              // "slow": wait before answering
    QString Path;                                 // only requests whose path starts with this
    QString UploadStatus = QStringLiteral("new"); // the status text an upload reply gives

    bool Applies(const QByteArray &target) const;

    // Applies one control request ({"fault":"<name>", ...}); an error text when it is not understood,
    // and then nothing changes.
    std::optional<QString> Apply(const Json &control);
    // Applies one switch named on the command line ("slow" takes milliseconds as its value).
    std::optional<QString> ApplyFlag(const QString &name, const QString &value = {});

    static QStringList Names();
};

extern const char *const FaultUsage;

} // namespace brivan::standin
