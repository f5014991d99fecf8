#!/usr/bin/env python3
"""Writes the demo game's pictures, sounds, font, paths, time line, rooms and object tables
into examples/demo/, from the drawings and maps in this folder.

The game's code (the .txt files beside the objects, scripts and time line) and game.json are
written by hand and left alone. Run this after changing a drawing, a sound or a level:

    python3 tools/demo-assets/make_demo_assets.py
"""

import json
import os
import shutil
import sys

import art
import font5x7
import levels
import sounds
from pixels import Picture, save_midi, save_wav

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(HERE, "..", "..", "examples", "demo")

# Objects in resource order: name, properties, and the events that have code. Each event's
# code is in objects/<index>-<name>.<type>-<number>.0.txt.
OBJECTS = [
    ("obj_solid", {"solid": True, "visible": False}, []),
    ("obj_wall", {"sprite": "spr_wall", "solid": True, "parent": "obj_solid"}, []),
    ("obj_pickup", {}, []),
    ("obj_gem", {"sprite": "spr_gem", "parent": "obj_pickup"},
     [("create", 0), ("other", 10)]),
    ("obj_heart", {"sprite": "spr_heart", "parent": "obj_pickup"},
     [("create", 0), ("other", 10)]),
    ("obj_enemy", {}, [("destroy", 0)]),
    ("obj_bat", {"sprite": "spr_bat", "parent": "obj_enemy", "depth": -4}, [("create", 0)]),
    ("obj_ghost", {"sprite": "spr_ghost", "parent": "obj_enemy", "depth": -3},
     [("create", 0), ("step", 0)]),
    ("obj_player", {"sprite": "spr_player", "depth": -2},
     [("create", 0), ("step", 1), ("step", 0), ("alarm", 0),
      ("keyboard", 37), ("keyboard", 38), ("keyboard", 39), ("keyboard", 40),
      ("keypress", 32), ("mouse", 53),
      ("collision", "obj_pickup"), ("collision", "obj_enemy"), ("collision", "obj_door")]),
    ("obj_spark", {"sprite": "spr_spark", "depth": -6},
     [("create", 0), ("alarm", 0), ("collision", "obj_solid"), ("collision", "obj_enemy")]),
    ("obj_door", {"sprite": "spr_door", "depth": 10}, [("create", 0), ("step", 0)]),
    ("obj_spawner", {"visible": False}, [("create", 0)]),
    ("obj_poof", {"sprite": "spr_poof", "depth": -7}, [("create", 0), ("other", 7)]),
    ("obj_game", {"persistent": True, "depth": -10000},
     [("other", 2), ("other", 4), ("other", 9), ("other", 6), ("draw", 0)]),
    ("obj_title", {}, [("create", 0), ("alarm", 0), ("keypress", 13), ("mouse", 53),
                       ("draw", 0)]),
    ("obj_gameover", {}, [("create", 0), ("alarm", 0), ("keypress", 13), ("draw", 0)]),
]

SCRIPTS = ["scr_shoot"]

PATHS = [
    ("pt_square", {"kind": "straight", "closed": True,
                   "points": [[0, 0], [96, 0], [96, 64], [0, 64]]}),
    ("pt_eight", {"kind": "smooth", "closed": True, "precision": 4,
                  "points": [[0, 0], [40, -32], [80, 0], [120, 32], [160, 0], [120, -32],
                             [80, 0], [40, 32]]}),
]

TIME_LINES = [("tl_waves", [90, 330, 600])]

ROOM_SIZE = (320, 240)


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as out:
        json.dump(value, out, indent=2)
        out.write("\n")


def fresh_folder(name):
    """Empties a generated folder, keeping the hand-written .txt code files in it."""
    folder = os.path.join(DEMO, name)
    if os.path.isdir(folder):
        for entry in os.listdir(folder):
            path = os.path.join(folder, entry)
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif not entry.endswith(".txt"):
                os.remove(path)
    else:
        os.makedirs(folder)
    return folder


def write_table(name, entries):
    """index.json of a resource folder; entries are (name, file) pairs."""
    write_json(os.path.join(DEMO, name, "index.json"),
               [{"name": n, "file": f} for n, f in entries])


