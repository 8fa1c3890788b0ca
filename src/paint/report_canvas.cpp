/*
 * Lays out, paints and scrolls a form of report sections under a fixed title row, and turns
 * touches into actions on the model. layout() flattens the model's screen into pieces to paint and
 * zones to press, which paint(), shownTexts() and actionAt() read with the same scroll_. Positions
 * are kept in points, those of the form from its own top, while callers pass pixels. A touch
 * starts with press(), without which move() and release() do nothing; it ends in perform() for a
 * tap or settle() for a drag.
 */
#include "paint/report_canvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <variant>

#include "paint/surface_painter.h"
#include "report/report_screen.h"

namespace fumblo {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

using M = ReportMetrics;
constexpr double kDragSlop = 6;  // points a finger moves before it scrolls instead of pressing
constexpr double kFrame = 1.0 / 60;

// Sizes are points; the painter's scale turns them into pixels. Unhinted, so
// what is measured in points is what is drawn at any scale.
QFont systemFont(int points, QFont::Weight weight = QFont::Normal) {
  QFont font;
  font.setPixelSize(points);
  font.setWeight(weight);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// The display font, or the bold system font without it.
QFont fontOf(const ReportFont& spec) {
  if (!spec.display) return systemFont(spec.points, static_cast<QFont::Weight>(spec.weight));
  const QString family = displayFamily();
  QFont font = systemFont(spec.points, family.isEmpty() ? QFont::Bold : QFont::Normal);
  if (!family.isEmpty()) font.setFamily(family);
  return font;
}

}  // namespace

// Appends the form's pieces top to bottom: texts, cards around groups of
// rows, and the places a finger can press.
class ReportCanvas::Builder {
 public:
  Builder(std::vector<Piece>& pieces, std::vector<Zone>& zones, const ReportPalette& colours, double width)
      : pieces_(pieces), zones_(zones), colours_(colours), left_(M::formInset), width_(width - 2 * M::formInset) {}

  double y() const { return y_; }

  void section(const ReportSection& section) {
    if (section.header) {
      space(M::headerAbove);
      text(*section.header, false);
      space(M::headerBelow);
    }
    space(section.topMargin);
    if (section.card) {
      card([&] { rows(section.rows); });
    } else {
      spacing_ = M::lineSpacing;
      rows(section.rows);
      // The last row already moved on by lineSpacing, so only the difference is added to leave
      // formSpacing below it.
      y_ += M::formSpacing - M::lineSpacing;
      spacing_ = M::formSpacing;
    }
  }

 private:
  QColor ink(ReportInk ink) const { return QColor(q(colours_.ink(ink))); }

  void rows(const std::vector<ReportRow>& rows) {
    for (const ReportRow& row : rows) {
      // The row's type picks the draw() overload, so a new kind of row needs one before this
      // compiles.
      std::visit([&](const auto& r) { draw(r); }, row);
    }
  }

  // A text at the current line, wrapped to the column.
  void text(const ReportText& text, bool wrap = true) {
    const QFont font = fontOf(text.font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    // The rectangle is as wide as the column and practically bottomless, so the wrapped text alone
    // sets the height; an empty text still takes one line.
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width_, 1e6), flags, q(text.text));
    const double height = std::ceil(std::max(QFontMetricsF(font).height(), bounds.height()));
    pieces_.push_back({Piece::Kind::text, QRectF(left_, y_, width_, height), q(text.text), font, ink(text.ink), flags});
    advance(height);
  }
  void draw(const ReportText& row) { text(row); }

  // A text at the left, another at the right, on one baseline.
  void draw(const ReportPair& row) {
    const QFont leftFont = fontOf(row.left.font), rightFont = fontOf(row.right.font);
    const QFontMetricsF l(leftFont), r(rightFont);
    // The larger ascent sets the shared baseline, and each text starts its own ascent above it:
    // with ascents of 12 and 10, the second begins 2 points lower.
    const double ascent = std::max(l.ascent(), r.ascent());
    const double height = ascent + std::max(l.descent(), r.descent());
    const int flags = Qt::AlignTop | Qt::TextSingleLine;
    pieces_.push_back({Piece::Kind::text, QRectF(left_, y_ + ascent - l.ascent(), width_, l.height()), q(row.left.text),
                       leftFont, ink(row.left.ink), flags | Qt::AlignLeft});
    pieces_.push_back({Piece::Kind::text, QRectF(left_, y_ + ascent - r.ascent(), width_, r.height()),
                       q(row.right.text), rightFont, ink(row.right.ink), flags | Qt::AlignRight});
    advance(std::ceil(height));
  }

