#!/usr/bin/env python3
# Writes the vehicle shop ("CarSelection") and the three garages ("CarGarage", "BusGarage",
# "TruckGarage") into assets/scenes/ from the tables below. Edit the tables, run this script.
import json, math, os

OUT = os.path.dirname(os.path.abspath(__file__))

# The shop's row: ownership key (= template), name on screen, price in cash, stat targets
# (speed, brake, steering, 0..1), body length and height (m) for the camera.
ROW = [
    ("Car0", "HATCHBACK", 0, (0.72, 0.80, 0.86), 3.9, 1.5),
    ("Car1", "SEDAN", 250, (0.86, 0.76, 0.80), 4.7, 1.5),
    ("Car2", "SUV", 600, (0.80, 0.70, 0.70), 4.8, 1.8),
    ("Bus0", "CITY BUS", 0, (0.40, 0.48, 0.42), 12.0, 3.1),
    ("Bus1", "COACH", 900, (0.52, 0.44, 0.36), 12.5, 3.6),
    ("Truck0", "BOX TRUCK", 0, (0.46, 0.52, 0.46), 8.0, 3.5),
    ("Truck1", "TRUCK AND TRAILER", 1500, (0.46, 0.36, 0.30), 16.0, 3.3),
]

# Paint 0 to 7 of each family: the same tables as the vehicles' ColorLoader
# (assets/templates/vehicles/make_vehicles.py; a test checks they agree).
PAINTS = {
    "Car": ["#D8352A", "#2A5FD8", "#3C4A3A", "#E6E6E6", "#1C1C1C", "#A8ADB3", "#E8B21E", "#E8731E"],
    "Bus": ["#E8B21E", "#E6E6E6", "#D8352A", "#2A5FD8", "#2E8B57", "#1C1C1C", "#E8731E", "#8E44AD"],
    "Truck": ["#F0F0F0", "#1F6FB2", "#D8352A", "#2E8B57", "#1C1C1C", "#E8B21E", "#A8ADB3", "#E8731E"],
}
RIM_PRICES = [0, 300, 600, 1200]  # coins; set 0 of cars 0 and 1 is always owned
RIM_NAMES = ["CLASSIC", "SPORT", "GOLD", "STEALTH"]
# Garage stage per family: the vehicles, the height the camera aims at, the viewpoint radius.
GARAGES = {
    "Car": (["Car0", "Car1", "Car2"], 0.8, 6.5),
    "Bus": (["Bus0", "Bus1"], 1.6, 15.0),
    "Truck": (["Truck0", "Truck1"], 1.7, 17.0),
}

INK = "#F2F5F8"
DIM = "#9FB3C8"
PANEL = "#1B2530E6"
BLUE = "#3A6EA5"
GREEN = "#2E8B57"
ORANGE = "#E08A1E"
RED = "#B8322A"


def rect(anchor, size, pos=(0, 0), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(name, s, size, anchor=(0.5, 0.5), box=(300, 50), pos=(0, 0), color=INK, align="MiddleCenter", stretch=False):
    # Left- and right-aligned labels hang from their own edge.
    pivot = (0, 0.5) if align.endswith("Left") else (1, 0.5) if align.endswith("Right") else (0.5, 0.5)
    return {"name": name, "components": [rect(anchor, box, pos, pivot=pivot, stretch=stretch),
                                         {"type": "Text", "text": s, "fontSize": size, "color": color,
                                          "alignment": align, "raycastTarget": False}]}


def box(name, anchor, size, pos, color, children=(), active=True, extra=()):
    o = {"name": name, "components": [rect(anchor, size, pos), {"type": "UiImage", "color": color}] + list(extra)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def button(name, anchor, size, pos, color, label, clicks, active=True, font=30, children=()):
    kids = [text("Label", label, font, stretch=True)] + list(children)
    return box(name, anchor, size, pos, color, kids, active, [{"type": "Button", "onClick": clicks}])


def call(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def canvas(name, children, order=0, comps=(), active=True):
    o = {"name": name, "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                       "sortingOrder": order}] + list(comps), "children": children}
    if not active:
        o["active"] = False
    return o


def loading():
    return canvas("Loading", [box("Back", (0.5, 0.5), (4000, 4000), (0, 0), "#0C1218"),
                              text("Text", "Loading...", 40, box=(600, 80))], order=10, active=False)


def panel(name, title, lines, buttons):
    kids = [box("Shade", (0.5, 0.5), (4000, 4000), (0, 0), "#000000A0"),
            box("Card", (0.5, 0.5), (620, 300), (0, 0), "#1B2530F4"),
            text("Title", title, 40, box=(600, 60), pos=(0, 90)),
            text("Text", lines, 24, box=(560, 80), pos=(0, 20), color=DIM)]
    return {"name": name, "active": False, "components": [rect((0.5, 0.5), (1280, 720))], "children": kids + buttons}


def stage_look(background):
    return [
        {"name": "Look", "components": [{"type": "RenderSettings", "skybox": "materials/sky_overcast.json",
                                          "ambientLight": [0.5, 0.52, 0.58]}]},
        {"name": "Sun", "rotation": [50, 140, 0], "components": [
            {"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": [1, 0.97, 0.9], "shadows": True}]},
        {"name": "Fill", "rotation": [30, -40, 0], "components": [
            {"type": "Light", "lightType": "Directional", "intensity": 0.35, "color": [0.75, 0.82, 1.0]}]},
    ]


def sounds():
    return {"name": "Sounds", "children": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/menu_music_loop.wav", "loop": True,
                                          "playOnAwake": True, "volume": 0.35}]},
        {"name": "Tap", "components": [{"type": "AudioSource", "clip": "sounds/button_tap.wav", "playOnAwake": False}]}]}


