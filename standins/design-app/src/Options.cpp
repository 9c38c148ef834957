/*
 * Builds one Options value from the command line. The options are declared first, the fault flags
 * are added from the list that Faults supplies, and values are read only after ProcessArguments
 * has run. Values that do not parse go to Refuse with a message naming the problem.
 */
#include "Options.h"

#include "CommandLine.h"

namespace brivan::standin {

Options ParseOptions(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The design application's plug-in channel on 127.0.0.1, for tests and the demo.\n"
                       "Prints \"listening <port>\" once it accepts connections.\n\n") +
        QString::fromLatin1(FaultUsage));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port, 0 for a free one."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption documents(QStringLiteral("documents"),
                                       QStringLiteral("Folder of document files (*.json) to open."),
                                       QStringLiteral("DIR"), QStringLiteral(BRIVAN_SIM_DOCUMENTS));
    const QCommandLineOption output(
        QStringLiteral("output"), QStringLiteral("Folder for rendered files (default: a fresh private one)."),
        QStringLiteral("DIR"));
    const QCommandLineOption generate(
        QStringLiteral("generate"), QStringLiteral("Also open the generated document generated-NODES-SEED."),
        QStringLiteral("NODES:SEED"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Version of the installed package (default 10.0.12.9)."),
                                     QStringLiteral("A.B.C.D"), QStringLiteral("10.0.12.9"));
    const QCommandLineOption active(
        QStringLiteral("active"), QStringLiteral("Active document, \"none\" for none (default: the first)."),
        QStringLiteral("ID"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Fault switch: wait N ms before each answer."),
                                   QStringLiteral("MS"));
    parser.addOptions({port, documents, output, generate, version, active, delay});
    // The same list registers the flags and is walked again below to apply them, so a new plain
    // switch in Faults needs no change here.
    const QStringList flags = Faults::FlagNames();
    AddFaultSwitches(parser, flags);
    ProcessArguments(parser, arguments);

    Options options;
    options.Port = PortValue(parser, port);
    options.DocumentsFolder = parser.value(documents);
    options.OutputFolder = parser.value(output);
    // Takes all values, not just the last: --generate may be repeated, and each use adds one
    // entry.
    options.Generate = parser.values(generate);
    const auto parsedVersion = platform::PackageVersion::Parse(parser.value(version));
    if (!parsedVersion) {
        // Refuse must not return, because the version is dereferenced right after this block.
        Refuse(QStringLiteral("--version takes A.B.C.D, not \"%1\"").arg(parser.value(version)));
    }
    options.Version = *parsedVersion;
    // Three outcomes: without the flag the outer optional stays unset, "--active none" sets it to
    // an empty inner one, and "--active home" sets it to "home". A document whose identifier is
    // "none" therefore cannot be chosen.
    if (parser.isSet(active)) {
        const QString id = parser.value(active);
        options.ActiveDocument = id == QLatin1String("none") ? std::optional<std::string>()
                                                             : std::optional<std::string>(id.toStdString());
    }
    for (const QString &flag : flags) {
        if (parser.isSet(flag)) {
            // The result can be dropped, since ApplyFlag knows each name that FlagNames returns.
            options.InitialFaults.ApplyFlag(flag);
        }
    }
    if (parser.isSet(delay)) {
        // Unlike the plain flags, the delay carries a value from the user that can be out of
        // range, so its error text is passed on.
        if (const auto error =
                options.InitialFaults.ApplyFlag(QStringLiteral("delay"), parser.value(delay))) {
            Refuse(*error);
        }
    }
    return options;
}

} // namespace brivan::standin
