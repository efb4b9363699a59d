#include "desktop/scene_shaders.h"

namespace desktop {

// The sky's colour seen along a direction: the horizon's below and at the horizon, the top's
// from a little above it up.
#define SKY_COLOR                                                                   \
    "uniform vec3 uSkyTop;\n"                                                       \
    "uniform vec3 uSkyHorizon;\n"                                                   \
    "vec3 skyColor(vec3 dir) {\n"                                                   \
    "    return mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.5, dir.y));\n"          \
    "}\n"

// The lit program comes in four variants, by two choices made for each batch:
// - TEXEL_PER_PIXEL: the mesh's texture is looked up for every fragment. Without it, the texel is
//   looked up once a vertex, which gives the same picture when every triangle samples one spot of
//   it (a model coloured from a palette, or no texture at all) and leaves the fragments only
//   their colour to write.
// - DETAIL: the ground's detail texture brightens and darkens the surface about its own colour
//   (a texel of 0.5 leaves it as it is). Copies without detail of a mesh drawn with detail share
//   its batch, and keep their colour. A layer may drift across its surfaces (running water).
// The light and the haze are worked out once a vertex either way. Colours go out premultiplied
// by their alpha.
#define LIT_VERTEX SKY_COLOR R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;  // one per instance, locations 3 to 6
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aSurface;  // texture repeats across u and v, shading, detail layer
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec4 uBend;  // XBend, YBend, XBias, YBias
uniform float uBendScale;
uniform vec2 uFogRange;
uniform vec3 uLightDir;      // the way the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uSkyLight;      // ambient from above
uniform vec3 uGroundLight;   // ambient from below
uniform sampler2D uTexture;
#ifdef DETAIL
uniform vec2 uDetailShift[DETAIL_LAYERS];  // how far each detail layer has drifted, in its repeats
#endif
#ifdef TEXEL_PER_PIXEL
out vec2 vUv;
#endif
#if defined(TEXEL_PER_PIXEL) || defined(DETAIL)
out vec4 vTint;  // what the texels multiply
out vec4 vHaze;  // what is added after them
#else
out vec4 vColor;
#endif
#ifdef DETAIL
out vec4 vDetail;  // where in which layer, and 1 (0 for a copy without detail drawn with the others)
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    float ahead = max(0.0, dot(world.xyz - uCameraPos, uCameraForward));
    float bx = max(0.0, ahead - uBend.z);
    float by = max(0.0, ahead - uBend.w);
    world.x += uBend.x * bx * bx * uBendScale;
    world.y -= uBend.y * by * by * uBendScale;
    vec3 toVertex = world.xyz - uCameraPos;
    float distance = length(toVertex);
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance);
    vec2 uv = aUv * aSurface.xy;
    // The colour before the texels: rgb times the texel's, then the haze's rgb added, all times
    // the alpha (tint.a times the texel's); the alpha written is haze.a times the texel's.
    vec4 tint, haze;
    float shading = aSurface.z;  // 0 lit, 1 unlit, 2 unlit and added to what lies behind
    if (shading > 0.5) {
        // Unlit: fades out with distance instead of into the sky.
        tint = vec4(aColor.rgb * (1.0 - fog), aColor.a);
        haze = vec4(0.0, 0.0, 0.0, shading > 1.5 ? 0.0 : aColor.a * (1.0 - fog));
    } else {
        // The cofactor matrix turns normals as the inverse transpose does, up to its determinant's sign.
        mat3 m = mat3(aModel);
        mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
        vec3 n = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
        n = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);
        float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
        vec3 light = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5) + uSunColor * (wrap * wrap);
        tint = vec4(aColor.rgb * light * (1.0 - fog), aColor.a);
        haze = vec4(skyColor(toVertex / max(distance, 1e-4)) * fog, aColor.a);
    }
#ifdef TEXEL_PER_PIXEL
    vUv = uv;
    vTint = tint;
    vHaze = haze;
#else
    vec4 texel = textureLod(uTexture, uv, 0.0);
    float alpha = tint.a * texel.a;
  #ifdef DETAIL
    vTint = vec4(tint.rgb * texel.rgb * alpha, haze.a * texel.a);
    vHaze = vec4(haze.rgb * alpha, 0.0);
  #else
    vColor = vec4((tint.rgb * texel.rgb + haze.rgb) * alpha, haze.a * texel.a);
  #endif