def write_sprites():
    folder = fresh_folder("sprites")
    entries = []
    for index, (name, frames, origin, mask) in enumerate(art.sprites()):
        stem = "%d-%s" % (index, name)
        frame_files = []
        for number, frame in enumerate(frames):
            frame_files.append("%s.%d.png" % (stem, number))
            frame.save_png(os.path.join(folder, frame_files[-1]))
        write_json(os.path.join(folder, stem + ".json"),
                   {"xOrigin": origin[0], "yOrigin": origin[1], "frames": frame_files,
                    "mask": mask})
        entries.append((name, stem + ".json"))
    write_table("sprites", entries)
    return [name for name, _ in entries]


def write_backgrounds():
    folder = fresh_folder("backgrounds")
    entries = []
    for index, (name, picture) in enumerate(art.backgrounds()):
        stem = "%d-%s" % (index, name)
        picture.save_png(os.path.join(folder, stem + ".png"))
        write_json(os.path.join(folder, stem + ".json"), {"image": stem + ".png"})
        entries.append((name, stem + ".json"))
    write_table("backgrounds", entries)
    return [name for name, _ in entries]


def write_font():
    """fnt_pixel: the hand-drawn 5x7 font on a sheet of 16 x 4 cells of 6 x 9 pixels."""
    folder = fresh_folder("fonts")
    cell_width, cell_height = 6, 9
    sheet = Picture(16 * cell_width, 4 * cell_height, (0, 0, 0, 255))
    glyphs = []
    cells = {}
    for code in range(32, 96):
        column, row = (code - 32) % 16, (code - 32) // 16
        left, top = column * cell_width, row * cell_height
        for y, line in enumerate(font5x7.rows(chr(code))):
            for x, pixel in enumerate(line):
                if pixel == "#":
                    sheet.set(left + x, top + y + 1, (255, 255, 255, 255))
        cells[code] = (left, top)
    for code in range(32, 128):
        source = code - 32 if 97 <= code <= 122 else code
        if source not in cells:
            continue
        left, top = cells[source]
        glyphs.append({"code": code, "x": left, "y": top, "width": cell_width,
                       "height": cell_height, "advance": cell_width, "offset": 0})
    sheet.save_png(os.path.join(folder, "0-fnt_pixel.png"))
    write_json(os.path.join(folder, "0-fnt_pixel.json"),
               {"fontName": "Pixel", "size": 7, "first": 32, "last": 127,
                "sheetWidth": sheet.width, "sheetHeight": sheet.height,
                "sheet": "0-fnt_pixel.png", "glyphs": glyphs})
    write_json(os.path.join(folder, "index.json"),
               [{"name": "fnt_pixel", "file": "0-fnt_pixel.json"}])


def write_sounds():
    folder = fresh_folder("sounds")
    entries = []
    for index, (name, samples) in enumerate(sounds.sounds()):
        stem = "%d-%s" % (index, name)
        save_wav(os.path.join(folder, stem + ".wav"), samples, sounds.RATE)
        write_json(os.path.join(folder, stem + ".json"),
                   {"kind": "normal", "fileType": ".wav", "fileName": name + ".wav",
                    "data": stem + ".wav", "volume": 1.0})
        entries.append((name, stem + ".json"))
    stem = "%d-mus_theme" % len(entries)
    save_midi(os.path.join(folder, stem + ".mid"), sounds.music_events())
    write_json(os.path.join(folder, stem + ".json"),
               {"kind": "background", "fileType": ".mid", "fileName": "theme.mid",
                "data": stem + ".mid", "volume": 1.0})
    entries.append(("mus_theme", stem + ".json"))
    write_table("sounds", entries)


def write_paths():
    folder = fresh_folder("paths")
    entries = []
    for index, (name, path) in enumerate(PATHS):
        stem = "%d-%s" % (index, name)
        write_json(os.path.join(folder, stem + ".json"), path)
        entries.append((name, stem + ".json"))
    write_table("paths", entries)


