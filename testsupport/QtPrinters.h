#pragma once

#include <QString>

#include <ostream>

// Failure messages show texts as texts (in lists too), not as their bytes.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
