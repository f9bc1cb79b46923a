#!/usr/bin/env python3
# Writes the seven vehicle templates (assets/templates/<Name>.json) from the tuning table below.
# Edit the table, run this script, and re-measure (docs/vehicles.md).
import json, math, os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# name, mass kg, wheelbase, track, wheel radius, body (w, h, l), colour, drive, engine torque,
# reverse torque, top km/h, reverse top km/h, steer lock, slip limit, steer helper, downforce, suspension (w, zeta),
# tyre friction, reverse alarm, front axle offset from the body centre
V = [
  dict(name="Car0", mass=1100, wb=2.45, track=1.45, r=0.30, body=(1.70, 1.45, 3.90), col="#D8352A",
       drive="FrontWheelDrive", torque=1000, rev=140, top=150, rtop=20, steer=39, slip=0.3, helper=0.5,
       down=100, omega=10, zeta=0.8, mu=1.0, alarm=False, front=1.25, com=(0, 0.45, 0.25),
       pitch=(0.8, 2.4)),
  dict(name="Car1", mass=1450, wb=2.75, track=1.55, r=0.32, body=(1.80, 1.45, 4.70), col="#2A5FD8",
       drive="RearWheelDrive", torque=1600, rev=170, top=170, rtop=20, steer=40, slip=0.3, helper=0.5,
       down=100, omega=9.5, zeta=0.8, mu=1.0, alarm=False, front=1.45, com=(0, 0.48, 0.15),
       pitch=(0.75, 2.2)),
  dict(name="Car2", mass=2000, wb=2.85, track=1.65, r=0.38, body=(1.90, 1.75, 4.80), col="#3C4A3A",
       drive="FourWheelDrive", torque=2500, rev=220, top=160, rtop=20, steer=39, slip=0.35, helper=0.45,
       down=120, omega=9, zeta=0.75, mu=1.0, alarm=False, front=1.45, com=(0, 0.6, 0.1),
       pitch=(0.7, 2.0)),
  dict(name="Bus0", mass=12000, wb=5.90, track=2.10, r=0.50, body=(2.55, 3.00, 12.0), col="#E8B21E",
       drive="RearWheelDrive", torque=8400, rev=1500, top=80, rtop=12, steer=37, slip=0.4, helper=0.3,
       down=400, omega=8, zeta=0.7, mu=0.9, alarm=True, front=3.40, com=(0, 1.0, -0.6),
       pitch=(0.6, 1.5)),
  dict(name="Bus1", mass=14000, wb=6.60, track=2.10, r=0.52, body=(2.55, 3.50, 12.5), col="#E6E6E6",
       drive="RearWheelDrive", torque=9000, rev=1700, top=100, rtop=12, steer=36, slip=0.4, helper=0.3,
       down=400, omega=7.5, zeta=0.7, mu=0.9, alarm=True, front=3.40, com=(0, 1.1, -0.9),
       pitch=(0.6, 1.5)),
  dict(name="Truck0", mass=7500, wb=4.50, track=1.90, r=0.45, body=(2.40, 3.40, 8.00), col="#F0F0F0",
       drive="RearWheelDrive", torque=5600, rev=900, top=90, rtop=12, steer=39, slip=0.4, helper=0.35,
       down=300, omega=8.5, zeta=0.7, mu=0.9, alarm=True, front=2.70, com=(0, 1.0, -0.2),
       pitch=(0.6, 1.6)),
  dict(name="Truck1", mass=8000, wb=3.80, track=2.00, r=0.50, body=(2.50, 3.20, 6.00), col="#1F6FB2",
       drive="RearWheelDrive", torque=9000, rev=1600, top=90, rtop=12, steer=39, slip=0.4, helper=0.35,
       down=300, omega=8.5, zeta=0.7, mu=0.9, alarm=True, front=1.90, com=(0, 1.0, 0.3),
       pitch=(0.6, 1.6), trailer=True),
]

GEARS = [1.0, 0.78, 0.62, 0.52, 0.45]

# Paint 0 to 7 of each family, the same tables as the garages' colour buttons
# (assets/templates/garage/*; a test checks they agree). Paint 0 is what a vehicle never painted shows.
PAINTS = {
    "Car": ["#D8352A", "#2A5FD8", "#3C4A3A", "#E6E6E6", "#1C1C1C", "#A8ADB3", "#E8B21E", "#E8731E"],
    "Bus": ["#E8B21E", "#E6E6E6", "#D8352A", "#2A5FD8", "#2E8B57", "#1C1C1C", "#E8731E", "#8E44AD"],
    "Truck": ["#F0F0F0", "#1F6FB2", "#D8352A", "#2E8B57", "#1C1C1C", "#E8B21E", "#A8ADB3", "#E8731E"],
}