  // Two segments 32 high, the chosen one raised.
  void draw(const ReportChoice& row) {
    const QRectF bar = block(32);
    pieces_.push_back({Piece::Kind::box, bar, {}, {}, QColor(q(colours_.cell)), 0, 8});
    const auto count = static_cast<int>(row.names.size());
    const double width = bar.width() / count;
    for (int i = 0; i < count; ++i) {
      const QRectF half(bar.x() + i * width, bar.y(), width, bar.height());
      if (i == row.chosen) {
        pieces_.push_back({Piece::Kind::box, half.adjusted(2, 2, -2, -2), {}, {}, QColor(q(colours_.card)), 0, 7});
      }
    }
    for (int i = 0; i < count; ++i) {
      const QRectF half(bar.x() + i * width, bar.y(), width, bar.height());
      pieces_.push_back({Piece::Kind::text, half, q(row.names[i]),
                         systemFont(14, i == row.chosen ? QFont::DemiBold : QFont::Normal), ink(ReportInk::text),
                         Qt::AlignCenter | Qt::TextSingleLine});
      zones_.push_back({half, i == 0 ? Action::korean : Action::english, true});
    }
  }

  // A row of cells: each key over its arrow.
  void draw(const ReportKeyRow& row) {
    const QRectF line = block(M::keyHeight);
    const auto count = static_cast<double>(row.cells.size());
    // What the insets and the gaps between cells leave is shared equally: 10 cells in 300 points,
    // with an inset of 10 and a gap of 5, get (300 - 20 - 45) / 10 = 23.5 each.
    const double cellWidth = (line.width() - 2 * row.inset - M::keyGap * (count - 1)) / count;
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
      const ReportKeyCell& key = row.cells[k];
      const QRectF cell(line.x() + row.inset + k * (cellWidth + M::keyGap), line.y(), cellWidth, line.height());
      pieces_.push_back({Piece::Kind::box, cell, {}, {}, QColor(q(colours_.cell)), 0, M::keyRadius});
      const QRectF upper(cell.x(), cell.y() + 2, cell.width(), 17), lower(cell.x(), cell.y() + 18, cell.width(), 21);
      pieces_.push_back({Piece::Kind::text, upper, q(key.key.text), fontOf(key.key.font), ink(key.key.ink),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine});
      pieces_.push_back({Piece::Kind::text, lower, q(key.arrow.text), fontOf(key.arrow.font), ink(key.arrow.ink),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine});
    }
  }

  // The label at the left, a 51 x 31 switch at the right.
  void draw(const ReportSwitch& row) {
    const QRectF line = block(31);
    pieces_.push_back({Piece::Kind::text, line, q(row.label.text), fontOf(row.label.font), ink(row.label.ink),
                       Qt::AlignLeft | Qt::AlignVCenter});
    const QRectF toggle(line.right() - 51, line.y(), 51, 31);
    pieces_.push_back(
        {Piece::Kind::toggle, toggle, {}, {}, QColor(q(row.on ? colours_.toggleOn : colours_.cell)), 0, 15.5, row.on});
    zones_.push_back({toggle.adjusted(-8, -6, 8, 6), Action::toast, true});
  }

  // A centred label 28 high; the whole card presses it.
  void draw(const ReportButton& row) {
    const QRectF button = block(28);
    pieces_.push_back({Piece::Kind::text, button, q(row.label.text), fontOf(row.label.font), ink(row.label.ink),
                       Qt::AlignCenter | Qt::TextSingleLine});
    // A disabled button gets no zone, so a press on it finds no action. The zone reaches out by
    // the padding card() puts around its rows.
    if (row.enabled) {
      zones_.push_back(
          {button.adjusted(-M::cardPadding, -M::cardPadding, M::cardPadding, M::cardPadding), Action::wipe, true});
    }
  }

  // A block of the given height the caller fills; returns its frame.
  QRectF block(double height) {
    const QRectF frame(left_, y_, width_, height);
    advance(height);
    return frame;
  }

  // Space before the next item (on top of the usual spacing).
  void space(double points) { y_ += points; }

  // Rows drawn on a rounded card, inset by its padding.
  template <typename Fill>
  void card(Fill fill) {
    // The box is appended before its rows so that it is painted beneath them, and its frame is
    // filled in once their height is known. An index is kept rather than a reference because
    // appending rows may move the vector's storage.
    const std::size_t index = pieces_.size();
    pieces_.push_back({Piece::Kind::box, {}, {}, {}, QColor(q(colours_.card)), 0, M::cardRadius});
    const double top = y_;
    left_ += M::cardPadding;
    width_ -= 2 * M::cardPadding;
    y_ += M::cardPadding;
    spacing_ = M::cardSpacing;
    fill();
    // The last row has already added cardSpacing; taking it off leaves just the padding under it.
    // With a padding of 16 and a spacing of 8, this adds 8.
    y_ += M::cardPadding - M::cardSpacing;
    spacing_ = M::formSpacing;
    left_ -= M::cardPadding;
    width_ += 2 * M::cardPadding;
    pieces_[index].frame = QRectF(left_, top, width_, y_ - top);
    y_ += M::formSpacing;
  }

  void advance(double height) { y_ += height + spacing_; }

  std::vector<Piece>& pieces_;
  std::vector<Zone>& zones_;
  const ReportPalette& colours_;
  double left_;
  double width_;
  double y_ = 0;
  double spacing_ = M::formSpacing;
};

