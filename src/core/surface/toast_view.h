#pragma once

#include <functional>
#include <string>

#include "platform/main_queue.h"
#include "platform/resources.h"
#include "surface/cap_look.h"
#include "theme/kb_theme.h"

namespace fumblo {

// Everything a painter draws for the banner, in the keyboard view's coordinates.
struct ToastLook {
  double alpha = 0;
  Rect pill;
  double pillRadius = 25;
  Color pillColor;
  Color border;
  double borderWidth = 1.5;
  Shadow shadow;
  Rect faceBg;  // a circle
  double faceBgRadius = 20;
  Color faceBgColor;
  PictureLook face;
  TextLook title;
  TextLook sub;
  PictureLook deco;
  bool operator==(const ToastLook&) const = default;
};

// The short banner at the top of the keyboard: fades in over 0.25 s, stays
// 2.2 s, fades out over 0.35 s and is removed. A new banner stops the running
// fades and starts again, so an interrupted fade-out never removes it. It
// tells its owner which area to draw again: every frame while it fades, and
// once when it appears, settles and goes; nothing while it stays.
class ToastView {
 public:
  static constexpr double kFadeIn = 0.25;
  static constexpr double kStay = 2.2;
  static constexpr double kFadeOut = 0.35;
  static constexpr double kFrame = 1.0 / 60;

  ToastView(MainQueue& queue, const Resources& resources) : queue_(queue), resources_(resources) {}

  // Called with area() whenever what the banner shows there changed.
  std::function<void(const Rect&)> onChange;

  void show(double viewWidth, const KBTheme& theme, const std::string& title, const std::string& sub);

  bool onScreen() const { return onScreen_; }
  // Whether its alpha changes with time now (it does only while fading).
  bool fading() const { return phase_ == Phase::fadingIn || phase_ == Phase::fadingOut; }
  double alpha() const;
  const std::string& title() const { return title_; }
  const std::string& sub() const { return sub_; }
  ToastLook look(Appearance appearance) const;
  // What the banner can cover, its shadow included.
  Rect area() const;

 private:
  enum class Phase { hidden, fadingIn, shown, fadingOut };
  static constexpr double kShadowBlur = 6;
  static constexpr double kShadowDrop = 3;
  Rect pillFrame() const;
  void enter(Phase phase);
  void changed() const {
    if (onChange) onChange(area());
  }

  MainQueue& queue_;
  const Resources& resources_;
  KBTheme theme_ = KBTheme::standard();
  double width_ = 0;
  std::string title_, sub_;
  bool onScreen_ = false;
  Phase phase_ = Phase::hidden;
  Instant phaseStart_ = 0;
  double fromAlpha_ = 0;
  TaskHandle next_;
  TaskHandle frames_;
};

}  // namespace fumblo