def family(v):
    # "Bus1" -> ("Bus", 1): the garage family and the vehicle's number in it.
    name = v["name"].rstrip("0123456789")
    return name, int(v["name"][len(name):])


def rim_sets(v, width, outer):
    # Four rim designs: 0 plain silver disc, 1 dark five-spoke, 2 gold with a hub, 3 black with
    # a red lip. One is shown at a time (CarRings); 1 to 3 start hidden.
    r = v["r"]
    off = 0.02 if outer else -0.02
    face = off + (0.12 if outer else -0.12) * (width / 0.22)
    disc = lambda col, k=1.2: part("Cylinder", (off, 0, 0), (k * r, width + 0.01, k * r), col, (0, 0, 90))
    spokes = [part("Box", (face, 0, 0), (0.02, 0.1 * r / 0.3, 1.05 * r), "#C8CCD0", (a, 0, 0)) for a in (0, 36, 72, 108, 144)]
    sets = [
        [disc("#B8B8B8")],
        [disc("#2A2D31")] + spokes,
        [disc("#C9A43A"), part("Cylinder", (face, 0, 0), (0.35 * r, 0.04, 0.35 * r), "#7A6020", (0, 0, 90))],
        [disc("#141414"), part("Cylinder", (off, 0, 0), (1.3 * r, width + 0.005, 1.3 * r), "#B0201A", (0, 0, 90))],
    ]
    out = []
    for i, parts in enumerate(sets):
        o = {"name": f"Rim{i}", "components": [{"type": "MeshRenderer", "parts": parts}]}
        if i:
            o["active"] = False
        out.append(o)
    return out
WHEELS = ["FL", "FR", "RL", "RR"]


def part(mesh, pos, scale, col, rot=(0, 0, 0)):
    return {"mesh": mesh, "position": [round(x, 3) for x in pos], "rotation": list(rot),
            "scale": [round(x, 3) for x in scale], "color": col}


def rest_drop(v):
    # Travel EasySuspension will set (m g / (p k) = g / (p w^2)) and the drop of the wheel centre
    # below its mount at rest (the target position p is 0.5).
    sd = 9.81 / (0.5 * v["omega"] ** 2)
    return sd, sd * 0.5


def wheel_positions(v, prefix=""):
    _, drop = rest_drop(v)
    y = v["r"] + drop
    zf, zr = v["front"], v["front"] - v["wb"]
    x = v["track"] / 2
    return {"FL": (-x, y, zf), "FR": (x, y, zf), "RL": (-x, y, zr), "RR": (x, y, zr)}


def wheel_objects(v, positions, skids=True, prefix=""):
    sd, _ = rest_drop(v)
    cols, vis = [], []
    for w, p in positions.items():
        comps = [{"type": "WheelCollider", "radius": v["r"], "mass": 20 if v["mass"] < 3000 else 80,
                  "suspensionDistance": round(sd, 3), "forwardFriction": v["mu"], "sidewaysFriction": v["mu"],
                  "suspensionSpring": {"spring": 35000, "damper": 4500, "targetPosition": 0.5}}]
        if skids:
            comps.append({"type": "SkidMarks", "CorrespondingCollider": f"{prefix}WheelColliders/{w}", "skidMarkPrefab": "vehicles/SkidMark"})
        cols.append({"name": w, "position": list(p), "components": comps})
        width = 0.22 if v["mass"] < 3000 else 0.32
        vis.append({"name": w, "position": [p[0], v["r"], p[2]], "components": [{"type": "MeshRenderer", "parts": [
            part("Cylinder", (0, 0, 0), (2 * v["r"], width, 2 * v["r"]), "#1A1A1A", (0, 0, 90))]}],
            "children": rim_sets(v, width, p[0] > 0)})
    return cols, vis


