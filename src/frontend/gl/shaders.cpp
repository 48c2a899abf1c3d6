/*
 * Holds the GLSL text for three kinds of drawing: lit meshes, billboards placed in the world and
 * flat interface shapes. The vertex stages and the mesh fragment stage are complete strings, while
 * the billboard and interface fragment bodies stay private and come out through
 * billboardFragment() and uiFragment(), which put a fixed mode or shape in front. None of the text
 * carries a version line; that has to be added ahead of it. Each vertex output pairs by name and
 * type with a fragment input, and the attribute locations must agree with the vertex buffers.
 */
#include "frontend/gl/shaders.h"

#include <utility>

namespace tb::gl::shaders {

// The position goes out twice: vWorld after the model matrix, for the fog distance, and vLocal
// before it, so a surface pattern stays fixed to the object as it moves. Normals take their own
// matrix because uModel would tilt them wrongly under uneven scaling; the fragment stage
// normalises them. The alpha in aColor is a tint selector for the fragment stage and not an
// opacity.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vLocal = aPos;
  gl_Position = uViewProj * world;
}
)";

// Vertex alpha picks the tint: above 0.75 uBase, above 0.25 uSecond, else none, so 0.5 takes
// uSecond. Opacity comes from uBase.a alone, and patterns touch only parts with the uBase tint.
// Pattern 3 alternates by the parity of the cell numbers: cell (1, 0, 2) sums to 3 and gives 1.
// uSunDir points away from the sun and must have unit length, as it is not normalised here. Unlit
// surfaces skip the lighting but still get glow and fog. With fog from 10 to 30, a distance of 20
// blends half; the 0.001 floor prevents division by zero.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
uniform vec4 uBase;
uniform vec3 uSecond;
uniform vec4 uPatternColor;
uniform int uPattern;
uniform float uPatternScale;
uniform vec3 uEmissive;
uniform int uUnlit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 fragColor;

float patternMask(vec3 p) {
  vec3 q = p * uPatternScale;
  if (uPattern == 1) return step(0.5, fract(q.x + 0.35 * q.y));
  if (uPattern == 2) {
    vec2 cell = fract(q.xy + vec2(0.5 * floor(q.z), 0.0)) - 0.5;
    return 1.0 - smoothstep(0.2, 0.26, length(cell));
  }
  if (uPattern == 3) return mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);
  return 0.0;
}

void main() {
  vec3 tint = vec3(1.0);
  if (vColor.a > 0.75) tint = uBase.rgb;
  else if (vColor.a > 0.25) tint = uSecond;
  vec3 albedo = vColor.rgb * tint;
  if (uPattern != 0 && vColor.a > 0.75) albedo = mix(albedo, vColor.rgb * uPatternColor.rgb, patternMask(vLocal));
  vec3 color = albedo;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uSunDir), 0.0);
    // A touch of sky from above keeps the shaded sides readable.
    vec3 ambient = uAmbient * (0.82 + 0.18 * n.y);
    color = albedo * (ambient + uSunColor * diffuse);
  }
  color += uEmissive;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, uBase.a);
}
)";

// The corners arrive already in world space, so there is no model matrix and aPos itself serves as
// the fog position. Colour, outline and extras travel with the vertices, which lets quads with
// different looks share a draw call; a quad's corners need equal extras, or they would be
// interpolated across it. The fragment stage does not read the mode in aExtra.x, having its own
// compiled in.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;  // mode, outline width, bubble aspect, unused
layout(location = 4) in vec4 aOutline;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;
out vec4 vOutline;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vExtra = aExtra;
  vOutline = aOutline;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

