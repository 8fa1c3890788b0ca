// A plain Qt program with one text field, for trying the keyboard's
// input-method plugin in a program nobody here wrote the field of, and for
// the picture of the panel under such a program (--screenshot).
#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <iostream>

#include "build_settings.h"
#include "qtplatform/display_choice.h"

int main(int argc, char** argv) {
  if (!fumblo::chooseDisplay(argc, argv, "fumblo-field-demo")) return 1;
  QApplication app(argc, argv);
  QApplication::setApplicationName("fumblo-field-demo");
  QCoreApplication::setApplicationVersion(fumblo::build::kVersion);
  QCommandLineParser parser;
  parser.setApplicationDescription("A Qt program with one text field.");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption text("text", "Text the field starts with.", "TEXT");
  const QCommandLineOption screenshot(
      "screenshot", "Save the whole screen (the field and the keyboard panel) to FILE and exit.", "FILE");
  parser.addOptions({text, screenshot});
  parser.process(app);

  QWidget window;
  window.setWindowTitle("A Qt program");
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit(parser.value(text));
  layout->addWidget(new QLabel("An ordinary Qt program (a QLineEdit):"));
  layout->addWidget(field);
  layout->addStretch(1);
  window.setGeometry(0, 0, 800, 366);
  window.show();
  field->setFocus();
  field->end(false);

  // Says what the field holds as the program quits, for scripts that drive it.
  QObject::connect(&app, &QCoreApplication::aboutToQuit,
                   [field] { std::cout << "typed:" << field->text().toStdString() << std::endl; });

  if (parser.isSet(screenshot)) {
    // The panel appears when the field takes the focus; give it a moment.
    QTimer::singleShot(300, [&] {
      QScreen* screen = QGuiApplication::primaryScreen();
      const bool saved = screen && screen->grabWindow(0).save(parser.value(screenshot));
      if (!saved) std::cerr << "fumblo-field-demo: cannot write " << parser.value(screenshot).toStdString() << "\n";
      QApplication::exit(saved ? 0 : 1);
    });
  }
  return QApplication::exec();
}
