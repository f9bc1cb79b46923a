// The standard lit surface, physically based (metallic-roughness, as glTF defines it): base colour
// (main colour x texture x vertex colour, sRGB), metallic and roughness (factors x the map's B and
// G), a normal map, emission; the sun with its shadow map, up to 8 point or spot lights, ambient
// light and reflections from the sky; tone mapped and written as sRGB.
#pragma multi_compile UNLIT ALPHA_TEST EMISSION_MAP METALLIC_MAP NORMAL_MAP
#pragma multi_compile SHADOWS SOFT_SHADOWS INSTANCED LOCAL_LIGHTS
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef INSTANCED
// Renderers drawn together: each instance's pose and tint.
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat3 a_normalMatrix;
layout(location = 11) in vec4 a_tint;
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
#endif
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SHADOWS
out vec4 v_shadow;
#endif
void main() {
#ifdef INSTANCED
  vec4 world = a_model * vec4(a_position, 1.0);
  v_normal = normalize(a_normalMatrix * a_normal);
  v_color = a_color * a_tint;
#else
  vec4 world = u_model * vec4(a_position, 1.0);
  v_normal = normalize(u_normalMatrix * a_normal);
  v_color = a_color;
#endif
  v_world = world.xyz;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifdef SHADOWS
  v_shadow = u_shadowMatrix * world;
#endif
  gl_Position = u_viewProj * world;
}
#endif
#ifdef FRAGMENT
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#ifdef SHADOWS
in vec4 v_shadow;
#endif
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Metallic;
uniform float _Roughness;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
#ifdef EMISSION_MAP
uniform sampler2D _EmissionMap;
#endif
#ifdef METALLIC_MAP
uniform sampler2D _MetallicRoughnessMap;
#endif
#ifdef NORMAL_MAP
uniform sampler2D _NormalMap;
uniform float _NormalScale;
#endif
uniform vec3 u_cameraPos;
uniform vec3 u_ambientUp;
uniform vec3 u_ambientDown;
uniform vec3 u_skyZenith;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;
uniform float u_exposure;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
#ifdef LOCAL_LIGHTS
uniform int u_lightCount;
uniform vec4 u_lightPos[8];
uniform vec4 u_lightColor[8];
uniform vec4 u_lightSpot[8];
#endif
out vec4 o_color;

const float PI = 3.14159265;

vec3 toLinear(vec3 c) { return c * c * (c * 0.2848 + 0.7152); }  // close to the sRGB curve, cheap
// c^(1/2.2) within 0.25/255, from square roots: pow() costs a log and an exponential per channel
// on a software rasteriser.
vec3 toSrgb(vec3 c) {
  vec3 x = clamp(c, 0.0, 1.0), s1 = sqrt(x), s2 = sqrt(s1), s3 = sqrt(s2);
  return clamp(0.94544189 * s1 + 0.12798294 * s2 - 0.02014612 * s3 - 0.05415420 * x, 0.0, 1.0);
}
// Filmic curve (a fit of ACES): highlights roll off instead of clipping.
vec3 toneMap(vec3 x) {
  x *= u_exposure;
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// The renderer picks the variant: SHADOWS where the object receives the sun's shadow, with
// SOFT_SHADOWS (3 x 3 filtered) at the levels that ask for it. A branch on a uniform would not
// save the taps on a software rasteriser, which runs both sides of it.
float sunShadow() {
#ifdef SHADOWS
  vec3 p = v_shadow.xyz / v_shadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef SOFT_SHADOWS
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel, p.z));
  lit /= 9.0;
#else
  float lit = texture(u_shadowMap, p);
#endif
  return mix(1.0, lit, u_shadowStrength);
#else
  return 1.0;
#endif
}

// The sky seen along `d` (linear), as the sky shader draws it, dimmed below the horizon.
vec3 skyAlong(vec3 d) {
  return d.y >= 0.0 ? mix(u_skyHorizon, u_skyZenith, sqrt(d.y)) : mix(u_skyHorizon, u_skyGround, min(-d.y * 4.0, 1.0));
}
// Light arriving from the sky over the hemisphere round `n` (diffuse ambient).
vec3 skyIrradiance(vec3 n) { return mix(u_ambientDown, u_ambientUp, n.y * 0.5 + 0.5); }

// Cook-Torrance with GGX distribution, Smith-Schlick visibility and Schlick's Fresnel. Light
// colours are irradiance at normal incidence, so a white Lambert surface shows the light's colour.
vec3 shade(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 diffuse, vec3 f0, float a2, float k) {
  float nl = max(dot(n, l), 0.0);
  if (nl <= 0.0) return vec3(0.0);
  vec3 h = normalize(l + v);
  float nh = max(dot(n, h), 0.0), nv = max(dot(n, v), 1e-4), vh = max(dot(v, h), 0.0);
  float d = nh * nh * (a2 - 1.0) + 1.0;
  float D = a2 / (PI * d * d);
  float vis = 0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
  float fv = 1.0 - vh, fv2 = fv * fv;
  vec3 F = f0 + (1.0 - f0) * (fv2 * fv2 * fv);
  return (diffuse * (1.0 - F) + PI * D * vis * F) * radiance * nl;
}