namespace {
// Modes 0 and 1 are round spots: r is 0 in the centre and 1 at the middle of each side, where
// alpha reaches zero. Mode 2 draws text from a distance field whose edge lies at 0.5; an outline
// width of 0.2 lowers the second threshold to 0.3, so the outline extends past the fill. Other
// modes draw a rounded panel of height 1 and width vExtra.z, with a 0.05 band in the outline
// colour inside its rim. The lower limits on w keep the smoothstep edges apart, as equal edges are
// undefined.
const char* const kBillboardFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;
in vec4 vOutline;
in vec3 vWorld;
uniform sampler2D uAtlas;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;

float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  const int mode = FIXED_MODE;  // one program per mode, as for the interface shapes
  vec4 color = vColor;
  if (mode == 0) {
    float r = length(vUv - 0.5) * 2.0;
    color.a *= 1.0 - smoothstep(0.35, 1.0, r);
  } else if (mode == 1) {
    float r = length(vUv - 0.5) * 2.0;
    color.a *= 1.0 - smoothstep(0.25, 1.0, r);
  } else if (mode == 2) {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - vExtra.y;
    float outline = vExtra.y > 0.0 ? smoothstep(edge - w, edge + w, d) : 0.0;
    vec4 o = vec4(vOutline.rgb, vOutline.a * outline);
    color = vec4(mix(o.rgb, vColor.rgb, fill), max(vColor.a * fill, o.a));
  } else {
    vec2 size = vec2(vExtra.z, 1.0);
    vec2 p = (vUv - 0.5) * size;
    float d = roundBox(p, size * 0.5, 0.35);
    float w = max(fwidth(d), 0.001);
    color.a *= 1.0 - smoothstep(-w, w, d);
    float border = 1.0 - smoothstep(-w, w, d + 0.05);
    color.rgb = mix(vOutline.rgb, color.rgb, border);
  }
  if (color.a < 0.003) discard;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color.rgb = mix(color.rgb, uFogColor, f);
  }
  fragColor = color;
}
)";
}  // namespace

// Positions come in pixels and are mapped to clip space without a flip, so y = 0 is the bottom of
// the screen: with uScreen.x at 1080, x = 270 becomes -0.5. aUv runs across the quad and drives
// the shape and the partial fill, while aUv2 addresses the atlas for glyphs. aShape carries the
// quad's pixel size so that the fragment stage can measure distances in pixels.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // shape, width px, height px, atlas uv follows in aUv2
layout(location = 4) in vec4 aFill;   // method, amount, origin, clockwise
layout(location = 5) in vec2 aUv2;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vUv2;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
  vUv = aUv;
  vUv2 = aUv2;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

