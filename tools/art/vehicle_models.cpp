/*
 * Builds the glTF models of the drivable vehicles, the trailer, parked cars, wheels and steering
 * wheels, all in metres with +Z forward and the ground at y = 0 for whole vehicles.
 * makeVehicleModels walks the table of looks: each row goes to vehicleBody, which picks a body
 * builder by kind, then to litLamps, which writes the glowing lenses to a second file. Body
 * builders share material indices and lamp positions, so an offset added in one of them has to be
 * repeated in litLamps. Each returns where its driver sits, and those places are collected into
 * cabins.json. Wheel sizes are gathered along the way and written as left and right files.
 */
#include "tools/art/vehicle_models.h"

#include <algorithm>
#include <map>
#include <cctype>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/art/materials.h"
#include "tools/art/model.h"
#include "tools/art/png_file.h"

namespace art {
namespace {

// The order carries meaning: heavy() tests for CityBus or later and litLamps tests for Suv or
// earlier. A new car belongs before CityBus and a new bus or truck after it, or it gets the wrong
// lamp sizes and wheel file.
enum class Kind { Hatch, Sedan, Suv, CityBus, Coach, BoxTruck, Tractor };

// The tuning table's sizes (tools/make_vehicles.cpp): the collider's body box (width, height, length),
// wheel radius, track, wheelbase, front axle z, paint, tyre width.
struct Look {
  // Becomes the file name (Car0.glb, Car0_lamps.glb) and the key in cabins.json; for parked cars
  // it is also the root node's name.
  const char* name;
  Kind kind;
  // The height counts from r + 0.1 above the ground, not from the ground: for Car0 the box runs
  // from 0.40 to 1.85.
  float w, h, l;
  // The rear axle is never stored; it lies at front - wheelbase, for Car0 1.25 - 2.45 = -1.20.
  float r, track, wheelbase, front;
  const char* paint;
  // The bodies don't read this; it only sets the width of the wheels built beside them.
  float tyre;
};

const Look kLooks[] = {
    {"Car0", Kind::Hatch, 1.70f, 1.45f, 3.90f, 0.30f, 1.45f, 2.45f, 1.25f, "#D8352A", 0.22f},
    {"Car1", Kind::Sedan, 1.80f, 1.45f, 4.70f, 0.32f, 1.55f, 2.75f, 1.45f, "#2A5FD8", 0.22f},
    {"Car2", Kind::Suv, 1.90f, 1.75f, 4.80f, 0.38f, 1.65f, 2.85f, 1.45f, "#3C4A3A", 0.22f},
    {"Bus0", Kind::CityBus, 2.55f, 3.00f, 12.0f, 0.50f, 2.10f, 5.90f, 3.40f, "#E8B21E", 0.32f},
    {"Bus1", Kind::Coach, 2.55f, 3.50f, 12.5f, 0.52f, 2.10f, 6.60f, 3.40f, "#E6E6E6", 0.32f},
    {"Truck0", Kind::BoxTruck, 2.40f, 3.40f, 8.00f, 0.45f, 1.90f, 4.50f, 2.70f, "#F0F0F0", 0.32f},
    {"Truck1", Kind::Tractor, 2.50f, 3.20f, 6.00f, 0.50f, 2.00f, 3.80f, 1.90f, "#1F6FB2", 0.32f},
};

// Decides lamp sizes and plate heights in fittings(), and the rim set and file name of the wheels.
bool heavy(const Look& v) { return v.kind >= Kind::CityBus; }

// The materials every body uses, by index into its model.
struct Palette {
  // Each number is an index into the one Model that palette() filled, so a Palette must not be
  // used with a builder meant for another Model.
  int paint, glass, trim, chrome, plate, interior, seat, headLens, brakeLens, reverseLens, dark;
};

Palette palette(Model& m, const char* paintHex, bool flake) {
  Palette p;
  p.paint = m.addMaterial(paint("Paint", paintHex, 0.3f, flake ? 0.5f : 0.0f));
  p.glass = m.addMaterial(glass("Glass"));
  p.trim = m.addMaterial(matte("Trim", "#1E2124", 0.6f));
  p.chrome = m.addMaterial(metal("Chrome", "#D8DCE0", 0.15f));
  p.plate = m.addMaterial(matte("Plate", "#F2F2EE", 0.5f));
  p.interior = m.addMaterial(matte("Interior", "#2E3136", 0.8f));
  p.seat = m.addMaterial(matte("Seat", "#3A3F47", 0.9f));
  // The last argument is false here and true in litLamps: these three are the unlit lenses that
  // stay on the body.
  p.headLens = m.addMaterial(lens("HeadLens", "#FFF4DA", false));
  p.brakeLens = m.addMaterial(lens("BrakeLens", "#E0201A", false));
  p.reverseLens = m.addMaterial(lens("ReverseLens", "#F4F4F4", false));
  p.dark = m.addMaterial(matte("Underside", "#16181A", 0.9f));
  return p;
}

// Where the lamps and plates sit, shared by the body (dark lenses) and the lit lenses.
struct Fittings {
  float zFront, zRear;
  // X values are distances from the centre line; lamps() mirrors them to both sides.
  float headY, headX, rearY, brakeX, reverseX;
  float plateFrontY, plateRearY;
  vec3 headSize{0.3f, 0.14f, 0.06f}, rearSize{0.26f, 0.16f, 0.06f};
};

// Worked for Car0: base is 0.30 + 0.1 = 0.40, so the lamps sit at y = 0.85, the head lamps at x =
// 0.85 - 0.24 = 0.61, the brake lamps at 0.67 and the reverse lamps at 0.43.
Fittings fittings(const Look& v) {
  const float base = v.r + 0.1f;
  Fittings f;
  f.zFront = v.l / 2;
  f.zRear = -v.l / 2;
  f.headY = base + 0.45f;
  f.headX = v.w / 2 - (heavy(v) ? 0.32f : 0.24f);
  f.rearY = base + 0.45f;
  f.brakeX = v.w / 2 - (heavy(v) ? 0.2f : 0.18f);
  f.reverseX = f.brakeX - (heavy(v) ? 0.3f : 0.24f);
  f.plateFrontY = heavy(v) ? 0.62f : base + 0.05f;
  f.plateRearY = heavy(v) ? 0.75f : base + 0.3f;
  if (heavy(v)) {
    f.headSize = {0.36f, 0.2f, 0.06f};
    f.rearSize = {0.2f, 0.28f, 0.06f};
  }
  // The tractor isn't centred on its length, so its ends are measured from the front axle: 1.9 +
  // 1.1 = 3.0 in front and 3.0 - 2.6 - 4.4 = -4.0 behind. The same three numbers stand in
  // tractor(); change them together or the lit lenses leave the body.
  if (v.kind == Kind::Tractor) {
    f.zFront = v.front + 1.1f;
    f.zRear = v.front + 1.1f - 2.6f - 4.4f;  // the end of the chassis
    f.rearY = 0.95f;
    f.plateRearY = 0.7f;
  }
  return f;
}

// Lenses at both sides; `out` pushes them a little proud of the body for the lit copies.
void lamps(MeshBuilder& b, int mat, float x, float y, float z, vec3 size, float out) {
  // The offset is signed along z, so a front lamp is pushed out by a positive value and a rear
  // lamp by a negative one.
  for (float s : {-1.0f, 1.0f}) b.box(mat, vec3(s * x, y, z + out), size);
}

// A number-plate mount: a quad facing out of the vehicle, its picture reading left to right
// for someone standing in front of it.
void plate(Model& m, int parent, const char* name, int mat, vec3 at, bool front) {
  // The quad is built round its own origin and placed by the node's translation, so the node sits
  // at the centre of the plate.
  MeshBuilder b;
  const float hw = 0.26f, hh = 0.055f;
  // Somebody facing the front of the vehicle looks along -Z, which puts their right hand at -X;
  // behind the vehicle it is +X.
  const float s = front ? -1.0f : 1.0f;  // the viewer's right, in x
  Primitive& p = b.primitive(mat);
  const vec3 n(0, 0, front ? 1 : -1);
  // Corners start at the viewer's bottom left and go up, across and down, matching the uv list: u
  // grows to the viewer's right and v grows upwards.
  const vec3 c[4] = {{-s * hw, -hh, 0}, {-s * hw, hh, 0}, {s * hw, hh, 0}, {s * hw, -hh, 0}};
  const vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    p.positions.push_back(c[i]);
    p.normals.push_back(n);
    p.uvs.push_back(uv[i]);
  }
  // Clockwise as seen from the front of the plate.
  const bool cw = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), n) > 0;
  // In these left-handed axes a triangle shows its front when the cross product of its edges
  // points along the normal.
  if (cw) p.indices = {0, 1, 2, 0, 2, 3};
  else p.indices = {0, 2, 1, 0, 3, 2};
  m.addNode(name, b, parent, at);
}

// Wheel-arch height of the body's underside at z: the sill, raised in a half circle over each axle.
float underside(float z, float sill, const std::vector<float>& axles, float wheelY, float archR) {
  // The result is the higher of the sill and any arch over z. For Car0 the sill is 0.24 and the
  // arch radius 0.38, so right over an axle the underside rises to 0.30 + 0.38 = 0.68.
  float y = sill;
  for (float a : axles) {
    const float dz = z - a;
    // The strict test also keeps the square root's argument positive.
    if (std::abs(dz) < archR) y = std::max(y, wheelY + std::sqrt(archR * archR - dz * dz));
  }
  return y;
}

