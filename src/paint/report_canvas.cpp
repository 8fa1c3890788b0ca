/*
 * Turns the report model into a flat list of drawable pieces and pressable zones, then paints,
 * hit-tests and scrolls that list. layout() rebuilds both lists from the model, so it has to run
 * after a change in size or model state; paint(), shownTexts() and actionAt() just read them.
 * Title row entries use screen coordinates, while form entries count from the form's own top and
 * are shifted by listTop_ and scroll_ when used. press(), move() and release() keep one finger's
 * state and decide between a tap, which ends in perform(), and a drag, which ends in settle() and
 * its timed motion.
 */
#include "paint/report_canvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/graphemes.h"
#include "paint/surface_painter.h"

namespace fumblo {
namespace {

// fromStdString reads the bytes as UTF-8, which the model's texts must be.
QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr double kFormInset = 16;  // the form's left and right margin
constexpr double kCardPadding = 10;
constexpr double kCardSpacing = 6;
constexpr double kFormSpacing = 4;
// Compared with scroll_, which follows at half speed past the top: from an unscrolled form the
// finger has to travel more than 120 points.
constexpr double kPullToReload = 60;  // points pulled past the top that read the report again
constexpr double kDragSlop = 6;       // points a finger moves before it scrolls instead of pressing
// Both the timer period of settle() and the time step of its glide. The slowing is per frame, so
// another value here also changes how long and how far a fling runs.
constexpr double kFrame = 1.0 / 60;

// paletteFor() fills this by position, so a colour added or moved here must be added or moved in
// both of its lists.
struct Palette {
  QColor background, card, text, secondary, cell, accent, headline, destructive, toggleOn, knob;
};

Palette paletteFor(bool dark) {
  if (dark) {
    return {"#1c1c1e", "#2c2c2e", "#ffffff", "#8a8a8e", "#3a3a3c", "#0a84ff", "#7fd27a", "#ff453a", "#30d158", "#ffffff"};
  }
  return {"#f2f2f7", "#ffffff", "#000000", "#8a8a8e", "#e5e5ea", "#007aff", "#2e5a28", "#ff3b30", "#34c759", "#ffffff"};
}

// Sizes are points; the painter's scale turns them into pixels. Unhinted, so
// what is measured in points is what is drawn at any scale.
QFont systemFont(int points, QFont::Weight weight = QFont::Normal) {
  QFont font;
  // Set in pixels because the painter's scale already makes one such pixel a point; a size in font
  // points would also be converted by the device's resolution.
  font.setPixelSize(points);
  font.setWeight(weight);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// The display font, or the bold system font without it.
QFont displayFont(int points) {
  const QString family = displayFamily();
  QFont font = systemFont(points, family.isEmpty() ? QFont::Bold : QFont::Normal);
  if (!family.isEmpty()) font.setFamily(family);
  return font;
}

}  // namespace

// Appends the form's pieces top to bottom: texts, cards around groups of
// rows, and the places a finger can press.
class ReportCanvas::Builder {
 public:
  // Holds references to the canvas's lists and to the palette, so it must not outlive the layout()
  // call that made it. A width of 360 gives a column from 16 to 344, 328 wide.
  Builder(std::vector<Piece>& pieces, std::vector<Zone>& zones, const Palette& colours, double width)
      : pieces_(pieces), zones_(zones), colours_(colours), left_(kFormInset), width_(width - 2 * kFormInset) {}

  double y() const { return y_; }

  // A text at the current line, wrapped to the column; returns its height.
  double text(const QString& text, const QFont& font, const QColor& colour, bool wrap = true) {
    // The same flags are measured with here and stored for drawing; if they differed, lines could
    // break elsewhere than the height allows for.
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width_, 1e6), flags, text);
    // At least one line of the font, so an empty text still keeps its place. Rounded up so that a
    // fraction of a point cuts nothing off.
    const double height = std::ceil(std::max(QFontMetricsF(font).height(), bounds.height()));
    pieces_.push_back({Piece::Kind::text, QRectF(left_, y_, width_, height), text, font, colour, flags});
    return advance(height);
  }