ReportCanvas::ReportCanvas(const ReportHost& host, const ThemeStore& store, MainQueue& queue, ReportLook look,
                           std::function<void()> afterAction, std::function<void()> repaint)
    : model_(
          store, queue, std::make_shared<const DayFormatter>(), host.inKeyboard, host.progress,
          // Closing leaves the press first: it usually destroys this screen.
          [this, onClose = host.onClose, afterAction] {
            closing_ = queue_.after(0, [onClose, afterAction] {
              if (onClose) onClose();
              if (afterAction) afterAction();
            });
          },
          host.onReset),
      queue_(queue),
      look_(look),
      repaint_(std::move(repaint)) {}

void ReportCanvas::resize(QSize pixels) {
  const QSizeF points = QSizeF(pixels) / look_.scale;
  if (points == size_) return;
  size_ = points;
  layout();
}

// Rebuilds both lists from the model's present state, which is why perform() and release() call it
// after an action or a reload. It ends by asking for a repaint.
void ReportCanvas::layout() {
  pieces_.clear();
  zones_.clear();
  const ReportPalette& colours = reportPalette(look_.dark);
  const ReportScreen screen = reportScreen(model_);
  const double width = size_.width();

  // The title row: the title and the close button on one baseline, padded 20
  // at the sides, 12 above and 2 below.
  listTop_ = 0;
  if (screen.close) {
    const QFont title = fontOf(screen.title.font), close = fontOf(screen.close->font);
    const QString closeLabel = q(screen.close->text);
    const QFontMetricsF t(title), c(close);
    constexpr double kButtonPadding = 6;
    // The button's padding counts as part of its ascent, so the taller of the two sets the
    // baseline: ascents of 20 and 17 give 23, and a baseline at 35.
    const double ascent = std::max(t.ascent(), c.ascent() + kButtonPadding);
    const double baseline = 12 + ascent;
    const double closeWidth = c.horizontalAdvance(closeLabel);
    const QRectF closeText(width - 20 - closeWidth, baseline - c.ascent(), closeWidth, c.height());
    pieces_.push_back({Piece::Kind::text, QRectF(20, baseline - t.ascent(), width - 40, t.height()),
                       q(screen.title.text), title, QColor(q(colours.ink(screen.title.ink))),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, 0, false, false});
    pieces_.push_back({Piece::Kind::text, closeText, closeLabel, close, QColor(q(colours.ink(screen.close->ink))),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, 0, false, false});
    zones_.push_back({closeText.adjusted(-12, -kButtonPadding - 6, 20, kButtonPadding + 6), Action::close, false});
    listTop_ = std::ceil(baseline + std::max(t.descent(), c.descent() + kButtonPadding) + 2);
  }

  Builder form(pieces_, zones_, colours, width);
  for (const ReportSection& section : screen.sections) form.section(section);
  contentHeight_ = form.y() + M::endSpace;
  // With a finger down the form may be past an end on purpose, and clamping would make it jump.
  // Otherwise a form that got shorter must not stay scrolled beyond its new end.
  if (!finger_) scroll_ = std::clamp(scroll_, 0.0, maxScroll());
  if (repaint_) repaint_();
}