// Stations along z from `z0` to `z1`, `step` apart, with extra ones round the arches.
std::vector<float> stations(float z0, float z1, float step, const std::vector<float>& axles, float archR) {
  std::vector<float> zs;
  // The small margin stops a running sum that lands just short of z1 from adding it here as well
  // as at the end.
  for (float z = z0; z < z1 - 1e-4f; z += step) zs.push_back(z);
  for (float a : axles)
    for (int i = -8; i <= 8; ++i) {
      // Seventeen stations per axle, an eighth of the arch radius apart, give the half circle its
      // shape; the coarse step alone would turn it into a few straight lines. Those outside the
      // body are dropped.
      const float z = a + archR * float(i) / 8.0f;
      if (z > z0 && z < z1) zs.push_back(z);
    }
  zs.push_back(z1);
  // Sorting has to come first, since unique only compares neighbours. Stations closer than 2 cm
  // are merged so that the loft gets no sliver quads.
  std::sort(zs.begin(), zs.end());
  zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return std::abs(a - b) < 0.02f; }), zs.end());
  return zs;
}

// The body as two nodes: "Paint" (the body colour alone, for the garage's paint) and "Body".
void addBody(Model& m, int root, MeshBuilder& body, const Palette& pal) {
  // take() must run before the second line: it moves the paint primitive out of the builder, and
  // what is left becomes "Body". The other way round, the paint would be in both nodes.
  m.addNode("Paint", body.take(pal.paint), root);
  m.addNode("Body", body, root);
}

// ---- cars -------------------------------------------------------------------------------

struct CarProfile {
  // The second value is a length added to the first, while the last two are measured from the
  // nose. Hatch on Car0 (nose at 1.95): the windscreen's foot is at 1.053, the roof starts at 0.39
  // and ends at -1.404, and the rear glass ends at -1.853.
  float bonnet, screen, roofEnd, rearEnd;  // fractions of the length from the nose
  float belt;                              // belt line, fraction of the body height
};

CarProfile carProfile(Kind k) {
  switch (k) {
    case Kind::Hatch: return {0.23f, 0.17f, 0.86f, 0.975f, 0.5f};
    case Kind::Sedan: return {0.26f, 0.16f, 0.66f, 0.81f, 0.5f};
    default: return {0.22f, 0.14f, 0.93f, 0.985f, 0.52f};  // SUV
  }
}

struct Cabin {
  vec3 eye;         // the dashboard camera
  vec3 wheel;       // the steering wheel's centre
  float rake;       // its tilt from upright, degrees (top towards the windscreen)
};

// Builds a car in this order: lower body loft, glasshouse loft over its opening, pillars and trim,
// lamps, then the cabin and plates. It serves the drivable cars and the parked ones alike; the
// wheels are not part of it. The nodes "Paint", "Body", "Interior", "PlateFront" and "PlateRear"
// go under the given root.
Cabin carBody(Model& m, int root, const Look& v, const Palette& pal) {
  const CarProfile pr = carProfile(v.kind);
  const float base = v.r + 0.1f;
  const float L = v.l, hw = v.w / 2;
  const float zNose = L / 2, zTail = -L / 2;
  const float zScreen = zNose - pr.bonnet * L, zRoofF = zScreen - pr.screen * L;
  const float zRoofR = zNose - pr.roofEnd * L, zRearGlass = zNose - pr.rearEnd * L;
  // For Car0 the roof comes to 0.40 + 1.45 - 0.12 = 1.73 and the belt to 0.40 + 0.725 - 0.1 =
  // 1.025; the bonnet, nose and boot heights hang off the belt.
  const float yRoof = base + v.h - 0.12f, yBelt = base + v.h * pr.belt - 0.1f;
  const float sill = v.r * 0.8f;
  const float yBonnet = yBelt - 0.1f, yNose = yBelt - 0.24f;
  const float yBoot = v.kind == Kind::Sedan ? yBelt - 0.02f : yBelt - 0.04f;
  const std::vector<float> axles = {v.front, v.front - v.wheelbase};
  const float archR = v.r + 0.08f;

  // Height of the lower body's upper edge at z: bonnet ahead of the windscreen's foot, boot behind
  // the rear glass, and the level belt line in between, where the glasshouse stands.
  auto topAt = [&](float z) {
    if (z > zScreen) {  // bonnet, falling to the nose
      const float t = (z - zScreen) / (zNose - zScreen);
      const float y = glm::mix(yBelt, yBonnet, t);
      // Zero until the last 0.3 m, then rising to 1 at the nose; squared, so the bonnet bends down
      // smoothly instead of with a crease.
      const float nose = std::max(0.0f, (z - (zNose - 0.3f)) / 0.3f);
      return glm::mix(y, yNose, nose * nose);
    }
    if (z < zRearGlass) {  // boot or tail
      const float tail = std::max(0.0f, ((zTail + 0.25f) - z) / 0.25f);
      return glm::mix(yBoot, yBoot - 0.12f, tail * tail);
    }
    return yBelt;
  };
  auto halfWidthAt = [&](float z) {
    // Full width until 0.45 m from either end, then up to 7 % narrower, again eased by a square.
    const float e = std::max(0.0f, std::abs(z) - (L / 2 - 0.45f)) / 0.45f;
    return hw * (1.0f - 0.07f * e * e);
  };

  MeshBuilder body;
  // The lower body, in sections: the sides bulge a little at the waist and tuck in under the
  // belt; the underside follows the wheel arches.
  std::vector<std::vector<vec3>> secs;
  const std::vector<float> zs = stations(zTail, zNose, 0.1f, axles, archR);
  for (float z : zs) {
    // Runs from 0 to 1 over the last 12 cm at both ends, where the section also lifts 6 cm at the
    // bottom and loses another 4 % of width. At Car0's nose the half width is 0.85 x 0.93 x 0.96 =
    // 0.759.
    const float end = std::max(0.0f, std::abs(z) - (L / 2 - 0.12f)) / 0.12f;
    const float yb = std::max(underside(z, sill, axles, v.r, archR), sill + 0.06f * end);
    // Keeps every section at least 5 cm tall, so a high arch can't push the underside through the
    // top and turn the loft inside out.
    const float yt = std::max(topAt(z), yb + 0.05f);
    const float w = halfWidthAt(z) * (1.0f - 0.04f * end);
    const float hgt = yt - yb;
    // Eight points, up the left side, across and down the right. Edge n runs from point n to the
    // next, so edge 3 is the top and edge 7 the underside; the material choice below depends on
    // this order.
    secs.push_back({{-w * 0.95f, yb, z}, {-w, yb + hgt * 0.3f, z}, {-w * 0.985f, yb + hgt * 0.8f, z},
                    {-w * 0.93f, yt, z}, {w * 0.93f, yt, z}, {w * 0.985f, yb + hgt * 0.8f, z},
                    {w, yb + hgt * 0.3f, z}, {w * 0.95f, yb, z}});
  }
  body.loft(secs, pal.paint, [&](int span, int edge) {
    const float z = (zs[size_t(span)] + zs[size_t(span) + 1]) / 2;
    // The span's midpoint decides, so a span is either wholly open or wholly closed. The hole is
    // what lets the dashboard camera and the windows look into the cabin.
    if (edge == 3 && z < zScreen && z > zRearGlass) return -1;  // open over the cabin
    if (edge == 7) return pal.dark;
    return pal.paint;
  });

  // The glasshouse: windscreen, side windows and rear glass round the roof.
  const float bw = hw * 0.95f, rw = hw * 0.8f;
  // Four sections from the windscreen's foot to the rear glass's foot. The first and last are 5 mm
  // high rather than flat on the belt, so no side quad collapses to zero area.
  std::vector<std::vector<vec3>> cab = {
      {{-bw, yBelt, zScreen}, {-bw * 0.99f, yBelt + 0.005f, zScreen}, {bw * 0.99f, yBelt + 0.005f, zScreen}, {bw, yBelt, zScreen}},
      {{-bw, yBelt, zRoofF}, {-rw, yRoof, zRoofF}, {rw, yRoof, zRoofF}, {bw, yBelt, zRoofF}},
      {{-bw, yBelt, zRoofR}, {-rw, yRoof, zRoofR}, {rw, yRoof, zRoofR}, {bw, yBelt, zRoofR}},
      {{-bw, yBelt, zRearGlass}, {-bw * 0.99f, yBelt + 0.005f, zRearGlass}, {bw * 0.99f, yBelt + 0.005f, zRearGlass}, {bw, yBelt, zRearGlass}}};
  // Span 0 is the windscreen, 1 the roofed part and 2 the rear glass; edges 0 and 2 are the sides,
  // and edge 3 is the floor, left open to the cabin below.
  body.loft(cab, -1, [&](int span, int edge) {
    if (edge == 3) return -1;
    if (span == 1 && edge == 1) return pal.paint;  // the roof
    return pal.glass;
  });
  // Pillars and the roof's edges, so the glass reads as windows.
  const float t = 0.07f;
  // The beams run along the same corner points as the glasshouse loft, so they cover its glass
  // edges; moving one without the other would show bare seams.
  for (float s : {-1.0f, 1.0f}) {
    beam(body, pal.paint, vec3(s * bw, yBelt, zScreen), vec3(s * rw, yRoof, zRoofF), t);
    beam(body, pal.paint, vec3(s * rw, yRoof, zRoofF), vec3(s * rw, yRoof, zRoofR), t);
    beam(body, pal.paint, vec3(s * rw, yRoof, zRoofR), vec3(s * bw, yBelt, zRearGlass), t * 1.6f);
    // The post between the side windows, a little ahead of the middle of the roof. Kinds other
    // than Sedan get a second one 0.95 m further back.
    const float zb = (zRoofF + zRoofR) / 2 + (v.kind == Kind::Sedan ? 0.05f : 0.15f);
    beam(body, pal.trim, vec3(s * bw, yBelt, zb), vec3(s * rw, yRoof, zb), t);
    if (v.kind != Kind::Sedan) beam(body, pal.trim, vec3(s * bw, yBelt, zb - 0.95f), vec3(s * rw, yRoof, zb - 0.95f), t);
    // Mirror on a short arm at the foot of the windscreen pillar.
    const vec3 arm(s * (hw + 0.06f), yBelt + 0.06f, zScreen - 0.12f);
    body.box(pal.trim, arm - vec3(s * 0.04f, 0, 0), vec3(0.12f, 0.04f, 0.05f));
    body.box(pal.paint, arm + vec3(s * 0.1f, 0.04f, 0), vec3(0.16f, 0.11f, 0.08f));
    // The mirror housing is 8 cm deep, so its rear face is 4 cm behind its centre; the thin plate
    // at 4.2 cm straddles that face and shows to the driver.
    body.box(pal.chrome, arm + vec3(s * 0.1f, 0.04f, -0.042f), vec3(0.14f, 0.09f, 0.005f));
  }
  // Bumpers, grille, door handles.
  body.box(pal.trim, vec3(0, sill + 0.14f, zNose - 0.06f), vec3(v.w * 0.94f, 0.2f, 0.16f));
  body.box(pal.trim, vec3(0, sill + 0.16f, zTail + 0.06f), vec3(v.w * 0.94f, 0.2f, 0.16f));
  body.box(pal.trim, vec3(0, yNose - 0.12f, zNose - 0.04f), vec3(v.w * 0.42f, 0.12f, 0.06f));
  for (float s : {-1.0f, 1.0f})
    for (float z : {zScreen - 0.55f, zScreen - 1.45f})
      if (z > zRearGlass + 0.2f) body.box(pal.chrome, vec3(s * (hw + 0.005f), yBelt - 0.12f, z), vec3(0.03f, 0.03f, 0.16f));

  const Fittings f = fittings(v);
  // The lenses are centred 4 cm inside the body's ends. litLamps repeats this inset for cars, so
  // the two must change together.
  lamps(body, pal.headLens, f.headX, f.headY, zNose - 0.04f, f.headSize, 0);
  lamps(body, pal.brakeLens, f.brakeX, f.rearY, zTail + 0.04f, f.rearSize, 0);
  lamps(body, pal.reverseLens, f.reverseX, f.rearY, zTail + 0.04f, vec3(0.1f, 0.08f, 0.06f), 0);
  addBody(m, root, body, pal);

  // The cabin seen from the driver's seat: dashboard, door trims, headliner, seats.
  Cabin c;
  // The eye is left of centre, under the roof and behind its front edge. For Car0 this gives
  // (-0.374, 1.39, -0.03), with the steering wheel 0.46 m ahead at (-0.374, 1.005, 0.43).
  c.eye = vec3(-v.w * 0.22f, yRoof - 0.34f, zRoofF - 0.42f);
  c.wheel = vec3(c.eye.x, yBelt - 0.02f, c.eye.z + 0.46f);
  c.rake = 24;
  MeshBuilder in;
  // The dashboard fills the space between the steering wheel and the windscreen: it begins 1 cm
  // ahead of the wheel's centre and ends 11 cm past the foot of the glass, so no gap shows there.
  in.box(pal.interior, vec3(0, yBelt - 0.12f, (zScreen + c.wheel.z) / 2 + 0.06f), vec3(v.w * 0.9f, 0.26f, zScreen - c.wheel.z + 0.1f));
  in.box(pal.trim, vec3(c.eye.x, yBelt + 0.02f, c.wheel.z + 0.16f), vec3(0.42f, 0.1f, 0.16f));  // the instrument hood
  for (float s : {-1.0f, 1.0f}) {
    in.box(pal.interior, vec3(s * (bw - 0.05f), (sill + yBelt) / 2 + 0.1f, (zScreen + zRearGlass) / 2),
           vec3(0.05f, yBelt - sill - 0.2f, zScreen - zRearGlass));
    // Front seats: cushion and back; a bench behind.
    const float sx = s * v.w * 0.22f;
    // Seats hang off the eye position: the cushion's middle is 10 cm behind it and the back's 38
    // cm, so the camera isn't inside either.
    in.box(pal.seat, vec3(sx, yBelt - 0.42f, c.eye.z - 0.1f), vec3(0.5f, 0.14f, 0.5f));
    in.box(pal.seat, vec3(sx, yBelt - 0.05f, c.eye.z - 0.38f), vec3(0.5f, 0.68f, 0.12f));
    in.box(pal.seat, vec3(sx, yBelt + 0.36f, c.eye.z - 0.4f), vec3(0.26f, 0.18f, 0.1f));
  }
  // A rear bench appears only when the roof reaches more than 1 m behind the eye. Car0's roof ends
  // at -1.404, past -1.03, and gets one; Car1's ends at -0.752, short of -1.044, and doesn't.
  if (zRoofR < c.eye.z - 1.0f)
    in.box(pal.seat, vec3(0, yBelt - 0.1f, c.eye.z - 1.2f), vec3(v.w * 0.82f, 0.6f, 0.14f));
  in.box(pal.interior, vec3(0, yRoof - 0.03f, (zRoofF + zRoofR) / 2), vec3(rw * 2, 0.03f, zRoofF - zRoofR));
  m.addNode("Interior", in, root);

  // The bumper's face is 2 cm beyond the nose, so 2.5 cm puts the plate just in front of it; any
  // less would bury the picture.
  plate(m, root, "PlateFront", pal.plate, vec3(0, f.plateFrontY, zNose + 0.025f), true);
  plate(m, root, "PlateRear", pal.plate, vec3(0, f.plateRearY, zTail - 0.025f), false);
  return c;
}