  // A row: a text at the left, another at the right, on one baseline.
  double row(const QString& left, const QFont& leftFont, const QColor& leftColour, const QString& right,
             const QFont& rightFont, const QColor& rightColour) {
    const QFontMetricsF l(leftFont), r(rightFont);
    // The larger ascent sets the shared baseline, and the other text starts lower by the
    // difference: with ascents of 30 and 14, the second frame begins 16 points further down.
    const double ascent = std::max(l.ascent(), r.ascent());
    const double height = ascent + std::max(l.descent(), r.descent());
    const int flags = Qt::AlignTop | Qt::TextSingleLine;
    // Both texts get the full column width and differ in alignment alone, so a long left text can
    // run under the right one.
    pieces_.push_back({Piece::Kind::text, QRectF(left_, y_ + ascent - l.ascent(), width_, l.height()), left, leftFont,
                       leftColour, flags | Qt::AlignLeft});
    pieces_.push_back({Piece::Kind::text, QRectF(left_, y_ + ascent - r.ascent(), width_, r.height()), right,
                       rightFont, rightColour, flags | Qt::AlignRight});
    return advance(std::ceil(height));
  }

  // A block of the given height the caller fills; returns its frame.
  QRectF block(double height) {
    const QRectF frame(left_, y_, width_, height);
    advance(height);
    return frame;
  }

  // Neither this nor zone() moves the current line: callers place them inside a frame that block()
  // has already reserved.
  void piece(Piece piece) { pieces_.push_back(std::move(piece)); }
  void zone(const QRectF& frame, Action action) { zones_.push_back({frame, action, true}); }

  // Space before the next item (on top of the usual spacing).
  void space(double points) { y_ += points; }

  // Rows drawn on a rounded card, inset by its padding.
  template <typename Fill>
  void card(double topMargin, Fill fill) {
    space(topMargin);
    // Kept as an index, not a reference, because fill() appends to the same vector and may move
    // its contents.
    const std::size_t index = pieces_.size();
    // Added before the rows so that it is painted beneath them; its frame stays empty until their
    // height is known.
    pieces_.push_back({Piece::Kind::box, {}, {}, {}, colours_.card, 0, 10});
    const double top = y_;
    left_ += kCardPadding;
    width_ -= 2 * kCardPadding;
    y_ += kCardPadding;
    spacing_ = kCardSpacing;
    fill();
    // The last row has already added its spacing, which is taken back so the bottom padding equals
    // the top one. A card at 100 with one 20-point row goes 110, 136, 140: its frame is 40 tall
    // and the next item starts at 144.
    y_ += kCardPadding - kCardSpacing;
    spacing_ = kFormSpacing;
    left_ -= kCardPadding;
    width_ += 2 * kCardPadding;
    // Needs left_ and width_ back at their outer values, or the box would be as narrow as its
    // rows.
    pieces_[index].frame = QRectF(left_, top, width_, y_ - top);
    y_ += kFormSpacing;
  }

  // A section header: the display font at 15 points, padded 14 above and 4 below.
  void header(const QString& title) {
    space(14);
    text(title, displayFont(15), colours_.text, false);
    space(4);
  }

 private:
  double advance(double height) {
    // Spacing is added after each item, so y_ is where the next one starts; the returned height
    // leaves the spacing out.
    y_ += height + spacing_;
    return height;
  }

  std::vector<Piece>& pieces_;
  std::vector<Zone>& zones_;
  const Palette& colours_;
  double left_;
  double width_;
  // Counted from the form's top, not the screen's, so it starts at 0 whatever the title row's
  // height.
  double y_ = 0;
  double spacing_ = kFormSpacing;
};

