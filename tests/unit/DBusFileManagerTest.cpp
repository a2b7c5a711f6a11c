/*
 * Checks the bridge to a desktop file manager that is reached over D-Bus. The DBusFileManagerText
 * tests cover the steps that need no bus: decoding URIs, ordering windows, finding those that show
 * a folder and writing the list as text. The DBusFileManagerBus tests start a private bus daemon
 * once for the suite and a fake file manager where a test needs one. The fake takes its mode and
 * windows from state.json, so that file is written before it starts. Waits run an event loop with
 * a time limit, so a missing signal fails the test instead of hanging it.
 */
#include "platform/linux/DBusFileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Windows = DBusFileManager::Windows;

TEST(DBusFileManagerText, FileUrisDecodeToLocalPaths) {
    // Only complete local file URIs give a path. A query or fragment is cut off, yet an escaped
    // %3F stays as a question mark in the name. Broken escapes and a zero byte are refused, and so
    // is an escaped line feed, which would split a path in two in the one-line-per-tab list.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"file:///home/a/Documents", QString("/home/a/Documents")},
        {"file:///home/a/My%20Files/%C3%BCber%25", QString("/home/a/My Files/über%")},
        {"file:///home/a/%e2%82%ac", QString("/home/a/€")},
        {"FILE:///tmp", QString("/tmp")},
        {"file://localhost/srv/x", QString("/srv/x")},
        {"file:/single/slash", QString("/single/slash")},
        {"file:///", QString("/")},
        {"file:///a/b?query#frag", QString("/a/b")},
        {"file:///a%3Fb", QString("/a?b")},
        {"file:///home/a/unicode-ü", QString("/home/a/unicode-ü")},
        {"file://otherhost/srv/x", std::nullopt},
        {"file://localhost", std::nullopt},
        {"file:relative/path", std::nullopt},
        {"file:///bad%2", std::nullopt},
        {"file:///bad%zz", std::nullopt},
        {"file:///nul%00byte", std::nullopt},
        {"file:///line%0Afeed", std::nullopt},
        {"trash:///", std::nullopt},
        {"x-nautilus-search:///", std::nullopt},
        {"sftp://host/home/a", std::nullopt},
        {"recent:///", std::nullopt},
        {"/plain/path", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [uri, path] : cases) {
        SCOPED_TRACE(uri);
        EXPECT_EQ(DBusFileManager::localPath(uri), path);
    }
}

TEST(DBusFileManagerText, StackedWindowsComeFirstTopmostFirst) {
    const Windows windows = {{"/w/1", {"file:///1"}},
                             {"/w/2", {"file:///2"}},
                             {"/w/3", {"file:///3"}},
                             {"/w/4", {"file:///4"}}};
    const auto order = [](const Windows& ws) {
        QStringList names;
        for (const auto& w : ws)
            names.append(w.first);
        return names;
    };
    // Without any stacking information the windows keep the order they came in.
    EXPECT_EQ(order(DBusFileManager::frontToBack(windows, {})),
              (QStringList{"/w/1", "/w/2", "/w/3", "/w/4"}));
    // The stacking list is topmost first. "/other" is not among the windows and is skipped, 3 and
    // 1 come in stacking order, and the unlisted 2 and 4 follow in their old order.
    EXPECT_EQ(order(DBusFileManager::frontToBack(windows, {"/other", "/w/3", "/w/1"})),
              (QStringList{"/w/3", "/w/1", "/w/2", "/w/4"}));
}