// ---- buses and truck cabs: boxes with rounded roof edges ------------------------------------

struct BoxBody {
  float z0, z1;           // rear and front
  float sill, top, hw;    // underside, roof, half width
  // The lower edge has to be above the tops of the wheel arches, or the side quads beneath the
  // windows would fold over. City bus: arch top 0.5 + 0.6 = 1.1, window from 1.25.
  float winLow, winHigh;  // the side window band (heights); winLow >= winHigh for none
  float winZ0, winZ1;     // and its extent along z
  float corner;           // the roof edge's chamfer
  // Only used to raise the underside into arches; no wheels are made from it.
  std::vector<float> axles;
  float wheelY, archR;
};

// A box body lofted along z, with side windows in a band; its ends are left open for the caller.
void boxBody(MeshBuilder& b, const BoxBody& d, const Palette& pal, int paintMat) {
  const std::vector<float> zs = stations(d.z0, d.z1, 0.25f, d.axles, d.archR);
  std::vector<std::vector<vec3>> secs;
  const bool band = d.winHigh > d.winLow;
  // Without windows the two heights still exist, 1 cm apart at mid-height, so every section keeps
  // ten points and the edge numbers below stay valid.
  const float lo = band ? d.winLow : (d.sill + d.top) / 2, hi = band ? d.winHigh : lo + 0.01f;
  for (float z : zs) {
    const float yb = underside(z, d.sill, d.axles, d.wheelY, d.archR);
    const float w = d.hw, c = d.corner;
    // Ten points from the lower left, up, over the roof and down. Edges 1 and 7 are therefore the
    // window bands, 3 and 5 the chamfers, 4 the roof and 9 the underside.
    secs.push_back({{-w, yb, z}, {-w, lo, z}, {-w, hi, z}, {-w, d.top - c, z}, {-w + c, d.top, z},
                    {w - c, d.top, z}, {w, d.top - c, z}, {w, hi, z}, {w, lo, z}, {w, yb, z}});
  }
  b.loft(secs, -1, [&](int span, int edge) {
    const float z = (zs[size_t(span)] + zs[size_t(span) + 1]) / 2;
    // Glass is chosen by the span's midpoint, so the band begins and ends on a station, up to
    // about one step away from winZ0 and winZ1.
    if ((edge == 1 || edge == 7) && band && z > d.winZ0 && z < d.winZ1) return pal.glass;
    if (edge == 9) return pal.dark;
    return paintMat;
  });
  // Window pillars about every 1.4 m.
  if (band) {
    // Rounding down makes the gaps 1.4 m or wider. City bus: 11.15 / 1.4 gives 7 gaps of 1.59 m
    // and 8 pillars a side. A truck cab's 1 m window gives 0, raised to 1, so both ends still get
    // a pillar and nothing is divided by zero.
    const int n = std::max(1, int((d.winZ1 - d.winZ0) / 1.4f));
    for (int i = 0; i <= n; ++i) {
      const float z = d.winZ0 + (d.winZ1 - d.winZ0) * float(i) / float(n);
      for (float s : {-1.0f, 1.0f}) b.box(pal.trim, vec3(s * (d.hw + 0.01f), (lo + hi) / 2, z), vec3(0.03f, hi - lo, 0.09f));
    }
  }
}

