// A gradient sky: ground colour below the horizon, horizon colour at it, "_SkyTint" overhead, and
// a sun disc towards "_SunDirection" (xyz, the direction to the sun; w the disc's size) in
// "_SunColor". The scene's sun light follows both (the renderer passes them back as u_sun*), so
// the light, its shadows and the disc agree with the sky.
#ifdef VERTEX
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
  vec4 near = u_invViewProj * vec4(p, -1.0, 1.0);
  v_dir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec3 v_dir;
uniform vec4 _SkyTint;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunDisc;
uniform vec4 _Color;
out vec4 o_color;
void main() {
  vec3 d = normalize(v_dir);
  vec3 c = d.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyTint.rgb, pow(d.y, 0.6)) : mix(_HorizonColor.rgb, _GroundColor.rgb, min(-d.y * 6.0, 1.0));
  if (u_sunDisc > 0.0) {
    float s = dot(d, u_sunDir);
    vec3 sun = u_sunColor / max(max(u_sunColor.r, u_sunColor.g), max(u_sunColor.b, 1e-3));
    // The glow's powers multiplied out: cheaper than pow() on a software rasteriser.
    float s2 = max(s, 0.0) * max(s, 0.0), s4 = s2 * s2, s16 = s4 * s4 * s4 * s4, s64 = s16 * s16 * s16 * s16;
    c += sun * (smoothstep(1.0 - u_sunDisc, 1.0 - u_sunDisc * 0.5, s) + s64 * 0.4 + s4 * s2 * 0.12);
  }
  o_color = vec4(c * _Color.rgb, 1.0);
}
#endif
