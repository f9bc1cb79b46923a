#!/usr/bin/env python3
# Writes the seven vehicle templates (assets/templates/<Name>.json) from the tuning table below.
# Edit the table, run this script, and re-measure (docs/vehicles.md).
import json, math, os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
# The visual models are made by tools/make_art (tools/art/vehicle_models.cpp), which also writes
# where each body seats its driver: the dashboard camera and the steering wheel follow it.
MODELS = "models/vehicles/"
with open(os.path.join(OUT, "..", MODELS, "cabins.json")) as f:
    CABINS = json.load(f)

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
       drive="RearWheelDrive", torque=9000, rev=1700, top=100, rtop=12, steer=40, slip=0.4, helper=0.3,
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
WHEELS = ["FL", "FR", "RL", "RR"]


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


def wheel_objects(v, positions, wheel_model, skids=True, prefix=""):
    sd, _ = rest_drop(v)
    cols, vis = [], []
    for w, p in positions.items():
        comps = [{"type": "WheelCollider", "radius": v["r"], "mass": 20 if v["mass"] < 3000 else 80,
                  "suspensionDistance": round(sd, 3), "forwardFriction": v["mu"], "sidewaysFriction": v["mu"],
                  "suspensionSpring": {"spring": 35000, "damper": 4500, "targetPosition": 0.5}}]
        if skids:
            comps.append({"type": "SkidMarks", "CorrespondingCollider": f"{prefix}WheelColliders/{w}", "skidMarkPrefab": "vehicles/SkidMark"})
        cols.append({"name": w, "position": list(p), "components": comps})
        # A tyre and four rim designs ("Rim0".."Rim3", the rim sets; 0 shows at first).
        side = "_l" if p[0] < 0 else "_r"
        vis.append({"name": w, "position": [p[0], v["r"], p[2]], "model": MODELS + wheel_model + side + ".glb"})
    return cols, vis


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
    cabin = CABINS[v["name"]]
    cols, vis = wheel_objects(v, pos, cabin["wheels"], prefix=prefix)
    p = prefix
    heavy = v["mass"] >= 3000
    mounts = {
        # The driver's eye, looking a few degrees down through the windscreen onto the road.
        "Dashboard": (cabin["eye"], [6 if heavy else 4, 0, 0]),
        "Top": ([0, base + h + 9, -1.5], [70, 0, 0]),
        "Front": ([0, base + 0.6, l / 2 + 0.3], [5, 0, 0]),
        "Orbit": ([0, base + h / 2, 0], [0, 0, 0]),
    }
    wheel_model = MODELS + ("steering_wheel_heavy.glb" if heavy else "steering_wheel_car.glb")
    children = [
        # "Paint" (the body colour, alone so that paint can be changed), "Body" (glass, trim,
        # lamps), "Interior", "PlateFront", "PlateRear" and, on buses, the doors.
        {"name": "Body", "model": MODELS + v["name"] + ".glb"},
        {"name": "CentreOfMass", "position": list(v["com"])},
        {"name": "WheelColliders", "children": cols},
        {"name": "Wheels", "children": vis},
        # The steering wheel, raked as in the real cab; it turns about its own column.
        {"name": "Cabin", "children": [{"name": "SteeringWheel", "position": cabin["steeringWheel"],
                                         "rotation": [cabin["rake"], 0, 0], "model": wheel_model}]},
        {"name": "Lights"},  # filled below
        {"name": "CameraMounts", "children": [camera_mount(v, k, pp, rr, prefix) for k, (pp, rr) in mounts.items()]},
        {"name": "Markers", "children": markers(v, back=not v.get("trailer"))},
        {"name": "Sounds", "children": [{"name": "Crash", "components": [
            {"type": "AudioSource", "clip": "sounds/crash.wav", "playOnAwake": False, "loop": False}]}]},
    ]
    # Lights: brake lights (off until braking), reversing lights (on in reverse gear), head lights
    # (the night group): spot lights along the vehicle's +Z, dipped 8 degrees onto the road. The
    # lit lenses of the lamps model show while their lights are on.
    brake = []
    for name, s in (("BrakeL", -1), ("BrakeR", 1)):
        brake.append({"name": name, "position": [round(s * (w / 2 - 0.15), 3), round(base + 0.45, 3), round(-l / 2 - 0.15, 3)],
                      "components": [{"type": "Light", "color": "#FF2010", "intensity": 0, "range": 4}]})
    for name, s in (("ReverseL", -1), ("ReverseR", 1)):
        brake.append({"name": name, "position": [round(s * (w / 2 - 0.4), 3), round(base + 0.45, 3), round(-l / 2 - 0.15, 3)],
                      "components": [{"type": "Light", "color": "#F4F4FF", "intensity": 0, "range": 5}]})
    head = {"name": "Head", "children": [
        {"name": name, "position": [round(s * (w / 2 - 0.2), 3), round(base + 0.45, 3), round(l / 2 + 0.1, 3)], "rotation": [8, 0, 0],
         "components": [{"type": "Light", "lightType": "Spot", "color": "#FFF3D6", "intensity": 2, "range": 35, "spotAngle": 50}]}
        for name, s in (("HeadL", -1), ("HeadR", 1))]}
    lamps = {"name": "Lamps", "model": MODELS + v["name"] + "_lamps.glb", "components": [
        {"type": "LampGlow", "head": f"{p}Lights/Head/HeadL", "brake": f"{p}Lights/BrakeL", "reverse": f"{p}Lights/ReverseL",
         "headGlow": f"{p}Lights/Lamps/Head", "brakeGlow": f"{p}Lights/Lamps/Brake", "reverseGlow": f"{p}Lights/Lamps/Reverse"}]}
    children[5] = {"name": "Lights", "children": brake + [head, lamps]}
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
           "reverseLights": [f"{p}Lights/ReverseL", f"{p}Lights/ReverseR"],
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
        {"type": "PlateLoader", "target1": f"{p}Body/PlateFront", "target2": f"{p}Body/PlateRear"},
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
    cols, vis = wheel_objects(tv, positions, "wheel_heavy_50", skids=False)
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
            {"name": "Body", "model": MODELS + "Trailer.glb"},
            {"name": "Lamps", "model": MODELS + "Trailer_lamps.glb", "components": [
                {"type": "LampGlow", "brake": "Tractor/Lights/BrakeL", "brakeGlow": "Trailer/Lamps/Brake"}]},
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
    # A skid mark is a trail: a dark ribbon laid on the road along the slide (SkidMarks puts it at
    # the wheel's ground contact); it stays 30 s, then fades over 10 s.
    skid = {"name": "SkidMark", "components": [{"type": "TrailRenderer", "width": 0.22, "time": 30,
                                                "fadeTime": 10, "minVertexDistance": 0.15, "lift": 0.015,
                                                "color": [0.08, 0.08, 0.08, 0.85],
                                                "material": "materials/trail.json"}]}
    with open(os.path.join(HERE, "SkidMark.json"), "w") as f:
        json.dump(skid, f, indent=1)
        f.write("\n")


main()