// An end of a box body: a panel with an optional glass band (the windscreen) between `glassLow`
// and `glassHigh`; `facing` +1 for the front.
void boxEnd(MeshBuilder& b, const BoxBody& d, float z, float facing, const Palette& pal, int paintMat, float glassLow,
            float glassHigh, float sill) {
  const float w = d.hw, c = d.corner;
  auto panel = [&](int mat, float x0, float y0, float x1, float y1) {
    // An empty or inverted rectangle is skipped, so callers may pass heights that leave nothing to
    // draw.
    if (y1 <= y0 || x1 <= x0) return;
    b.quad(mat, vec3(x0, y0, z), vec3(x0, y1, z), vec3(x1, y1, z), vec3(x1, y0, z));
    // quad() fixes the winding from the normal it computes; make it face outwards.
    Primitive& p = b.primitive(mat);
    // Relies on quad() having just appended four vertices and six indices to this material's
    // primitive; the last four normals and last six indices are taken to be that quad.
    for (size_t i = p.normals.size() - 4; i < p.normals.size(); ++i) p.normals[i] = vec3(0, 0, facing);
    auto& ix = p.indices;
    const size_t k = ix.size() - 6;
    // Tests the winding of the indices as written and swaps two corners in both triangles if it
    // faces inwards, so one corner order serves the front and the rear.
    const vec3 n = glm::cross(p.positions[ix[k + 1]] - p.positions[ix[k]], p.positions[ix[k + 2]] - p.positions[ix[k]]);
    if (glm::dot(n, vec3(0, 0, facing)) < 0) {
      std::swap(ix[k + 1], ix[k + 2]);
      std::swap(ix[k + 4], ix[k + 5]);
    }
  };
  // Passing equal heights, as truckCab does for the rear wall, gives a plain panel.
  const bool glassBand = glassHigh > glassLow;
  const float pillar = 0.1f;
  // Five panels round the glass: below, the glass itself, a 10 cm pillar at each side and the
  // strip above. They share edges without overlapping, so coplanar faces don't flicker.
  if (glassBand) {
    panel(paintMat, -w, sill, w, glassLow);
    panel(pal.glass, -w + pillar, glassLow, w - pillar, glassHigh);
    panel(paintMat, -w, glassLow, -w + pillar, glassHigh);
    panel(paintMat, w - pillar, glassLow, w, glassHigh);
    panel(paintMat, -w, glassHigh, w, d.top - c);
  } else {
    panel(paintMat, -w, sill, w, d.top - c);
  }
  // Above this height the box narrows by the chamfer, so the top strip is shorter and the two
  // triangles below fill its corners.
  panel(paintMat, -w + c, d.top - c, w - c, d.top);
  // The chamfer corners.
  for (float s : {-1.0f, 1.0f}) {
    const vec3 a(s * w, d.top - c, z), bb(s * (w - c), d.top - c, z), cc(s * (w - c), d.top, z);
    Primitive& p = b.primitive(paintMat);
    const vec3 n(0, 0, facing);
    const uint32_t i = uint32_t(p.positions.size());
    for (const vec3& q : {a, bb, cc}) {
      p.positions.push_back(q);
      p.normals.push_back(n);
      p.uvs.push_back(vec2(0));
    }
    // The right corner is the left one mirrored, which reverses its winding, so each is tested on
    // its own.
    if (glm::dot(glm::cross(bb - a, cc - a), n) > 0) p.indices.insert(p.indices.end(), {i, i + 1, i + 2});
    else p.indices.insert(p.indices.end(), {i, i + 2, i + 1});
  }
}

// A door on the kerb side (+x): glass leaves in a dark frame, standing just proud of the body.
void door(Model& m, int root, const char* name, const Palette& pal, float hw, float z0, float z1, float y0, float y1) {
  MeshBuilder d;
  // The frame's bars stand from 3 mm inside the body's side to 2.7 cm outside it. The glass lies
  // from 2 to 12 mm outside, behind the frame's face but clear of the painted side.
  const float x = hw + 0.012f, mid = (z0 + z1) / 2;
  d.box(pal.trim, vec3(x, (y0 + y1) / 2, z0), vec3(0.03f, y1 - y0, 0.08f));
  d.box(pal.trim, vec3(x, (y0 + y1) / 2, z1), vec3(0.03f, y1 - y0, 0.08f));
  d.box(pal.trim, vec3(x, (y0 + y1) / 2, mid), vec3(0.03f, y1 - y0, 0.05f));
  d.box(pal.trim, vec3(x, y0, mid), vec3(0.03f, 0.08f, z1 - z0));
  d.box(pal.trim, vec3(x, y1, mid), vec3(0.03f, 0.08f, z1 - z0));
  d.box(pal.trim, vec3(x, y0 + (y1 - y0) * 0.45f, mid), vec3(0.03f, 0.06f, z1 - z0));
  d.box(pal.glass, vec3(x - 0.005f, (y0 + y1) / 2, mid), vec3(0.01f, y1 - y0, z1 - z0));
  m.addNode(name, d, root);
}

// Builds both buses from one box body; the coach flag picks the heights of floor, windows and
// roof, the chamfer, the doors and the third arch. Body and interior are separate builders, and
// each door is a node of its own.
Cabin busBody(Model& m, int root, const Look& v, const Palette& pal) {
  const bool coach = v.kind == Kind::Coach;
  const float base = v.r + 0.1f;
  BoxBody d;
  d.z0 = -v.l / 2;
  d.z1 = v.l / 2;
  d.sill = coach ? 0.45f : 0.32f;
  // For Bus0 the roof is at 0.6 + 3.0 - 0.2 = 3.4; the 0.2 m roof unit added further down brings
  // it to 3.6, the full height of the table's box.
  d.top = base + v.h - (coach ? 0.08f : 0.2f);
  d.hw = v.w / 2;
  d.winLow = coach ? 1.95f : 1.25f;
  d.winHigh = d.top - (coach ? 0.35f : 0.3f);
  d.winZ0 = d.z0 + 0.6f;
  d.winZ1 = d.z1 - 0.25f;
  d.corner = coach ? 0.3f : 0.18f;
  d.axles = {v.front, v.front - v.wheelbase};
  // Appended last, so axles[0] and axles[1] remain the front and the driven axle for the luggage
  // doors below.
  if (coach) d.axles.push_back(v.front - v.wheelbase - 1.3f);  // the tag axle's arch (no wheel collider)
  d.wheelY = v.r;
  d.archR = v.r + 0.1f;
  MeshBuilder body;
  boxBody(body, d, pal, pal.paint);
  const float wsLow = coach ? 1.35f : 0.95f, wsHigh = d.top - (coach ? 0.25f : 0.22f);
  boxEnd(body, d, d.z1, 1, pal, pal.paint, wsLow, wsHigh, d.sill);
  // The rear panel starts 15 cm above the sill; the bumper box, from 10 to 50 cm above it, covers
  // that lower edge.
  boxEnd(body, d, d.z0, -1, pal, pal.paint, d.winLow + 0.1f, d.winHigh - 0.1f, d.sill + 0.15f);
  // A dark band under the windows, bumpers, roof units.
  for (float s : {-1.0f, 1.0f}) body.box(pal.trim, vec3(s * (d.hw + 0.004f), d.winLow - 0.06f, 0), vec3(0.01f, 0.08f, v.l - 0.4f));
  body.box(pal.trim, vec3(0, d.sill + 0.2f, d.z1 + 0.04f), vec3(v.w, 0.34f, 0.1f));
  body.box(pal.trim, vec3(0, d.sill + 0.3f, d.z0 - 0.04f), vec3(v.w, 0.4f, 0.1f));
  body.box(pal.paint, vec3(0, d.top + 0.1f, -v.l * 0.2f), vec3(v.w * 0.7f, 0.2f, 2.4f));
  body.box(pal.trim, vec3(0, d.top + 0.02f, v.l * 0.15f), vec3(v.w * 0.5f, 0.05f, 1.2f));
  // The destination sign over the windscreen.
  body.box(pal.trim, vec3(0, wsHigh + 0.12f, d.z1 + 0.005f), vec3(v.w * 0.7f, 0.18f, 0.01f));
  // Seams start 1 m behind the front axle and stop 1.2 m before the next one, clear of both
  // arches: for Bus1 at z = 2.4, 0.8 and -0.8.
  if (coach)  // luggage bay doors
    for (float s : {-1.0f, 1.0f})
      for (float z = d.axles[0] - 1.0f; z > d.axles[1] + 1.2f; z -= 1.6f)
        body.box(pal.trim, vec3(s * (d.hw + 0.004f), (d.sill + d.winLow) / 2 + 0.1f, z), vec3(0.01f, d.winLow - d.sill - 0.5f, 0.03f));
  for (float s : {-1.0f, 1.0f}) {  // mirrors on long arms
    const vec3 tip(s * (d.hw + 0.45f), wsHigh - 0.1f, d.z1 + 0.15f);
    beam(body, pal.trim, vec3(s * d.hw, wsHigh, d.z1 - 0.1f), tip + vec3(0, 0.2f, 0), 0.04f);
    body.box(pal.trim, tip, vec3(0.18f, 0.42f, 0.1f));
    body.box(pal.chrome, tip + vec3(0, 0, -0.052f), vec3(0.15f, 0.38f, 0.005f));
  }
  const Fittings f = fittings(v);
  lamps(body, pal.headLens, f.headX, f.headY, d.z1 + 0.01f, f.headSize, 0);
  lamps(body, pal.brakeLens, f.brakeX, f.rearY, d.z0 - 0.01f, f.rearSize, 0);
  lamps(body, pal.reverseLens, f.reverseX, f.rearY, d.z0 - 0.01f, vec3(0.12f, 0.12f, 0.06f), 0);
  addBody(m, root, body, pal);

  if (coach) {
    door(m, root, "DoorFront", pal, d.hw, d.z1 - 1.5f, d.z1 - 0.45f, d.sill + 0.1f, d.winHigh);
  } else {
    door(m, root, "DoorFront", pal, d.hw, d.z1 - 1.6f, d.z1 - 0.35f, d.sill + 0.05f, d.winHigh);
    door(m, root, "DoorMiddle", pal, d.hw, -0.9f, 0.35f, d.sill + 0.05f, d.winHigh);
  }

  Cabin c;
  // For Bus0 the eye comes to z = 6 - 1.35 = 4.65 and the steering wheel to y = 1.85, z = 5.15.
  // The rake of 58 degrees lays the wheel much flatter than a car's 24.
  c.eye = vec3(-v.w * 0.24f, coach ? 2.55f : 2.4f, d.z1 - 1.35f);
  c.wheel = vec3(c.eye.x, c.eye.y - 0.55f, c.eye.z + 0.5f);
  c.rake = 58;
  MeshBuilder in;
  // The floor height carries the passenger seats, while the driver's seat follows the eye; raising
  // one doesn't move the other.
  const float floorY = coach ? 1.6f : 0.75f;
  in.box(pal.interior, vec3(0, floorY - 0.05f, 0), vec3(v.w - 0.1f, 0.1f, v.l - 0.3f));
  in.box(pal.interior, vec3(0, d.top - 0.05f, 0), vec3(v.w - 0.1f, 0.05f, v.l - 0.3f));
  in.box(pal.interior, vec3(-0.3f, wsLow - 0.12f, d.z1 - 0.45f), vec3(v.w * 0.7f, 0.3f, 0.6f));  // dashboard
  // The driver's console, high in front of the wheel as in a real bus.
  in.box(pal.interior, vec3(c.eye.x, (c.eye.y - 0.5f + wsLow) / 2, c.wheel.z + 0.35f), vec3(1.1f, c.eye.y - 0.5f - wsLow, 0.5f));
  in.box(pal.trim, vec3(c.eye.x, c.eye.y - 0.47f, c.wheel.z + 0.3f), vec3(0.6f, 0.08f, 0.3f));
  for (float s : {-1.0f, 1.0f})
    in.box(pal.interior, vec3(s * (d.hw - 0.04f), (d.sill + d.winLow) / 2, 0), vec3(0.04f, d.winLow - d.sill, v.l - 0.3f));
  // Driver's seat, then rows of passenger seats.
  in.box(pal.seat, vec3(c.eye.x, c.eye.y - 0.75f, c.eye.z - 0.15f), vec3(0.55f, 0.15f, 0.5f));
  in.box(pal.seat, vec3(c.eye.x, c.eye.y - 0.35f, c.eye.z - 0.45f), vec3(0.55f, 0.75f, 0.12f));
  for (float z = d.z1 - 3.0f; z > d.z0 + 1.0f; z -= 0.9f)
    for (float s : {-1.0f, 1.0f}) {
      // The city bus's middle door spans z = -0.9 to 0.35. Its rows fall at 3.0, 2.1, 1.2, 0.3,
      // -0.6 and so on, so the two at 0.3 and -0.6 lose their seats on the door side.
      if (!coach && s > 0 && z > -1.2f && z < 0.6f) continue;  // the middle door's standing room
      in.box(pal.seat, vec3(s * 0.75f, floorY + 0.45f, z), vec3(0.9f, 0.12f, 0.45f));
      in.box(pal.seat, vec3(s * 0.75f, floorY + 0.8f, z - 0.22f), vec3(0.9f, 0.65f, 0.1f));
    }
  m.addNode("Interior", in, root);

  // The front bumper reaches 9 cm past the body, so the plate at 10 cm stands 1 cm clear of it.
  plate(m, root, "PlateFront", pal.plate, vec3(0, f.plateFrontY, d.z1 + 0.1f), true);
  plate(m, root, "PlateRear", pal.plate, vec3(0, f.plateRearY, d.z0 - 0.1f), false);
  return c;
}

