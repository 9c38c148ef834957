#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace brivan::xd {

class Platform;

// The three platforms a project can target, each with its densities (scales) and their factors.
namespace ProjectParameters {

enum class PlatformEnum { Ios = 0, Android = 1, Web = 2 };

enum class ScaleEnum {
    ios1x = 0,
    ios2x = 1,
    ios3x = 2,
    androidLdpi = 3,
    androidMdpi = 4,
    androidTvdpi = 5,
    androidHdpi = 6,
    androidXhdpi = 7,
    androidXxhdpi = 8,
    androidXxxhdpi = 9,
    web1x = 10,
    web2x = 11,
    web3x = 12,
};

struct Scale {
    QString Code;
    double Value = 0; // the factor relative to the platform's 1x density
    ScaleEnum ScaleType = ScaleEnum::ios1x;
};

// iOS, Android and Web, in that order.
const std::vector<Platform> &Platforms();

// The platform whose code equals the trimmed, lower-cased code; null when none does.
const Platform *GetPlatformByCode(QStringView code);

} // namespace ProjectParameters

class Platform {
public:
    Platform(ProjectParameters::PlatformEnum platformType, std::vector<ProjectParameters::Scale> scales);

    ProjectParameters::PlatformEnum PlatformType() const { return m_platformType; }
    const std::vector<ProjectParameters::Scale> &Scales() const { return m_scales; }

    // "ios", "android", "web": what the service stores as a project's type.
    QString Code() const;
    // "iOS", "Android", "Web": what the user reads.
    QString DisplayName() const;

    // The scale whose code equals the trimmed, lower-cased code; null when none does.
    const ProjectParameters::Scale *GetScaleByCode(QStringView code) const;

    friend bool operator==(const Platform &a, const Platform &b) { return a.Code() == b.Code(); }

private:
    ProjectParameters::PlatformEnum m_platformType;
    std::vector<ProjectParameters::Scale> m_scales;
};

size_t qHash(const Platform &platform, size_t seed = 0);

} // namespace brivan::xd
