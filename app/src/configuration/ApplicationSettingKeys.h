#pragma once

namespace brivan::app {

// Keys of the packaged configuration read outside its provider.
struct ApplicationSettingKeys {
    // The release-distribution service: its base address, the application and distribution group
    // in the release query's path, the owner and application names (read, not used in the query),
    // the value of the query's API-token header, and the days between automatic checks (a whole
    // number as text; the key's spelling is what packaged files carry).
    static constexpr auto updateBaseUrl = "update:baseUrl";
    static constexpr auto updateAppSecret = "update:appSecret";
    static constexpr auto updateDistributionGroupId = "update:distributionGroupId";
    static constexpr auto updateOwnerName = "update:ownerName";
    static constexpr auto updateAppName = "update:appName";
    static constexpr auto updateToken = "update:token";
    static constexpr auto updateCheckPeriodDays = "update:ckeckPeriodDays";

    // The package update: the OpenPGP public key (a binary transferable key, base64-encoded on one
    // line) that a downloaded package's detached signature must verify against, and the installer
    // command (a program and its arguments, split like a command line but never run by a shell)
    // that installs a verified package given as its last argument. An empty key verifies nothing.
    static constexpr auto updateSigningKey = "update:signingKey";
    static constexpr auto updateInstallerCommand = "update:installerCommand";

    // The live event channel's web address.
    static constexpr auto liveBaseUrl = "live:baseUrl";
    // The client identifier and client secret that both sign-in requests send.
    static constexpr auto apiClientId = "api:clientId";
    static constexpr auto apiClientSecret = "api:clientSecret";
    // The application secret the usage-and-crash reporting client starts with.
    static constexpr auto reportingAppSecret = "reporting:appSecret";
};

} // namespace brivan::app