// The cab of the box truck and of the tractor: a tall box over the front axle, its windscreen in
// front, side windows in the doors.
Cabin truckCab(MeshBuilder& body, MeshBuilder& in, const Look& v, const Palette& pal, float zFront, float length,
               float top) {
  // Fills the caller's two builders and adds no nodes: the caller puts the cargo box or chassis
  // into the same body builder first, and only then splits off the paint.
  BoxBody d;
  d.z1 = zFront;
  d.z0 = zFront - length;
  d.sill = 0.55f;
  d.top = top;
  d.hw = v.w / 2;
  d.winLow = 1.75f;
  d.winHigh = top - 0.45f;
  d.winZ0 = zFront - 1.25f;
  d.winZ1 = zFront - 0.25f;
  d.corner = 0.22f;
  // Only the front axle lies under the cab; the rear axle is behind it and needs no arch here.
  d.axles = {v.front};
  d.wheelY = v.r;
  d.archR = v.r + 0.1f;
  boxBody(body, d, pal, pal.paint);
  const float wsLow = 1.7f, wsHigh = top - 0.35f;
  boxEnd(body, d, d.z1, 1, pal, pal.paint, wsLow, wsHigh, d.sill);
  boxEnd(body, d, d.z0, -1, pal, pal.paint, 0, 0, d.sill);
  body.box(pal.trim, vec3(0, 0.75f, d.z1 + 0.05f), vec3(v.w, 0.4f, 0.12f));       // bumper
  body.box(pal.trim, vec3(0, 1.25f, d.z1 + 0.01f), vec3(v.w * 0.6f, 0.35f, 0.02f));  // grille
  for (float s : {-1.0f, 1.0f}) {
    body.box(pal.trim, vec3(s * (d.hw - 0.3f), 0.9f, d.z1 - 1.0f), vec3(0.5f, 0.08f, 0.3f));  // step
    const vec3 tip(s * (d.hw + 0.42f), wsHigh - 0.2f, d.z1 - 0.2f);
    beam(body, pal.trim, vec3(s * d.hw, wsHigh - 0.1f, d.z1 - 0.35f), tip + vec3(0, 0.2f, 0), 0.04f);
    body.box(pal.trim, tip, vec3(0.16f, 0.45f, 0.09f));
    body.box(pal.chrome, tip + vec3(0, 0, -0.047f), vec3(0.13f, 0.4f, 0.005f));
  }
  Cabin c;
  c.eye = vec3(-v.w * 0.22f, 2.45f, d.z1 - 0.95f);
  c.wheel = vec3(c.eye.x, c.eye.y - 0.55f, c.eye.z + 0.4f);
  c.rake = 50;
  // Centre and height are both derived from two levels, so the box runs exactly from y = 1.2 to
  // half a metre below the eye, 1.95, and doesn't block the driver's view.
  in.box(pal.interior, vec3(0, (c.eye.y - 0.5f + 1.2f) / 2, d.z1 - 0.35f), vec3(v.w - 0.1f, c.eye.y - 0.5f - 1.2f, 0.5f));  // dashboard
  in.box(pal.trim, vec3(c.eye.x, c.eye.y - 0.47f, c.wheel.z + 0.25f), vec3(0.6f, 0.08f, 0.25f));
  in.box(pal.interior, vec3(0, d.top - 0.05f, d.z1 - length / 2), vec3(v.w - 0.1f, 0.05f, length - 0.1f));
  in.box(pal.interior, vec3(0, 1.05f, d.z1 - length / 2), vec3(v.w - 0.1f, 0.1f, length - 0.1f));
  in.box(pal.interior, vec3(0, (top + 1.1f) / 2, d.z0 + 0.06f), vec3(v.w - 0.1f, top - 1.1f, 0.05f));
  for (float s : {-1.0f, 1.0f}) {
    in.box(pal.interior, vec3(s * (d.hw - 0.04f), (d.sill + d.winLow) / 2 + 0.3f, d.z1 - length / 2),
           vec3(0.04f, d.winLow - d.sill - 0.4f, length - 0.1f));
    in.box(pal.seat, vec3(s * v.w * 0.22f, c.eye.y - 0.75f, c.eye.z - 0.15f), vec3(0.55f, 0.15f, 0.5f));
    in.box(pal.seat, vec3(s * v.w * 0.22f, c.eye.y - 0.35f, c.eye.z - 0.45f), vec3(0.55f, 0.75f, 0.12f));
  }
  return c;
}

