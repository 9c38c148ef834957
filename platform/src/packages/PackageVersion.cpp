/*
 * Converts a four-part version to dotted decimal text and back. Parsing is strict: the caller gets
 * a complete version or none, and text written by ToString parses back to an equal version.
 */
#include "PackageVersion.h"

#include <QStringList>

#include <algorithm>

#include <limits>

namespace brivan::platform {

QString PackageVersion::ToString() const {
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Build).arg(Revision);
}

std::optional<PackageVersion> PackageVersion::Parse(const QString &text) {
    // Empty parts are kept by the split, so "1..2.3" still counts four and is turned down by the
    // digit check.
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) {
        return std::nullopt;
    }
    std::uint16_t numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts[i];
        // toUInt alone would accept signs and surrounding blanks.
        const bool digitsOnly = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        bool ok = false;
        const uint value = part.toUInt(&ok);
        // 70000 fits a uint but not a part: without the bound the cast below would turn it into
        // 4464.
        if (!digitsOnly || !ok || value > std::numeric_limits<std::uint16_t>::max()) {
            return std::nullopt;
        }
        numbers[i] = static_cast<std::uint16_t>(value);
    }
    return PackageVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace brivan::platform