namespace {
// shape() returns a signed pixel distance and a brightness factor. Parts join with min, and max
// against a negated distance cuts a hole, as for the shirt's neck. Except for the plain rectangle,
// alpha is 0.5 minus the distance, clamped: 1 at -0.5, one half on the edge, 0 at 0.5, so outlines
// soften over one pixel. filled() first discards what a partial fill hides: method 3 sweeps an
// angle from the origin side, and an amount of 0.25 keeps a quarter turn. Glyphs return earlier,
// so fills do not apply to them.
const char* const kUiFragmentBody = R"(
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uAtlas;
out vec4 fragColor;

const float PI = 3.14159265;

float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float box(vec2 p, vec2 b) { return roundBox(p, b, 0.0); }
float circle(vec2 p, float r) { return length(p) - r; }
float segment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float star(vec2 p, float r) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = 0.45 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float heart(vec2 p, float s) {
  p /= s;
  p.y += 0.55;
  p.x = abs(p.x);
  float d;
  if (p.y + p.x > 1.0) d = sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
  else d = sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                    dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
  return d * s;
}

// Signed distance in pixels (negative inside) and a shade factor for simple depth.
vec2 shape(int id, vec2 p, vec2 size) {
  float s = min(size.x, size.y) * 0.5;
  vec2 hs = size * 0.5;
  if (id == SHAPE_RECT) return vec2(box(p, hs), 1.0);
  if (id == SHAPE_ROUNDED) return vec2(roundBox(p, hs, min(s * 0.5, 22.0)), 1.0 + 0.06 * p.y / hs.y);
  if (id == SHAPE_BUTTON) {
    float d = roundBox(p, hs, min(s * 0.6, 26.0));
    float lip = smoothstep(-hs.y, -hs.y + 6.0, p.y);
    return vec2(d, mix(0.72, 1.0 + 0.08 * p.y / hs.y, lip));
  }
  if (id == SHAPE_CIRCLE) return vec2(circle(p, s), 1.0);
  if (id == SHAPE_COIN) {
    float d = circle(p, s);
    float inner = circle(p, s * 0.72);
    return vec2(d, inner < 0.0 ? 1.08 : 0.82);
  }
  if (id == SHAPE_HEART) return vec2(heart(p, s * 1.1), 1.0);
  if (id == SHAPE_STAR) return vec2(star(p, s * 0.95), 1.0);
  if (id == SHAPE_ARROW_LEFT) return vec2(triangle(p, vec2(-0.6, 0.0) * s, vec2(0.45, 0.75) * s, vec2(0.45, -0.75) * s) - s * 0.08, 1.0);
  if (id == SHAPE_ARROW_RIGHT) return vec2(triangle(p, vec2(0.6, 0.0) * s, vec2(-0.45, -0.75) * s, vec2(-0.45, 0.75) * s) - s * 0.08, 1.0);
  if (id == SHAPE_PAUSE) return vec2(min(roundBox(p - vec2(-0.33 * s, 0.0), vec2(0.18, 0.7) * s, 0.08 * s),
                              roundBox(p - vec2(0.33 * s, 0.0), vec2(0.18, 0.7) * s, 0.08 * s)), 1.0);
  if (id == SHAPE_PLAY) return vec2(triangle(p, vec2(0.7, 0.0) * s, vec2(-0.5, -0.75) * s, vec2(-0.5, 0.75) * s) - s * 0.06, 1.0);
  if (id == SHAPE_LOCK) {
    float body = roundBox(p - vec2(0.0, -0.25 * s), vec2(0.62, 0.5) * s, 0.1 * s);
    float shackle = abs(circle(p - vec2(0.0, 0.3 * s), 0.38 * s)) - 0.1 * s;
    shackle = max(shackle, -(p.y - 0.25 * s));
    return vec2(min(body, shackle), body < 0.0 ? 1.0 : 0.85);
  }
  if (id == SHAPE_CHEST) {
    float base = roundBox(p - vec2(0.0, -0.25 * s), vec2(0.85, 0.5) * s, 0.08 * s);
    float lid = roundBox(p - vec2(0.0, 0.38 * s), vec2(0.85, 0.3) * s, 0.25 * s);
    float clasp = roundBox(p - vec2(0.0, 0.05 * s), vec2(0.14, 0.18) * s, 0.04 * s);
    return vec2(min(base, lid), clasp < 0.0 ? 1.35 : (lid < 0.0 ? 1.1 : 0.9));
  }
  if (id == SHAPE_RING) return vec2(abs(circle(p, s * 0.85)) - s * 0.13, 1.0);
  if (id == SHAPE_PILL) return vec2(roundBox(p, hs, s), 1.0 + 0.1 * p.y / hs.y);
  if (id == SHAPE_BUBBLE) {
    float body = roundBox(p - vec2(0.0, 0.12 * hs.y), hs * vec2(1.0, 0.88), min(s * 0.5, 24.0));
    float tail = triangle(p, vec2(-0.35 * hs.x, -0.7 * hs.y), vec2(-0.05 * hs.x, -0.7 * hs.y), vec2(-0.45 * hs.x, -hs.y));
    return vec2(min(body, tail), 1.0);
  }
  if (id == SHAPE_TROPHY) {
    float cup = max(circle(p - vec2(0.0, 0.25 * s), 0.62 * s), p.y - 0.6 * s);
    float stem = box(p - vec2(0.0, -0.4 * s), vec2(0.12, 0.3) * s);
    float foot = roundBox(p - vec2(0.0, -0.78 * s), vec2(0.5, 0.12) * s, 0.05 * s);
    return vec2(min(cup, min(stem, foot)), 1.0);
  }
  if (id == SHAPE_GEAR) {
    float a = atan(p.y, p.x);
    float teeth = 0.8 * s + 0.14 * s * smoothstep(-0.3, 0.3, cos(a * 8.0));
    float d = length(p) - teeth;
    return vec2(max(d, -(length(p) - 0.3 * s)), 1.0);
  }
  if (id == SHAPE_SHARE) {
    float d = min(circle(p - vec2(0.5, 0.55) * s, 0.22 * s), circle(p - vec2(0.5, -0.55) * s, 0.22 * s));
    d = min(d, circle(p - vec2(-0.5, 0.0) * s, 0.22 * s));
    d = min(d, segment(p, vec2(-0.5, 0.0) * s, vec2(0.5, 0.55) * s, 0.07 * s));
    d = min(d, segment(p, vec2(-0.5, 0.0) * s, vec2(0.5, -0.55) * s, 0.07 * s));
    return vec2(d, 1.0);
  }
  // The shop's item icons: a hat, a shirt, a bag, a shoe, a roll of tape and a potion.
  if (id == SHAPE_HAT) {
    float crown = roundBox(p - vec2(0.0, 0.12 * s), vec2(0.5, 0.45) * s, 0.2 * s);
    float brim = roundBox(p - vec2(0.0, -0.38 * s), vec2(0.92, 0.12) * s, 0.1 * s);
    float band = abs(p.y + 0.14 * s) - 0.09 * s;
    return vec2(min(crown, brim), brim < 0.0 ? 0.8 : (band < 0.0 ? 0.7 : 1.0));
  }
  if (id == SHAPE_SHIRT) {
    float body = roundBox(p - vec2(0.0, -0.12 * s), vec2(0.46, 0.62) * s, 0.08 * s);
    float shoulders = roundBox(p - vec2(0.0, 0.34 * s), vec2(0.62, 0.16) * s, 0.1 * s);
    vec2 q = vec2(abs(p.x), p.y);
    float sleeve = segment(q, vec2(0.45, 0.34) * s, vec2(0.8, 0.0) * s, 0.17 * s);
    float neck = circle(p - vec2(0.0, 0.52 * s), 0.22 * s);
    return vec2(max(min(min(body, shoulders), sleeve), -neck), sleeve < 0.0 && body > 0.0 ? 0.85 : 1.0);
  }
  if (id == SHAPE_BAG) {
    float body = roundBox(p - vec2(0.0, -0.18 * s), vec2(0.72, 0.56) * s, 0.2 * s);
    float handle = max(abs(circle(p - vec2(0.0, 0.38 * s), 0.34 * s)) - 0.08 * s, -(p.y - 0.38 * s));
    float pocket = roundBox(p - vec2(0.0, -0.36 * s), vec2(0.42, 0.2) * s, 0.08 * s);
    return vec2(min(body, handle), pocket < 0.0 ? 0.82 : 1.0);
  }
  if (id == SHAPE_SHOE) {
    float sole = roundBox(p - vec2(0.05 * s, -0.5 * s), vec2(0.88, 0.12) * s, 0.1 * s);
    float ankle = roundBox(p - vec2(-0.42 * s, 0.05 * s), vec2(0.34, 0.48) * s, 0.16 * s);
    float toe = roundBox(p - vec2(0.22 * s, -0.24 * s), vec2(0.68, 0.24) * s, 0.22 * s);
    return vec2(min(sole, min(ankle, toe)), sole < 0.0 ? 0.7 : 1.0);
  }
  if (id == SHAPE_TAPE) {
    float roll = abs(circle(p - vec2(-0.12 * s, 0.1 * s), 0.6 * s)) - 0.22 * s;
    float strip = roundBox(p - vec2(0.42 * s, -0.58 * s), vec2(0.45, 0.1) * s, 0.04 * s);
    return vec2(min(roll, strip), strip < 0.0 ? 0.85 : 1.0);
  }
  if (id == SHAPE_POTION) {
    float flask = circle(p - vec2(0.0, -0.28 * s), 0.58 * s);
    float neck = box(p - vec2(0.0, 0.42 * s), vec2(0.18, 0.26) * s);
    float cork = roundBox(p - vec2(0.0, 0.76 * s), vec2(0.25, 0.12) * s, 0.05 * s);
    float shade = cork < 0.0 ? 0.6 : (p.y > -0.18 * s ? 0.8 : 1.0);
    return vec2(min(flask, min(neck, cork)), shade);
  }
  // A bear's head, for the skins: round face, two ears, a paler muzzle.
  if (id == SHAPE_BEAR_HEAD) {
    float face = circle(p - vec2(0.0, -0.1 * s), 0.72 * s);
    vec2 q = vec2(abs(p.x), p.y);
    float ear = circle(q - vec2(0.58 * s, 0.58 * s), 0.26 * s);
    float muzzle = circle(p - vec2(0.0, -0.38 * s), 0.28 * s);
    float d = min(face, ear);
    // A darker rim, so a white bear shows on a white card.
    float shade = d > -0.07 * s ? 0.7 : (muzzle < 0.0 ? 1.3 : (ear < 0.0 && face > 0.0 ? 0.85 : 1.0));
    return vec2(d, shade);
  }
  // A tap: a hand pointing up, the index finger raised, the others folded over the palm.
  if (id == SHAPE_TAP) {
    float finger = segment(p, vec2(-0.04, -0.1) * s, vec2(-0.04, 0.68) * s, 0.15 * s);
    float palm = roundBox(p - vec2(0.12, -0.42) * s, vec2(0.4, 0.34) * s, 0.18 * s);
    float folded = min(circle(p - vec2(0.25, -0.1) * s, 0.14 * s), circle(p - vec2(0.45, -0.16) * s, 0.13 * s));
    float thumb = segment(p, vec2(-0.24, -0.48) * s, vec2(-0.5, -0.16) * s, 0.12 * s);
    float hand = min(min(finger, palm), min(folded, thumb));
    // A darker seam where the folded fingers meet the palm, so the hand reads at icon size.
    float seam = abs(p.y + 0.2 * s) - 0.025 * s;
    return vec2(hand, seam < 0.0 && p.x > 0.12 * s ? 0.75 : (palm < 0.0 ? 0.92 : 1.0));
  }
  return vec2(roundBox(p, hs, min(s * 0.5, 18.0)), 1.0);
}

bool filled(vec2 uv) {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method == 1) return origin == 0 ? uv.x <= amount : uv.x >= 1.0 - amount;
  if (method == 2) return origin == 0 ? uv.y <= amount : uv.y >= 1.0 - amount;
  if (method == 3) {
    vec2 d = uv - 0.5;
    // Angle measured from the origin side's direction, clockwise when asked.
    vec2 start = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
    float a = atan(start.x * d.y - start.y * d.x, dot(start, d));
    if (vFill.w > 0.5) a = -a;
    if (a < 0.0) a += 2.0 * PI;
    return a / (2.0 * PI) <= amount;
  }
  return true;
}