void main() {
  // Image rows run from the top; uv (0, 0) is the bottom-left of the picture.
  vec2 uv = vec2(v_uv.x, 1.0 - v_uv.y);
  vec4 base = _Color * v_color * texture(_MainTex, uv);
#ifdef ALPHA_TEST
  if (base.a < _Cutoff) discard;
#endif
#ifdef UNLIT
  o_color = base;
#else
  vec3 albedo = toLinear(base.rgb);
  float metallic = _Metallic;
  float rough = _Roughness;
#ifdef METALLIC_MAP
  vec4 mr = texture(_MetallicRoughnessMap, uv);
  metallic *= mr.b;
  rough *= mr.g;
#endif
  rough = clamp(rough, 0.04, 1.0);
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#ifdef NORMAL_MAP
  // Tangent frame from screen-space derivatives: no tangents needed in the mesh.
  vec3 dp1 = dFdx(v_world), dp2 = dFdy(v_world);
  vec2 du1 = dFdx(v_uv), du2 = dFdy(v_uv);
  vec3 t = dp1 * du2.y - dp2 * du1.y;
  vec3 b = dp2 * du1.x - dp1 * du2.x;
  float inv = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
  vec3 tn = texture(_NormalMap, uv).xyz * 2.0 - 1.0;
  tn.xy *= _NormalScale;
  // The engine's space is the mirror of glTF's, so the tangent frame is left-handed.
  n = normalize(mat3(t * inv, b * inv, n) * vec3(-tn.x, tn.y, tn.z));
#endif
  vec3 v = normalize(u_cameraPos - v_world);
  vec3 diffuse = albedo * (1.0 - metallic);
  vec3 f0 = mix(vec3(0.04), albedo, metallic);
  float a = rough * rough;
  float a2 = a * a;
  float k = (rough + 1.0) * (rough + 1.0) / 8.0;

  vec3 color = shade(n, v, u_sunDir, u_sunColor * sunShadow(), diffuse, f0, a2, k);
  // Only where a point or spot light reaches the object: a software rasteriser runs a loop's body
  // at least once even when the count is 0.
#ifdef LOCAL_LIGHTS
  for (int i = 0; i < 8; ++i) {
    if (i >= u_lightCount) break;
    vec3 d = u_lightPos[i].xyz - v_world;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float fall = clamp(1.0 - dist / u_lightPos[i].w, 0.0, 1.0);
    fall *= fall;
    if (u_lightSpot[i].w > -1.5) {
      float c = dot(-l, u_lightSpot[i].xyz);
      fall *= smoothstep(u_lightSpot[i].w, u_lightSpot[i].w + 0.05, c);
    }
    color += shade(n, v, l, u_lightColor[i].rgb * fall, diffuse, f0, a2, k);
  }
#endif

  // Ambient from the sky: diffuse from the hemisphere, specular from the sky along the reflected
  // ray, blurred towards the hemisphere as the surface gets rougher (an analytic fit of the
  // split-sum lookup stands in for a pre-filtered map).
  float nv = max(dot(n, v), 1e-4);
  vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022), c1 = vec4(1.0, 0.0425, 1.04, -0.04);
  vec4 r4 = rough * c0 + c1;
  float a004 = min(r4.x * r4.x, exp2(-9.28 * nv)) * r4.x + r4.y;
  vec2 ab = vec2(-1.04, 1.04) * a004 + r4.zw;
  vec3 envF = f0 * ab.x + ab.y;
  vec3 r = reflect(-v, n);
  vec3 env = mix(skyAlong(r), skyIrradiance(r), rough);
  color += diffuse * skyIrradiance(n) + env * envF;

  vec3 emission = _EmissionColor.rgb;
#ifdef EMISSION_MAP
  emission *= toLinear(texture(_EmissionMap, uv).rgb);
#endif
  color += emission;
  // Glass: the reflection is not dimmed by the pane's transparency, and panes seen edge-on
  // reflect more; written as the blend's straight alpha.
  float alpha = base.a;
  if (alpha < 1.0) {
    vec3 s = env * envF;
    float f = clamp(max(envF.r, max(envF.g, envF.b)), 0.0, 1.0);
    float covered = alpha + (1.0 - alpha) * f;
    color = ((color - s) * alpha + s) / max(covered, 1e-3);
    alpha = covered;
  }
  o_color = vec4(toSrgb(toneMap(color)), alpha);
#endif
}
#endif
