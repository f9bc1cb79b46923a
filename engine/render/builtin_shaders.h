#pragma once
// Shaders the renderer itself needs (depth for shadows, copies, the overlay), so it works with no
// asset files at all. Same layout as shader files: both stages in one text.

namespace bp::builtin_shaders {

// With INSTANCED, casters of one mesh drawn together (the instance layout of the lit shader).
inline constexpr const char* kDepth = R"(
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
#ifdef INSTANCED
layout(location = 4) in mat4 a_model;
#else
uniform mat4 u_model;
#endif
uniform mat4 u_viewProj;
void main() {
#ifdef INSTANCED
  gl_Position = u_viewProj * a_model * vec4(a_position, 1.0);
#else
  gl_Position = u_viewProj * u_model * vec4(a_position, 1.0);
#endif
}
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = vec4(1.0); }
#endif
)";

inline constexpr const char* kCopy = R"(
#ifdef VERTEX
FULLSCREEN_TRIANGLE
#endif
#ifdef FRAGMENT
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv); }
#endif
)";

inline constexpr const char* kOverlay = R"(
#ifdef VERTEX
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
#endif
)";

// Anti-aliasing as a post-process (the quality levels without multisampling): edges found from
// the luma of the four diagonal neighbours, blurred along the edge. A picture of the frame's own
// size reads its neighbours as whole texels (cheaper than filtered taps on a software
// rasteriser, which pays for every tap of every pixel, edge or not); SCALED, a smaller picture
// is read between its texels, as it is stretched to the frame.
inline constexpr const char* kFxaa = R"(
#ifdef VERTEX
FULLSCREEN_TRIANGLE
#endif
#ifdef FRAGMENT
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 px = _MainTex_TexelSize.xy;
#ifdef SCALED
  vec3 m = texture(_MainTex, v_uv).rgb;
  float lNW = luma(texture(_MainTex, v_uv + vec2(-0.5, -0.5) * px).rgb);
  float lNE = luma(texture(_MainTex, v_uv + vec2(0.5, -0.5) * px).rgb);
  float lSW = luma(texture(_MainTex, v_uv + vec2(-0.5, 0.5) * px).rgb);
  float lSE = luma(texture(_MainTex, v_uv + vec2(0.5, 0.5) * px).rgb);
#else
  ivec2 t = ivec2(gl_FragCoord.xy);
  // Clamped at the picture's edges, as the filtered taps are.
  ivec2 lo = max(t - 1, ivec2(0)), hi = min(t + 1, ivec2(_MainTex_TexelSize.zw) - 1);
  vec3 m = texelFetch(_MainTex, t, 0).rgb;
  float lNW = luma(texelFetch(_MainTex, lo, 0).rgb);
  float lNE = luma(texelFetch(_MainTex, ivec2(hi.x, lo.y), 0).rgb);
  float lSW = luma(texelFetch(_MainTex, ivec2(lo.x, hi.y), 0).rgb);
  float lSE = luma(texelFetch(_MainTex, hi, 0).rgb);
#endif
  float lM = luma(m);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.0312, lMax * 0.125)) {
    o_color = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * px;
  vec3 a = 0.5 * (texture(_MainTex, v_uv - dir * (1.0 / 6.0)).rgb + texture(_MainTex, v_uv + dir * (1.0 / 6.0)).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(_MainTex, v_uv - dir * 0.5).rgb + texture(_MainTex, v_uv + dir * 0.5).rgb);
  float lB = luma(b);
  o_color = vec4(lB < lMin || lB > lMax ? a : b, 1.0);
}
#endif
)";

}  // namespace bp::builtin_shaders
