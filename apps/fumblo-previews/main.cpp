// Renders the theme previews from the real keyboard, as the build needs them:
// kprev_<theme>[_<cap>].png for the theme menu's chips and
// theme_<theme>[_<cap>].png for the app's cards (colour themes once per cap).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <iostream>

#include "input/keyboard_view_controller.h"
#include "paint/surface_painter.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"

int main(int argc, char** argv) {
  using namespace fumblo;
  // Set before the application object is built, which is when Qt reads it, so the pictures can be
  // made without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Counted after the constructor has run, because QGuiApplication takes the options it knows
  // itself out of argc and argv.
  if (argc != 3) {
    std::cerr << "usage: fumblo-previews RESOURCES OUT\n";
    return 2;
  }
  const DirectoryResources resources{std::filesystem::path(argv[1])};
  const std::filesystem::path out = std::filesystem::path(argv[2]) / "pictures";
  std::filesystem::create_directories(out);
  const SurfacePainter painter(resources);
  // Each call builds its own queue, document, preferences and controller, so nothing one theme
  // sets can show in the next picture. The resources and the painter are shared by all calls.
  const auto render = [&](const KBTheme& theme, const std::string& name) {
    ManualQueue queue;
    MemoryTextDocument document(&queue);
    MemoryPreferences preferences;
    RecordingFeedback feedback;
    KeyboardViewController controller({queue, document, preferences, feedback, resources});
    controller.viewDidLoad();
    controller.view().layoutSubviews(kDesignSize);
    controller.view().applyTheme(theme);
    // One laid-out keyboard is painted twice at different scales. The casts cut fractions off: a
    // side of 393 points at 0.6 would be 235.8 and becomes 235 pixels.
    for (const auto& [file, scale] : {std::pair{"theme_" + name, 2.0}, std::pair{"kprev_" + name, 0.6}}) {
      QImage image(static_cast<int>(kDesignWidth * scale), static_cast<int>(kDesignHeight * scale),
                   QImage::Format_ARGB32_Premultiplied);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setRenderHint(QPainter::TextAntialiasing);
      p.scale(scale, scale);
      painter.paintKeyboard(p, controller.view());
      // The painter has to let go of the image before it is saved.
      p.end();
      if (!image.save(QString::fromStdString((out / (file + ".png")).string()))) {
        std::cerr << "fumblo-previews: cannot write " << file << "\n";
        return false;
      }
    }
    return true;
  };
  for (const KBTheme& theme : KBTheme::all()) {
    // A colour theme is looked up again for each cap and the cap's id joins the file name. The
    // first picture that cannot be written ends the program with status 1; those already written
    // stay.
    if (theme.group == "color") {
      for (const auto& [cap, capName] : KBTheme::caps()) {
        if (!render(KBTheme::find(theme.id, cap), theme.id + "_" + capShapeId(cap))) return 1;
      }
    } else if (!render(theme, theme.id)) {
      return 1;
    }
  }
  return 0;
}
