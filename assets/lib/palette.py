"""The one palette and outline of every picture (see the art direction)."""

OUTLINE = "#5a2a5e"      # soft dark plum, every outline
OUTLINE_W = 3.0          # outline width in design points

PINK = "#ff8fc7"
LILAC = "#c9a0ff"
MINT = "#7fe3c4"
SKY = "#8fd3ff"
BUTTER = "#ffe38a"
CORAL = "#ff9b85"
CREAM = "#fff4e0"
GOLD = "#ffc94a"
WHITE = "#ffffff"

# Shades derived from the palette for depth without gradients.
PINK_DARK = "#f06aa8"
LILAC_DARK = "#a77de8"
MINT_DARK = "#4fc7a4"
SKY_DARK = "#5fb6ea"
BUTTER_DARK = "#f5c94f"
CORAL_DARK = "#f07a63"
GRASS = "#9be58a"
GRASS_DARK = "#6cc760"
WATER = "#8fd3ff"
TRUNK = "#b9825a"

# Skin and hair tones for the characters.
SKIN_LIGHT = "#ffe0c8"
SKIN_TAN = "#f2c29b"
SKIN_DEEP = "#c98b62"
CHEEK = "#ff9fb8"
HAIR_BROWN = "#8a4f3a"
HAIR_BLONDE = "#ffd36e"
HAIR_BLACK = "#3d2a45"
HAIR_RED = "#e0703f"
PUPIL = "#3b2340"