def body_parts(v):
    w, h, l = v["body"]
    r = v["r"]
    base = r + 0.1
    heavy = v["mass"] >= 3000
    parts = []
    if v.get("trailer"):
        cab = 2.6
        zc = v["front"] + 1.1 - cab / 2
        parts.append(part("Box", (0, base + h / 2, zc), (w, h, cab), v["col"]))
        parts.append(part("Box", (0, base + h * 0.72, zc), (w + 0.02, h * 0.28, cab * 0.8), "#20303A"))
        parts.append(part("Box", (0, base - 0.05, zc - cab / 2 - 2.2), (w * 0.8, 0.3, 4.4), "#2B2B2B"))  # chassis
        parts.append(part("Box", (0, base + 0.15, zc - cab / 2 - 2.2), (1.0, 0.1, 1.0), "#555555"))  # fifth wheel
        return parts
    if heavy:
        parts.append(part("Box", (0, base + h / 2, 0), (w, h, l), v["col"]))
        parts.append(part("Box", (0, base + h * 0.72, 0), (w + 0.02, h * 0.28, l * 0.9), "#20303A"))  # windows
        parts.append(part("Box", (0, base + h * 0.62, l / 2 + 0.005), (w * 0.92, h * 0.5, 0.02), "#20303A"))  # windscreen
    else:
        lower = h * 0.5
        parts.append(part("Box", (0, base + lower / 2, 0), (w, lower, l), v["col"]))
        cab_l = l * 0.55
        parts.append(part("Box", (0, base + lower + (h - lower) / 2, -l * 0.05), (w * 0.9, h - lower, cab_l), "#20303A"))
        parts.append(part("Box", (0, base + h - 0.03, -l * 0.05), (w * 0.88, 0.06, cab_l * 0.92), v["col"]))  # roof
    parts.append(part("Box", (0, base + 0.12, l / 2 + 0.05), (w, 0.24, 0.1), "#2B2B2B"))   # bumpers
    parts.append(part("Box", (0, base + 0.12, -l / 2 - 0.05), (w, 0.24, 0.1), "#2B2B2B"))
    for s in (-1, 1):
        parts.append(part("Box", (s * (w / 2 - 0.2), base + 0.45, l / 2 + 0.01), (0.3, 0.15, 0.02), "#FFF6D0"))  # headlamps
        parts.append(part("Box", (s * (w / 2 - 0.15), base + 0.45, -l / 2 - 0.01), (0.25, 0.15, 0.02), "#8A0F0F"))  # tail lamps
    return parts


# The four on-board views, found by their tags by the camera switcher; off until it picks one.
CAMERA_TAGS = {"Dashboard": "Camera1", "Top": "Camera2", "Front": "Camera3", "Orbit": "Camera4"}


def camera_mount(v, k, pos, rot, prefix):
    comps = [{"type": "Camera", "enabled": False, "fieldOfView": 60 if k != "Dashboard" else 70,
              "nearClipPlane": 0.1, "farClipPlane": 400}]
    if k == "Orbit":
        # Dragged round the vehicle only while the HUD's drag switch is on (DragCamera); until
        # then it looks down from behind, where the orbit starts.
        heavy = v["mass"] >= 3000
        d = 20 if heavy else 8
        comps.append({"type": "CameraMove", "distance": d, "minDistance": d * 0.5, "maxDistance": d * 1.5,
                      "yMinLimit": 5, "yMaxLimit": 60, "xLimMin": -360, "xLimMax": 360, "newXValue": 0,
                      "yOffset": round(pos[1], 3)})
        pos = [0, pos[1] + d * math.sin(math.radians(20)), -d * math.cos(math.radians(20))]
        rot = [20, 0, 0]
    return {"name": k, "tag": CAMERA_TAGS[k], "position": [round(x, 3) for x in pos], "rotation": rot,
            "components": comps}


def markers(v, back=True, length=None):
    # Small triggers at the nose ("Front") and the tail ("Back"): the bay's end volumes watch them.
    w, h, l = v["body"]
    l = length or l
    y = round(v["r"] + 0.1 + h / 2, 3)
    box = {"type": "BoxCollider", "isTrigger": True, "size": [0.2, 0.2, 0.2]}
    out = [{"name": "Front", "tag": "Front", "position": [0, y, round(l / 2 - 0.15, 3)], "components": [box]}]
    if back:
        out.append({"name": "Back", "tag": "Back", "position": [0, y, round(-l / 2 + 0.15, 3)], "components": [dict(box)]})
    return out