def vehicle_copy(template, scale_overrides):
    # A vehicle on show stands still: its bodies are kinematic and its engine is silent.
    bodies = ["Tractor", "Trailer"] if template == "Truck1" else ["."]
    ov = {b: {"Rigidbody": {"isKinematic": True}} for b in bodies}
    engine = "Tractor" if template == "Truck1" else "."
    ov.setdefault(engine, {})["CarAudio"] = {"EngineSound": None}
    return {"name": "Vehicle", "template": template, "overrides": ov}


# ---------------------------------------------------------------- the shop
def shop_entry(key, label, length, height):
    # One entry of the row: its own camera (framed to its size), the turntable and the vehicle.
    d = 1.25 * length + 4.5
    a = math.radians(35)
    cam_pos = [round(d * math.sin(a), 2), round(0.18 * d + height * 0.6, 2), round(d * math.cos(a), 2)]
    disc_r = length * 0.62 + 0.8
    return {"name": key, "active": False, "children": [
        {"name": "View", "tag": "MainCamera", "position": cam_pos, "components": [
            {"type": "Camera", "fieldOfView": 42, "farClipPlane": 300, "clearFlags": "SolidColor", "backgroundColor": "#1A222C"},
            {"type": "AudioListener"},
            {"type": "GarageCamera", "target": f"Showroom/{key}/Aim"}]},
        {"name": "Aim", "position": [round(0.16 * d, 2), round(height * 0.4, 2), round(-0.1 * d, 2)]},
        {"name": "Disc", "components": [
            {"type": "MeshRenderer", "parts": [
                {"mesh": "Cylinder", "position": [0, -0.06, 0], "scale": [2 * disc_r, 0.12, 2 * disc_r], "color": "#3A4450"},
                {"mesh": "Cylinder", "position": [0, -0.055, 0], "scale": [2 * disc_r - 0.3, 0.12, 2 * disc_r - 0.3], "color": "#55606C"}]},
            {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [2 * disc_r, 1.0, 2 * disc_r]},
            {"type": "Turntable", "degreesPerSecond": 14}],
         "children": [vehicle_copy(key, None)]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "parts": [
            {"mesh": "Box", "position": [0, -0.15, 0], "scale": [200, 0.1, 200], "color": "#232B35"}]}]},
    ]}


def stat_bar(name, label, y):
    return {"name": name, "components": [rect((0, 1), (300, 22), (20, y), pivot=(0, 0.5)),
                                         {"type": "UiImage", "color": "#0E141A"},
                                         {"type": "Slider", "fillRect": f"UI/Stats/{name}/Fill", "interactable": False}],
            "children": [
                {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                                 "sizeDelta": [0, 0]}, {"type": "UiImage", "color": "#4FC3F7"}]},
                text("Label", label, 18, anchor=(0, 0.5), box=(120, 22), pos=(0, 22), align="MiddleLeft", color=DIM)]}


