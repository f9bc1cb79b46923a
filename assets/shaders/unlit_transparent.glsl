// Unlit, alpha-blended, no depth writes. Light shafts, flares, glass: "_TintColor" x texture; its
// alpha is the opacity. VERTEX_COLOR (trails: skid marks, the wheel path): the vertex colour
// instead, whose alpha is the fade along the trail; with no depth writes a trail lying just above
// the road never hides it.
#pragma multi_compile _ VERTEX_COLOR
#pragma queue transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
#ifdef VERTEX_COLOR
layout(location = 3) in vec4 a_color;
out vec4 v_color;
#else
layout(location = 2) in vec2 a_uv;
uniform vec4 _MainTex_ST;
out vec2 v_uv;
#endif
void main() {
#ifdef VERTEX_COLOR
  v_color = a_color;
#else
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
  gl_Position = u_viewProj * u_model * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
out vec4 o_color;
#ifdef VERTEX_COLOR
in vec4 v_color;
void main() { o_color = _Color * v_color; }
#else
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
void main() { o_color = _TintColor * _Color * texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)); }
#endif
#endif
