/*
 * Holds the GLSL bodies that shade the scene and, on GL ES, copy the finished frame to the window.
 * The scene's vertex stage places each instance in the world and hands position, normal, colour
 * and view distance to the fragment stage, which lights them when LIT is defined and then applies
 * fog, all in linear space. The attribute numbers in the enum and in the vertex source's layout
 * lines must agree, since nothing checks one against the other. The present pair reads no
 * attributes: vertex ids 0, 1 and 2 give corners (-1,-1), (3,-1) and (-1,3), which cover the
 * window.
 */
#pragma once
// The built-in shaders. One source serves desktop GL 3.3 core and GLES 3.0: only the version
// line and the precision statements differ, prepended when compiling.
namespace engine::shaders {

// Vertex streams by attribute location; 5..8 hold the instance's model matrix (divisor 1).
enum Location { Position = 0, Normal = 1, Color = 2, Uv0 = 3, Uv2 = 4, Model0 = 5 };

// For a scale of (2,1,1) the cofactor matrix is diag(1,2,2), so the normal (1,1,0) becomes
// (1,2,0), still perpendicular to the stretched surface. Mirroring makes the determinant negative,
// and the sign factor keeps the normal from pointing inward. vNormal is not unit length; the
// fragment stage normalizes it.
inline constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aUv0;
layout(location = 4) in vec4 aUv2;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;

uniform mat4 uViewProj;
uniform mat4 uView;

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vSpecular;
out float vViewDistance;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals by the cofactor matrix: the inverse transpose up to a scale, correct under
    // non-uniform scale and mirroring.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float det = dot(c0, cross(c1, c2));
    vNormal = cof * aNormal * (det < 0.0 ? -1.0 : 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    vUv = aUv0.xy;
    vSpecular = aUv2;
    vec4 view = uView * world;
    vViewDistance = length(view.xyz);
    gl_Position = uViewProj * world;
}
)";

// The fog factor is the share of the surface colour kept: linear fog from 10 to 30 gives (30 - 15)
// / 20 = 0.75 at distance 15, and the 1e-4 floor avoids dividing by zero when start equals end.
// Fog leaves alpha alone. Specular alpha 0.5 gives exponent 66, and the ndl test stops highlights
// on surfaces facing away from the light.
inline constexpr const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vSpecular;
in float vViewDistance;

uniform vec4 uColor;          // linear
uniform sampler2D uTexture;   // white when the material has none
uniform vec3 uLightDirection; // where the light travels, world space
uniform vec3 uLightColor;     // linear x intensity
uniform vec3 uAmbient;        // linear
uniform vec3 uCameraPosition;
uniform int uFogMode;         // -1 off, 0 linear, 1 exp, 2 exp2
uniform vec4 uFogParams;      // density, start, end, 0
uniform vec3 uFogColor;       // linear; black for additive

out vec4 oColor;

float FogFactor(float d) {
    if (uFogMode == 0) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    if (uFogMode == 1) return clamp(exp(-uFogParams.x * d), 0.0, 1.0);
    if (uFogMode == 2) { float k = uFogParams.x * d; return clamp(exp(-k * k), 0.0, 1.0); }
    return 1.0;
}

void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -normalize(uLightDirection);
    float ndl = max(dot(n, l), 0.0);
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 h = normalize(l + v);
    float shininess = mix(4.0, 128.0, clamp(vSpecular.a, 0.0, 1.0));
    float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), shininess) : 0.0;
    vec3 rgb = base.rgb * (uAmbient + uLightColor * ndl) + vSpecular.rgb * uLightColor * spec;
#else
    vec3 rgb = base.rgb;
#endif
    rgb = mix(uFogColor, rgb, FogFactor(vViewDistance));
    oColor = vec4(rgb, base.a);
}
)";

// GL ES's present: one triangle over the window, the frame's texels (decoded to linear when
// sampled from the sRGB texture) encoded to sRGB again, as desktop GL's raw copy shows them.
inline constexpr const char* kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// step picks the linear or power segment per channel, so linear 0.5 becomes about 0.735. Alpha is
// passed through unencoded.
inline constexpr const char* kPresentFragment = R"(
uniform sampler2D uFrame;
in vec2 vUv;
out vec4 oColor;
vec3 Encode(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    vec4 c = texture(uFrame, vUv);
    oColor = vec4(Encode(c.rgb), c.a);
}
)";

} // namespace engine::shaders
