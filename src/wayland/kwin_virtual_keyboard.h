#pragma once

namespace fumblo {

// KWin starts its keyboard again when it died or when its virtual keyboard
// is turned on again, but tells the new one nothing of the field that still
// has the focus: the panel would not come back, however often the field is
// tapped. Where KWin's virtual keyboard (org.kde.kwin.VirtualKeyboard on the
// session bus) says it is active, turning it off and on again has KWin
// activate the field anew for this keyboard. Nothing happens without KWin.
void reclaimKwinField();

}  // namespace fumblo
