/*
 * Runs a local cloud server on demo data: it parses the options, loads a JSON file into a Store,
 * and hands that store to a CloudServer that answers until the event loop ends. With the print
 * option set, it writes the demo login and ends before any data folder is made or port opened.
 * Failures caught here go through Fail, which reports on the error output and gives exit status 1.
 * Standard output carries just the login or the ports.
 */
#include "CloudServer.h"
#include "Options.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace brivan::standin;

namespace {

int Fail(const QString &message) {
    std::fprintf(stderr, "cloud-standin: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    // The demo pictures are drawn with a GUI application, never on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Set before the application object exists, because QGuiApplication picks its platform
        // plugin while it is constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cloud-standin"));
    const Options options = ParseOptions(QCoreApplication::arguments());

    QFile demoFile(options.DemoFile);
    if (!demoFile.open(QIODevice::ReadOnly)) {
        return Fail(
            QStringLiteral("cannot read the demo data %1: %2").arg(options.DemoFile, demoFile.errorString()));
    }
    const QByteArray demoText = demoFile.readAll();
    // The final false turns parse exceptions off, so malformed text comes back as a discarded
    // value that the next check catches.
    Json demo = Json::parse(demoText.constBegin(), demoText.constEnd(), nullptr, false);
    if (demo.is_discarded() || !demo.is_object()) {
        return Fail(QStringLiteral("the demo data %1 is not a JSON object").arg(options.DemoFile));
    }
    if (!options.DemoPassword.isEmpty()) {
        demo["login"]["password"] = options.DemoPassword.toStdString();
    }
    Store store(std::move(demo), options.Tokens);
    if (options.PrintDemoLogin) {
        const Store::Login login = store.DemoLogin();
        std::printf("user %s\npassword %s\n", qPrintable(login.Email), qPrintable(login.Password));
        return 0;
    }

    // Declared at this level so that the folder lasts as long as the server; leaving main deletes
    // it. It stays null when the caller names a folder.
    std::unique_ptr<QTemporaryDir> temporaryData;
    QString data = options.DataFolder;
    if (data.isEmpty()) {
        temporaryData =
            std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("cloud-standin-XXXXXX")));
        if (!temporaryData->isValid()) {
            return Fail(QStringLiteral("cannot create a data folder: ") + temporaryData->errorString());
        }
        data = temporaryData->path();
    } else if (!QDir().mkpath(data)) {
        return Fail(QStringLiteral("cannot create the data folder ") + data);
    }

    CloudServer server(store, options.InitialFaults, options.Release, data, options.Record);
    if (!server.Listen(options.Port)) {
        return Fail(
            QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(options.Port).arg(server.ErrorString()));
    }
    std::printf("listening %u %u\n", static_cast<unsigned>(server.Port()),
                static_cast<unsigned>(server.OtherPort()));
    // Output to a pipe is buffered and exec() does not return while serving, so without this flush
    // a parent process waiting for the line would not see it.
    std::fflush(stdout);
    return app.exec();
}