def shop():
    ui = "UI"
    c = lambda op, arg=None: call(ui, "CarSelection", op, arg)
    names = [text(key, label, 34, anchor=(0.5, 1), box=(700, 50), pos=(160, -140)) for key, label, *_ in ROW]
    for n in names[1:]:
        n["active"] = False
    stats = {"name": "Stats", "components": [rect((0, 0.5), (340, 210), (30, 30), pivot=(0, 0.5)), {"type": "UiImage", "color": PANEL}],
             "children": [text("Title", "PERFORMANCE", 20, anchor=(0, 1), box=(300, 30), pos=(20, -22), align="MiddleLeft"),
                          stat_bar("Speed", "SPEED", -70), stat_bar("Brake", "BRAKING", -122), stat_bar("Steering", "HANDLING", -174)]}
    cash = box("CashBox", (1, 1), (260, 64), (-150, -50), PANEL, [
        text("Label", "CASH", 18, anchor=(0, 0.5), box=(120, 30), pos=(34, 0), color=DIM),
        text("Cash", "0", 30, anchor=(1, 0.5), box=(160, 50), pos=(-20, 0), align="MiddleRight")])
    ui_children = [
        box("Top", (0.5, 1), (4000, 100), (0, -50), "#0E141ACC"),
        text("Title", "SHOWROOM", 40, anchor=(0.5, 1), box=(600, 60), pos=(0, -50)),
        button("BackButton", (0, 1), (140, 64), (90, -50), "#4A5560", "BACK", [c("BackFunctioned")], font=26),
        cash,
        button("FreeCash", (1, 1), (260, 52), (-150, -125), BLUE, "+100 CASH (VIDEO)", [c("freecoins")], font=20),
        stats,
        {"name": "Names", "components": [rect((0.5, 0.5), (1280, 720))], "children": names},
        button("Left", (0, 0.5), (90, 130), (425, 40), "#1B2530C8", "<", [c("LeftButtonFunction")], active=False, font=56),
        button("Right", (1, 0.5), (90, 130), (-70, 40), "#1B2530C8", ">", [c("RightButtonFunction")], font=56),
        box("LockImage", (0.5, 1), (200, 44), (160, -175), RED, [text("Label", "LOCKED", 24, stretch=True)], active=False),
        box("Price", (0.5, 0), (260, 56), (160, 150), PANEL, [
            text("Label", "PRICE", 18, anchor=(0, 0.5), box=(120, 30), pos=(34, 0), color=DIM),
            text("Value", "0", 30, anchor=(1, 0.5), box=(160, 50), pos=(-20, 0), align="MiddleRight")], active=False),
        text("Lock", "Buy it with cash to drive it", 20, anchor=(0.5, 0), box=(420, 30), pos=(160, 30), color=DIM),
        button("Buy", (0.5, 0), (300, 80), (160, 80), ORANGE, "BUY", [c("BuyFunction")], active=False, font=34),
        button("Select", (0.5, 0), (300, 80), (160, 80), GREEN, "SELECT", [c("SelectFunction")], font=34),
        button("Garage", (1, 0), (220, 70), (-140, 70), BLUE, "GARAGE", [c("GarageFunction")], font=28),
        panel("Congrats", "CONGRATULATIONS!", "The vehicle is yours: select it to drive.",
              [button("Ok", (0.5, 0.5), (220, 70), (0, -90), GREEN, "OK", [c("OkFunction")])]),
        panel("Short", "NOT ENOUGH CASH", "Win levels for cash, or watch a video for 100.",
              [button("Ok", (0.5, 0.5), (220, 70), (-130, -90), "#4A5560", "OK", [c("OkFunction")]),
               button("Video", (0.5, 0.5), (220, 70), (130, -90), BLUE, "+100 CASH", [c("OkFunction"), c("freecoins")], font=24)]),
    ]
    for o in ui_children:
        if o["name"] == "Lock":
            o["active"] = False  # hidden on vehicle 0
    keys = [k for k, *_ in ROW]
    shop_comp = {
        "type": "CarSelection", "LeftButton": "UI/Left", "RightButton": "UI/Right", "BuyButton": "UI/Buy",
        "SelectButton": "UI/Select", "PriceImage": "UI/Price", "CongradulationPanel": "UI/Congrats",
        "InsufficientCashPanel": "UI/Short", "LockImage": "UI/LockImage", "Lock": "UI/Lock", "LoadingPanel": "Loading",
        "Cars": [f"Showroom/{k}" for k in keys], "UnlockPrice": [p for _, _, p, *_ in ROW],
        "Speed": "UI/Stats/Speed", "speed": [s[0] for *_, s, _, _ in ROW],
        "Brake": "UI/Stats/Brake", "brake": [s[1] for *_, s, _, _ in ROW],
        "Steering": "UI/Stats/Steering", "steering": [s[2] for *_, s, _, _ in ROW],
        "SliderSpeed": 0.9, "CashText": "UI/CashBox/Cash", "LockInfo": "UI/Price/Value",
        "Mm": "Sounds/Music", "Tap": "Sounds/Tap"}
    ui_obj = canvas(ui, ui_children, comps=[shop_comp,
                                           {"type": "RewardListener", "onGranted": [c("reward")]},
                                           # the device's back key does what BACK does
                                           {"type": "BackKey", "onBack": [c("BackFunctioned")]},
                                           {"type": "VehicleNames", "shop": ui, "names": [f"UI/Names/{k}" for k in keys]}])
    return {"name": "CarSelection", "comment": "Written by make_shop_scenes.py.", "objects": [
        {"name": "Ads", "components": [{"type": "adInitialize", "AdManagerPrefb": "AdManager"}]},
        *stage_look("#1A222C"),
        {"name": "Showroom", "children": [shop_entry(k, label, length, height) for k, label, _, _, length, height in ROW]},
        sounds(), ui_obj, loading()]}


