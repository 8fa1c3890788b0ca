#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/main_queue.h"
#include "paint/report_look.h"
#include "report/report_host.h"
#include "report/report_model.h"
#include "theme/theme_store.h"

namespace fumblo {

// The report screen as the keyboard shows it over its keys, drawn with
// QPainter like the keys themselves, so opening it loads nothing new: a title
// row with the close button over a form that scrolls by dragging and, pulled
// down past its top, reads the report again. Laid out in points, drawn at the
// look's scale. One finger drives it.
class ReportCanvas {
 public:
  // repaint asks the owner to paint the whole screen again. afterAction runs
  // after the close button's action, on a later turn of the queue (closing
  // usually destroys this screen).
  ReportCanvas(const ReportHost& host, const ThemeStore& store, MainQueue& queue, ReportLook look,
               std::function<void()> afterAction, std::function<void()> repaint);

  // The screen's size in pixels.
  void resize(QSize pixels);
  void paint(QPainter& painter, const QRect& pixels) const;

  // One finger, in pixels.
  void press(QPointF pixels);
  void move(QPointF pixels);
  void release(QPointF pixels);
  void cancel();

  // Each text on screen now with its frame in pixels (what a reader sees).
  struct ShownText {
    QString text;
    QRectF frame;
  };
  std::vector<ShownText> shownTexts() const;
  const ReportModel& model() const { return model_; }
  // How far the form is scrolled, in points (negative while pulled down).
  double scrolled() const { return scroll_; }

 private:
  enum class Action { none, close, korean, english, toast, wipe };
  // One thing drawn, in points: the title row's pieces stay, the form's scroll.
  struct Piece {
    enum class Kind { text, box, toggle } kind = Kind::text;
    QRectF frame;
    QString text;
    QFont font;
    QColor color;
    int flags = 0;  // alignment and wrapping of a text
    double radius = 0;
    bool on = false;  // a toggle's state
    bool scrolls = true;
  };
  struct Zone {
    QRectF frame;
    Action action;
    bool scrolls;
  };
  class Builder;

  void layout();
  Action actionAt(QPointF points) const;
  void perform(Action action);
  void scrollTo(double points);
  // Glides on at a finger's last speed, then comes back inside the form's ends.
  void settle(double velocity);
  double maxScroll() const;

  ReportModel model_;
  MainQueue& queue_;
  ReportLook look_;
  std::function<void()> repaint_;
  QSizeF size_;  // points
  std::vector<Piece> pieces_;
  std::vector<Zone> zones_;
  double listTop_ = 0;
  double contentHeight_ = 0;
  double scroll_ = 0;

  // The finger.
  struct Finger {
    QPointF start;  // points
    double startScroll = 0;
    Action pressed = Action::none;
    bool dragging = false;
    double lastY = 0;
    Instant lastAt = 0;
    double velocity = 0;  // points per second, along the scroll
  };
  std::optional<Finger> finger_;
  TaskHandle motion_;   // a fling or the way back inside the bounds
  TaskHandle closing_;  // the close action, on the next turn
};

}  // namespace fumblo