ReportCanvas::ReportCanvas(const ReportHost& host, const ThemeStore& store, MainQueue& queue, ReportLook look,
                           std::function<void()> afterAction, std::function<void()> repaint)
    : model_(store, queue, std::make_shared<const DayFormatter>(), host.inKeyboard, host.progress,
             // Closing leaves the press first: it usually destroys this screen.
             [this, onClose = host.onClose, afterAction] {
               // The inner task captures copies of both callbacks and not this, so it reads no
               // member of a screen that onClose may already have destroyed. The handle is stored
               // in closing_, and onClose runs before afterAction.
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
  // An unchanged size skips both the layout and the repaint. The first real size differs from the
  // invalid default of QSizeF, so it gets through and builds the first lists.
  if (points == size_) return;
  size_ = points;
  layout();
}

void ReportCanvas::layout() {
  pieces_.clear();
  zones_.clear();
  const Palette colours = paletteFor(look_.dark);
  const double width = size_.width();

  // The title row: "내 엄지 리포트" and "닫기" on one baseline, padded 20 at the
  // sides, 12 above and 2 below.
  listTop_ = 0;
  // Outside the keyboard there is no title row or close button: listTop_ stays 0 and the form
  // takes the whole height.
  if (model_.inKeyboard()) {
    const QFont title = displayFont(30), close = systemFont(17, QFont::DemiBold);
    const QFontMetricsF t(title), c(close);
    constexpr double kButtonPadding = 6;
    // The button's padding counts towards its ascent, so the shared baseline leaves room for
    // whichever of the two reaches higher.
    const double ascent = std::max(t.ascent(), c.ascent() + kButtonPadding);
    const double baseline = 12 + ascent;
    const double closeWidth = c.horizontalAdvance("닫기");
    const QRectF closeText(width - 20 - closeWidth, baseline - c.ascent(), closeWidth, c.height());
    pieces_.push_back({Piece::Kind::text, QRectF(20, baseline - t.ascent(), width - 40, t.height()), "내 엄지 리포트",
                       title, colours.text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, 0, false, false});
    pieces_.push_back({Piece::Kind::text, closeText, "닫기", close, colours.accent,
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, 0, false, false});
    // Larger than the word so a finger finds it: 12 points more at the left, above and below, and
    // 20 at the right, which reaches the screen's edge.
    zones_.push_back({closeText.adjusted(-12, -kButtonPadding - 6, 20, kButtonPadding + 6), Action::close, false});
    listTop_ = std::ceil(baseline + std::max(t.descent(), c.descent() + kButtonPadding) + 2);
  }

  Builder form(pieces_, zones_, colours, width);
  const QFont body = systemFont(15), footnote = systemFont(13);
  if (model_.hasReport()) {
    form.space(8);
    form.text(q(model_.headline()), systemFont(16, QFont::Bold), colours.headline);
    // Negative on purpose: the usual spacing of 4 is already added, so -1 leaves a gap of 3
    // between the headline and the next line.
    form.space(3 - kFormSpacing);
    form.text(q(model_.nextLine()), footnote, colours.secondary);

    // The language switch: two segments.
    const QRectF bar = form.block(32);
    form.piece({Piece::Kind::box, bar, {}, {}, colours.cell, 0, 8});
    const bool english = model_.english();
    const QRectF halves[2] = {QRectF(bar.x(), bar.y(), bar.width() / 2, bar.height()),
                              QRectF(bar.center().x(), bar.y(), bar.width() / 2, bar.height())};
    // Added after the bar and before the names, since pieces are painted in list order. Inset by 2
    // so the bar shows around the chosen half.
    form.piece({Piece::Kind::box, halves[english ? 1 : 0].adjusted(2, 2, -2, -2), {}, {}, colours.card, 0, 7});
    const QString names[2] = {"한글", "영어"};
    for (int i = 0; i < 2; ++i) {
      // True for the chosen half in both cases: i is 1 with English on, or 0 with it off.
      form.piece({Piece::Kind::text, halves[i], names[i], systemFont(14, (i == 1) == english ? QFont::DemiBold
                                                                                            : QFont::Normal),
                  colours.text, Qt::AlignCenter | Qt::TextSingleLine});
      form.zone(halves[i], i == 0 ? Action::korean : Action::english);
    }

    form.header("리포트 직전 7일 동안 고친 오타");
    form.card(0, [&] {
      form.row(q(model_.weekThisText()), displayFont(34), colours.text, q(model_.weekBeforeText()), body,
               colours.secondary);
      form.text(q(model_.totalsLine()), footnote, colours.secondary);
    });

    form.header("자주 헷갈리는 키");
    form.card(0, [&] {
      const auto confusions = model_.topConf();
      for (const Confusion& c : confusions) {
        form.row(q(ReportModel::confusionLabel(c)), systemFont(17, QFont::Medium), colours.text,
                 q(ReportModel::confusionCount(c)), body, colours.secondary);
      }
      if (confusions.empty()) form.text("조금 더 써보면 보여요", body, colours.secondary);
    });

    form.header("내 엄지 지도");
    form.card(0, [&] {
      // Three rows of cells, the middle one inset by 14 at each side.
      const Graphemes graphemes;
      const auto& rows = model_.keyRows();
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto keys = graphemes.split(rows[r]);
        const QRectF line = form.block(40);
        const double inset = r == 1 ? 14 : 0;
        // What is left after the insets and the 4-point gaps is shared evenly: 10 keys on a
        // 320-point line get (320 - 36) / 10 = 28.4 each, and 9 keys with the inset get (320 - 28
        // - 32) / 9, about 28.9.
        const double cellWidth = (line.width() - 2 * inset - 4.0 * (keys.size() - 1)) / keys.size();
        for (std::size_t k = 0; k < keys.size(); ++k) {
          const QRectF cell(line.x() + inset + k * (cellWidth + 4), line.y(), cellWidth, line.height());
          form.piece({Piece::Kind::box, cell, {}, {}, colours.cell, 0, 6});
          // The letter sits at the bottom of the upper part and the arrow at the top of the lower,
          // so they stay close together in the middle; the parts overlap by one point.
          const QRectF upper(cell.x(), cell.y() + 2, cell.width(), 17), lower(cell.x(), cell.y() + 18, cell.width(), 21);
          form.piece({Piece::Kind::text, upper, q(std::string(keys[k])), footnote, colours.secondary,
                      Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine});
          form.piece({Piece::Kind::text, lower, q(model_.arrow(std::string(keys[k]))), systemFont(17, QFont::Bold),
                      colours.text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine});
        }
      }
      form.text("화살표는 그 키를 누를 때 엄지가 대략 쏠리는 쪽이에요.", footnote, colours.secondary);
    });

    form.header("받은 기념일");
    form.card(0, [&] {
      const auto reached = model_.reached();
      for (const auto& line : reached) form.text(q(line), body, colours.text);
      if (reached.empty()) form.text("첫 기념일은 오타 22개 (투투)!", body, colours.secondary);
    });
  } else {
    form.card(12, [&] {
      form.text("첫 리포트를 기다리는 중이에요", displayFont(18), colours.text);
      form.text(q(model_.waitingText()), footnote, colours.secondary);
    });
  }

  // Always: the banner switch and the wipe button, each with its footer.
  form.card(16, [&] {
    const QFont label = systemFont(17);
    const QRectF line = form.block(31);
    form.piece({Piece::Kind::text, line, "기념일 알림", label, colours.text, Qt::AlignLeft | Qt::AlignVCenter});
    // As tall as its line. The radius of 15.5 below is half of that, which makes the ends full
    // half circles.
    const QRectF toggle(line.right() - 51, line.y(), 51, 31);
    form.piece({Piece::Kind::toggle, toggle, {}, {}, model_.toastOn() ? colours.toggleOn : colours.cell, 0, 15.5,
                model_.toastOn()});
    form.zone(toggle.adjusted(-8, -6, 8, 6), Action::toast);
  });
  form.text("이 기록은 폰 안에만 있고, 친 글은 저장하지 않아요.", footnote, colours.secondary);
  form.card(12, [&] {
    const QRectF button = form.block(28);
    form.piece({Piece::Kind::text, button, q(model_.wipeLabel()), systemFont(17),
                model_.wipeEnabled() ? colours.destructive : colours.secondary, Qt::AlignCenter | Qt::TextSingleLine});
    // Without a zone a press finds no action here, so a disabled button only changes colour. The
    // zone is widened by the card's padding to cover the whole card, 48 points tall.
    if (model_.wipeEnabled()) form.zone(button.adjusted(-kCardPadding, -kCardPadding, kCardPadding, kCardPadding),
                                        Action::wipe);
  });
  form.text("엄지 습관, 고친 오타 수, 리포트, 기념일이 모두 지워지고 처음부터 다시 배워요. 테마와 설정은 그대로예요.",
            footnote, colours.secondary);
  contentHeight_ = form.y() + 24;
  // Content may have become shorter, so the position is brought back into range. During a drag it
  // is left alone, because the form may then rightly be past an end.
  if (!finger_) scroll_ = std::clamp(scroll_, 0.0, maxScroll());
  if (repaint_) repaint_();
}