void main() {
  // One program per shape: a constant id lets the compiler drop every other shape's code, which
  // matters on software rasterisers that would otherwise run all of them for every pixel.
  const int id = FIXED_SHAPE;
  if (id >= SHAPE_GLYPH) {
    float d = texture(uAtlas, vUv2).r;
    float w = max(fwidth(d) * 0.7, 0.02);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    if (fragColor.a < 0.003) discard;
    return;
  }
  if (!filled(vUv)) discard;
  vec2 size = vShape.yz;
  vec2 p = (vUv - 0.5) * size;
  vec2 d = shape(id, p, size);
  float alpha = id == SHAPE_RECT ? 1.0 : clamp(0.5 - d.x, 0.0, 1.0);
  if (alpha * vColor.a < 0.003) discard;
  fragColor = vec4(min(vColor.rgb * d.y, vec3(1.0)), vColor.a * alpha);
}
)";

}  // namespace

// The mode is spliced in as a macro, so mode 2 begins with #define FIXED_MODE 2 and the body's if
// chain tests a constant. Quads of different modes therefore need separate programs. Any value
// beyond 0, 1 and 2 ends in the panel branch.
std::string billboardFragment(int mode) {
  return "#define FIXED_MODE " + std::to_string(mode) + "\n" + kBillboardFragmentBody;
}

