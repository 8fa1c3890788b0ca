#pragma once

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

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

  // Paints the keyboard, or only what lies in dirty (points) when given.
  void paintKeyboard(QPainter& p, const KeyboardView& view, std::optional<QRectF> dirty = std::nullopt) const;
  // The background and the caps alone, without popups, menu or banner.
  void paintKeys(QPainter& p, const KeyboardView& view, std::optional<QRectF> dirty = std::nullopt) const;
  void paintCap(QPainter& p, const CapLook& look) const;
  // The cap's shape, shading and shadows, without what is written on it.
  void paintCapBody(QPainter& p, const CapLook& look) const;
  // What is written or pictured on the face: label, hint, icon, sticker, sprinkle.
  void paintCapContent(QPainter& p, const CapLook& look) const;
  void paintPopup(QPainter& p, const PopupLook& look) const;
  // The view's popups from the first-th on, as paintKeyboard paints them.
  void paintPopups(QPainter& p, const KeyboardView& view, size_t first = 0) const;
  void paintMenu(QPainter& p, const ThemeMenuView& menu) const;
  void paintToast(QPainter& p, const ToastLook& look) const;

 private:
  // How a picture meets its frame: whole inside it, or filling it (cropped).
  enum class Fit { inside, fill };
  void paintPicture(QPainter& p, const std::string& name, const QRectF& frame, Fit fit = Fit::inside) const;
  void paintText(QPainter& p, const TextLook& text, QFont::Weight weight = QFont::Normal,
                 const QString& family = {}) const;
  // Lays the text out and draws it, at a device of this many dots per inch.
  void drawText(QPainter& p, const TextLook& text, QFont::Weight weight, const QString& family, int dpi) const;
  // The font a text is drawn in: its size, shrunk to fit its frame's width.
  QFont fontFor(const TextLook& text, QFont::Weight weight, const QString& family, int dpi, QPaintDevice* device) const;

  // Paints the body of key i from an image made once per look and device
  // size: a tap repaints a cap by copying pixels, not by shading it anew.
  void paintCachedBody(QPainter& p, const KeyboardView& view, size_t index, const CapLook& look) const;
  // Paints a popup with its body copied from an image made once per shape
  // and look: every key of a row pops the same shape.
  void paintCachedPopup(QPainter& p, const PopupLook& look) const;

  const Resources& resources_;
  // Cap bodies as device-pixel images, by everything the body depends on:
  // theme, cap shape, dark or not, width, height, special, down, accent,
  // scale and the pixel phase.
  using BodyKey = std::tuple<std::string, CapShape, bool, double, double, bool, bool, bool, double, double, double>;
  mutable std::map<BodyKey, QImage> bodies_;
  // Texts as device-pixel images, by text, font family, weight, size, least
  // scale, colour, alignment, frame width and height, scale, dots per inch
  // and the pixel phase; origin: where the image starts, from the frame's
  // device pixel.
  struct CachedText {
    QImage image;
    QPoint origin;
  };
  using TextKey =
      std::tuple<std::string, QString, int, double, double, quint64, int, double, double, double, int, double, double>;
  mutable std::map<TextKey, CachedText> texts_;
  // Popup bodies (shadow, fill and stroke) as device-pixel images, by the
  // outline's points from the image's corner, the look, scale and phase.
  mutable std::map<std::vector<int64_t>, QImage> popupBodies_;
  // Pictures rasterised once per file and device size.
  mutable std::map<std::tuple<std::string, int, int, Fit>, QImage> pictures_;
};

QColor toQColor(const Color& c);
// The display font's family once it is registered, or empty without it (its
// texts then use the bold system font).
QString displayFamily();
QPainterPath toQPath(const Path& path);
// A soft shadow of a path: the shape blurred by radius, drawn at an offset.
void paintShadow(QPainter& p, const QPainterPath& shape, const Shadow& shadow);

}  // namespace fumblo
