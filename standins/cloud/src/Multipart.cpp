/*
 * Takes a form upload apart in memory. ParseFormData gets the delimiter from Boundary, cuts the
 * body at each occurrence and passes every slice to ReadPart, which uses Parameter to read the
 * names. A failure at any stage gives nothing for the whole body, so callers never see half a
 * form.
 */
#include "Multipart.h"

namespace brivan::standin {

namespace {

QByteArray Boundary(const QByteArray &contentType) {
    const QList<QByteArray> pieces = contentType.split(';');
    if (pieces.isEmpty() || pieces.first().trimmed().toLower() != "multipart/form-data") {
        return {};
    }
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QByteArray piece = pieces[i].trimmed();
        if (piece.toLower().startsWith("boundary=")) {
            // Only the comparison above is in lower case; the value keeps its case, because
            // delimiters are matched byte for byte. The 9 is the length of "boundary=".
            QByteArray value = piece.mid(9);
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                value = value.mid(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

// A parameter of a Content-Disposition value: name="..." (quoted) or name=token.
std::optional<QString> Parameter(const QByteArray &disposition, const QByteArray &name) {
    qsizetype at = 0;
    while ((at = disposition.indexOf(';', at)) >= 0) {
        ++at;
        while (at < disposition.size() && disposition[at] == ' ') {
            ++at;
        }
        if (!disposition.mid(at, name.size() + 1).toLower().startsWith(name + '=')) {
            continue;
        }
        qsizetype start = at + name.size() + 1;
        if (start < disposition.size() && disposition[start] == '"') {
            const qsizetype end = disposition.indexOf('"', start + 1);
            if (end < 0) {
                return std::nullopt;
            }
            return QString::fromUtf8(disposition.mid(start + 1, end - start - 1));
        }
        const qsizetype end = disposition.indexOf(';', start);
        return QString::fromUtf8(disposition.mid(start, end < 0 ? -1 : end - start).trimmed());
    }
    return std::nullopt;
}

// Reads one slice, from after its delimiter line to before the line break of the next delimiter.
// The first blank line ends the headers; later ones belong to the content.
std::optional<FormPart> ReadPart(const QByteArray &raw) {
    const qsizetype split = raw.indexOf("\r\n\r\n");
    if (split < 0) {
        return std::nullopt;
    }
    FormPart part;
    for (const QByteArray &line : raw.left(split).split('\n')) {
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        const qsizetype colon = trimmed.indexOf(':');
        // Refuses a line without a colon and one with nothing before it.
        if (colon <= 0) {
            return std::nullopt;
        }
        part.Headers.append({trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
    }
    part.Content = raw.mid(split + 4);
    for (const auto &[key, value] : part.Headers) {
        if (key.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            part.ContentType = value;
        } else if (key.compare("Content-Disposition", Qt::CaseInsensitive) == 0) {
            if (!value.toLower().startsWith("form-data")) {
                return std::nullopt;
            }
            part.Name = Parameter(value, "name").value_or(QString());
            // Stays optional, so a part with an empty file name can be told from one that has
            // none.
            part.FileName = Parameter(value, "filename");
        }
    }
    if (part.Name.isEmpty()) {
        return std::nullopt;
    }
    return part;
}

} // namespace

std::optional<QList<FormPart>> ParseFormData(const QByteArray &contentType, const QByteArray &body) {
    const QByteArray boundary = Boundary(contentType);
    if (boundary.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray first = "--" + boundary + "\r\n";
    // The line break before a delimiter belongs to the delimiter. With boundary X, "abc\r\n--X"
    // yields the content "abc", without a trailing newline. Only the first delimiter lacks it, so
    // the body has to begin with that one and text ahead of it is refused.
    const QByteArray next = "\r\n--" + boundary;
    if (!body.startsWith(first)) {
        return std::nullopt;
    }
    QList<FormPart> parts;
    qsizetype at = first.size();
    while (true) {
        const qsizetype end = body.indexOf(next, at);
        if (end < 0) {
            return std::nullopt;
        }
        const std::optional<FormPart> part = ReadPart(body.mid(at, end - at));
        if (!part) {
            return std::nullopt;
        }
        parts.append(*part);
        at = end + next.size();
        // Two dashes mark the closing delimiter, and whatever follows them is ignored. A line
        // break announces another part. Anything else makes the body invalid, so content must not
        // hold a line that starts with the delimiter.
        if (body.mid(at, 2) == "--") {
            return parts;
        }
        if (body.mid(at, 2) != "\r\n") {
            return std::nullopt;
        }
        at += 2;
    }
}

} // namespace brivan::standin
