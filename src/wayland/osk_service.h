#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>

namespace fumblo {

// How a phone shell shows and hides the system keyboard: the session-bus
// service sm.puri.OSK0 at /sm/puri/OSK0.
class OskService final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "sm.puri.OSK0")
  Q_PROPERTY(bool Visible READ GetVisible)

 public:
  static constexpr const char* kName = "sm.puri.OSK0";
  static constexpr const char* kPath = "/sm/puri/OSK0";

  OskService(std::function<void(bool)> setVisible, std::function<bool()> visible);

  // Claims the name on the session bus; false (with a line on stderr) when
  // there is no bus or another keyboard holds the name.
  bool publish();
  // Tells listeners the panel appeared or went.
  void visibilityChanged();

 public slots:
  void SetVisible(bool visible);
  bool GetVisible() const;

 private:
  std::function<void(bool)> setVisible_;
  std::function<bool()> visible_;
  bool lastSaid_ = false;
};

// Registration with the session manager (so the session starts, keeps and
// ends the keyboard with it); nothing happens where there is none.
class SessionClient final : public QObject {
  Q_OBJECT

 public:
  SessionClient(const QString& appId, std::function<void()> stop);
  void registerClient();

 public slots:  // the bus reaches only public slots
  void queryEndSession(uint flags);
  void endSession(uint flags);
  void stopRequested();

 private:
  void respond();

  QString appId_;
  QString path_;
  std::function<void()> stop_;
};

}  // namespace fumblo
