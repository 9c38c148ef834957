#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

int main(int argc, char **argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Headless unless the caller chose otherwise (the screenshot scripts run under Xvfb); road tests
    // find the programs they start in BRIVAN_BIN_DIR.
    for (const auto &[name, value] : {std::pair{"QT_QPA_PLATFORM", "offscreen"},
                                      {"QT_QUICK_BACKEND", "software"},
                                      {"QT_QUICK_CONTROLS_STYLE", "Basic"},
                                      {"BRIVAN_BIN_DIR", BRIVAN_BIN_DIR}}) {
        if (qEnvironmentVariableIsEmpty(name)) {
            qputenv(name, value);
        }
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
