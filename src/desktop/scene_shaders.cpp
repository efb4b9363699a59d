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

const char* const kLitVertexShader = "#version 330 core\n" SKY_COLOR R"(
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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vFog;  // the sky behind this vertex, and how much of it shows
out vec2 vShading;  // 0 lit, 1 unlit, 2 unlit and added to what lies behind; the detail layer
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    float ahead = max(0.0, dot(world.xyz - uCameraPos, uCameraForward));
    float bx = max(0.0, ahead - uBend.z);
    float by = max(0.0, ahead - uBend.w);
    world.x += uBend.x * bx * bx * uBendScale;
    world.y -= uBend.y * by * by * uBendScale;
    // The cofactor matrix turns normals as the inverse transpose does, up to its determinant's sign.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    vNormal = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    vUv = aUv * aSurface.xy;
    vColor = aColor;
    vShading = aSurface.zw;
    vec3 toVertex = world.xyz - uCameraPos;
    float distance = length(toVertex);
    vFog = vec4(skyColor(toVertex / max(distance, 1e-4)), smoothstep(uFogRange.x, uFogRange.y, distance));
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vFog;
in vec2 vShading;
uniform sampler2D uTexture;
uniform sampler2DArray uDetail;
uniform vec3 uLightDir;      // the way the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uSkyLight;      // ambient from above
uniform vec3 uGroundLight;   // ambient from below
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    if (vShading.y >= 0.0) base.rgb *= 2.0 * texture(uDetail, vec3(vUv, vShading.y)).rgb;
    // Colours go out premultiplied by their alpha.
    if (vShading.x > 0.5) {
        float a = base.a * (1.0 - vFog.a);
        fragColor = vec4(base.rgb * a, vShading.x > 1.5 ? 0.0 : a);
        return;
    }
    vec3 n = normalize(vNormal);
    float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
    vec3 light = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5) + uSunColor * (wrap * wrap);
    fragColor = vec4(mix(base.rgb * light, vFog.rgb, vFog.a) * base.a, base.a);
}
)";

const char* const kSkyVertexShader = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 corners[4] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
    vec2 corner = corners[gl_VertexID];
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDir = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(corner, 0.9999, 1.0);
}
)";

const char* const kSkyFragmentShader = "#version 330 core\n" SKY_COLOR R"(
in vec3 vDir;
uniform float uRotation;  // degrees
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    vec3 sky = skyColor(dir);
    // Soft cloud bands above the horizon, drifting with the sky's rotation.
    float u = dir.x / (abs(dir.z) + 0.35) + radians(uRotation);
    float clouds = 0.5 + 0.5 * sin(u * 3.0 + sin(dir.y * 9.0 + u) * 1.5);
    sky = mix(sky, vec3(1.0), 0.18 * clouds * smoothstep(0.04, 0.25, dir.y) * (1.0 - smoothstep(0.45, 0.8, dir.y)));
    fragColor = vec4(sky, 1.0);
}
)";

#undef SKY_COLOR

}  // namespace desktop