Cabin boxTruck(Model& m, int root, const Look& v, const Palette& pal) {
  const float base = v.r + 0.1f, top = base + v.h;
  MeshBuilder body, in;
  // The cab takes z = 4.0 back to 1.9 and has its own roof height of 3.05, lower than the cargo
  // box's 3.95.
  const Cabin c = truckCab(body, in, v, pal, v.l / 2, 2.1f, 3.05f);
  // The cargo box, white with a band, on a dark chassis.
  const int boxMat = m.addMaterial(matte("CargoBox", "#EDEDEA", 0.55f));
  // The cargo box starts 2.25 m behind the nose, which leaves a 15 cm gap behind the 2.1 m cab.
  const float z0 = -v.l / 2, z1 = v.l / 2 - 2.25f;
  body.box(boxMat, vec3(0, (1.1f + top) / 2, (z0 + z1) / 2), vec3(v.w, top - 1.1f, z1 - z0));
  for (float s : {-1.0f, 1.0f}) body.box(pal.paint, vec3(s * (v.w / 2 + 0.004f), 1.55f, (z0 + z1) / 2), vec3(0.01f, 0.25f, z1 - z0 - 0.2f));
  body.box(pal.dark, vec3(0, 0.85f, 0), vec3(1.0f, 0.25f, v.l - 0.4f));
  body.box(pal.trim, vec3(0, (1.1f + top) / 2, z0 - 0.005f), vec3(0.04f, top - 1.2f, 0.01f));  // the rear doors' seam
  body.box(pal.trim, vec3(0, 0.75f, z0 + 0.05f), vec3(v.w - 0.1f, 0.18f, 0.1f));
  for (float s : {-1.0f, 1.0f}) {
    body.box(pal.trim, vec3(s * (v.w / 2 - 0.25f), 1.15f, v.front - v.wheelbase), vec3(0.45f, 0.06f, 1.2f));  // mudguards
    body.box(pal.chrome, vec3(s * 0.5f, 0.85f, (v.front + v.front - v.wheelbase) / 2), vec3(0.4f, 0.4f, 1.0f));  // tanks
  }
  const Fittings f = fittings(v);
  lamps(body, pal.headLens, f.headX, f.headY, v.l / 2 + 0.01f, f.headSize, 0);
  lamps(body, pal.brakeLens, f.brakeX, f.rearY, z0 - 0.01f, f.rearSize, 0);
  lamps(body, pal.reverseLens, f.reverseX, f.rearY, z0 - 0.01f, vec3(0.12f, 0.12f, 0.06f), 0);
  // Runs after all body parts are in, because paint added later would miss the "Paint" node.
  addBody(m, root, body, pal);
  m.addNode("Interior", in, root);
  plate(m, root, "PlateFront", pal.plate, vec3(0, f.plateFrontY, v.l / 2 + 0.12f), true);
  plate(m, root, "PlateRear", pal.plate, vec3(0, f.plateRearY, z0 - 0.11f), false);
  return c;
}

Cabin tractor(Model& m, int root, const Look& v, const Palette& pal) {
  // For Truck1 the front is at 3.0, the cab's back at 0.4 and the chassis end at -4.0. These have
  // to agree with the tractor branch of fittings(), which litLamps uses.
  const float zFront = v.front + 1.1f, cabL = 2.6f;
  MeshBuilder body, in;
  const Cabin c = truckCab(body, in, v, pal, zFront, cabL, 3.5f);
  const float zCab0 = zFront - cabL, zEnd = zCab0 - 4.4f;
  // 0.24 m tall and centred at 3.62, so it rests on the cab's roof at 3.5.
  body.box(pal.paint, vec3(0, 3.62f, zFront - 1.4f), vec3(v.w - 0.2f, 0.24f, 1.8f));  // roof deflector
  for (float s : {-1.0f, 1.0f}) {
    body.box(pal.dark, vec3(s * 0.45f, 0.7f, (zCab0 + zEnd) / 2), vec3(0.18f, 0.3f, zCab0 - zEnd));  // frame rails
    body.box(pal.trim, vec3(s * (v.w / 2 - 0.22f), 1.12f, v.front - v.wheelbase), vec3(0.5f, 0.06f, 1.25f));  // mudguards
    body.box(pal.chrome, vec3(s * 0.95f, 0.8f, zCab0 - 0.55f), vec3(0.5f, 0.55f, 0.9f));  // fuel tanks
    body.cylinder(pal.chrome, trs(vec3(s * 0.95f, 2.7f, zCab0 - 0.12f), vec3(0), vec3(0.14f, 2.2f, 0.14f)), 12);  // stacks
  }
  body.cylinder(pal.dark, trs(vec3(0, 1.17f, v.front - v.wheelbase + 0.3f), vec3(0), vec3(1.1f, 0.06f, 1.1f)), 20);  // fifth wheel
  body.box(pal.trim, vec3(0, 0.7f, zEnd + 0.05f), vec3(v.w - 0.2f, 0.16f, 0.1f));
  const Fittings f = fittings(v);
  lamps(body, pal.headLens, f.headX, f.headY, zFront + 0.01f, f.headSize, 0);
  // The rear lamps move 10 cm inwards here, beyond what fittings() gives; litLamps makes the same
  // shift.
  lamps(body, pal.brakeLens, f.brakeX - 0.1f, f.rearY, zEnd - 0.01f, f.rearSize, 0);
  lamps(body, pal.reverseLens, f.reverseX - 0.1f, f.rearY, zEnd - 0.01f, vec3(0.12f, 0.12f, 0.06f), 0);
  addBody(m, root, body, pal);
  m.addNode("Interior", in, root);
  plate(m, root, "PlateFront", pal.plate, vec3(0, f.plateFrontY, zFront + 0.12f), true);
  plate(m, root, "PlateRear", pal.plate, vec3(0, f.plateRearY, zEnd - 0.06f), false);
  return c;
}

// The lit lenses, a little proud of the dark ones, in three groups the vehicle switches.
void litLamps(const Look& v, const std::string& dir) {
  // A separate file with its own materials, so the lit lenses can be switched without touching the
  // body. All positions come from fittings() again, plus the adjustments the body builders make.
  Model m;
  const int head = m.addMaterial(lens("HeadLit", "#FFF4DA", true));
  const int brake = m.addMaterial(lens("BrakeLit", "#FF2A1A", true));
  const int rev = m.addMaterial(lens("ReverseLit", "#FFFFFF", true));
  const Fittings f = fittings(v);
  float zf = f.zFront, zr = f.zRear;
  // Undoes nothing but copies the inset of carBody's lenses. Buses and trucks set theirs 1 cm
  // outside the end instead and need no case here.
  if (v.kind <= Kind::Suv) {
    zf -= 0.04f;
    zr += 0.04f;
  }
  float bx = f.brakeX, rx = f.reverseX;
  if (v.kind == Kind::Tractor) {
    bx -= 0.1f;
    rx -= 0.1f;
  }
  MeshBuilder h, b, r;
  // Each lit lens is 1 cm bigger and shifted 6 mm outwards. On a car its face ends up 6 + 5 = 11
  // mm ahead of the dark one; on a heavy vehicle, whose dark lens is 1 cm further out, only 1 mm.
  // Less than that and the two faces would flicker.
  lamps(h, head, f.headX, f.headY, zf, f.headSize + vec3(0.01f), 0.006f);
  lamps(b, brake, bx, f.rearY, zr, f.rearSize + vec3(0.01f), -0.006f);
  lamps(r, rev, rx, f.rearY, zr, (heavy(v) ? vec3(0.12f, 0.12f, 0.06f) : vec3(0.1f, 0.08f, 0.06f)) + vec3(0.01f), -0.006f);
  // Off until LampGlow sees their lights on.
  for (auto& [name, mesh] : {std::pair<const char*, MeshBuilder*>{"Head", &h}, {"Brake", &b}, {"Reverse", &r}})
    m.node(m.addNode(name, *mesh)).active = false;
  m.save(dir + "/" + v.name + "_lamps.glb");
}

Cabin vehicleBody(const Look& v, const std::string& dir) {
  Model m;
  const Palette pal = palette(m, v.paint, v.kind == Kind::Sedan);
  // Minus one makes the vehicle's nodes roots of the file; parkedCars passes a real parent to the
  // same builder.
  const int root = -1;
  Cabin c;
  switch (v.kind) {
    case Kind::Hatch:
    case Kind::Sedan:
    case Kind::Suv: c = carBody(m, root, v, pal); break;
    case Kind::CityBus:
    case Kind::Coach: c = busBody(m, root, v, pal); break;
    case Kind::BoxTruck: c = boxTruck(m, root, v, pal); break;
    case Kind::Tractor: c = tractor(m, root, v, pal); break;
  }
  m.save(dir + "/" + v.name + ".glb");
  return c;
}

// ---- the trailer ----------------------------------------------------------------------------

