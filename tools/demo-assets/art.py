"""The demo's pictures, drawn by hand as text (one character per pixel) or by small loops."""

import random

from pixels import Picture, from_text

PALETTE = {
    ".": (0, 0, 0, 0),
    "k": (24, 20, 37, 255),  # outline
    "y": (255, 204, 153, 255),  # skin
    "r": (228, 59, 68, 255),
    "R": (158, 40, 53, 255),
    "b": (0, 149, 233, 255),
    "B": (18, 78, 137, 255),
    "w": (255, 255, 255, 255),
    "g": (99, 199, 77, 255),
    "G": (38, 92, 66, 255),
    "c": (44, 232, 245, 255),
    "C": (0, 153, 219, 255),
    "p": (181, 80, 136, 255),
    "P": (104, 56, 108, 255),
    "o": (247, 118, 34, 255),
    "Y": (254, 231, 97, 255),
    "e": (139, 155, 180, 255),
    "E": (90, 105, 136, 255),
    "l": (192, 203, 220, 255),
    "n": (184, 111, 80, 255),
    "N": (116, 63, 57, 255),
    "h": (220, 235, 255, 200),  # ghost body, see-through
    "H": (150, 170, 220, 200),
}

PLAYER_BODY = [
    "................",
    ".....kkkkkk.....",
    "....krrrrrrk....",
    "...krrrrrrrrkk..",
    "...kkkkkkkkkk...",
    "....kyyyykyk....",
    "....kyyyykyk....",
    "....kyyyyyyk....",
    ".....kkkkkk.....",
    "....kbbbbbbk....",
    "...kybbbbbbyk...",
    "...kkbbbbbbkk...",
    "....kBBBBBBk....",
]

# Standing, then striding: the same body over two pairs of legs.
PLAYER = [
    PLAYER_BODY + [
        "....kBk..kBk....",
        "....kNk..kNk....",
        "....kkk..kkk....",
    ],
    PLAYER_BODY + [
        "...kBk....kBk...",
        "..kNk......kNk..",
        "..kkk......kkk..",
    ],
]

GEM = [
    [
        "................",
        "................",
        ".....kkkkkk.....",
        "....kwcccccCk...",
        "...kwcccccccCk..",
        "..kkkkkkkkkkkkk.",
        "..kcwccccccccCk.",
        "...kcwcccccCCk..",
        "....kcccccCCk...",
        ".....kcccCCk....",
        "......kcCCk.....",
        ".......kCk......",
        "........k.......",
        "................",
        "................",
        "................",
    ]
]

HEART = [
    "................",
    "................",
    "...kkk...kkk....",
    "..krrrk.krrrk...",
    ".krwrrrkrrrrrk..",
    ".krwrrrrrrrrrk..",
    ".krrrrrrrrrrRk..",
    "..krrrrrrrrRk...",
    "...krrrrrrRk....",
    "....krrrrRk.....",
    ".....krrRk......",
    "......kRk.......",
    ".......k........",
    "................",
    "................",
    "................",
]

LIFE = [
    ".kk.kk.",
    "krrkrrk",
    "krwrrrk",
    "krrrrrk",
    ".krrrk.",
    "..krk..",
    "...k...",
]

