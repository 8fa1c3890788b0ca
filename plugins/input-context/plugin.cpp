// Lets Qt programs load the keyboard as their input method
// (QT_IM_MODULE=fumblo).
#include <qpa/qplatforminputcontextplugin_p.h>

#include "widgets/input_context.h"

class FumbloInputContextPlugin final : public QPlatformInputContextPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "fumblo.json")

 public:
  QPlatformInputContext* create(const QString& key, const QStringList&) override {
    if (key.compare(QLatin1String("fumblo"), Qt::CaseInsensitive) != 0) return nullptr;
    return new fumblo::InputContext;
  }
};

#include "plugin.moc"
