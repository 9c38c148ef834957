#include "models/Users.h"

namespace brivan::client {

bool User::HasPicture() {
    if (Picture.isEmpty() || Picture.startsWith(u'/') ||
        Picture.contains(QLatin1String("default-userpic.png"))) {
        Picture = QStringLiteral("");
        return false;
    }
    return true;
}

} // namespace brivan::client
