// Colour grading of the camera's picture: exposure, tint, contrast, saturation, gamma, an
// optional ACES filmic curve and a vignette. Keywords switch the costlier steps off.
#pragma multi_compile SaturN_ON SaturN_OFF
#pragma multi_compile Vignette_ON Vignette_OFF
#pragma multi_compile ACES_ON ACES_OFF
#ifdef VERTEX
FULLSCREEN_TRIANGLE
#endif
#ifdef FRAGMENT
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;  // tint added to the picture (0 = none)
uniform float _Exposure;
uniform float _Contrast;
uniform float _Saturation;
uniform float _Gamma;
uniform float _VignetteIntensity;
out vec4 o_color;

// A fitted ACES filmic curve, scaled so that mid grey stays about where it was.
vec3 aces(vec3 x) {
  x *= 0.6;
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec4 src = texture(_MainTex, v_uv);
  vec3 c = src.rgb * _Exposure + _Color.rgb;
  c = (c - 0.5) * _Contrast + 0.5;
#ifdef SaturN_ON
  float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(grey), c, _Saturation);
#endif
  c = max(c, 0.0);
#ifdef ACES_ON
  c = aces(c);
#endif
  c = pow(c, vec3(1.0 / max(_Gamma, 0.01)));
#ifdef Vignette_ON
  vec2 d = v_uv - 0.5;
  c *= clamp(1.0 - dot(d, d) * 2.0 * _VignetteIntensity, 0.0, 1.0);
#endif
  o_color = vec4(clamp(c, 0.0, 1.0), src.a);
}
#endif
