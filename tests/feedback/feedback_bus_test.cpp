#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "feedback/feedbackd_feedback.h"

namespace fumblo {
namespace {

// A session bus of the test's own: a dbus-daemon that starts no services,
// so the feedback service is only ever what the test puts on it.
class PrivateBus {
 public:
  PrivateBus() {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
    const QString config = dir_.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QString("<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                       "</busconfig>")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    daemon_.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
    if (!daemon_.waitForStarted(10000)) return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = daemon_.readLine().trimmed().toStdString();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(10000);
  }

  // Empty when the bus could not be started.
  const std::string& address() const { return address_; }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  std::string address_;
};

// The feedback service as the keyboard meets it: the service's name, owned
// on a connection of its own, and every call it is asked, in order.
class FakeService final : public QDBusVirtualObject {
 public:
  struct Call {
    QString member, app, event;
    QVariantMap hints;
    int timeout;
    bool wantsReply;
  };

  explicit FakeService(const std::string& address)
      : bus_(QDBusConnection::connectToBus(QString::fromStdString(address), "fumblo-test-service")) {
    bus_.registerVirtualObject("/org/sigxcpu/Feedback", this);
  }
  ~FakeService() override { QDBusConnection::disconnectFromBus("fumblo-test-service"); }

  void start() { bus_.registerService(FeedbackdFeedback::kServiceName); }
  void stop() { bus_.unregisterService(FeedbackdFeedback::kServiceName); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
    const QList<QVariant> args = message.arguments();
    if (args.size() != 4) {
      calls.push_back({message.member(), {}, {}, {}, 0, message.isReplyRequired()});
      return true;
    }
    calls.push_back({message.member(), args[0].toString(), args[1].toString(), qdbus_cast<QVariantMap>(args[2]),
                     args[3].toInt(), message.isReplyRequired()});
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

  std::vector<Call> calls;

 private:
  QDBusConnection bus_;
};

// Runs the event loop until `done`, for at most ten seconds.
bool await(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return done();
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The service comes after the keyboard, goes and comes back: each time the
// keyboard hears it, and each key-down, hold and drag step while it is there
// is exactly one call of the service, in order, that asks for no reply.
TEST(FeedbackBusTest, EachImpactIsOneCallOfAServiceThatCameLaterAndCameBack) {
  PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup --test installs it)";
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  int argc = 1;
  char name[] = "fumblo_feedback_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  FakeService service(bus.address());
  std::ostringstream log;
  FeedbackdFeedback feedback("fumblo-test", Log("fumblo-test", log));
  const std::string silent = "keys are silent until it is there", back = "the feedback service is back";
  ASSERT_TRUE(await([&] { return count(log.str(), silent) == 1; })) << log.str();

  service.start();
  ASSERT_TRUE(await([&] { return count(log.str(), back) == 1; })) << log.str();
  for (int tap = 0; tap < 5; ++tap) feedback.impact(0.7);
  feedback.impact(1.0);
  feedback.impact(0.4);
  // A last strong one marks the end: any call sent twice came before it.
  feedback.impact(1.0);
  ASSERT_TRUE(await([&] { return service.calls.size() >= 8; }));
  QCoreApplication::processEvents();
  ASSERT_EQ(service.calls.size(), 8u);
  for (size_t i = 0; i < service.calls.size(); ++i) {
    const FakeService::Call& call = service.calls[i];
    const bool keyDown = i < 5;
    EXPECT_EQ(call.member, "TriggerFeedback") << i;
    EXPECT_EQ(call.app, "fumblo-test") << i;
    EXPECT_EQ(call.event, keyDown ? "button-pressed" : (i == 6 ? "button-released" : "window-close")) << i;
    const QVariantMap quiet{{"profile", QString("quiet")}};
    EXPECT_EQ(call.hints, keyDown ? QVariantMap{} : quiet) << i;
    EXPECT_EQ(call.timeout, -1) << i;
    EXPECT_FALSE(call.wantsReply) << i;
  }

  // The service stops and starts again: said once each way, and the keys
  // play again on the keyboard's same connection.
  service.stop();
  ASSERT_TRUE(await([&] { return count(log.str(), silent) == 2; })) << log.str();
  service.start();
  ASSERT_TRUE(await([&] { return count(log.str(), back) == 2; })) << log.str();
  feedback.impact(0.7);
  ASSERT_TRUE(await([&] { return service.calls.size() == 9; }));
  EXPECT_EQ(service.calls.back().event, "button-pressed");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace fumblo
