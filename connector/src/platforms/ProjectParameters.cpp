/*
 * Holds the fixed table of platforms and their scales and finds entries in it by code. Names is
 * the one source for a platform's code and its display name, and equality and hashing both rest on
 * that code. Lookups trim and lower-case only the text the caller passes, then compare it exactly,
 * so scale codes in the table must be written in lower case to be found. A successful lookup
 * returns a pointer into the existing table, not a copy.
 */
#include "platforms/ProjectParameters.h"

#include <QHash>

#include <array>

namespace brivan::xd {

namespace {

using ProjectParameters::PlatformEnum;
using ProjectParameters::ScaleEnum;

// The lower-cased member is the platform's code, so "Ios" gives "ios"; displayName is used
// unchanged.
struct PlatformNames {
    const char16_t *member;
    const char16_t *displayName;
};

// Indexed by PlatformEnum.
constexpr std::array<PlatformNames, 3> Names{{{u"Ios", u"iOS"}, {u"Android", u"Android"}, {u"Web", u"Web"}}};

// Blank or missing codes match nothing.
QString Normalized(QStringView code) {
    return code.trimmed().toString().toLower();
}

} // namespace

Platform::Platform(PlatformEnum platformType, std::vector<ProjectParameters::Scale> scales)
    : m_platformType(platformType), m_scales(std::move(scales)) {}

QString Platform::Code() const {
    return QString::fromUtf16(Names[static_cast<std::size_t>(m_platformType)].member).toLower();
}

QString Platform::DisplayName() const {
    return QString::fromUtf16(Names[static_cast<std::size_t>(m_platformType)].displayName);
}

// On the web platform " 2X " becomes "2x" and finds the scale with factor 2.0. The pointer leads
// into m_scales, so it is valid only as long as this Platform is.
const ProjectParameters::Scale *Platform::GetScaleByCode(QStringView code) const {
    const QString wanted = Normalized(code);
    if (wanted.isEmpty()) {
        return nullptr;
    }
    for (const auto &scale : m_scales) {
        if (scale.Code == wanted) {
            return &scale;
        }
    }
    return nullptr;
}

// Hashes the same code that operator== compares, so equal platforms hash alike; the scales take no
// part in either.
size_t qHash(const Platform &platform, size_t seed) {
    return qHash(platform.Code(), seed);
}

namespace ProjectParameters {

// Built once on the first call and constant afterwards, so references and pointers into it stay
// valid while the program runs.
const std::vector<Platform> &Platforms() {
    // "tvdpi" is 1.33, not 4/3: stored projects and the service's readers use that factor.
    static const std::vector<Platform> platforms{
        Platform(
            PlatformEnum::Ios,
            {{"@1x", 1.0, ScaleEnum::ios1x}, {"@2x", 2.0, ScaleEnum::ios2x}, {"@3x", 3.0, ScaleEnum::ios3x}}),
        Platform(PlatformEnum::Android, {{"ldpi", 0.75, ScaleEnum::androidLdpi},
                                         {"mdpi", 1.0, ScaleEnum::androidMdpi},
                                         {"tvdpi", 1.33, ScaleEnum::androidTvdpi},
                                         {"hdpi", 1.5, ScaleEnum::androidHdpi},
                                         {"xhdpi", 2.0, ScaleEnum::androidXhdpi},
                                         {"xxhdpi", 3.0, ScaleEnum::androidXxhdpi},
                                         {"xxxhdpi", 4.0, ScaleEnum::androidXxxhdpi}}),
        Platform(
            PlatformEnum::Web,
            {{"1x", 1.0, ScaleEnum::web1x}, {"2x", 2.0, ScaleEnum::web2x}, {"3x", 3.0, ScaleEnum::web3x}}),
    };
    return platforms;
}

const Platform *GetPlatformByCode(QStringView code) {
    const QString wanted = Normalized(code);
    if (wanted.isEmpty()) {
        return nullptr;
    }
    for (const auto &platform : Platforms()) {
        if (platform.Code() == wanted) {
            return &platform;
        }
    }
    return nullptr;
}

} // namespace ProjectParameters

} // namespace brivan::xd