def code_action(file_name):
    return {"kind": "code", "execution": "code",
            "argumentCount": 1, "arguments": [{"file": file_name}]}


def require_code(folder, file_name):
    if not os.path.exists(os.path.join(DEMO, folder, file_name)):
        sys.exit("missing hand-written code: %s/%s" % (folder, file_name))


def write_time_lines():
    folder = fresh_folder("time-lines")
    entries = []
    for index, (name, steps) in enumerate(TIME_LINES):
        stem = "%d-%s" % (index, name)
        moments = []
        for number, step in enumerate(steps):
            file_name = "%s.moment-%d.0.txt" % (stem, number)
            require_code("time-lines", file_name)
            moments.append({"step": step, "actions": [code_action(file_name)]})
        write_json(os.path.join(folder, stem + ".json"), {"moments": moments})
        entries.append((name, stem + ".json"))
    write_table("time-lines", entries)


def write_scripts():
    entries = []
    for index, name in enumerate(SCRIPTS):
        file_name = "%d-%s.txt" % (index, name)
        require_code("scripts", file_name)
        entries.append((name, file_name))
    write_table("scripts", entries)


def write_objects(sprite_names):
    folder = fresh_folder("objects")
    object_names = [name for name, _, _ in OBJECTS]
    entries = []
    for index, (name, properties, events) in enumerate(OBJECTS):
        stem = "%d-%s" % (index, name)
        record = {}
        for key, value in properties.items():
            if key == "sprite":
                value = sprite_names.index(value)
            elif key == "parent":
                value = object_names.index(value)
            record[key] = value
        record["events"] = []
        for event_type, number in events:
            if isinstance(number, str):
                number = object_names.index(number)
            file_name = "%s.%s-%d.0.txt" % (stem, event_type, number)
            require_code("objects", file_name)
            record["events"].append({"type": event_type, "number": number,
                                     "actions": [code_action(file_name)]})
        write_json(os.path.join(folder, stem + ".json"), record)
        entries.append((name, stem + ".json"))
    write_table("objects", entries)
    return object_names


def default_view(follow=-1):
    width, height = ROOM_SIZE
    return {"visible": True, "xview": 0, "yview": 0, "wview": width, "hview": height,
            "xport": 0, "yport": 0, "wport": width, "hport": height, "hborder": 128,
            "vborder": 96, "hspeed": -1, "vspeed": -1, "object": follow}


class Ids:
    def __init__(self):
        self.instance = 100000
        self.tile = 10000000

    def next_instance(self):
        self.instance += 1
        return self.instance

    def next_tile(self):
        self.tile += 1
        return self.tile


def place_instance(instances, obj, x, y, creation_code, objects, ids, room_folder):
    """Adds an instance to a room's list, its creation code (if any) in a file of the room."""
    instance = {"x": x, "y": y, "object": objects.index(obj), "id": ids.next_instance()}
    if creation_code:
        file_name = "instance-%d.txt" % len(instances)
        with open(os.path.join(room_folder, file_name), "w") as out:
            out.write(creation_code)
        instance["creationCode"] = file_name
    instances.append(instance)


def check_reachable(caption, rows):
    """Every gem, heart and the door must be reachable on foot from the player's start."""
    start = next((r, c) for r, row in enumerate(rows) for c, char in enumerate(row)
                 if char == "P")
    seen, todo = {start}, [start]
    while todo:
        r, c = todo.pop()
        for nr, nc in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
            if (0 <= nr < len(rows) and 0 <= nc < len(rows[nr]) and rows[nr][nc] != "#"
                    and (nr, nc) not in seen):
                seen.add((nr, nc))
                todo.append((nr, nc))
    for r, row in enumerate(rows):
        for c, char in enumerate(row):
            if char in "GHD" and (r, c) not in seen:
                sys.exit("%s: the %s at column %d, row %d cannot be reached" % (caption, char, c, r))


