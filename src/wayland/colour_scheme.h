#pragma once

#include <QDBusMessage>
#include <QObject>
#include <functional>

namespace fumblo {

// Follows the desktop's light or dark preference, read from the settings
// portal of the session bus; says nothing where none is readable.
class ColourScheme final : public QObject {
  Q_OBJECT

 public:
  // changed(dark) runs with the first answer and every change after it.
  explicit ColourScheme(std::function<void(bool)> changed);
  void follow();

 public slots:
  // The bus reaches only public slots.
  void settingChanged(const QDBusMessage& message);

 private:
  void take(QVariant value);
  std::function<void(bool)> changed_;
};

}  // namespace fumblo
