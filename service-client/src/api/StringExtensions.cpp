/*
 * Lowers the text and puts the delimiter before each run of capitals: with "_", "MyHTTPName"
 * becomes "my_httpname".
 */
#include "api/StringExtensions.h"

namespace brivan::client::StringExtensions {

QString ToDelimitedString(const QString &text, const QString &delimiter) {
    QString result;
    result.reserve(text.size() * 2);
    bool inRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The first character gets no delimiter and starts no run, so "ABc" becomes "a_bc".
        if (i == 0) {
            result += c.toLower();
            continue;
        }
        const bool upper = c.isUpper();
        if (upper && !inRun) {
            result += delimiter;
        }
        inRun = upper;
        result += upper ? c.toLower() : c;
    }
    return result;
}

} // namespace brivan::client::StringExtensions
