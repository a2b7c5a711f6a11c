#include "PrivateApps.h"

#include <QApplication>
#include <gtest/gtest.h>

// The private desktop comes first: GIO reads the XDG folders once, at its first use.
PrivateApps* privateApps = nullptr;

int main(int argc, char** argv) {
    PrivateApps apps;
    privateApps = &apps;
    // Never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
