#pragma once

#include <QString>

#include <stdexcept>

namespace brivan::bundle {

// An artboard the conversion cannot turn into a layer document: a node of a kind it cannot map, a
// text style range without its extent, a tree deeper than the document reader allows. No bundle is
// made for that artboard.
class ConversionException : public std::runtime_error {
public:
    explicit ConversionException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// How a message names a node: by its identifier in quotes.
inline QString NodeName(const QString &id) {
    return id.isEmpty() ? QStringLiteral("without an id") : "'" + id + "'";
}

} // namespace brivan::bundle