def level_room(caption, rows, objects, ids, room_folder):
    cell = levels.CELL
    if any(len(row) != len(rows[0]) for row in rows):
        sys.exit("the map of %s is not rectangular" % caption)
    check_reachable(caption, rows)
    instances, tiles = [], []

    def place(obj, x, y, creation_code=None):
        place_instance(instances, obj, x, y, creation_code, objects, ids, room_folder)

    for row, line in enumerate(rows):
        for column, char in enumerate(line):
            left, top = column * cell, row * cell
            middle = (left + cell // 2, top + cell // 2)
            if char == "#":
                place("obj_wall", left, top)
            elif char == "P":
                place("obj_player", *middle)
            elif char == "G":
                place("obj_gem", *middle)
            elif char == "H":
                place("obj_heart", *middle)
            elif char in levels.BAT_PATHS:
                place("obj_bat", *middle,
                      "path_start(%s, 1.5, 1, false)" % levels.BAT_PATHS[char])
            elif char == "S":
                place("obj_spawner", *middle)
            elif char == "D":
                place("obj_door", left, top)
            elif char in levels.TILE_LEFT:
                tiles.append({"x": left, "y": top, "background": 2,
                              "left": levels.TILE_LEFT[char], "top": 0, "width": cell,
                              "height": cell, "depth": 100, "id": ids.next_tile()})
            elif char != ".":
                sys.exit("unknown map character %r in %s" % (char, caption))
    return {
        "caption": caption,
        "width": len(rows[0]) * cell,
        "height": len(rows) * cell,
        "speed": 30,
        "colour": 0,
        "backgrounds": [{"visible": True, "background": 0, "htiled": True, "vtiled": True}],
        "viewsEnabled": True,
        "views": [default_view(objects.index("obj_player"))],
        "instances": instances,
        "tiles": tiles,
    }


def screen_room(caption, placed, objects, ids, room_folder):
    """A one-screen room over the scrolling night sky (title and game over)."""
    instances = []
    for obj, x, y, creation_code in placed:
        place_instance(instances, obj, x, y, creation_code, objects, ids, room_folder)
    width, height = ROOM_SIZE
    return {
        "caption": caption,
        "width": width,
        "height": height,
        "speed": 30,
        "colour": 0,
        "backgrounds": [{"visible": True, "background": 1, "htiled": True, "vtiled": True,
                         "hspeed": -1, "vspeed": 0}],
        "instances": instances,
    }


def write_rooms(objects):
    folder = fresh_folder("rooms")
    ids = Ids()
    rooms = [
        ("rm_title", lambda f: screen_room("Gem Runner", [
            ("obj_game", 0, 0, None),
            ("obj_title", 0, 0, None),
            ("obj_bat", 80, 118, "path_start(pt_eight, 2, 1, false)"),
            ("obj_gem", 40, 118, None),
            ("obj_gem", 280, 118, None),
        ], objects, ids, f)),
        ("rm_level1", lambda f: level_room("Gem Runner - level 1", levels.LEVEL_1, objects,
                                           ids, f)),
        ("rm_level2", lambda f: level_room("Gem Runner - level 2", levels.LEVEL_2, objects,
                                           ids, f)),
        ("rm_gameover", lambda f: screen_room("Gem Runner", [
            ("obj_gameover", 0, 0, None),
        ], objects, ids, f)),
    ]
    entries = []
    for index, (name, make) in enumerate(rooms):
        room_folder = os.path.join(folder, "%d-%s" % (index, name))
        os.makedirs(room_folder)
        write_json(os.path.join(room_folder, "room.json"), make(room_folder))
        entries.append({"name": name, "folder": "%d-%s" % (index, name)})
    write_json(os.path.join(folder, "index.json"), entries)
    return ids


def update_game_ids(ids):
    """New instances and tiles must count on from the last ids the rooms use."""
    path = os.path.join(DEMO, "game.json")
    with open(path, encoding="utf-8") as source:
        game = json.load(source)
    game["lastInstanceId"] = ids.instance
    game["lastTileId"] = ids.tile
    write_json(path, game)


def main():
    sprite_names = write_sprites()
    write_backgrounds()
    write_font()
    write_sounds()
    write_paths()
    write_scripts()
    write_time_lines()
    objects = write_objects(sprite_names)
    update_game_ids(write_rooms(objects))


if __name__ == "__main__":
    main()
