#pragma once

#include <QDBusVariant>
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

 private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void take(QVariant value);
  std::function<void(bool)> changed_;
};

}  // namespace fumblo