// How far the form can scroll, 0 when it fits: 900 points of content under a 50-point title row in
// a 700-point view leave 900 - 650 = 250.
double ReportCanvas::maxScroll() const { return std::max(0.0, contentHeight_ - (size_.height() - listTop_)); }

void ReportCanvas::paint(QPainter& painter, const QRect& pixels) const {
  const ReportPalette& colours = reportPalette(look_.dark);
  painter.save();
  painter.setClipRect(pixels);
  painter.fillRect(pixels, QColor(q(colours.background)));
  painter.scale(look_.scale, look_.scale);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF list(0, listTop_, size_.width(), size_.height() - listTop_);
  const QRectF visible(0, scroll_, size_.width(), list.height());
  // Fixed pieces are painted first, unmoved; then the clip narrows to the list and the origin
  // shifts, so scrolled rows cannot run over the title row. With listTop_ 50 and scroll_ 120, a
  // piece at 130 in the form lands at 60.
  for (const bool scrolling : {false, true}) {
    if (scrolling) {
      painter.setClipRect(list, Qt::IntersectClip);
      painter.translate(0, listTop_ - scroll_);
    }
    for (const Piece& piece : pieces_) {
      if (piece.scrolls != scrolling || (scrolling && !visible.intersects(piece.frame))) continue;
      switch (piece.kind) {
        case Piece::Kind::box: {
          QPainterPath path;
          path.addRoundedRect(piece.frame, piece.radius, piece.radius);
          painter.fillPath(path, piece.color);
          break;
        }
        case Piece::Kind::toggle: {
          QPainterPath track;
          track.addRoundedRect(piece.frame, piece.radius, piece.radius);
          painter.fillPath(track, piece.color);
          // The knob leaves 2 points of track around it: in a 51 x 31 track it is 27 across and
          // starts at 22 when on, at 2 when off.
          const double knob = piece.frame.height() - 4;
          const double x = piece.on ? piece.frame.right() - 2 - knob : piece.frame.left() + 2;
          painter.setPen(Qt::NoPen);
          painter.setBrush(QColor(q(colours.knob)));
          painter.drawEllipse(QRectF(x, piece.frame.top() + 2, knob, knob));
          break;
        }
        case Piece::Kind::text:
          painter.setFont(piece.font);
          painter.setPen(piece.color);
          painter.drawText(piece.frame, piece.flags, piece.text);
          break;
      }
    }
  }
  painter.restore();
}

// Gives frames in pixels, where paint() puts them. A text scrolled wholly out of view is left out,
// but one partly in view gives its full frame, unclipped.
std::vector<ReportCanvas::ShownText> ReportCanvas::shownTexts() const {
  std::vector<ShownText> out;
  const QRectF visible(0, scroll_, size_.width(), size_.height() - listTop_);
  for (const Piece& piece : pieces_) {
    if (piece.kind != Piece::Kind::text) continue;
    QRectF frame = piece.frame;
    if (piece.scrolls) {
      if (!visible.intersects(frame)) continue;
      frame.translate(0, listTop_ - scroll_);
    }
    out.push_back({piece.text, QRectF(frame.topLeft() * look_.scale, frame.size() * look_.scale)});
  }
  return out;
}

ReportCanvas::Action ReportCanvas::actionAt(QPointF points) const {
  // Fixed zones are tried first, so the close button wins where its zone overlaps the form.
  for (const Zone& zone : zones_) {
    if (!zone.scrolls && zone.frame.contains(points)) return zone.action;
  }
  // Rows scrolled up behind the title row are hidden, so a point there must not reach them.
  if (points.y() < listTop_) return Action::none;
  // Undoes the shift paint() applies: 200 on screen, with listTop_ 50 and scroll_ 120, is 270 in
  // the form.
  const QPointF inList(points.x(), points.y() - listTop_ + scroll_);
  for (const Zone& zone : zones_) {
    if (zone.scrolls && zone.frame.contains(inList)) return zone.action;
  }
  return Action::none;
}

void ReportCanvas::perform(Action action) {
  switch (action) {
    case Action::none:
      return;
    case Action::close:
      model_.close();
      return;
    case Action::korean:
    case Action::english:
      model_.setEnglish(action == Action::english);
      break;
    case Action::toast:
      model_.setToastOn(!model_.toastOn());
      break;
    case Action::wipe:
      model_.pressWipe();
      break;
  }
  layout();
}

