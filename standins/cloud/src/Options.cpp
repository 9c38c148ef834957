/*
 * Turns the command line into one Options value. ParseOptions declares the options, has the
 * arguments processed, and then reads and checks the values. Fault flags go through
 * Faults::ApplyFlag, so they are checked just like control requests and become the switches the
 * service starts with.
 */
#include "Options.h"

#include "CommandLine.h"

namespace brivan::standin {

Options ParseOptions(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "The cloud service's web API, bundle upload, release-distribution query and package files\n"
            "on 127.0.0.1, for tests and the demo. Prints \"listening <port> <other-origin port>\" once it\n"
            "accepts connections.\n\n") +
        QString::fromLatin1(FaultUsage));
    parser.addHelpOption();
    // Without a value name the option is a bare flag, read with isSet and not with value. A
    // missing fallback leaves the value empty when the option isn't given.
    const auto option = [&](const char *name, const char *help, const char *value = nullptr,
                            const char *fallback = nullptr) {
        QCommandLineOption made(QString::fromLatin1(name), QString::fromLatin1(help),
                                value ? QString::fromLatin1(value) : QString(),
                                fallback ? QString::fromLatin1(fallback) : QString());
        parser.addOption(made);
        return made;
    };
    const auto port = option("port", "TCP port, 0 for a free one.", "N", "0");
    const auto data =
        option("data", "Folder for uploads and the request record (default: a fresh private one).", "DIR");
    const auto demo = option("demo", "Demo data file.", "FILE", BRIVAN_CLOUD_DEMO);
    const auto demoPassword =
        option("demo-password", "The demo user's password (default: the demo file's).", "TEXT");
    const auto record = option("record", "Record every request in <data>/requests.jsonl.");
    const auto printLogin =
        option("print-demo-login", "Print the demo user's e-mail and password, then end.");
    const auto clientId =
        option("client-id", "The client identifier both sign-in requests must carry.", "ID", "brivan");
    const auto clientSecret = option("client-secret", "The client secret both sign-in requests must carry.",
                                     "TEXT", "demo-desk-secret");
    const auto lifetime = option("token-lifetime", "Seconds an access token lives.", "S", "3600");
    const auto appSecret =
        option("app-secret", "Application secret of the release query.", "TEXT", "brivan-demo-app");
    const auto group =
        option("distribution-group", "Distribution group of the release query.", "ID", "public");
    const auto apiToken =
        option("release-token", "X-API-Token the release query must carry.", "TEXT", "demo-release-token");
    const auto version = option("release-version", "Version of the latest release.", "A.B.C.D", "1.0.1.0");
    const auto notes = option("release-notes", "Notes of the latest release.", "TEXT", "Faster uploads.");
    const auto mandatory = option("release-mandatory", "Mark the latest release as mandatory.");
    const auto package =
        option("release-package", "File name of the latest release's package.", "NAME", "Brivan-1.0.1.0.pkg");
    // Without a default this stays empty, and CloudServer then fills in the folder below its data
    // folder.
    const auto packages = option("packages",
                                 "Folder of package files, each with its detached \".sig\" beside it "
                                 "(default: <data>/packages).",
                                 "DIR");
    const auto slow = option("slow", "Fault switch: wait MS before each answer.", "MS");
    // The same list serves to declare the flags and to read them back, so a new row in AnswerNames
    // becomes a flag without a change here. "upload-status" isn't in it and can be set by a
    // control request only.
    const QStringList flags = Faults::Names();
    AddFaultSwitches(parser, flags);
    // All options have to be declared before this call, and values can be read only after it.
    ProcessArguments(parser, arguments);

    Options options;
    options.Port = PortValue(parser, port);
    options.DataFolder = parser.value(data);
    options.DemoFile = parser.value(demo);
    options.DemoPassword = parser.value(demoPassword);
    options.Record = parser.isSet(record);
    options.PrintDemoLogin = parser.isSet(printLogin);
    options.Tokens.ClientId = parser.value(clientId);
    options.Tokens.ClientSecret = parser.value(clientSecret);
    bool ok = false;
    // The flag catches text that is no number or doesn't fit an int. Zero converts well, so it
    // needs the second test.
    const int seconds = parser.value(lifetime).toInt(&ok);
    if (!ok || seconds < 1) {
        Refuse(QStringLiteral("--token-lifetime takes a positive number of seconds"));
    }
    options.Tokens.AccessLifetime = std::chrono::seconds(seconds);
    // The values are matched to the fields of the release settings by position. Most neighbours
    // are strings, so two of them swapped would still compile.
    options.Release = {parser.value(appSecret), parser.value(group),   parser.value(apiToken),
                       parser.value(version),   parser.value(notes),   parser.isSet(mandatory),
                       parser.value(package),   parser.value(packages)};
    // The name has to stay a single entry of the packages folder: "sub/a.pkg" and "../a.pkg" are
    // refused, "a.pkg" passes.
    if (options.Release.Package.contains(u'/') || options.Release.Package.startsWith(u'.')) {
        Refuse(QStringLiteral("--release-package takes a plain file name"));
    }
    // Flags are applied in table order, not in the order typed, and each one replaces the answer
    // kind. With both --cut-reply and --server-error, the cut reply wins because its row comes
    // later. No value is passed along, so --empty-error-body answers with 400.
    for (const QString &flag : flags) {
        if (parser.isSet(flag)) {
            if (const auto error = options.InitialFaults.ApplyFlag(flag)) {
                Refuse(*error);
            }
        }
    }
    // The test is needed because the option has no default, and an empty value would be refused as
    // not being a number. Only the delay is set here, so it adds to the fault chosen above.
    if (parser.isSet(slow)) {
        if (const auto error = options.InitialFaults.ApplyFlag(QStringLiteral("slow"), parser.value(slow))) {
            Refuse(*error);
        }
    }
    return options;
}

} // namespace brivan::standin