TEST(DBusFileManagerText, WindowsShowingAFolderAreFoundByAnyTab) {
    // URIs are compared as decoded paths without regard to a trailing slash, and one matching tab
    // is enough. A folder below or a longer name does not match: "Docs/sub" and "Docs%20Old" are
    // not "Docs". The second window has tabs for two of the folders and so appears in both
    // results.
    const DBusFileManager::Windows windows{
        {"/w/1", {"file:///home/a/Docs/"}},
        {"/w/2", {"file:///home/a", "file:///home/a/Docs"}},
        {"/w/3", {"file:///home/a/Docs%20Old"}},
        {"/w/4", {"trash:///", "file:///home/a/Docs/sub"}},
        {"/w/5", {}},
    };
    const struct {
        QString folder;
        QStringList expected;
    } cases[] = {
        {"/home/a/Docs", {"/w/1", "/w/2"}},
        {"/home/a/Docs Old", {"/w/3"}},
        {"/home/a", {"/w/2"}},
        {"/home/b", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBusFileManager::windowsShowing(windows, c.folder), c.expected)
            << c.folder.toStdString();
}

TEST(DBusFileManagerText, OneLinePerTabWithSlashAfterFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("My Folder"));
    QFile file(dir.filePath("note.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString base = QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded);
    const Windows windows = {{"/w/1", {base + "/My%20Folder", base + "/note.txt"}},
                             {"/w/2", {}},
                             {"/w/3", {"trash:///", base + "/missing"}},
                             {"/w/4", {"file:///"}}};
    // The first blank line stands for /w/2, which has no tabs, and the second for the trash tab,
    // which has no local path. The slash depends on the disk: the existing folder gets one, the
    // plain file and the missing path do not, and the root is not given a second.
    EXPECT_EQ(DBusFileManager::listText(windows), dir.path() + "/My Folder/\n" + dir.path() +
                                                      "/note.txt\n" + "\n" + "\n" + dir.path() +
                                                      "/missing\n" + "/\n");
    EXPECT_EQ(DBusFileManager::listText({}), "");
}

// A private bus with the fake file manager on it. The bus could start the file manager on
// demand (it knows a service file that would leave a mark), which the bridge must never do.
class DBusFileManagerBus : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(QDir(dir_->path()).mkpath("services"));
        // Starting the service would create the file "started", which a test can then look for.
        writeFile("services/org.freedesktop.FileManager1.service",
                  "[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec=/usr/bin/touch " +
                      dir_->filePath("started") + "\n");
        writeFile("bus.conf", "<!DOCTYPE busconfig PUBLIC "
                              "\"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                              "<busconfig><type>session</type><listen>unix:tmpdir=" +
                                  dir_->path() + "</listen><servicedir>" +
                                  dir_->filePath("services") +
                                  "</servicedir><policy context=\"default\">"
                                  "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                  "</policy></busconfig>");
        daemon_ = std::make_unique<QProcess>();
        // The daemon prints its address on standard output, and reading that line also tells that
        // it is up. With --nofork it stays our child process, so killing it later reaches the
        // daemon itself.
        daemon_->start("dbus-daemon", {"--config-file=" + dir_->filePath("bus.conf"), "--nofork",
                                       "--nopidfile", "--print-address"});
        ASSERT_TRUE(daemon_->waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
    }

    static void TearDownTestSuite() {
        // The connection is closed before its daemon is killed, and the directory goes last
        // because the bus has its socket in it.
        QDBusConnection::disconnectFromBus("fm-test");
        daemon_->kill();
        daemon_->waitForFinished();
        daemon_.reset();
        dir_.reset();
    }

    static void writeFile(const QString& name, const QString& text) {
        QFile f(dir_->filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // If the daemon gave no address, this fatal failure keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(address_.isEmpty()); }

    // This also runs for tests that started no fake or have stopped it already; killing a process
    // that is not running does nothing.
    void TearDown() override { stopFake(); }

    void stopFake() {
        fake_.kill();
        fake_.waitForFinished();
        // The next fake can own the name once the bus has seen this one go.
        QDBusConnection bus = connection();
        // The watcher is set up before asking whether the name is still registered. The other way
        // round, the name could be released between the two steps and the loop would wait its full
        // ten seconds.
        QDBusServiceWatcher gone(DBusFileManager::service, bus,
                                 QDBusServiceWatcher::WatchForUnregistration);
        QEventLoop loop;
        QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &loop,
                         &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (bus.interface()->isServiceRegistered(DBusFileManager::service))
            loop.exec();
    }

    static QDBusConnection connection() {
        // Qt keeps connections by name, so repeated calls share one connection until the suite
        // disconnects "fm-test".
        return QDBusConnection::connectToBus(address_, "fm-test");
    }

    // Runs the event loop until the bridge tells what it learned of the file manager; false
    // when it said nothing in time.
    static bool waitForOwner(DBusFileManager& files) {
        bool told = false;
        QEventLoop loop;
        files.onRunningChanged = [&] {
            told = true;
            loop.quit();
        };
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        // The callback refers to local variables of this function, so it must be cleared before
        // they go.
        files.onRunningChanged = nullptr;
        return told;
    }

    // The windows go into an array, not an object keyed by window, so that their order is kept.
    static void writeState(const QString& mode, const Windows& windows) {
        QJsonArray list;
        for (const auto& [window, uris] : windows)
            list.append(
                QJsonObject{{"window", window}, {"uris", QJsonArray::fromStringList(uris)}});
        writeFile("state.json",
                  QJsonDocument(QJsonObject{{"mode", mode}, {"windows", list}}).toJson());
    }

    void startFake(const QString& mode, const Windows& windows) {
        writeState(mode, windows);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child's environment is changed, so the fake joins the private bus and not the
        // user's session.
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        fake_.setProcessEnvironment(env);
        fake_.start(FAKE_FILE_MANAGER_BIN, {dir_->filePath("state.json")});
        // Waiting for "ready" keeps a test from asking before the fake can answer.
        ASSERT_TRUE(fake_.waitForReadyRead(10000));
        ASSERT_EQ(fake_.readLine().trimmed(), "ready");
    }

    // The bus, its directory and its address are shared by the whole suite, while each test has
    // its own fake_.
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline std::unique_ptr<QProcess> daemon_;
    static inline QString address_;
    QProcess fake_;
};

TEST_F(DBusFileManagerBus, WithoutOwnerNothingIsStartedAndTheQueryFails) {
    DBusFileManager files(connection());
    // The bridge must also report when it finds no owner, or this wait would time out.
    ASSERT_TRUE(waitForOwner(files));
    EXPECT_FALSE(files.isRunning());
    EXPECT_EQ(files.processId(), 0);
    // The first pair of parentheses gets the query and the second runs it.
    EXPECT_EQ(files.windowListQuery()().error, FileManagerBridge::failed);
    EXPECT_FALSE(QFile::exists(dir_->filePath("started")));
    EXPECT_FALSE(files.canClose());
}

TEST_F(DBusFileManagerBus, ReadsTheWindowsInThePropertysOrder) {
    // The names are deliberately unsorted, so a bridge that sorted them would fail. The output is
    // the root, a blank line for the trash, the missing path without a slash, and a blank line for
    // the window without tabs.
    startFake(
        "normal",
        {{"/w/9", {"file:///"}}, {"/w/1", {"trash:///", "file:///no%20such/place"}}, {"/w/5", {}}});
    DBusFileManager files(connection());
    ASSERT_TRUE(waitForOwner(files));
    EXPECT_TRUE(files.isRunning());
    EXPECT_EQ(files.processId(), fake_.processId());
    const auto list = files.windowListQuery()();
    EXPECT_EQ(list.error, std::nullopt);
    EXPECT_EQ(list.output, "/\n\n/no such/place\n\n");
}

TEST_F(DBusFileManagerBus, TheFileManagerIsFollowedAsItStartsAndStops) {
    DBusFileManager files(connection());
    ASSERT_TRUE(waitForOwner(files));
    EXPECT_FALSE(files.isRunning());
    startFake("normal", {});
    ASSERT_TRUE(waitForOwner(files));
    EXPECT_TRUE(files.isRunning());
    EXPECT_EQ(files.processId(), fake_.processId());
    // The process is killed directly because stopFake() runs an event loop of its own, which could
    // deliver the change before waitForOwner() listens for it.
    fake_.kill();
    ASSERT_TRUE(waitForOwner(files));
    EXPECT_FALSE(files.isRunning());
    EXPECT_EQ(files.processId(), 0);
}

TEST_F(DBusFileManagerBus, ErrorsMapToRefusalFailureOrNoWindows) {
    const std::pair<QString, FileManagerBridge::WindowList> cases[] = {
        {"refuse", {FileManagerBridge::notPermitted, ""}},
        {"noProperty", {std::nullopt, ""}},
    };
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode.toStdString());
        startFake(mode, {{"/w/1", {"file:///"}}});
        DBusFileManager files(connection());
        // The query runs without waiting for the owner first, so it must work before the bridge
        // has told anything.
        const auto list = files.windowListQuery()();
        EXPECT_EQ(list.error, expected.error);
        EXPECT_EQ(list.output, expected.output);
        // The next case starts another fake under the same bus name, and TearDown() runs only
        // after the last case.
        stopFake();
    }
}

TEST_F(DBusFileManagerBus, AnAnswerLaterThanThreeSecondsIsAFailure) {
    startFake("slow", {{"/w/1", {"file:///"}}});
    DBusFileManager files(connection());
    EXPECT_EQ(files.windowListQuery()().error, FileManagerBridge::failed);
}

TEST_F(DBusFileManagerBus, AnnouncedChangesOfTheWindowsReachTheWatcher) {
    startFake("normal", {{"/w/1", {"file:///"}}});
    DBusFileManager files(connection());
    ASSERT_TRUE(waitForOwner(files));
    bool announced = false;
    QEventLoop loop;
    files.onWindowsChanged = [&] {
        announced = true;
        loop.quit();
    };
    writeState("normal", {{"/w/1", {"file:///"}}, {"/w/2", {"file:///tmp"}}});
    // Rewriting state.json alone tells the fake nothing; this call makes it take up the new
    // windows.
    connection().call(
        QDBusMessage::createMethodCall(DBusFileManager::service, DBusFileManager::objectPath,
                                       "com.mervane.edgeshelf.FakeFileManager", "Reload"));
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // If the news has already come, quit() was called on a loop that was not running and had no
    // effect, so exec() would wait for the timer.
    if (!announced)
        loop.exec();
    EXPECT_TRUE(announced);
    // A new query must show the second window too; /tmp is a folder on disk and so ends in a
    // slash.
    EXPECT_EQ(files.windowListQuery()().output, "/\n/tmp/\n");
}

} // namespace
