#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Headless unless the caller chose otherwise (the screenshot scripts run under Xvfb).
    for (const auto& [name, value] : {std::pair{"QT_QPA_PLATFORM", "offscreen"}, {"QT_QUICK_BACKEND", "software"},
                                      {"QT_QUICK_CONTROLS_STYLE", "Basic"}}) {
        if (qEnvironmentVariableIsEmpty(name)) {
            qputenv(name, value);
        }
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