void trailerBody(const std::string& dir) {
  Model m;
  const Palette pal = palette(m, "#D9D9D9", false);
  const int stripe = m.addMaterial(paint("Stripe", "#1F6FB2", 0.4f));
  // The origin is at the kingpin, on the ground, so the box reaches from 1 m ahead of it to 9 m
  // behind: zc = -4, half length 5.
  const float w = 2.5f, h = 3.0f, l = 10.0f, base = 1.2f, zc = -l / 2 + 1.0f;
  MeshBuilder b;
  b.box(pal.paint, vec3(0, base + h / 2 + 0.1f, zc), vec3(w, h - 0.2f, l));
  b.box(pal.trim, vec3(0, base + 0.05f, zc), vec3(w + 0.02f, 0.1f, l));
  b.box(pal.trim, vec3(0, base + h - 0.03f, zc), vec3(w + 0.02f, 0.06f, l + 0.02f));
  for (float s : {-1.0f, 1.0f}) {
    b.box(stripe, vec3(s * (w / 2 + 0.004f), base + 0.5f, zc), vec3(0.01f, 0.3f, l - 0.4f));
    // Ribs start half a metre from the rear at z = -8.5 and come every 1.2 m, eight a side, the
    // last at about -0.1.
    for (float z = zc - l / 2 + 0.5f; z <= zc + l / 2 - 0.4f; z += 1.2f)
      b.box(pal.trim, vec3(s * (w / 2 + 0.006f), base + h / 2, z), vec3(0.01f, h - 0.3f, 0.04f));  // ribs
    b.box(pal.dark, vec3(s * 0.45f, base - 0.15f, zc), vec3(0.15f, 0.3f, l - 0.2f));  // frame
    b.box(pal.trim, vec3(s * 0.9f, 0.65f, -1.6f), vec3(0.1f, 1.0f, 0.1f));          // landing legs
    b.box(pal.trim, vec3(s * 0.9f, 0.12f, -1.6f), vec3(0.25f, 0.05f, 0.25f));
    b.box(pal.trim, vec3(s * (w / 2 - 0.3f), 1.05f, -6.85f), vec3(0.55f, 0.06f, 2.2f));  // mudguards
  }
  b.box(pal.trim, vec3(0, base - 0.1f, -l + 0.95f), vec3(w, 0.2f, 0.1f));
  b.box(pal.trim, vec3(0, base + h / 2, -l + 0.99f), vec3(0.04f, h - 0.3f, 0.02f));  // door seam
  b.cylinder(pal.chrome, trs(vec3(0, base - 0.08f, 0), vec3(0), vec3(0.09f, 0.16f, 0.09f)), 10);  // kingpin
  const int brake = pal.brakeLens;
  for (float s : {-1.0f, 1.0f}) b.box(brake, vec3(s * 1.0f, base + 0.2f, -l + 0.94f), vec3(0.25f, 0.15f, 0.04f));
  addBody(m, -1, b, pal);
  plate(m, -1, "PlateRear", pal.plate, vec3(0, base + 0.2f, -l + 0.9f), false);
  m.save(dir + "/Trailer.glb");
  Model lit;
  const int bl = lit.addMaterial(lens("BrakeLit", "#FF2A1A", true));
  MeshBuilder g;
  // Repeats the position of the dark lens, 5 mm further back and 1 cm larger, so it hides the lens
  // beneath when switched on.
  for (float s : {-1.0f, 1.0f}) g.box(bl, vec3(s * 1.0f, base + 0.2f, -l + 0.935f), vec3(0.26f, 0.16f, 0.04f));
  lit.node(lit.addNode("Brake", g)).active = false;
  lit.save(dir + "/Trailer_lamps.glb");
}

// ---- wheels ---------------------------------------------------------------------------------

// The rim designs, seen from outside the wheel (+X here; left wheels are mirrored).
void rimDesign(MeshBuilder& b, int design, float rr, float w, int metalMat, int darkMat, int chromeMat, bool truck) {
  // For a 0.22 m tyre the face is 7 cm from the wheel's middle and the tyre's wall 11 cm, so the
  // rim looks recessed.
  const float face = w * 0.32f;  // the rim's face sits a little inside the tyre's outer wall
  // Because of this turn, each lathe profile below reads as (radius, distance outwards along the
  // axle).
  const mat4 axle = trs(vec3(0), vec3(0, 0, -90));  // lathe's Y onto +X
  // The barrel inside the tyre.
  b.lathe(darkMat, axle, {{rr * 0.98f, -w * 0.45f}, {rr * 0.98f, face - 0.01f}}, 24);
  auto spokes = [&](int n, float width, float depth, int mat, float angle0) {
    for (int i = 0; i < n; ++i) {
      const float a = angle0 + 360.0f * float(i) / float(n);
      // The spoke is moved out along Y first and then turned about the axle. It covers 0.07 to
      // 0.97 of the rim radius, and its outer side is flush with the rim's face.
      b.box(mat, trs(vec3(face - depth / 2, 0, 0), vec3(a, 0, 0)) * trs(vec3(0, rr * 0.52f, 0), vec3(0), vec3(depth, rr * 0.9f, width)));
    }
  };
  // Heavy wheels use 10 to 13, which share one case and differ in hole count, hub finish and the
  // metal passed in; a car's design 3 is the default case.
  switch (truck ? design + 10 : design) {
    case 0:  // five-spoke alloy
      b.lathe(darkMat, axle, {{0, face - 0.04f}, {rr * 0.95f, face - 0.04f}}, 24);
      spokes(5, rr * 0.32f, 0.04f, metalMat, 0);
      b.lathe(metalMat, axle, {{rr * 0.9f, face - 0.02f}, {rr, face}, {rr * 0.94f, face + 0.005f}}, 24);
      b.lathe(metalMat, axle, {{0, face + 0.015f}, {rr * 0.2f, face + 0.01f}, {rr * 0.22f, face - 0.02f}}, 16);
      break;
    case 1:  // many thin spokes, gunmetal
      b.lathe(darkMat, axle, {{0, face - 0.04f}, {rr * 0.95f, face - 0.04f}}, 24);
      spokes(10, rr * 0.1f, 0.035f, metalMat, 9);
      b.lathe(metalMat, axle, {{rr * 0.88f, face - 0.02f}, {rr, face}, {rr * 0.95f, face + 0.004f}}, 24);
      b.lathe(metalMat, axle, {{0, face + 0.01f}, {rr * 0.25f, face + 0.005f}, {rr * 0.27f, face - 0.02f}}, 16);
      break;
    case 2:  // steel wheel with a chrome hub cap
      b.lathe(darkMat, axle, {{0, face - 0.005f}, {rr * 0.7f, face}, {rr * 0.9f, face - 0.03f}, {rr, face - 0.01f}}, 24);
      // The holes are dark discs 4 mm thick laid on the steel, not openings, which keeps the disc
      // a plain lathe.
      for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(22.5f + 45.0f * float(i));
        b.cylinder(darkMat, trs(vec3(face + 0.002f, std::cos(a) * rr * 0.62f, std::sin(a) * rr * 0.62f), vec3(0, 0, -90),
                                vec3(rr * 0.16f, 0.004f, rr * 0.16f)), 10);
      }
      b.lathe(chromeMat, axle, {{0, face + 0.03f}, {rr * 0.3f, face + 0.02f}, {rr * 0.4f, face}}, 20);
      break;
    default:  // polished deep dish, six wide spokes
      b.lathe(chromeMat, axle, {{rr * 0.75f, face - 0.06f}, {rr * 0.92f, face - 0.01f}, {rr, face + 0.01f}, {rr * 0.96f, face + 0.015f}}, 24);
      b.lathe(darkMat, axle, {{0, face - 0.07f}, {rr * 0.8f, face - 0.07f}}, 24);
      spokes(6, rr * 0.26f, 0.05f, chromeMat, 30);
      b.lathe(chromeMat, axle, {{0, face - 0.01f}, {rr * 0.18f, face - 0.015f}, {rr * 0.2f, face - 0.05f}}, 16);
      break;
    case 10:  // truck: steel disc with hand holes and ten nuts
    case 11:
    case 12:
    case 13: {
      b.lathe(metalMat, axle, {{0, face - 0.02f}, {rr * 0.45f, face - 0.02f}, {rr * 0.75f, face - 0.06f}, {rr * 0.92f, face - 0.06f}, {rr, face}}, 24);
      const int holes = design == 1 ? 10 : 6;
      for (int i = 0; i < holes; ++i) {
        const float a = glm::radians(360.0f * float(i) / float(holes));
        b.cylinder(darkMat, trs(vec3(face - 0.045f, std::cos(a) * rr * 0.62f, std::sin(a) * rr * 0.62f), vec3(0, 0, -90),
                                vec3(rr * 0.15f, 0.004f, rr * 0.2f)), 8);
      }
      // Nut size is fixed at 3.5 cm, while the circle they sit on scales with the rim.
      for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(36.0f * float(i));
        b.cylinder(chromeMat, trs(vec3(face - 0.005f, std::cos(a) * rr * 0.33f, std::sin(a) * rr * 0.33f), vec3(0, 0, -90),
                                  vec3(0.035f, 0.035f, 0.035f)), 6);
      }
      b.lathe(design == 3 ? chromeMat : darkMat, axle, {{0, face + 0.04f}, {rr * 0.2f, face + 0.03f}, {rr * 0.24f, face - 0.02f}}, 16);
      break;
    }
  }
}

// Indexed by rim design, so each list needs as many entries as addWheel and wheelMats have
// designs.
const char* kRimColours[4] = {"#C8CCD0", "#4A4F55", "#1C1E20", "#E8ECEF"};
const char* kTruckRimColours[4] = {"#D0D2D4", "#A8AEB4", "#B03030", "#E8ECEF"};

struct WheelMats {
  int tyre, side, dark, chrome, rims[4];
};

// Called once per model; the parked cars' four wheels all use the result, so their materials are
// shared.
WheelMats wheelMats(Model& m, bool truck) {
  WheelMats w;
  w.tyre = m.addMaterial(matte("Tyre", "#141516", 0.9f));
  w.side = m.addMaterial(matte("Sidewall", "#232527", 0.85f));
  w.dark = m.addMaterial(matte("RimShadow", "#101112", 0.7f));
  w.chrome = m.addMaterial(metal("PolishedRim", "#E6E9EC", 0.08f));
  for (int d = 0; d < 4; ++d)
    w.rims[d] = m.addMaterial(truck ? paint("Rim" + std::to_string(d), kTruckRimColours[d], 0.4f, 0.6f)
                                    : metal("Rim" + std::to_string(d), kRimColours[d], d == 1 ? 0.45f : 0.3f));
  return w;
}

