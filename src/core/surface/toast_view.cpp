/*
 * Runs one banner through a timed chain of phases and works out its look from the clock whenever
 * asked. show() starts the chain, enter() records the phase and its start time and reports the
 * change, and alpha() derives the opacity from those two, so no opacity is stepped per frame. The
 * frame timer merely asks the owner to draw again.
 */
#include "surface/toast_view.h"

#include <algorithm>

namespace fumblo {

void ToastView::show(double viewWidth, const KBTheme& theme, const std::string& title, const std::string& sub) {
  if (onScreen_) changed();  // where the old banner was, should the width change
  theme_ = theme;
  width_ = viewWidth;
  title_ = title;
  sub_ = sub;
  // Stop whatever runs now; the fade-in starts from the alpha shown this moment.
  fromAlpha_ = alpha();
  onScreen_ = true;
  enter(Phase::fadingIn);
  next_ = queue_.after(kFadeIn, [this] {
    enter(Phase::shown);
    next_ = queue_.after(kStay, [this] {
      enter(Phase::fadingOut);
      next_ = queue_.after(kFadeOut, [this] {
        // Cleared before enter() reports the change, so an owner that checks onScreen() in
        // onChange already sees the banner gone.
        onScreen_ = false;
        enter(Phase::hidden);
      });
    });
  });
}

void ToastView::enter(Phase phase) {
  phase_ = phase;
  phaseStart_ = queue_.now();
  changed();
  if (fading()) {
    // A fade-in that interrupts a fade finds the timer running and keeps it.
    if (!frames_.active()) frames_ = queue_.every(kFrame, [this] { changed(); });
  } else {
    frames_.cancel();
  }
}

double ToastView::alpha() const {
  const double t = queue_.now() - phaseStart_;
  switch (phase_) {
    case Phase::hidden:
      return 0;
    case Phase::fadingIn:
      // A fade-out interrupted after 0.14 s leaves 0.6, so the new fade-in passes 0.8 halfway and
      // ends at 1. The clamp holds the end value if the next phase starts late.
      return fromAlpha_ + (1 - fromAlpha_) * std::clamp(t / kFadeIn, 0.0, 1.0);
    case Phase::shown:
      return 1;
    case Phase::fadingOut:
      return 1 - std::clamp(t / kFadeOut, 0.0, 1.0);
  }
  return 0;
}

Rect ToastView::pillFrame() const {
  // A view 390 wide gives a pill of 340 at x 25; one 320 wide gives 290 at x 15.
  const double w = std::min(width_ - 30, 340.0);
  return {(width_ - w) / 2, 3, w, 50};
}

Rect ToastView::area() const {
  const Rect pill = pillFrame();
  // A blurred shadow reaches twice its radius past the shape, plus its drop.
  const double reach = 2 * kShadowBlur + kShadowDrop + 1;
  return {pill.x - reach, pill.y - reach, pill.width + 2 * reach, pill.height + 2 * reach};
}

ToastLook ToastView::look(Appearance appearance) const {
  ToastLook look;
  look.alpha = alpha();
  const Color accent = (theme_.accent ? *theme_.accent : theme_.special).resolve(appearance);
  const Rect pill = pillFrame();
  const double x = pill.x, y = pill.y, w = pill.width;
  look.pill = pill;
  look.pillColor = withAlpha(Color::white(), 0.98);
  look.border = accent;
  look.shadow = Shadow{Color::black(), 0.22, kShadowBlur, {0, kShadowDrop}, std::nullopt};
  look.faceBg = {x + 6, y + 5, 40, 40};
  look.faceBgColor = withAlpha(accent, 0.22);
  const std::string mascot = "mong_" + theme_.id;
  look.face =
      PictureLook{true, {x + 10, y + 9, 32, 32}, resources_.hasPicture(mascot) ? mascot : std::string("space_logo")};
  // Checked again because the fallback picture may be missing too; then no face is drawn.
  look.face.visible = resources_.hasPicture(look.face.picture);
  // Both lines start next to the mascot circle.
  look.title =
      TextLook{{x + 52.5, y + 6, w - 102.5, 22}, title_, Color::hex(0x36282C), 16, 0.7, true, TextAlign::leading};
  look.sub = TextLook{{x + 52.5, y + 27, w - 102.5, 17}, sub_, Color::hex(0x82767A), 12, 0.7, true, TextAlign::leading};
  const std::string deco = "deco_" + theme_.id;
  // The texts end at x + w - 50, which leaves 2.5 before this picture, and they keep that width
  // when it is absent.
  look.deco = PictureLook{resources_.hasPicture(deco), {x + w - 47.5, y + 7, 36, 36}, deco};
  return look;
}

}  // namespace fumblo