// Returns the source of a program that draws one shape. To add a shape, give it a constant, an
// entry in the table below and a branch in shape(); an id without a branch is drawn as a plain
// rounded box. An id at or above kShapeGlyph takes the atlas path instead.
std::string uiFragment(int shapeId) {
  // The body compares this number with the SHAPE_ macros made below, so the ids have to differ
  // from one another: with two equal ids, the branch that stands first in shape() would draw both.
  std::string defines = "#define FIXED_SHAPE " + std::to_string(shapeId) + "\n";
  // The names must match the SHAPE_ words in the body; one left out would be an undeclared
  // identifier and stop every interface program from compiling, not just that shape's. kShapeGlyph
  // has to be larger than the other ids, because the body tests for a glyph with >=.
  const std::pair<const char*, int> shapes[] = {
      {"RECT", kShapeRect},
      {"ROUNDED", kShapeRounded},
      {"BUTTON", kShapeButton},
      {"CIRCLE", kShapeCircle},
      {"COIN", kShapeCoin},
      {"HEART", kShapeHeart},
      {"STAR", kShapeStar},
      {"ARROW_LEFT", kShapeArrowLeft},
      {"ARROW_RIGHT", kShapeArrowRight},
      {"PAUSE", kShapePause},
      {"PLAY", kShapePlay},
      {"LOCK", kShapeLock},
      {"CHEST", kShapeChest},
      {"RING", kShapeRing},
      {"PILL", kShapePill},
      {"BUBBLE", kShapeBubble},
      {"TROPHY", kShapeTrophy},
      {"GEAR", kShapeGear},
      {"SHARE", kShapeShare},
      {"HAT", kShapeHat},
      {"SHIRT", kShapeShirt},
      {"BAG", kShapeBag},
      {"SHOE", kShapeShoe},
      {"TAPE", kShapeTape},
      {"POTION", kShapePotion},
      {"BEAR_HEAD", kShapeBearHead},
      {"TAP", kShapeTap},
      {"GLYPH", kShapeGlyph},
  };
  // Taking the numbers from the C++ constants keeps the shader and the callers on one numbering:
  // the first entry gives SHAPE_RECT the value of kShapeRect. Each definition needs its own line
  // break, since a directive runs to the end of its line.
  for (const auto& [name, id] : shapes)
    defines += "#define SHAPE_" + std::string(name) + " " + std::to_string(id) + "\n";
  return defines + kUiFragmentBody;
}

}  // namespace tb::gl::shaders
