// Trails (skid marks): unlit, alpha-blended; "_Color" times the vertex colour, whose alpha is the
// fade along the trail. No depth writes, so a trail lying just above the road never hides it.
#pragma queue transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_viewProj * u_model * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec4 v_color;
uniform vec4 _Color;
out vec4 o_color;
void main() { o_color = _Color * v_color; }
#endif
