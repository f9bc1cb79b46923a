// Unlit, alpha-blended: light shafts, flares, glass. "_TintColor" x texture; its alpha is the opacity.
#pragma queue transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform vec4 _MainTex_ST;
out vec2 v_uv;
void main() {
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = u_viewProj * u_model * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
uniform vec4 _Color;
out vec4 o_color;
void main() { o_color = _TintColor * _Color * texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)); }
#endif
