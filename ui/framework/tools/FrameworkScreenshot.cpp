// Shows the showcase page with a dialog open and writes a picture of the window: a way to look at
// the framework's visuals under a real display server.

#include "ShowcaseViewModel.h"

#include "dialogs/DialogHost.h"
#include "navigation/Frame.h"
#include "pages/ViewModelResolution.h"
#include "viewmodels/ViewModelRegistry.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(BrivanPlugin)

using namespace brivan;

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlEngine engine;
    QQuickWindow window;
    window.resize(800, 520);
    auto dialogs = std::make_shared<ui::DialogHost>(window, engine);

    // The registration lines of the page: its markup, and its view model by interface name.
    auto pages = std::make_shared<ui::PageRegistry>();
    pages->Register(QStringLiteral("Views.Showcase"), QUrl(QStringLiteral("qrc:/showcase/ShowcasePage.qml")));
    auto viewModels = std::make_shared<app::ViewModelRegistry>();
    viewModels->Add(QStringLiteral("IShowcaseViewModel"),
                    [dialogs] { return std::make_shared<showcase::ShowcaseViewModel>(dialogs); });
    app::RegisterRecord<showcase::Artboard>();
    ui::SetViewModelResolver(engine, viewModels);

    ui::Frame frame(engine, pages, window.contentItem());
    frame.setSize(window.size());
    window.show();
    if (!frame.Navigate(QStringLiteral("Views.Showcase"))) {
        return 1;
    }
    QObject::connect(frame.Content(), &ui::UserControl::loadCompleted, frame.Content(),
                     [&frame] { frame.Content()->invoke(QStringLiteral("AskToCancel")); });

    int result = 1;
    // Long enough for the first frames on a slow virtual display.
    QTimer::singleShot(800, &app, [&] {
        const QImage picture = window.grabWindow();
        result = picture.save(output) ? 0 : 1;
        if (result != 0) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        }
        app.quit();
    });
    app.exec();
    return result;
}