BAT = [
    [
        "................",
        "................",
        "k.............k.",
        "kk...k...k...kk.",
        "kPk..kk.kk..kPk.",
        "kPPk.kpppk.kPPk.",
        "kPPPkpYpYpkPPPk.",
        "kPPPPpppppPPPPk.",
        ".kPPPkpkpkPPPk..",
        "..kkk.kpk.kkk...",
        ".......k........",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    [
        "................",
        "................",
        "................",
        ".....k...k......",
        ".....kk.kk......",
        ".....kpppk......",
        "....kpYpYpk.....",
        "...kPpppppPk....",
        "..kPPkpkpkPPk...",
        ".kPPPkkpkkPPPk..",
        "kPPPk..k..kPPPk.",
        "kPPk.......kPPk.",
        "kPk.........kPk.",
        "kk...........kk.",
        "................",
        "................",
    ],
]

GHOST_LOOKING_LEFT = [
    "................",
    ".....kkkkkk.....",
    "....khhhhhhk....",
    "...khhhhhhhhk...",
    "..khhkkhhkkhhk..",
    "..khhkwhhkwhhk..",
    "..khhkkhhkkhhk..",
    "..khhhhhhhhhhk..",
    "..khhhhkkhhhhk..",
    "..khhhhhhhhhhk..",
    "..khhhhhhhhhhk..",
    "..khHhhhhhhHhk..",
    "..khHHhhhhHHhk..",
    "..khkkhhkhkkhk..",
    "..kk..kk.k..kk..",
    "................",
]

# Looking right, with the hem of the sheet swung the other way.
GHOST = [
    GHOST_LOOKING_LEFT,
    GHOST_LOOKING_LEFT[:5] + ["..khhwkhhwkhhk.."] + GHOST_LOOKING_LEFT[6:13] + [
        "..kkhkkhhkkhkk..",
        "...k..k..kk..k..",
        "................",
    ],
]

SPARK = [
    [
        "...kk...",
        "..kYYk..",
        ".kYwwYk.",
        "kYwwwwYk",
        "kYwwwwYk",
        ".kYwwYk.",
        "..kYYk..",
        "...kk...",
    ],
    [
        "...k....",
        "..kYk.k.",
        ".kYwYkYk",
        "kYwwwYk.",
        ".kYwwwYk",
        "kYkYwYk.",
        ".k.kYk..",
        "....k...",
    ],
]

DOOR = [
    [
        "kkkkkkkkkkkkkkkk",
        "kNNNNNNNNNNNNNNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnYNNYnnnnNk",
        "kNnnnnYNNYnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNnnnnnNNnnnnnNk",
        "kNNNNNNNNNNNNNNk",
        "kkkkkkkkkkkkkkkk",
    ],
    [
        "kkkkkkkkkkkkkkkk",
        "kNk..........kNk",
        "kNk..........kNk",
        "kNk...Y..Y...kNk",
        "kNk..........kNk",
        "kNk.....Y....kNk",
        "kNk..........kNk",
        "kNk..Y.......kNk",
        "kNk.......Y..kNk",
        "kNk..........kNk",
        "kNk....Y.....kNk",
        "kNk..........kNk",
        "kNk..Y....Y..kNk",
        "kNk..........kNk",
        "kNk..........kNk",
        "kkkkkkkkkkkkkkkk",
    ],
]

CROSSHAIR = [
    "....kkk....",
    "....kwk....",
    "....kwk....",
    "....kwk....",
    "kkkk...kkkk",
    "kwww.r.wwwk",
    "kkkk...kkkk",
    "....kwk....",
    "....kwk....",
    "....kwk....",
    "....kkk....",
]


def poof_frames():
    """A puff of smoke growing and fading, four frames of 16x16."""
    frames = []
    for step in range(4):
        picture = Picture(16, 16)
        radius = 3 + step * 2
        alpha = 255 - step * 55
        rng = random.Random(7)
        for y in range(16):
            for x in range(16):
                distance = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
                if distance <= radius and rng.random() < 0.85 - step * 0.12:
                    grey = 255 - int(distance * 12)
                    picture.set(x, y, (grey, grey, min(255, grey + 20), alpha))
        frames.append(picture)
    return frames


def wall():
    """A 16x16 block of bricks with mortar lines, a little uneven."""
    picture = Picture(16, 16, (125, 72, 56, 255))
    rng = random.Random(3)
    for y in range(16):
        for x in range(16):
            shade = rng.randint(-12, 12)
            r, g, b, _ = picture.get(x, y)
            picture.set(x, y, (r + shade, g + shade // 2, b + shade // 2, 255))
    mortar = (64, 44, 40, 255)
    light = (176, 112, 88, 255)
    for y in (0, 8):
        picture.rect(0, y, 16, 1, mortar)
        picture.rect(0, y + 1, 16, 1, light)
    for x, top in ((0, 1), (8, 9)):
        picture.rect(x, top, 1, 7, mortar)
    for x, top in ((7, 1), (15, 9)):
        picture.rect(x, top, 1, 7, (96, 56, 46, 255))
    return picture


def floor():
    """A 32x32 piece of stone floor that tiles without seams."""
    picture = Picture(32, 32)
    rng = random.Random(11)
    for y in range(32):
        for x in range(32):
            base = 58 + rng.randint(-4, 4)
            picture.set(x, y, (base, base + 6, base + 18, 255))
    for i in range(32):
        for x, y in ((i, 0), (0, i), (i, 16), (16, i)):
            picture.set(x, y, (40, 44, 60, 255))
    return picture


def stars():
    """A 64x64 patch of night sky with stars, for the title screen."""
    picture = Picture(64, 64, (12, 14, 40, 255))
    rng = random.Random(5)
    for _ in range(18):
        x, y = rng.randrange(64), rng.randrange(64)
        level = rng.choice((120, 170, 255))
        picture.set(x, y, (level, level, min(255, level + 30), 255))
    return picture


TILESET_TEXT = [
    # flowers          crack              moss               rug edge
    "................................................rrrrrrrrrrrrrrrr",
    "...........................e........g...........rYYYYYYYYYYYYYYr",
    "....r......................e.......gG...........rYrrrrrrrrrrrrYr",
    "...rYr.....................E.......gGg..........rYrRRRRRRRRRRrYr",
    "....r..........b...........E......gGgg......g...rYrRRRRRRRRRRrYr",
    "....g.........bwb.........E......gGgGg.....gG...rYrRRRYYRRRRRrYr",
    "....g..........b..........E.......gGg.....gGg...rYrRRYrrYRRRRrYr",
    "...gg..........g.........E..................g...rYrRRYrrYRRRRrYr",
    "....g.........gg.........E......................rYrRRRYYRRRRRrYr",
    "....g..........g..........E.........g...........rYrRRRRRRRRRRrYr",
    "..........................E........gGg..........rYrRRRRRRRRRRrYr",
    "...........................E......gGgGg.........rYrRRRRRRRRRRrYr",
    ".......r...................E.......gGg....g.....rYrrrrrrrrrrrrYr",
    "......rYr...................E.............gG....rYYYYYYYYYYYYYYr",
    ".......g...................................g....rrrrrrrrrrrrrrrr",
    ".......g........................................................",
]


def tileset():
    """Four 16x16 decorations for tiles: flowers, a crack, moss and a rug."""
    return from_text(TILESET_TEXT, PALETTE)


def gem_frames():
    """The gem, with a glint that runs across its face and a plain frame between runs."""
    frames = []
    for glint in ((5, 6), (7, 7), (9, 8), None):
        picture = from_text(GEM[0], PALETTE)
        if glint:
            x, y = glint
            for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
                picture.set(x + dx, y + dy, PALETTE["w"])
        frames.append(picture)
    return frames


def frames(texts):
    return [from_text(text, PALETTE) for text in texts]


def sprites():
    """(name, frames, origin, mask settings) of every sprite, in resource order."""
    player_mask = {"shape": "rectangle", "box": "manual", "left": 4, "top": 4, "right": 11,
                   "bottom": 15}
    precise = {"shape": "precise", "box": "automatic", "tolerance": 0}
    box = {"shape": "rectangle", "box": "automatic", "tolerance": 0}
    return [
        ("spr_player", frames(PLAYER), (8, 8), player_mask),
        ("spr_wall", [wall()], (0, 0), {"shape": "rectangle", "box": "full"}),
        ("spr_gem", gem_frames(), (8, 8), box),
        ("spr_heart", [from_text(HEART, PALETTE)], (8, 8), box),
        ("spr_bat", frames(BAT), (8, 8), box),
        ("spr_ghost", frames(GHOST), (8, 8), precise),
        ("spr_spark", frames(SPARK), (4, 4), box),
        ("spr_door", frames(DOOR), (0, 0), {"shape": "rectangle", "box": "full"}),
        ("spr_crosshair", [from_text(CROSSHAIR, PALETTE)], (5, 5), box),
        ("spr_life", [from_text(LIFE, PALETTE)], (0, 0), box),
        ("spr_poof", poof_frames(), (8, 8), box),
    ]


def backgrounds():
    return [("bg_floor", floor()), ("bg_stars", stars()), ("bg_decor", tileset())]
