// The standard lit surface: main colour x texture x vertex colour, ambient light, the sun with
// its shadow map, and up to 8 point or spot lights.
#pragma multi_compile UNLIT ALPHA_TEST EMISSION_MAP
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = normalize(u_normalMatrix * a_normal);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  v_shadow = u_shadowMatrix * world;
  gl_Position = u_viewProj * world;
}
#endif
#ifdef FRAGMENT
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
#ifdef EMISSION_MAP
uniform sampler2D _EmissionMap;
#endif
uniform vec3 u_ambient;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform float u_shadowSoft;
uniform float u_shadowTexel;
uniform int u_lightCount;
uniform vec4 u_lightPos[8];
uniform vec4 u_lightColor[8];
uniform vec4 u_lightSpot[8];
out vec4 o_color;

float sunShadow() {
  if (u_shadowStrength <= 0.0) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = 0.0;
  if (u_shadowSoft > 0.5) {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel, p.z));
    lit /= 9.0;
  } else {
    lit = texture(u_shadowMap, p);
  }
  return mix(1.0, lit, u_shadowStrength);
}

void main() {
  // Image rows run from the top; uv (0, 0) is the bottom-left of the picture.
  vec2 uv = vec2(v_uv.x, 1.0 - v_uv.y);
  vec4 base = _Color * v_color * texture(_MainTex, uv);
#ifdef ALPHA_TEST
  if (base.a < _Cutoff) discard;
#endif
  vec3 emission = _EmissionColor.rgb;
#ifdef EMISSION_MAP
  emission *= texture(_EmissionMap, uv).rgb;
#endif
#ifdef UNLIT
  o_color = base;
#else
  vec3 n = normalize(v_normal);
  vec3 light = u_ambient + u_sunColor * max(dot(n, u_sunDir), 0.0) * sunShadow();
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
    light += u_lightColor[i].rgb * max(dot(n, l), 0.0) * fall;
  }
  o_color = vec4(base.rgb * light + emission, base.a);
#endif
}
#endif
