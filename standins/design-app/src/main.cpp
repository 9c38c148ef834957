/*
 * Starts the simulator: it loads and generates documents, prepares the output folder, installs the
 * package manifest and then serves the channel until the event loop ends. A failure in one of
 * these steps prints a message and ends the process with code 1. The "listening" text is printed
 * last, so a process that reads it knows that the setup is done and which port to use.
 */
#include "DocumentStore.h"
#include "Options.h"
#include "PluginChannel.h"
#include "PluginServer.h"
#include "packages/ManifestPackageCatalog.h"
#include "packages/PackageManifest.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace brivan;

namespace {

// Needs the application object to exist, because applicationDirPath() depends on it.
platform::PackageIdentity DesignAppPackage(const platform::PackageVersion &version) {
    return {QStringLiteral("Adobe.CC.XD"),
            QStringLiteral("Adobe XD CC"),
            QStringLiteral("Adobe.CC.XD_adky2gkssdxte"),
            version,
            QStringLiteral("CN=design-app-sim"),
            QCoreApplication::applicationDirPath()};
}

// Writes to stderr, apart from the port announcement on stdout; main returns the result as its
// exit code.
int Fail(const std::string &message) {
    std::fprintf(stderr, "design-app-sim: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    // Rendering needs a GUI application but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must happen before QGuiApplication is constructed, which is when Qt picks its platform
        // plugin. A value already set wins.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("design-app-sim"));
    const standin::Options options = standin::ParseOptions(QCoreApplication::arguments());

    standin::DocumentStore documents;
    try {
        documents.LoadFolder(options.DocumentsFolder);
        for (const QString &argument : options.Generate) {
            documents.AddGenerated(argument);
        }
    } catch (const standin::DocumentError &e) {
        return Fail(e.what());
    }

    // Declared at this level so that the folder lasts as long as the server; it is deleted with
    // its contents when main returns. A folder named in the options stays.
    std::unique_ptr<QTemporaryDir> temporaryOutput;
    QString output = options.OutputFolder;
    if (output.isEmpty()) {
        temporaryOutput =
            std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("design-app-sim-XXXXXX")));
        if (!temporaryOutput->isValid()) {
            return Fail("cannot create a temporary output folder: " +
                        temporaryOutput->errorString().toStdString());
        }
        output = temporaryOutput->path();
    } else if (!QDir().mkpath(output)) {
        return Fail("cannot create the output folder " + output.toStdString());
    }

    try {
        platform::InstallPackageManifest(DesignAppPackage(options.Version));
    } catch (const platform::PackageManifestException &e) {
        return Fail(e.what());
    }

    const QStringList ids = documents.Ids();
    // An explicit choice wins; otherwise the first id is active, or none when there are no
    // documents.
    const std::optional<std::string> active =
        options.ActiveDocument ? *options.ActiveDocument
                               : (ids.isEmpty() ? std::optional<std::string>() : ids.first().toStdString());
    standin::PluginChannel channel(documents, options.InitialFaults, output, active);
    // The server keeps a reference to the channel, so the channel is declared first and destroyed
    // last.
    standin::PluginServer server(channel);
    if (!server.Listen(options.Port)) {
        return Fail("cannot listen on 127.0.0.1:" + std::to_string(options.Port) + ": " +
                    server.ErrorString().toStdString());
    }
    std::printf("listening %u\n", static_cast<unsigned>(server.Port()));
    // Piped output is buffered, so without the flush a parent process could wait for the port
    // forever.
    std::fflush(stdout);
    return app.exec();
}