# ---------------------------------------------------------------- the garages
def viewpoints(radius, aim):
    # Front three-quarter, side, rear three-quarter, high over the roof.
    r = radius
    return [[round(-0.55 * r, 2), round(aim + 0.25 * r, 2), round(0.8 * r, 2)],
            [round(r, 2), round(aim + 0.15 * r, 2), 0.0],
            [round(0.6 * r, 2), round(aim + 0.3 * r, 2), round(-0.75 * r, 2)],
            [0.0, round(aim + 0.9 * r, 2), round(-0.25 * r, 2)]]


def swatches(family):
    out = []
    for i, col in enumerate(PAINTS[family]):
        x = 40 + (i % 4) * 62
        y = -60 - (i // 4) * 62
        out.append(box(f"Paint{i}", (0, 1), (52, 52), (x, y), col, active=True,
                       extra=[{"type": "Button", "onClick": [call("UI/PaintPanel", "ColorPicker", "SetColor", i), call("Garage", "GarageMenu", "PlayTap")]}]))
    return out


def rim_panel():
    kids = [text("Title", "RIMS", 22, anchor=(0, 1), box=(200, 30), pos=(20, -22), align="MiddleLeft")]
    for i in range(4):
        y = -70 - i * 58
        kids.append(box(f"Rim{i}", (0, 1), (190, 48), (20, y), "#2A3644", extra=[{"type": "Button", "onClick": [
                           call("UI/RimPanel", "RingSport", "SelectRing", i), call("Garage", "GarageMenu", "PlayTap")]}],
                           children=[text("Label", RIM_NAMES[i], 20, anchor=(0, 0.5), box=(110, 40), pos=(12, 0), align="MiddleLeft"),text("Price", f"{RIM_PRICES[i]}" if RIM_PRICES[i] else "FREE", 18, anchor=(1, 0.5),
                                          box=(80, 40), pos=(-12, 0), color="#FFD23C", align="MiddleRight")]))
        kids[-1]["components"][0]["pivot"] = [0, 0.5]
        kids.append(box(f"Lock{i}", (0, 1), (40, 40), (238, y), RED, [text("Label", "X", 22, stretch=True)]))
    return {"name": "RimPanel", "components": [rect((1, 1), (290, 310), (-160, -290)), {"type": "UiImage", "color": PANEL},
                                                {"type": "RingSport", "ringPrice": RIM_PRICES, "ScoreText": "UI/Coins/Value",
                                                 "ringLocks": [f"UI/RimPanel/Lock{i}" for i in range(4)], "Shop": "UI/NoCoins"}],
            "children": kids}


def garage(family):
    cars, aim, radius = GARAGES[family]
    name = family + "Garage"
    # The bus levels are built at run time for the bus on show ("BusID"); cars and trucks go to
    # the level grids, where their own list is.
    day, night = ("MainLevel", "MainLevelNight") if family == "Bus" else ("LevelSelection", "LevelSelection")
    tap = call("Garage", "GarageMenu", "PlayTap")
    ui_children = [
        box("Top", (0.5, 1), (4000, 100), (0, -50), "#0E141ACC"),
        text("Title", f"{family.upper()} GARAGE", 40, anchor=(0.5, 1), box=(600, 60), pos=(0, -50)),
        button("BackButton", (0, 1), (140, 64), (90, -50), "#4A5560", "BACK", [call("Garage", "GarageMenu", "Back")], font=26),
        box("Coins", (1, 1), (260, 64), (-150, -50), PANEL, [
            text("Label", "COINS", 18, anchor=(0, 0.5), box=(120, 30), pos=(34, 0), color=DIM),
            text("Value", "0", 30, anchor=(1, 0.5), box=(160, 50), pos=(-20, 0), align="MiddleRight")]),
        {"name": "PaintPanel", "components": [rect((0, 1), (290, 190), (160, -205)), {"type": "UiImage", "color": PANEL},
                                              {"type": "ColorPicker", "Colors": PAINTS[family], "vehicleType": family}],
         "children": [text("Title", "PAINT", 22, anchor=(0, 1), box=(200, 30), pos=(20, -22), align="MiddleLeft")] + swatches(family)},
        {"name": "PlatePanel", "components": [rect((0, 0), (290, 170), (160, 110)), {"type": "UiImage", "color": PANEL}],
         "children": [text("Title", "NUMBER PLATE", 22, anchor=(0, 1), box=(260, 30), pos=(20, -22), align="MiddleLeft"),
                      box("Plate", (0.5, 0.5), (208, 52), (0, 5), "#F2F2F2",
                          extra=[{"type": "ImageLoader", "Plate": "UI/PlatePanel/Plate"}]),
                      text("Hint", "your picture: <data>/shared/VizIravare/Plate", 13, anchor=(0.5, 0), box=(280, 30), pos=(0, 22), color=DIM)]},
        button("Prev", (0.5, 0), (90, 90), (-200, 70), "#1B2530C8", "<", [call("Garage", "CarSelect", "PrevCar"), tap], font=50),
        button("Next", (0.5, 0), (90, 90), (200, 70), "#1B2530C8", ">", [call("Garage", "CarSelect", "NextCar"), tap], font=50),
        button("View", (0.5, 0), (200, 70), (0, 70), "#2A3644", "VIEW", [call("Main Camera", "GarageCamera", "NextTarget"), tap], font=26),
        button("Play", (1, 0), (240, 80), (-150, 70), GREEN, "PLAY LEVELS", [call("Garage", "CarSelect", "SelectCar"), tap], font=26),
    ]
    if family == "Car":
        ui_children.append(rim_panel())
        ui_children.append(panel("NoCoins", "NOT ENOUGH COINS", "Park well in the levels to earn coins.",
                                 [button("Ok", (0.5, 0.5), (220, 70), (0, -90), GREEN, "OK", [call("Garage", "GarageMenu", "HideShop")])]))
    garage_comps = [
        {"type": "CarSelect", "cars": cars, "point": "Spawn", "Loading": "Loading", "vType": family,
         "LevelNameDay": day, "LevelNameNight": night, **({"ringSport": "UI/RimPanel"} if family == "Car" else {})},
        {"type": "GarageMenu", "Tap": "Sounds/Tap", "Mm": "Sounds/Music", "Shop": "UI/NoCoins" if family == "Car" else None,
         "Coins": "UI/Coins/Value", "Loading": "Loading"},
        {"type": "BackKey", "onBack": [call("Garage", "GarageMenu", "Back")]},
    ]
    views = viewpoints(radius, aim)
    return {"name": name, "comment": "Written by make_shop_scenes.py.", "objects": [
        *stage_look("#1A222C"),
        {"name": "Floor", "components": [
            {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [120, 1, 120]},
            {"type": "MeshRenderer", "parts": [
                {"mesh": "Box", "position": [0, -0.05, 0], "scale": [120, 0.1, 120], "color": "#2A323C"},
                {"mesh": "Cylinder", "position": [0, -0.045, 0], "scale": [radius * 1.3, 0.1, radius * 1.3], "color": "#3E4854"},
                {"mesh": "Box", "position": [0, 4, 30], "scale": [60, 8, 0.4], "color": "#34404C"},
                {"mesh": "Box", "position": [-30, 4, 0], "scale": [0.4, 8, 60], "color": "#303A46"},
                {"mesh": "Box", "position": [30, 4, 0], "scale": [0.4, 8, 60], "color": "#303A46"}]}]},
        {"name": "Spawn", "position": [0, 0.05, 0], "rotation": [0, 200, 0]},
        {"name": "Aim", "position": [0, aim, 0]},
        {"name": "Main Camera", "tag": "MainCamera", "position": views[0], "components": [
            {"type": "Camera", "fieldOfView": 50, "farClipPlane": 300, "clearFlags": "SolidColor", "backgroundColor": "#1A222C"},
            {"type": "AudioListener"},
            {"type": "GarageCamera", "target": "Aim", "camPosition": views, "cameraMoveSpeed": 1.2}]},
        sounds(),
        {"name": "Garage", "components": garage_comps},
        canvas("UI", ui_children),
        loading()]}


def main():
    scenes = [shop()] + [garage(f) for f in ("Car", "Bus", "Truck")]
    for s in scenes:
        with open(os.path.join(OUT, s["name"] + ".json"), "w") as f:
            json.dump(s, f, indent=1)
            f.write("\n")


main()