def vehicle(v, prefix=""):
    w, h, l = v["body"]
    base = v["r"] + 0.1
    pos = wheel_positions(v)
    cols, vis = wheel_objects(v, pos, prefix=prefix)
    p = prefix
    mounts = {
        "Dashboard": ([-w * 0.22, base + h * (0.62 if v["mass"] >= 3000 else 0.55), pos["FL"][2] - (0.6 if v["mass"] < 3000 else -0.8)], [0, 0, 0]),
        "Top": ([0, base + h + 9, -1.5], [70, 0, 0]),
        "Front": ([0, base + 0.6, l / 2 + 0.3], [5, 0, 0]),
        "Orbit": ([0, base + h / 2, 0], [0, 0, 0]),
    }
    sw_pos = [mounts["Dashboard"][0][0], mounts["Dashboard"][0][1] - 0.25, mounts["Dashboard"][0][2] + 0.45]
    parts = body_parts(v)
    paint = [dict(x, color="#FFFFFF") for x in parts if x["color"] == v["col"]]
    children = [
        {"name": "Body", "components": [{"type": "MeshRenderer", "parts": [x for x in parts if x["color"] != v["col"]]}],
         "children": [{"name": "Paint", "components": [{"type": "MeshRenderer", "parts": paint}]}]},
        {"name": "CentreOfMass", "position": list(v["com"])},
        {"name": "WheelColliders", "children": cols},
        {"name": "Wheels", "children": vis},
        {"name": "Cabin", "children": [{"name": "SteeringWheel", "position": sw_pos, "rotation": [-25 if v["mass"] < 3000 else -60, 0, 0],
                                         "components": [{"type": "MeshRenderer", "parts": [
                                             part("Cylinder", (0, 0, 0), (0.38 if v["mass"] < 3000 else 0.5, 0.03, 0.38 if v["mass"] < 3000 else 0.5), "#111111", (90, 0, 0)),
                                             part("Box", (0, 0, 0), (0.36, 0.04, 0.04), "#333333")]}]}]},
        {"name": "Lights"},  # filled below
        {"name": "CameraMounts", "children": [camera_mount(v, k, pp, rr, prefix) for k, (pp, rr) in mounts.items()]},
        {"name": "Markers", "children": markers(v, back=not v.get("trailer"))},
        {"name": "Plates", "children": [
            {"name": name, "position": [0, round(base + 0.35, 3), round(z, 3)], "components": [
                {"type": "MeshRenderer", "castShadows": False, "parts": [part("Box", (0, 0, 0), (0.52, 0.12, 0.02), "#F2F2F2")]}]}
            for name, z in (("Front", l / 2 + 0.06), ("Rear", -l / 2 - 0.06))]},
        {"name": "Sounds", "children": [{"name": "Crash", "components": [
            {"type": "AudioSource", "clip": "sounds/crash.wav", "playOnAwake": False, "loop": False}]}]},
    ]
    # Lights: brake lights (off until braking), head lights (the night group): spot lights along
    # the vehicle's +Z, dipped 8 degrees onto the road.
    brake = []
    for name, s in (("BrakeL", -1), ("BrakeR", 1)):
        brake.append({"name": name, "position": [round(s * (w / 2 - 0.15), 3), round(base + 0.45, 3), round(-l / 2 - 0.15, 3)],
                      "components": [{"type": "Light", "color": "#FF2010", "intensity": 0, "range": 4}]})
    head = {"name": "Head", "children": [
        {"name": name, "position": [round(s * (w / 2 - 0.2), 3), round(base + 0.45, 3), round(l / 2 + 0.1, 3)], "rotation": [8, 0, 0],
         "components": [{"type": "Light", "lightType": "Spot", "color": "#FFF3D6", "intensity": 2, "range": 35, "spotAngle": 50}]}
        for name, s in (("HeadL", -1), ("HeadR", 1))]}
    children[5] = {"name": "Lights", "children": brake + [head]}
    if v["alarm"]:
        children[-1]["children"].append({"name": "ReverseAlarm", "components": [
            {"type": "AudioSource", "clip": "sounds/reverse_beeper.wav", "playOnAwake": False, "loop": True}]})
    wc = [f"{p}WheelColliders/{x}" for x in WHEELS]
    car = {"type": "CarController", "m_CarDriveType": v["drive"], "Wheel_Colliders": wc,
           "Wheel_Transforms": [f"{p}Wheels/{x}" for x in WHEELS], "CentreOfMass": f"{p}CentreOfMass",
           "MaxSteerInput": v["steer"], "m_SteerHelper": v["helper"], "EngineTorque": v["torque"],
           "ReverseTorque": v["rev"], "m_Downforce": v["down"], "m_SpeedType": "KPH", "m_Topspeed": v["top"],
           "m_ReverseTopspeed": v["rtop"],
           "m_SlipLimit": v["slip"], "backLights": [f"{p}Lights/BrakeL", f"{p}Lights/BrakeR"],
           "SteeringWheelTransform": f"{p}Cabin/SteeringWheel", "gearRatio": GEARS, "nightLights": f"{p}Lights/Head"}
    audio = {"type": "CarAudio", "EngineSound": "sounds/engine_loop.wav", "crashSound": f"{p}Sounds/Crash",
             "PitchMin": v["pitch"][0], "PitchMax": v["pitch"][1]}
    if v["alarm"]:
        audio["reverseAlarm"] = f"{p}Sounds/ReverseAlarm"
    collider = {"type": "BoxCollider", "center": [0, round(base + h / 2, 3), 0], "size": [w, h, l]}
    if v.get("trailer"):  # the cab only: the trailer swings over the chassis
        collider = {"type": "BoxCollider", "center": [0, round(base + h / 2, 3), v["front"] + 1.1 - 1.3], "size": [w, h, 2.6]}
    fam, n = family(v)
    rings = {"type": "CarRings", "carID": n, "vehicleType": fam}
    for i in range(4):
        rings[f"rings_{i}"] = [f"{p}Wheels/{x}/Rim{i}" for x in WHEELS]
    comps = [
        {"type": "Rigidbody", "mass": v["mass"], "angularDrag": 0.05, "interpolation": "Interpolate"},
        collider, car, audio,
        {"type": "EasySuspension", "naturalFrequency": v["omega"], "dampingRatio": v["zeta"]},
        {"type": "ColorLoader", "Colors": PAINTS[fam], "mat": f"{p}Body/Paint", "CarID": str(n), "vehicleType": fam},
        rings,
        {"type": "PlateLoader", "target1": f"{p}Plates/Front", "target2": f"{p}Plates/Rear"},
    ]
    return comps, children


