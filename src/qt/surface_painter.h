#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "platform/resources.h"
#include "surface/cap_look.h"
#include "surface/key_popup.h"
#include "surface/keyboard_view.h"
#include "surface/theme_menu.h"
#include "surface/toast_view.h"

namespace fumblo {

// Paints what the keyboard surface model says, in points: the painter's
// transform maps points to pixels. It decides no geometry or colour itself.
class SurfacePainter {
 public:
  explicit SurfacePainter(const Resources& resources) : resources_(resources) {}

  void paintKeyboard(QPainter& p, const KeyboardView& view) const;
  void paintCap(QPainter& p, const CapLook& look) const;
  void paintPopup(QPainter& p, const PopupLook& look) const;
  void paintMenu(QPainter& p, const ThemeMenuView& menu) const;
  void paintToast(QPainter& p, const ToastLook& look) const;

 private:
  void paintPicture(QPainter& p, const std::string& name, const QRectF& frame) const;
  void paintText(QPainter& p, const TextLook& text, bool bold = false, const QString& family = {}) const;

  const Resources& resources_;
};

QColor toQColor(const Color& c);
QPainterPath toQPath(const Path& path);
// A soft shadow of a path: the shape blurred by radius, drawn at an offset.
void paintShadow(QPainter& p, const QPainterPath& shape, const Shadow& shadow);

}  // namespace fumblo
