#!/usr/bin/env python3
"""Draws the entry window's pictures as SVG: the category and side buttons in
their normal, hover and pressed looks, the banner and the step panels.
Run from the repository top; writes src/entry/pictures/ and its .qrc."""
import os

OUT = "src/entry/pictures"

CATEGORIES = [
    ("butBusiness", "Business", "\u2696"),
    ("butBuySell", "Buying and Selling", "\u21c4"),
    ("butConstruction", "Construction", "\u2302"),
    ("butCourt", "Court", "\u2696"),
    ("butEducation", "Education", "\u270e"),
    ("butElection", "Election", "\u2714"),
    ("butFarming", "Farming", "\u2698"),
    ("butFinancial", "Financial", "\u20b9"),
    ("butHome", "Entering a House", "\u2302"),
    ("butJanma", "Janma Sanskars", "\u2740"),
    ("butJob", "Job", "\u2692"),
    ("butJourney", "Journey", "\u27a4"),
    ("butMarriage", "Marriage", "\u2665"),
    ("butMiscllaneous", "Miscellaneous", "\u2726"),
]

SIDE = [
    ("CmdGenerate", "Next \u25b6"),
    ("flpBack", "\u25c0 Back"),
    ("flpHelp", "Help"),
    ("flpOptions", "Options"),
    ("flpAboutUs", "About"),
    ("flpExit", "Exit"),
]

# normal, hover, pressed: top and bottom of the gradient, text colour
LOOKS = {
    "normal": ("#8c2f1b", "#5e1a0e", "#fbe9c6"),
    "hover": ("#c4561f", "#8c2f1b", "#ffffff"),
    "pressed": ("#4a140b", "#6e2413", "#f0d9a8"),
}


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def button(w, h, text, glyph, look, size=12):
    top, bottom, ink = LOOKS[look]
    dy = 1 if look == "pressed" else 0
    glyph_svg = ""
    tx = w / 2
    anchor = "middle"
    if glyph:
        glyph_svg = (f'<text x="{16 + dy}" y="{h / 2 + 6 + dy}" font-family="DejaVu Sans" '
                     f'font-size="17" fill="#f4b73f" text-anchor="middle">{esc(glyph)}</text>')
        tx = 30
        anchor = "start"
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="7" ry="7" fill="url(#g)" stroke="#d9a441" stroke-width="1.5"/>
{glyph_svg}
<text x="{tx + dy}" y="{h / 2 + 4.5 + dy}" font-family="DejaVu Sans" font-size="{size}" font-weight="bold" fill="{ink}" text-anchor="{anchor}">{esc(text)}</text>
</svg>
'''


def banner(w, h):
    rays = "".join(
        f'<line x1="70" y1="58" x2="{70 + 44 * __import__("math").cos(a * 3.14159 / 12):.1f}" '
        f'y2="{58 + 44 * __import__("math").sin(a * 3.14159 / 12):.1f}" stroke="#f4b73f" stroke-width="2"/>'
        for a in range(24))
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="b" x1="0" y1="0" x2="1" y2="0">
<stop offset="0" stop-color="#5e1a0e"/><stop offset="1" stop-color="#c4561f"/></linearGradient></defs>
<rect width="{w}" height="{h}" fill="url(#b)"/>
{rays}
<circle cx="70" cy="58" r="26" fill="#f4b73f"/><circle cx="70" cy="58" r="18" fill="#e08a1e"/>
<text x="130" y="62" font-family="DejaVu Serif" font-size="40" font-weight="bold" fill="#fbe9c6">Velantor</text>
<text x="132" y="90" font-family="DejaVu Sans" font-size="14" fill="#f4d9a0">Muhurtha: the auspicious moment for every undertaking</text>
</svg>
'''


def panel(w, h):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="p" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#fff8e8"/><stop offset="1" stop-color="#f6e3bd"/></linearGradient></defs>
<rect width="{w}" height="{h}" fill="url(#p)"/>
<rect x="3" y="3" width="{w - 6}" height="{h - 6}" fill="none" stroke="#d9a441" stroke-width="1.5" rx="6"/>
</svg>
'''


def main():
    os.makedirs(OUT, exist_ok=True)
    files = []

    def write(name, text):
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(text)
        files.append(name)

    for name, title, glyph in CATEGORIES:
        for look in LOOKS:
            write(f"{name}_{look}.svg", button(150, 38, title, glyph, look, 11))
    for name, title in SIDE:
        for look in LOOKS:
            write(f"{name}_{look}.svg", button(118, 40, title, None, look))
    write("CmdGenerate_run_normal.svg", button(118, 40, "Generate", "\u2600", "normal"))
    write("CmdGenerate_run_hover.svg", button(118, 40, "Generate", "\u2600", "hover"))
    write("CmdGenerate_run_pressed.svg", button(118, 40, "Generate", "\u2600", "pressed"))
    write("banner.svg", banner(720, 117))
    write("panel.svg", panel(579, 348))

    with open(os.path.join(OUT, "..", "pictures.qrc"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/entry">\n')
        for name in sorted(files):
            f.write(f"  <file>pictures/{name}</file>\n")
        f.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