def trailer(v):
    # A 10 m box semi-trailer: kingpin over the tractor's rear axle, two axles at the back.
    tv = dict(v, mass=6000, wb=0, front=-6.5, omega=8.5, r=0.5)
    w, h, l = 2.5, 3.0, 10.0
    base = 1.2
    pos = wheel_positions(tv)
    positions = {"FL": (-1.0, pos["FL"][1], -6.2), "FR": (1.0, pos["FR"][1], -6.2),
                 "RL": (-1.0, pos["RL"][1], -7.5), "RR": (1.0, pos["RR"][1], -7.5)}
    cols, vis = wheel_objects(tv, positions, skids=False)
    for c in cols:
        c["components"][0]["mass"] = 80
    rear_axle = v["front"] - v["wb"]
    kingpin_z = rear_axle + 0.3
    return {
        "name": "Trailer", "tag": "Trailer", "position": [0, 0, kingpin_z],
        "components": [
            {"type": "Rigidbody", "mass": 6000, "interpolation": "Interpolate"},
            {"type": "BoxCollider", "center": [0, base + h / 2, -l / 2 + 1.0], "size": [w, h, l]},
            {"type": "Trailer", "Wheel_Colliders": [f"Trailer/WheelColliders/{x}" for x in WHEELS],
             "Wheel_Transforms": [f"Trailer/Wheels/{x}" for x in WHEELS], "centerOfMass": [0, 1.6, -4.0]},
            {"type": "TrailerHitch", "tractor": "Tractor", "pin": [0, 1.3, 0], "mount": [0, 1.3, kingpin_z]},
        ],
        "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "parts": [
                part("Box", (0, base + h / 2, -l / 2 + 1.0), (w, h, l), "#D9D9D9"),
                part("Box", (0, base + 0.05, -l / 2 + 1.0), (w + 0.02, 0.1, l), "#3A3A3A"),
                part("Box", (0, base - 0.1, -l + 0.95), (w, 0.2, 0.1), "#2B2B2B"),
                part("Box", (-1.0, base + 0.2, -l + 0.94), (0.25, 0.15, 0.02), "#8A0F0F"),
                part("Box", (1.0, base + 0.2, -l + 0.94), (0.25, 0.15, 0.02), "#8A0F0F")]}]},
            {"name": "WheelColliders", "children": cols},
            {"name": "Wheels", "children": vis},
            {"name": "Markers", "children": [{"name": "Back", "tag": "Back", "position": [0, base + h / 2, -l + 1.15],
                                              "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.2, 0.2, 0.2]}]}]},
        ],
    }


def main():
    for v in V:
        if v.get("trailer"):
            comps, children = vehicle(v, "Tractor/")
            doc = {"name": v["name"], "comment": "tractor unit (tag Player) and its trailer (tag Trailer)",
                   "children": [{"name": "Tractor", "tag": "Player", "components": comps, "children": children}, trailer(v)]}
        else:
            comps, children = vehicle(v)
            doc = {"name": v["name"], "tag": "Player", "components": comps, "children": children}
        with open(os.path.join(OUT, v["name"] + ".json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
    skid = {"name": "SkidMark", "components": [{"type": "MeshRenderer", "castShadows": False, "parts": [
        part("Box", (0, -0.28, 0), (0.22, 0.01, 0.5), "#151515")]}]}
    with open(os.path.join(HERE, "SkidMark.json"), "w") as f:
        json.dump(skid, f, indent=1)
        f.write("\n")


main()
