#include "protocol/Responses.h"

namespace brivan::xd {

namespace {

// Ordinal comparison ignoring case: only ASCII letters fold, as the codes are ASCII.
bool IsCode(const QString &error, QLatin1String code) {
    if (error.size() != code.size()) {
        return false;
    }
    for (qsizetype i = 0; i < error.size(); ++i) {
        const char16_t c = error[i].unicode();
        const char16_t folded = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        if (folded != static_cast<char16_t>(code[i].unicode())) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ErrorResponse::IsNoHandshake() const {
    return IsCode(Error, QLatin1String("api.no_handshake"));
}
bool ErrorResponse::IsDocumentNotFound() const {
    return IsCode(Error, QLatin1String("input.document_not_found"));
}
bool ErrorResponse::IsIOFailed() const {
    return IsCode(Error, QLatin1String("io.failed"));
}
bool ErrorResponse::IsBadRequest() const {
    return IsCode(Error, QLatin1String("api.bad_request"));
}
bool ErrorResponse::IsApiTooNew() const {
    return IsCode(Error, QLatin1String("api.too_new"));
}

} // namespace brivan::xd
