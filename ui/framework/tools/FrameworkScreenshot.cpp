// Shows a page with a dialog open and writes a picture of the window: a way to look at the
// framework's visuals under a real display server.

#include "collections/ObservableList.h"
#include "dialogs/DialogHost.h"
#include "navigation/Frame.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(BrivanPlugin)

namespace {

class ShowcaseViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title CONSTANT)
    Q_PROPERTY(QString Search MEMBER m_search)
    Q_PROPERTY(QObject *Artboards READ Artboards CONSTANT)

public:
    QString Title() const { return QStringLiteral("Choose artboards"); }
    QObject *Artboards() { return &m_artboards; }

signals:
    void PropertyChanged(const QString &name);

private:
    QString m_search = QStringLiteral("Home");
    brivan::ui::ObservableList<QString> m_artboards{{"Home", "Home - menu open", "Settings", "Profile"}};
};

} // namespace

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
    auto registry = std::make_shared<brivan::ui::PageRegistry>();
    registry->Register(QStringLiteral("Views.Showcase"),
                       QUrl(QStringLiteral("qrc:/showcase/ShowcasePage.qml")));
    brivan::ui::Frame frame(engine, registry, window.contentItem());
    frame.setSize(window.size());
    window.show();

    ShowcaseViewModel viewModel;
    if (!frame.Navigate(QStringLiteral("Views.Showcase"), QVariant::fromValue<QObject *>(&viewModel))) {
        return 1;
    }
    brivan::ui::DialogHost host(window, engine);
    auto dialog =
        host.ShowDialog({QStringLiteral("Cancel upload?"),
                         QStringLiteral("You are about to cancel the upload. Do you want to cancel the "
                                        "progress and leave the page?"),
                         {QStringLiteral("Yes"), QStringLiteral("No")},
                         0,
                         1});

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

#include "FrameworkScreenshot.moc"