// A wheel's nodes under `parent` at `at`: "Tyre" and the rim designs "Rim0".."Rim3" (only Rim0
// active), or just Rim0 with `oneRim`.
void addWheel(Model& m, const WheelMats& mats, int parent, vec3 at, float r, float w, bool truck, bool left, bool oneRim) {
  // The rim takes 64 % of a car wheel's radius and 58 % of a heavy one: 0.192 m of Car0's 0.30,
  // 0.29 m of a 0.50 m truck wheel.
  const float rr = r * (truck ? 0.58f : 0.64f);
  const mat4 axle = trs(vec3(0), vec3(0, 0, -90));
  // Everything is modelled with the outside at +X; for a left wheel X is mirrored before the move,
  // so its rim faces -X and its position isn't mirrored too.
  const mat4 place = glm::translate(mat4(1), at) * (left ? glm::scale(mat4(1), vec3(-1, 1, 1)) : mat4(1));
  MeshBuilder t;
  t.lathe(mats.side, axle, {{rr * 0.97f, -w / 2}, {r * 0.9f, -w / 2}}, 32);
  // The tread joins the two sidewalls at 0.9 r, and its shoulders round off towards the full
  // radius over the middle half of the width.
  t.lathe(mats.tyre, axle, {{r * 0.9f, -w / 2}, {r * 0.98f, -w * 0.42f}, {r, -w * 0.25f}, {r, w * 0.25f}, {r * 0.98f, w * 0.42f}, {r * 0.9f, w / 2}}, 32);
  t.lathe(mats.side, axle, {{r * 0.9f, w / 2}, {rr * 0.97f, w / 2}}, 32);
  // Tread blocks, so the spin shows.
  for (int i = 0; i < 24; ++i)
    t.box(mats.tyre, trs(vec3(0), vec3(360.0f * float(i) / 24.0f, 0, 0)) * trs(vec3(0, r + 0.004f, 0), vec3(0), vec3(w * 0.8f, 0.012f, r * 0.08f)));
  // The wheel is built at the origin and copied once under the placing transform, so mirror and
  // offset apply equally to tyre and tread blocks.
  MeshBuilder tm;
  tm.append(t, place);
  m.addNode("Tyre", tm, parent);
  for (int d = 0; d < (oneRim ? 1 : 4); ++d) {
    MeshBuilder rb;
    rimDesign(rb, d, rr, w, mats.rims[d], mats.dark, mats.chrome, truck);
    MeshBuilder rm;
    rm.append(rb, place);
    const int n = m.addNode("Rim" + std::to_string(d), rm, parent);
    // All designs sit in the same place, so only one may be active at a time.
    m.node(n).active = d == 0;
  }
}

void wheel(const std::string& path, float r, float w, bool truck, bool left) {
  Model m;
  addWheel(m, wheelMats(m, truck), -1, vec3(0), r, w, truck, left, false);
  m.save(path);
}

// Parked cars: three body styles on the ParkedCar prop's 1.8 x 1.4 x 4.4 m box, their paint
// white so that each placement tints it ("Paint" under the style's node).
void parkedCars(const std::string& dir) {
  // The same Look rows as the drivable cars, but these never reach litLamps or cabins.json;
  // carBody's returned cabin is ignored.
  const Look styles[3] = {
      {"Hatch", Kind::Hatch, 1.78f, 1.3f, 4.1f, 0.31f, 1.52f, 2.55f, 1.3f, "#E6E6E6", 0.21f},
      {"Sedan", Kind::Sedan, 1.8f, 1.25f, 4.4f, 0.32f, 1.55f, 2.7f, 1.4f, "#E6E6E6", 0.22f},
      {"Estate", Kind::Suv, 1.82f, 1.35f, 4.4f, 0.33f, 1.56f, 2.7f, 1.4f, "#E6E6E6", 0.22f},
  };
  for (const Look& v : styles) {
    Model m;
    const Palette pal = palette(m, v.paint, false);
    // carBody and the wheels hang under this node, so "Paint" is found below the style's name.
    const int root = m.addNode(v.name);
    carBody(m, root, v, pal);
    const WheelMats wm = wheelMats(m, false);
    for (float zs : {v.front, v.front - v.wheelbase})
      for (float s : {-1.0f, 1.0f}) {
        // Gives WheelLF, WheelRF, WheelLR and WheelRR. Comparing floats for equality is exact
        // here, because the loop value is a copy of v.front.
        const int wn = m.addNode(std::string(s < 0 ? "WheelL" : "WheelR") + (zs == v.front ? "F" : "R"), root, vec3(s * v.track / 2, v.r, zs));
        // The wheel goes in at zero because its node already carries the position; passing it
        // again would move it twice.
        addWheel(m, wm, wn, vec3(0), v.r, v.tyre, false, s < 0, true);
      }
    std::string file = v.name;
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    m.save(dir + "/parked_" + file + ".glb");
  }
}

// The steering wheel, in the XY plane facing the driver (-Z), its column running forward (+Z).
void steeringWheel(const std::string& path, float radius) {
  Model m;
  const int grip = m.addMaterial(matte("Grip", "#1A1B1D", 0.7f));
  const int hub = m.addMaterial(matte("Hub", "#2A2C30", 0.5f));
  const int badge = m.addMaterial(metal("Badge", "#C0C4C8", 0.25f));
  MeshBuilder b;
  b.torus(grip, mat4(1), radius, radius * 0.09f, 32, 8);
  // Spokes to the right, the left and straight down; the top stays open so the instruments show
  // through.
  for (float a : {0.0f, 180.0f, 270.0f}) {
    const float rad = glm::radians(a);
    beam(b, hub, vec3(0), vec3(std::cos(rad), std::sin(rad), 0) * radius, radius * 0.09f);
  }
  // Turned 90 degrees about X so the cylinder's axis runs along Z. The hub spans z = -0.03 to
  // 0.07, and the badge sits on its driver's side, from -0.04 to -0.03.
  b.cylinder(hub, trs(vec3(0, 0, 0.02f), vec3(90, 0, 0), vec3(radius * 0.5f, 0.1f, radius * 0.5f)), 16);
  b.cylinder(badge, trs(vec3(0, 0, -0.035f), vec3(90, 0, 0), vec3(radius * 0.16f, 0.01f, radius * 0.16f)), 12);
  b.cylinder(hub, trs(vec3(0, 0, 0.17f), vec3(90, 0, 0), vec3(0.07f, 0.3f, 0.07f)), 10);  // column
  m.addNode("Wheel", b);
  m.save(path);
}

// "wheel_car_30" for a car wheel of radius 0.30 m; files add "_l" / "_r".
std::string wheelName(float r, bool truck) {
  // Rounded, not cut off: 0.52f isn't exactly 0.52, and truncating its hundredfold could name the
  // file 51. Radii that round to the same centimetre share a name.
  return std::string(truck ? "wheel_heavy_" : "wheel_car_") + std::to_string(int(std::lround(r * 100)));
}

}  // namespace

// The body is built before its JSON entry because it returns the cabin, and the wheels are written
// after the loop, once all sizes are known.
void makeVehicleModels(const std::string& dir) {
  // Where each body puts its driver: make_vehicles reads this for the dashboard camera and the
  // steering wheel of the templates.
  nlohmann::ordered_json cabins;
  struct WheelSize {
    float r, width;
    bool truck;
  };
  // Keyed by file name, which holds class and radius but not width. insert() keeps the first
  // entry, so vehicles sharing a wheel must also agree on tyre width or the first one's counts.
  std::map<std::string, WheelSize> wheels;  // vehicles of one wheel size share the file
  auto r3 = [](vec3 p) {
    // Rounds to the millimetre in double: a float such as 0.85f would otherwise be written with
    // its long binary tail.
    auto q = [](float x) { return std::round(double(x) * 1000.0) / 1000.0; };
    return nlohmann::ordered_json::array({q(p.x), q(p.y), q(p.z)});
  };
  for (const Look& v : kLooks) {
    const Cabin c = vehicleBody(v, dir);
    cabins[v.name] = {{"eye", r3(c.eye)}, {"steeringWheel", r3(c.wheel)}, {"rake", c.rake}};
    litLamps(v, dir);
    // Has to follow the assignment above, which replaces the vehicle's whole entry and would wipe
    // this key.
    cabins[v.name]["wheels"] = wheelName(v.r, heavy(v));
    wheels.insert({wheelName(v.r, heavy(v)), {v.r, v.tyre, heavy(v)}});
  }
  // Bus0 and Truck1 already give this name, so for now it changes nothing; it keeps the trailer's
  // wheel in the set if their sizes change.
  wheels.insert({wheelName(0.5f, true), {0.5f, 0.32f, true}});  // the trailer's
  for (const auto& [name, w] : wheels) {
    wheel(dir + "/" + name + "_l.glb", w.r, w.width, w.truck, true);
    wheel(dir + "/" + name + "_r.glb", w.r, w.width, w.truck, false);
  }
  trailerBody(dir);
  parkedCars(dir);
  steeringWheel(dir + "/steering_wheel_car.glb", 0.19f);
  steeringWheel(dir + "/steering_wheel_heavy.glb", 0.25f);
  // The ordered JSON type keeps keys in the order they were added, so the file follows the table's
  // order from run to run.
  const std::string text = cabins.dump(1) + "\n";
  writeFile(dir + "/cabins.json", std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace art
