// Light shafts: bright pixels smeared towards the sun's place on the screen ("_SunScreen": xy in
// 0..1, z 1 when the sun is in front of the camera).
#ifdef VERTEX
FULLSCREEN_TRIANGLE
#endif
#ifdef FRAGMENT
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _SunScreen;
uniform vec4 _ShaftColor;
uniform float _Intensity;
uniform float _Threshold;
uniform float _Length;
out vec4 o_color;
void main() {
  vec4 src = texture(_MainTex, v_uv);
  if (_SunScreen.z < 0.5) {
    o_color = src;
    return;
  }
  vec2 step = (_SunScreen.xy - v_uv) * _Length / 24.0;
  vec2 uv = v_uv;
  float sum = 0.0;
  float w = 1.0;
  for (int i = 0; i < 24; ++i) {
    vec3 c = texture(_MainTex, uv).rgb;
    sum += max(dot(c, vec3(0.3, 0.59, 0.11)) - _Threshold, 0.0) * w;
    w *= 0.94;
    uv += step;
  }
  o_color = vec4(src.rgb + _ShaftColor.rgb * sum * _Intensity / 24.0 * 4.0, src.a);
}
#endif