// Stops a running motion under the finger and notes which action lies there; nothing is performed
// until release().
void ReportCanvas::press(QPointF pixels) {
  motion_.cancel();
  const QPointF at = pixels / look_.scale;
  finger_ = Finger{at, scroll_, actionAt(at), false, at.y(), queue_.now(), 0};
}

void ReportCanvas::move(QPointF pixels) {
  if (!finger_) return;
  const QPointF at = pixels / look_.scale;
  const double dy = at.y() - finger_->start.y();
  // Once past the slop the touch stays a drag, even if the finger comes back, and its press is
  // dropped. The distance still counts from the start: going from 300 to 290 scrolls by 10.
  if (!finger_->dragging && std::abs(dy) > kDragSlop) {
    finger_->dragging = true;
    finger_->pressed = Action::none;
  }
  if (!finger_->dragging) return;
  const Instant now = queue_.now();
  // Two moves at one instant would divide by zero, so the speed is then left alone. It is positive
  // when the finger goes up, as scroll_ grows: 8 points in 0.016 s make 500 points a second.
  if (now > finger_->lastAt) {
    finger_->velocity = (finger_->lastY - at.y()) / (now - finger_->lastAt);
    finger_->lastAt = now;
  }
  finger_->lastY = at.y();
  // Past either end the form follows the finger at half its speed.
  double wanted = finger_->startScroll - dy;
  // With maxScroll() at 250, a wanted -40 becomes -20 here, and 290 becomes 270 on the next line.
  if (wanted < 0) wanted /= 2;
  if (wanted > maxScroll()) wanted = maxScroll() + (wanted - maxScroll()) / 2;
  scrollTo(wanted);
}

void ReportCanvas::release(QPointF pixels) {
  if (!finger_) return;
  // Takes in the last position first, so a finger lifted beyond the slop ends a drag instead of
  // pressing.
  move(pixels);
  // Copied and reset before acting, because layout() clamps scroll_ only when no finger is down.
  const Finger finger = *finger_;
  finger_.reset();
  if (!finger.dragging) {
    if (finger.pressed != Action::none && finger.pressed == actionAt(pixels / look_.scale)) perform(finger.pressed);
    return;
  }
  // scroll_ moves at half the finger's speed above the top, so a threshold of 60 would take a pull
  // of 120 from there. The layout() here also brings scroll_ back to the form's start.
  if (scroll_ < -M::pullToReload) {
    model_.reload();
    layout();
  }
  // A finger that was still moving lets the form glide on.
  const bool recent = queue_.now() - finger.lastAt < 0.1;
  settle(recent ? finger.velocity : 0);
}

void ReportCanvas::cancel() {
  finger_.reset();
  settle(0);
}

void ReportCanvas::scrollTo(double points) {
  if (points == scroll_) return;
  scroll_ = points;
  if (repaint_) repaint_();
}

// The old motion is cancelled first so that two do not move the form at once. Each step either
// pulls the form back inside or glides, and the first one that finds neither to do ends the
// motion.
void ReportCanvas::settle(double velocity) {
  motion_.cancel();
  auto step = [this, velocity]() mutable {
    const double bound = std::clamp(scroll_, 0.0, maxScroll());
    if (bound != scroll_) {
      // Outside the form: back to its end, a quarter of the way each frame.
      velocity = 0;
      // From -20 the steps go to -15, -11.25 and on; within half a point it lands on the end
      // exactly, which quarter steps alone would only creep towards.
      const double next = scroll_ + (bound - scroll_) / 4;
      scrollTo(std::abs(bound - next) < 0.5 ? bound : next);
    } else if (std::abs(velocity) > 20) {
      // Gliding: slows by a twentieth each frame and stops at either end.
      velocity *= 0.95;
      // A speed of 500 has dropped to 475 and moves the form 7.9 points in this frame. The clamp
      // keeps a glide from running past an end, so it stops there instead of springing back.
      scrollTo(std::clamp(scroll_ + velocity * kFrame, 0.0, maxScroll()));
      if (scroll_ == 0 || scroll_ == maxScroll()) velocity = 0;
    } else {
      motion_.cancel();
    }
  };
  if (std::clamp(scroll_, 0.0, maxScroll()) == scroll_ && std::abs(velocity) <= 20) return;
  motion_ = queue_.every(kFrame, std::move(step));
}

}  // namespace fumblo