// Zero when the form fits. With 900 points of content, a height of 400 and a title row of 50, it
// is 550.
double ReportCanvas::maxScroll() const { return std::max(0.0, contentHeight_ - (size_.height() - listTop_)); }

void ReportCanvas::paint(QPainter& painter, const QRect& pixels) const {
  const Palette colours = paletteFor(look_.dark);
  painter.save();
  // The area is in pixels, so it is clipped and filled before the scale is applied.
  painter.setClipRect(pixels);
  painter.fillRect(pixels, colours.background);
  painter.scale(look_.scale, look_.scale);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF list(0, listTop_, size_.width(), size_.height() - listTop_);
  const QRectF visible(0, scroll_, size_.width(), list.height());
  // The title row goes first in screen coordinates, then the form, clipped below the row and
  // shifted. That order matters because the clip and the shift stay in force until restore().
  for (const bool scrolling : {false, true}) {
    if (scrolling) {
      // Intersected, not replaced, so the area asked for still limits the drawing.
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
          // Two points of track show around the knob: on a toggle of 51 by 31 it is 27 wide and
          // moves 20 between off and on.
          const double knob = piece.frame.height() - 4;
          const double x = piece.on ? piece.frame.right() - 2 - knob : piece.frame.left() + 2;
          painter.setPen(Qt::NoPen);
          painter.setBrush(colours.knob);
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

std::vector<ReportCanvas::ShownText> ReportCanvas::shownTexts() const {
  std::vector<ShownText> out;
  const QRectF visible(0, scroll_, size_.width(), size_.height() - listTop_);
  for (const Piece& piece : pieces_) {
    if (piece.kind != Piece::Kind::text) continue;
    QRectF frame = piece.frame;
    // Uses the same test and shift as paint(). A text partly in view is reported with its full
    // frame, which can reach beyond the list.
    if (piece.scrolls) {
      if (!visible.intersects(frame)) continue;
      frame.translate(0, listTop_ - scroll_);
    }
    out.push_back({piece.text, QRectF(frame.topLeft() * look_.scale, frame.size() * look_.scale)});
  }
  return out;
}

ReportCanvas::Action ReportCanvas::actionAt(QPointF points) const {
  // Fixed zones come first because the close zone can reach a little below listTop_, where it must
  // win over the form scrolled beneath it.
  for (const Zone& zone : zones_) {
    if (!zone.scrolls && zone.frame.contains(points)) return zone.action;
  }
  if (points.y() < listTop_) return Action::none;
  // The reverse of the shift in paint(): with listTop_ at 50 and scroll_ at 200, a press at 100
  // lands at 250 in the form.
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
      // Leaves without a new layout, unlike the other actions, which can change texts, colours or
      // zones.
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

void ReportCanvas::press(QPointF pixels) {
  // A touch stops a running glide, so the form holds still and startScroll stays valid for the
  // drag.
  motion_.cancel();
  const QPointF at = pixels / look_.scale;
  finger_ = Finger{at, scroll_, actionAt(at), false, at.y(), queue_.now(), 0};
}

void ReportCanvas::move(QPointF pixels) {
  if (!finger_) return;
  const QPointF at = pixels / look_.scale;
  const double dy = at.y() - finger_->start.y();
  // Once past the slop the touch remains a drag, even if the finger returns, and its press is
  // dropped so lifting triggers nothing. dy still counts from the start, so the form catches up
  // with those first points at once.
  if (!finger_->dragging && std::abs(dy) > kDragSlop) {
    finger_->dragging = true;
    finger_->pressed = Action::none;
  }
  if (!finger_->dragging) return;
  const Instant now = queue_.now();
  // Avoids dividing by zero when two moves share an instant. Positive velocity means scrolling
  // down the form: a finger going from 300 to 292 in 0.016 seconds gives 500.
  if (now > finger_->lastAt) {
    finger_->velocity = (finger_->lastY - at.y()) / (now - finger_->lastAt);
    finger_->lastAt = now;
  }
  finger_->lastY = at.y();
  // Past either end the form follows the finger at half its speed.
  double wanted = finger_->startScroll - dy;
  // From an unscrolled form, a finger 100 points down asks for -100 and gets -50.
  if (wanted < 0) wanted /= 2;
  if (wanted > maxScroll()) wanted = maxScroll() + (wanted - maxScroll()) / 2;
  scrollTo(wanted);
}

void ReportCanvas::release(QPointF pixels) {
  if (!finger_) return;
  // The lifting point counts as a move, so a quick swipe that reported no moves in between is
  // still a drag and not a tap.
  move(pixels);
  // Copied and cleared before anything else, because layout() brings scroll_ back into range only
  // when no finger is down.
  const Finger finger = *finger_;
  finger_.reset();
  if (!finger.dragging) {
    // A tap counts only if the finger lifts over the action it pressed; sliding onto another
    // control within the slop does nothing.
    if (finger.pressed != Action::none && finger.pressed == actionAt(pixels / look_.scale)) perform(finger.pressed);
    return;
  }
  if (scroll_ < -kPullToReload) {
    model_.reload();
    // Shows what was read again and, with no finger down, puts scroll_ back at 0 directly, so the
    // pull has no way back to animate.
    layout();
  }
  // A finger that was still moving lets the form glide on.
  const bool recent = queue_.now() - finger.lastAt < 0.1;
  settle(recent ? finger.velocity : 0);
}

void ReportCanvas::cancel() {
  // Drops the touch without performing its action; a form left past an end then returns.
  finger_.reset();
  settle(0);
}

void ReportCanvas::scrollTo(double points) {
  // Takes the value as it is, since a drag may go past the ends; callers that must stay inside
  // clamp first.
  if (points == scroll_) return;
  scroll_ = points;
  if (repaint_) repaint_();
}

void ReportCanvas::settle(double velocity) {
  motion_.cancel();
  // The closure keeps its own velocity between frames, hence mutable. Bounds are read again on
  // each step, so a layout during the motion is respected.
  auto step = [this, velocity]() mutable {
    const double bound = std::clamp(scroll_, 0.0, maxScroll());
    if (bound != scroll_) {
      // Outside the form: back to its end, a quarter of the way each frame.
      velocity = 0;
      const double next = scroll_ + (bound - scroll_) / 4;
      // From -40 the steps are -30, -22.5 and so on. The last half point is jumped, so scroll_
      // equals the bound exactly and the next step can end the motion.
      scrollTo(std::abs(bound - next) < 0.5 ? bound : next);
    } else if (std::abs(velocity) > 20) {
      // Gliding: slows by a twentieth each frame and stops at either end.
      velocity *= 0.95;
      // A fling at 600 moves 9.5 points in its first frame and falls to the limit of 20 after 67
      // frames, unless it meets an end earlier.
      scrollTo(std::clamp(scroll_ + velocity * kFrame, 0.0, maxScroll()));
      if (scroll_ == 0 || scroll_ == maxScroll()) velocity = 0;
    } else {
      motion_.cancel();
    }
  };
  // No timer is started for a form at rest inside its range.
  if (std::clamp(scroll_, 0.0, maxScroll()) == scroll_ && std::abs(velocity) <= 20) return;
  motion_ = queue_.every(kFrame, std::move(step));
}

}  // namespace fumblo
