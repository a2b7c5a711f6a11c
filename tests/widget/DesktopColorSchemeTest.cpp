#include "platform/linux/DesktopColorScheme.h"

#include <QApplication>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A session bus of its own with the stand-in portal on it, its color-scheme at 1 (dark).
class DesktopColorSchemeTest : public testing::Test {
protected:
    void SetUp() override {
        bus_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
        ASSERT_TRUE(bus_.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(bus_.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        portal_.setProcessEnvironment(env);
        portal_.start(FAKE_PORTAL_BIN, {"1"});
        ASSERT_TRUE(portal_.waitForReadyRead(10000));
        ASSERT_EQ(portal_.readLine().trimmed(), "ready");
        connection_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, "colour-scheme-test"));
        ASSERT_TRUE(connection_->isConnected());
    }

    void TearDown() override {
        QApplication::setPalette(started_);
        connection_.reset();
        QDBusConnection::disconnectFromBus("colour-scheme-test");
        for (QProcess* p : {&portal_, &bus_}) {
            p->kill();
            p->waitForFinished();
        }
    }

    // The desktop switches: the portal announces it.
    void setScheme(uint scheme) const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
            "com.mervane.edgeshelf.FakePortal", "SetColorScheme");
        call << scheme;
        ASSERT_EQ(connection_->call(call).type(), QDBusMessage::ReplyMessage);
    }

    static bool darkApp() { return ColorScheme::isDark(QApplication::palette()); }

    const QPalette started_ = QApplication::palette();
    QProcess bus_;
    QProcess portal_;
    std::unique_ptr<QDBusConnection> connection_;
};

TEST_F(DesktopColorSchemeTest, FollowsThePortalFromItsAnswerAndThroughItsChanges) {
    ASSERT_FALSE(darkApp());
    const DesktopColorScheme scheme(*connection_, QString());
    // Until the portal answers, the palette Qt started with.
    EXPECT_FALSE(scheme.dark());
    EXPECT_TRUE(QTest::qWaitFor([] { return darkApp(); }, 10000));
    setScheme(2);
    EXPECT_TRUE(QTest::qWaitFor([] { return !darkApp(); }, 10000));
    EXPECT_EQ(QApplication::palette(), started_);
    setScheme(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return darkApp(); }, 10000));
}

TEST_F(DesktopColorSchemeTest, GtkThemeOutranksThePortal) {
    const DesktopColorScheme scheme(*connection_, "Adwaita");
    // The portal answers in order: the answer to the scheme's read and the announcement have
    // come in by the time this call returns, and are handled below.
    setScheme(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(scheme.dark());
    EXPECT_FALSE(darkApp());
    const DesktopColorScheme dark(*connection_, "Adwaita:dark");
    EXPECT_TRUE(dark.dark());
    EXPECT_TRUE(darkApp());
}

} // namespace
