/*
 * Answers three kinds of download request: the latest-release query, the package that query points
 * to, and the files of a design. Each handler checks the shape of the path before it uses a
 * segment, and a refusal is an ordinary JSON or text response. HandleRelease builds its link under
 * /packages/, which HandlePackage reads from disk, while HandleFile takes an uploaded design's
 * files out of its zip archive and draws pictures for the other designs.
 */
#include "Releases.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <zip.h>

namespace brivan::standin {

namespace {

// Keeps a request segment to one name inside its folder: ".." and ".sig" fail on the leading dot,
// "a/b" on the slash, while "app.deb.sig" passes. A NUL is refused because the name later goes to
// libzip as a C string, which would end there.
bool PlainName(const QString &name) {
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0));
}

std::optional<QByteArray> ArchiveEntry(const QString &archivePath, const QString &entry) {
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        return std::nullopt;
    }
    std::optional<QByteArray> content;
    const QByteArray name = entry.toUtf8();
    zip_stat_t stat;
    // The size is used for the allocation below, so it must be marked as known and stay under 256
    // MiB (268435456 bytes).
    if (zip_stat(archive, name.constData(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size < 256u * 1024 * 1024) {
        if (zip_file_t *file = zip_fopen(archive, name.constData(), 0)) {
            QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
            // The buffer starts uninitialized, so a short read must leave the result empty instead
            // of handing out unset bytes.
            if (zip_fread(file, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size)) {
                content = bytes;
            }
            zip_fclose(file);
        }
    }
    // Closes the archive without writing anything back; the entry has to be closed before this.
    zip_discard(archive);
    return content;
}

// The preview is half the full size, 375 by 812 becoming 188 by 406, and the scale halves the
// shapes to match: the top bar is 88 pixels high in one and 44 in the other. The hue, 0 to 359,
// comes from the design id, so both sizes of a design share a colour.
QByteArray DemoPicture(const QString &designId, bool preview) {
    QImage image(preview ? QSize(188, 406) : QSize(375, 812), QImage::Format_ARGB32);
    image.fill(QColor(0xf4, 0xf6, 0xf8));
    QPainter painter(&image);
    const int scale = preview ? 1 : 2;
    painter.fillRect(0, 0, image.width(), 44 * scale, QColor(0x1e, 0x88, 0xe5));
    painter.fillRect(8 * scale, 60 * scale, image.width() - 16 * scale, 120 * scale,
                     QColor::fromHsv(static_cast<int>(qHash(designId) % 360), 90, 230));
    // Painting must be finished before the image is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

Response HandleRelease(const ReleaseSettings &release, const QString &baseUrl, const Request &request) {
    const QStringList &path = request.Segments;
    // The size test comes first so that the indexed segments exist; segments 4 and 6 are left for
    // the comparison after the token check.
    const bool shaped = path.size() == 9 && path[0] == QLatin1String("v0.1") &&
                        path[1] == QLatin1String("public") && path[2] == QLatin1String("sdk") &&
                        path[3] == QLatin1String("apps") && path[5] == QLatin1String("distribution_groups") &&
                        path[7] == QLatin1String("releases") && path[8] == QLatin1String("latest");
    if (!shaped || request.Method != "GET") {
        return Response::Json(404, Json{{"code", "NotFound"}, {"message", "Not found"}});
    }
    if (request.Header("X-API-Token") != release.ApiToken.toUtf8()) {
        return Response::Json(401,
                              Json{{"code", "Unauthorized"}, {"message", "A valid X-API-Token is required"}});
    }
    if (path[4] != release.AppSecret || path[6] != release.DistributionGroup) {
        return Response::Json(404, Json{{"code", "NotFound"}, {"message", "No such application or group"}});
    }
    const std::string address = (baseUrl + QLatin1String("/packages/") + release.Package).toStdString();
    return Response::Json(200, Json{{"id", 7},
                                    {"app_name", "brivan-desktop"},
                                    {"app_display_name", "Brivan"},
                                    {"app_os", "Linux"},
                                    {"version", release.Version.toStdString()},
                                    {"short_version", release.Version.section(u'.', 0, 2).toStdString()},
                                    {"release_notes", release.Notes.toStdString()},
                                    {"bundle_identifier", "BrivanLLC.DesktopApp"},
                                    {"uploaded_at", "2019-06-01T12:00:00.000Z"},
                                    {"download_url", address},
                                    {"install_url", address},
                                    {"mandatory_update", release.Mandatory},
                                    {"enabled", true}});
}

Response HandlePackage(const ReleaseSettings &release, const Request &request) {
    const QStringList &path = request.Segments;
    if (path.size() != 2 || request.Method != "GET" || !PlainName(path[1])) {
        return Response::Text(404, "text/plain", "Not found");
    }
    QFile file(QDir(release.PackagesFolder).filePath(path[1]));
    // A folder can carry a plain name too, so it is ruled out before opening.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        return Response::Text(404, "text/plain", "Not found");
    }
    return Response::Text(200,
                          path[1].endsWith(QLatin1String(".sig")) ? "application/pgp-signature"
                                                                  : "application/octet-stream",
                          file.readAll());
}

Response HandleFile(const Store &store, const QString &uploadsFolder, const Request &request) {
    const QStringList &path = request.Segments; // "files", design, "bundle", name
    if (path.size() != 4 || request.Method != "GET" || path[2] != QLatin1String("bundle") ||
        !PlainName(path[1]) || !PlainName(path[3]) || !store.DesignExists(path[1])) {
        return Response::Text(404, "text/plain", "Not found");
    }
    const QString type = path[3].endsWith(QLatin1String(".png")) ? QStringLiteral("image/png")
                                                                 : QStringLiteral("application/octet-stream");
    // An uploaded design is answered from its archive alone: a name missing there gives 404 and
    // never falls through to the drawn pictures.
    if (store.IsUploaded(path[1])) {
        const auto content = ArchiveEntry(QDir(uploadsFolder).filePath(path[1] + QLatin1String(".zip")),
                                          QLatin1String("work/") + path[3]);
        return content ? Response::Text(200, type.toLatin1(), *content)
                       : Response::Text(404, "text/plain", "Not found");
    }
    if (path[3] == QLatin1String("document.png") || path[3] == QLatin1String("preview.png")) {
        return Response::Text(200, "image/png",
                              DemoPicture(path[1], path[3] == QLatin1String("preview.png")));
    }
    return Response::Text(404, "text/plain", "Not found");
}

} // namespace brivan::standin
