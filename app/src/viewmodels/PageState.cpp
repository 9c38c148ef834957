/*
 * Looks a page state's name up in the enumeration's meta-object; a value outside the enumeration
 * gives a null string.
 */
#include "PageState.h"

#include <QMetaEnum>

namespace brivan::app {

QString PageStateName(PageState state) {
    return QString::fromLatin1(QMetaEnum::fromType<PageState>().valueToKey(static_cast<int>(state)));
}

} // namespace brivan::app