#endif
#ifdef DETAIL
    float layer = max(aSurface.w, 0.0);
    vDetail = vec4(uv - uDetailShift[min(int(layer), DETAIL_LAYERS - 1)], layer, aSurface.w >= 0.0 ? 1.0 : 0.0);
#endif
    gl_Position = uViewProjection * world;
}
)"

#define LIT_FRAGMENT R"(
#ifdef TEXEL_PER_PIXEL
in vec2 vUv;
#endif
#if defined(TEXEL_PER_PIXEL) || defined(DETAIL)
in vec4 vTint;
in vec4 vHaze;
#else
in vec4 vColor;
#endif
#ifdef DETAIL
in vec4 vDetail;
#endif
uniform sampler2D uTexture;
uniform sampler2DArray uDetail;
out vec4 fragColor;
void main() {
#if defined(TEXEL_PER_PIXEL)
    vec4 texel = texture(uTexture, vUv);
    float alpha = vTint.a * texel.a;
    vec4 tint = vec4(vTint.rgb * texel.rgb * alpha, vHaze.a * texel.a);
    vec3 haze = vHaze.rgb * alpha;
#elif defined(DETAIL)
    vec4 tint = vTint;
    vec3 haze = vHaze.rgb;
#else
    fragColor = vColor;
    return;
#endif
#ifdef DETAIL
    tint.rgb *= mix(vec3(1.0), 2.0 * texture(uDetail, vDetail.xyz).rgb, vDetail.w);
#endif
#if defined(TEXEL_PER_PIXEL) || defined(DETAIL)
    fragColor = vec4(tint.rgb + haze, tint.a);
#endif
}
)"

#define VERSION "#version 330 core\n"
#define PER_PIXEL "#define TEXEL_PER_PIXEL\n"
#define DETAIL_LAYER_COUNT "16"
static_assert(kDetailShiftLayers == 16, "the shader's count of detail layers that drift");
#define DETAIL "#define DETAIL\n#define DETAIL_LAYERS " DETAIL_LAYER_COUNT "\n"
const LitSources kLitSources[4] = {
    {VERSION LIT_VERTEX, VERSION LIT_FRAGMENT},
    {VERSION DETAIL LIT_VERTEX, VERSION DETAIL LIT_FRAGMENT},
    {VERSION PER_PIXEL LIT_VERTEX, VERSION PER_PIXEL LIT_FRAGMENT},
    {VERSION PER_PIXEL DETAIL LIT_VERTEX, VERSION PER_PIXEL DETAIL LIT_FRAGMENT},
};
#undef VERSION
#undef PER_PIXEL
#undef DETAIL
#undef DETAIL_LAYER_COUNT
#undef LIT_VERTEX
#undef LIT_FRAGMENT

// The sky on a grid of kSkyColumns x kSkyRows cells over the screen, its colour worked out at
// the grid's corners: it changes slowly enough across a cell that the pixels between only blend.
const char* const kSkyVertexShader = "#version 330 core\n" SKY_COLOR R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPos;
uniform float uRotation;  // degrees
uniform vec2 uCells;      // columns, rows
out vec3 vColor;
void main() {
    // Two triangles a cell, six vertices, cells row by row.
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    vec2 offsets[6] = vec2[](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(0, 1), vec2(1, 0), vec2(1, 1));
    float columns = uCells.x;
    vec2 at = vec2(mod(float(cell), columns), floor(float(cell) / columns)) + offsets[corner];
    vec2 ndc = at / uCells * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 sky = skyColor(dir);
    // Soft cloud bands above the horizon, drifting with the sky's rotation.
    float u = dir.x / (abs(dir.z) + 0.35) + radians(uRotation);
    float clouds = 0.5 + 0.5 * sin(u * 3.0 + sin(dir.y * 9.0 + u) * 1.5);
    vColor = mix(sky, vec3(1.0), 0.18 * clouds * smoothstep(0.04, 0.25, dir.y) * (1.0 - smoothstep(0.45, 0.8, dir.y)));
    gl_Position = vec4(ndc, 0.9999, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

#undef SKY_COLOR

}  // namespace desktop
