#!/usr/bin/env python3
"""Writes the keyboard's pictures as small SVG files into pictures/.

Run it again after changing a theme's colours; the SVGs are committed."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")

# Theme id -> (body colour of the mascot pebble, cheek colour).
THEMES = {
    "default": ("#d9c2ad", "#ff8a6c"), "oled": ("#6e6e78", "#a0a09c"), "mint": ("#9fd9cf", "#2caabe"),
    "peach": ("#ffc1b3", "#ff6e6e"), "lime": ("#c9e0a4", "#6eac34"), "lavender": ("#cfc2f0", "#a082e8"),
    "coral": ("#f7b39c", "#da3434"), "yellow": ("#f8d77a", "#e85c28"), "sky": ("#b9d7f7", "#ff80aa"),
    "cocoa": ("#cfae90", "#966040"), "cherry": ("#f2a0ac", "#d62c48"), "milk": ("#ffd1de", "#ff487c"),
    "royal": ("#9db4ea", "#ffcc40"), "winter": ("#dfe9f7", "#6ea0e8"), "red": ("#e79a9f", "#228246"),
    "holly": ("#a9d4b9", "#dc3238"), "choco": ("#b08a72", "#f096aa"), "aurora": ("#b4c8f0", "#46ceaa"),
    "ginger": ("#d9a07a", "#dc3c3c"), "mono": ("#9a9aa2", "#f6f6f2"),
}


def write(name, body, size=64):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
                f'viewBox="0 0 {size} {size}">{body}</svg>\n')


def pebble(body, cheek):
    """The mascot: a round pebble with a face."""
    return (f'<ellipse cx="32" cy="36" rx="27" ry="23" fill="{body}" stroke="#00000022" stroke-width="1.5"/>'
            '<ellipse cx="24" cy="26" rx="9" ry="5" fill="#ffffff" opacity="0.45"/>'
            '<circle cx="23" cy="37" r="3.2" fill="#3a2a2a"/><circle cx="41" cy="37" r="3.2" fill="#3a2a2a"/>'
            '<circle cx="24" cy="36" r="1" fill="#fff"/><circle cx="42" cy="36" r="1" fill="#fff"/>'
            '<path d="M28 44 Q32 48 36 44" stroke="#3a2a2a" stroke-width="2" fill="none" stroke-linecap="round"/>'
            f'<ellipse cx="16" cy="44" rx="4.5" ry="2.6" fill="{cheek}" opacity="0.55"/>'
            f'<ellipse cx="48" cy="44" rx="4.5" ry="2.6" fill="{cheek}" opacity="0.55"/>')


def star(cx, cy, r, colour, outline=None):
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        points.append(f"{cx + rr * math.cos(a):.1f},{cy - rr * math.sin(a):.1f}")
    edge = f' stroke="{outline}" stroke-width="3" stroke-linejoin="round"' if outline else ""
    return f'<polygon points="{" ".join(points)}" fill="{colour}"{edge}/>'


def leaf(colour, angle=0):
    return (f'<g transform="rotate({angle} 32 32)"><path d="M32 6 C50 18 50 42 32 58 C14 42 14 18 32 6 Z" '
            f'fill="{colour}"/><path d="M32 10 L32 56" stroke="#00000033" stroke-width="2"/></g>')


def maple(colour, angle=0):
    pts = []
    for i in range(5):
        a = math.pi / 2 + i * 2 * math.pi / 5
        pts.append(f"{32 + 26 * math.cos(a):.1f},{32 - 26 * math.sin(a):.1f}")
        b = a + math.pi / 5
        pts.append(f"{32 + 11 * math.cos(b):.1f},{32 - 11 * math.sin(b):.1f}")
    return f'<g transform="rotate({angle} 32 32)"><polygon points="{" ".join(pts)}" fill="{colour}"/></g>'


def ginkgo(colour, angle=0):
    return (f'<g transform="rotate({angle} 32 32)"><path d="M32 56 L32 38 C18 38 8 26 10 12 C20 18 44 18 54 12 '
            f'C56 26 46 38 32 38" fill="{colour}"/></g>')


def chestnut():
    return ('<path d="M32 8 C48 18 56 34 50 48 C44 58 20 58 14 48 C8 34 16 18 32 8 Z" fill="#8a4b2a"/>'
            '<path d="M14 46 C20 56 44 56 50 46 C46 52 18 52 14 46 Z" fill="#e8c9a0"/>'
            '<ellipse cx="26" cy="24" rx="5" ry="8" fill="#ffffff" opacity="0.3"/>')


def snowflake(colour):
    arms = "".join(f'<g transform="rotate({a} 32 32)"><path d="M32 6 L32 58 M32 14 L26 8 M32 14 L38 8" '
                   f'stroke="{colour}" stroke-width="4" stroke-linecap="round" fill="none"/></g>'
                   for a in (0, 60, 120))
    return arms


def holly():
    return ('<path d="M10 30 Q20 14 32 30 Q20 46 10 30 Z" fill="#1e7a46"/>'
            '<path d="M54 30 Q44 14 32 30 Q44 46 54 30 Z" fill="#1e7a46"/>'
            '<circle cx="28" cy="34" r="6" fill="#d6343a"/><circle cx="37" cy="36" r="6" fill="#d6343a"/>'
            '<circle cx="32" cy="27" r="6" fill="#d6343a"/>')


def snowman(scarf):
    return ('<circle cx="32" cy="44" r="16" fill="#ffffff" stroke="#9bb7dd" stroke-width="2"/>'
            '<circle cx="32" cy="20" r="11" fill="#ffffff" stroke="#9bb7dd" stroke-width="2"/>'
            '<circle cx="28" cy="18" r="1.8" fill="#333"/><circle cx="36" cy="18" r="1.8" fill="#333"/>'
            '<path d="M32 22 L40 24 L32 25 Z" fill="#f08a24"/>'
            f'<rect x="21" y="29" width="22" height="5" rx="2.5" fill="{scarf}"/>')


def main():
    os.makedirs(OUT, exist_ok=True)
    for theme, (body, cheek) in THEMES.items():
        write("mong_" + theme, pebble(body, cheek))
    write("space_logo", pebble("#d9c2ad", "#ff8a6c"))
    decorations = {
        "coral": maple("#da3434", 15), "yellow": ginkgo("#e8a628", -10), "winter": snowflake("#6ea0e8"),
        "red": holly(), "holly": holly(), "mint": star(32, 32, 24, "#2caabe"), "peach": star(32, 32, 24, "#ff6e6e"),
        "sky": star(32, 32, 24, "#ff80aa"), "lavender": star(32, 32, 24, "#a082e8"), "lime": leaf("#6eac34", 20),
        "cocoa": chestnut(), "default": star(32, 32, 24, "#ff8a6c"), "aurora": star(32, 32, 24, "#46ceaa"),
        "cherry": star(32, 32, 24, "#ffc45a"), "milk": star(32, 32, 24, "#ff487c"), "royal": star(32, 32, 24, "#ffcc40"),
        "choco": chestnut(), "ginger": star(32, 32, 24, "#dc3c3c"), "oled": star(32, 32, 24, "#a0a09c"),
        # The banner's pill is near-white: mono's pale star needs its dark edge to show.
        "mono": star(32, 32, 24, "#f6f6f2", outline="#5a5a62"),
    }
    for theme, art in decorations.items():
        write("deco_" + theme, art)
    write("sticker_chestnut", chestnut())
    write("sticker_snow", snowflake("#6ea0e8"))
    write("sticker_holly", holly())
    for n, angle in enumerate((0, 35, -30)):
        write(f"sprinkle_maple_{n}", maple(["#da3434", "#ee6850", "#c44034"][n], angle))
        write(f"sprinkle_ginkgo_{n}", ginkgo(["#f6a628", "#e2921e", "#fccc50"][n], angle))
    write("enter_chestnut", chestnut())
    write("enter_snowman", snowman("#6ea0e8"))
    write("enter_snowman_red", snowman("#d6343a"))
    scenes = {
        "bg_coral": lambda i: maple("#c44034", i * 40), "bg_yellow": lambda i: ginkgo("#aa6414", i * 40),
        "bg_winter": lambda i: snowflake("#ffffff"), "bg_red": lambda i: snowflake("#ffffff"),
    }
    for name, shape in scenes.items():
        body = "".join(f'<g opacity="0.22" transform="translate({x - 32} {y - 32})">{shape(i)}</g>'
                       for i, (x, y) in enumerate([(30, 40), (120, 200), (220, 30), (300, 150), (360, 60),
                                                   (170, 110), (80, 120), (260, 220)]))
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="390" height="236" viewBox="0 0 390 236">'
                    + body + "</svg>\n")


if __name__ == "__main__":
    main()
