#include "platform/render/GLShaderSources.h"

namespace tw
{

const char* const GLShaderSources::VERSION_LINE = "#version 330 core\n";

const char* const GLShaderSources::DISPLAY_ENCODE = R"(
precision highp float;
uniform float u_exposure;

// Scene colours leave the shaders display-ready, so the scene buffer is 8 bits a channel: exposed,
// rolled off smoothly above the knee so highlights never clip hard, and sRGB encoded.
vec3 DisplayEncode(vec3 c)
{
    const float knee = 0.8;
    c = max(c * u_exposure, vec3(0.0));
    vec3 over = max(c - knee, 0.0) / (1.0 - knee);
    c = min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over));
    // The sRGB curve from three square roots, within half an 8-bit step of the exact power, which
    // costs a software rasteriser a logarithm and an exponential per channel.
    vec3 r1 = sqrt(c);
    vec3 r2 = sqrt(r1);
    vec3 encoded = 0.585122381 * r1 + 0.783140355 * r2 - 0.368262736 * sqrt(r2);
    return mix(c * 12.92, encoded, step(vec3(0.0031308), c));
}
)";

// The lit shader comes in variants, chosen by lines defined before it (each leaves out code that
// a software rasteriser would otherwise run for every pixel, branch or not): LIT (lighting;
// without it, colour times texture plus emission), SHADOW_TAPS 0, 1 or 4 (shadow map filter taps;
// 0: no shadow map), TEXTURED (a main texture; without it, the material colour alone), SPECULAR
// (highlights), EXACT_SPHERE (a sphere drawn as a square facing the eye, each pixel finding its
// point of the sphere: two triangles where a smooth mesh takes over a thousand, each a few pixels
// wide, which a software rasteriser shades in whole blocks), DIRECTIONAL_LIGHTS and POINT_LIGHTS
// (how many of each the camera sees). The light counts are constants so the loops unroll and read
// their uniforms at fixed places: a loop bound by a uniform costs a software rasteriser a gather
// per pixel for every light value it reads.
const char* const GLShaderSources::LIT_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0; // the model matrix by columns; this one's w: 1 when the
layout(location = 4) in vec4 a_model1; // surface receives shadows
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProj;
uniform vec4 u_uvScaleOffset;
// Few outputs: a software rasteriser sets up every one for every triangle on its single main
// thread, while the pixels spread over all of its threads.
#ifdef LIT
out vec3 v_worldPos;
out vec4 v_normal; // w: 1 when the surface receives shadows
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef EXACT_SPHERE
uniform vec3 u_cameraPos;
uniform float u_sphereRadius; // in the mesh's units
uniform vec2 u_sphereEdge;    // world units per pixel at distance 1; the coverage below which a pixel is dropped
out vec4 v_sphere;            // centre and radius in the world
#endif
void main()
{
#ifdef EXACT_SPHERE
    // A square across the sphere's centre facing the eye, wide enough for the sphere's outline
    // from here and a pixel and a half around it for the smoothed edge; the quad's corners are at
    // (+-1, +-1). Scale is uniform (the renderer makes sure).
    vec3 centre = a_model3.xyz;
    float r = length(a_model0.xyz) * u_sphereRadius;
    vec3 toCentre = centre - u_cameraPos;
    float d = length(toCentre);
    vec3 forward = toCentre / d;
    vec3 right = normalize(cross(abs(forward.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), forward));
    vec3 up = cross(forward, right);
    float halfSize = r * d * inversesqrt(max(d * d - r * r, 1e-8)) + 1.5 * d * u_sphereEdge.x;
    vec3 world = centre + (right * a_position.x + up * a_position.y) * halfSize;
    v_worldPos = world;
    v_normal = vec4(-forward, a_model0.w);
    v_sphere = vec4(centre, r);
    gl_Position = u_viewProj * vec4(world, 1.0);
#else
    mat4 model = mat4(vec4(a_model0.xyz, 0.0), a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
#ifdef LIT
    // The normal matrix: the cofactors of the model's 3x3 part (its inverse transpose up to
    // scale), turned round when the model mirrors.
    vec3 c0 = a_model0.xyz, c1 = a_model1.xyz, c2 = a_model2.xyz;
    vec3 k0 = cross(c1, c2);
    vec3 n = normalize(mat3(k0, cross(c2, c0), cross(c0, c1)) * a_normal) * (dot(c0, k0) < 0.0 ? -1.0 : 1.0);
    v_worldPos = world.xyz;
    v_normal = vec4(n, a_model0.w);
#endif
#ifdef TEXTURED
    v_uv = a_uv * u_uvScaleOffset.xy + u_uvScaleOffset.zw;
#endif
    gl_Position = u_viewProj * world;
#endif
}
)";

const char* const GLShaderSources::LIT_FRAGMENT = R"(
precision highp float;
precision highp sampler2DShadow;
#ifdef LIT
in vec3 v_worldPos;
in vec4 v_normal;
#endif
#ifdef TEXTURED
in vec2 v_uv;
#endif
#ifdef EXACT_SPHERE
in vec4 v_sphere;
uniform mat4 u_viewProj;
uniform vec2 u_sphereEdge;
#endif
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec4 u_rim; // outline colour where the surface turns away from the eye; alpha: strength, 0 none
uniform vec2 u_specular; // Blinn-Phong exponent, and the scale that keeps its energy in step
uniform sampler2D u_mainTex;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform vec3 u_dirDirection[4];
uniform vec3 u_dirColor[4];
uniform vec4 u_pointPositionRange[8];
uniform vec3 u_pointColor[8];
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix; // world to shadow map texture coordinates and depth
uniform float u_shadowNormalBias;
uniform float u_shadowTexel;
uniform float u_shadowExtent; // the part of the map, from its origin, that holds this frame's shadow
uniform float u_shadowStrength;
layout(location = 0) out vec4 o_color;

#if SHADOW_TAPS > 0
float Shadow(vec3 worldPos, vec3 n)
{
    // The directional light's projection is orthographic: no divide.
    vec3 c = (u_shadowMatrix * vec4(worldPos + n * u_shadowNormalBias, 1.0)).xyz;
    // Outside the map, or on a surface that receives no shadows, the comparison passes: the
    // reference depth goes to 0.
    bool outside = c.z >= 1.0 || c.x <= 0.0 || c.y <= 0.0 || c.x >= u_shadowExtent || c.y >= u_shadowExtent ||
                   v_normal.w < 0.5;
    c.z = outside ? 0.0 : c.z;
#if SHADOW_TAPS == 1
    float s = texture(u_shadowMap, c);
#else
    float o = u_shadowTexel * 0.75;
    float s = 0.25 * (texture(u_shadowMap, c + vec3(-o, -o, 0.0)) + texture(u_shadowMap, c + vec3(o, -o, 0.0)) +
                      texture(u_shadowMap, c + vec3(-o, o, 0.0)) + texture(u_shadowMap, c + vec3(o, o, 0.0)));
#endif
    return mix(1.0, s, u_shadowStrength);
}
#endif

void main()
{
#ifdef EXACT_SPHERE
    // Where the ray from the eye through this pixel of the square first meets the sphere; the
    // ray starts on the square, so the numbers stay small however far the sphere is.
    vec3 q = v_worldPos - v_sphere.xyz;
    vec3 ray = normalize(v_worldPos - u_cameraPos);
    float b = dot(q, ray);
    float miss = max(dot(q, q) - b * b, 0.0); // squared distance from the centre to the ray
    float r = v_sphere.w;
    // How much of the pixel the outline covers, from how far inside it the ray passes, in pixels.
    float pixel = u_sphereEdge.x * length(v_worldPos - b * ray - u_cameraPos);
    float coverage = clamp(0.5 + (r - sqrt(miss)) / pixel, 0.0, 1.0);
    if (coverage <= u_sphereEdge.y)
    {
        discard;
    }
    // A ray that passes just outside shades the outline point nearest to it.
    vec3 worldPos = v_sphere.xyz + r * normalize(q + ray * (-b - sqrt(max(r * r - miss, 0.0))));
    vec4 clip = u_viewProj * vec4(worldPos, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
#elif defined(LIT)
    vec3 worldPos = v_worldPos;
#endif
#ifdef TEXTURED
    vec4 base = u_color * texture(u_mainTex, v_uv);
#else
    vec4 base = u_color;
#endif
    vec3 color = base.rgb;
#ifdef LIT
#ifdef EXACT_SPHERE
    vec3 n = (worldPos - v_sphere.xyz) / v_sphere.w;
#else
    vec3 n = normalize(v_normal.xyz);
#endif
    vec3 diffuse = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
#ifdef SPECULAR
    vec3 v = normalize(u_cameraPos - worldPos);
    vec3 specular = vec3(0.0);
#endif
#if SHADOW_TAPS > 0
    float shadow = Shadow(worldPos, n);
#else
    float shadow = 1.0;
#endif
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i)
    {
        vec3 l = -u_dirDirection[i];
        float ndl = max(dot(n, l), 0.0);
        // Wrapped a little so the terminator stays soft.
        float wrapped = max((dot(n, l) + 0.15) / 1.15, 0.0);
        vec3 radiance = u_dirColor[i] * (i == 0 ? shadow : 1.0);
        diffuse += radiance * wrapped;
#ifdef SPECULAR
        vec3 h = normalize(l + v);
        specular += radiance * (ndl * pow(max(dot(n, h), 0.0), u_specular.x) * u_specular.y);
#endif
    }
    for (int i = 0; i < POINT_LIGHTS; ++i)
    {
        vec3 d = u_pointPositionRange[i].xyz - worldPos;
        float dist2 = dot(d, d);
        float range = u_pointPositionRange[i].w;
        float f = clamp(1.0 - dist2 * dist2 / (range * range * range * range), 0.0, 1.0);
        float atten = f * f / (1.0 + dist2);
        vec3 l = d * inversesqrt(max(dist2, 1e-8));
        float ndl = max(dot(n, l), 0.0);
        vec3 radiance = u_pointColor[i] * atten;
        diffuse += radiance * ndl;
#ifdef SPECULAR
        vec3 h = normalize(l + v);
        specular += radiance * (ndl * pow(max(dot(n, h), 0.0), u_specular.x) * u_specular.y);
#endif
    }
    color = base.rgb * diffuse;
#ifdef SPECULAR
    color += specular;
#endif
#endif
    vec3 shaded = color + u_emission;
#ifdef LIT
    if (u_rim.a > 0.0)
    {
        float facing = abs(dot(n, normalize(u_cameraPos - worldPos)));
        shaded = mix(shaded, u_rim.rgb, u_rim.a * (1.0 - smoothstep(0.25, 0.45, facing)));
    }
#endif
    o_color = vec4(DisplayEncode(shaded), base.a);
}
)";

// The shadow map's casters. With EXACT_SPHERE, a sphere drawn as a square facing the light (the
// projection is orthographic), each texel taking the depth of the sphere's far side as the faces
// turned away from the light give it for a mesh.
const char* const GLShaderSources::DEPTH_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProj;
#ifdef EXACT_SPHERE
uniform vec3 u_lightDir;      // the way the light travels
uniform float u_sphereRadius; // in the mesh's units
out vec2 v_disc;              // across the sphere's outline, 1 at its edge
out float v_depthRadius;      // the window depth the sphere's radius spans along the light
#endif
void main()
{
#ifdef EXACT_SPHERE
    // The quad's corners are at (+-1, +-1); scale is uniform (the renderer makes sure).
    float r = length(a_model0.xyz) * u_sphereRadius;
    vec3 right = normalize(cross(abs(u_lightDir.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), u_lightDir));
    vec3 up = cross(u_lightDir, right);
    v_disc = a_position.xy;
    v_depthRadius = 0.5 * r * (u_viewProj * vec4(u_lightDir, 0.0)).z;
    gl_Position = u_viewProj * vec4(a_model3.xyz + (right * a_position.x + up * a_position.y) * r, 1.0);
#else
    gl_Position = u_viewProj * (mat4(vec4(a_model0.xyz, 0.0), a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
#endif
}
)";

const char* const GLShaderSources::DEPTH_FRAGMENT = R"(
precision highp float;
#ifdef EXACT_SPHERE
in vec2 v_disc;
in float v_depthRadius;
#endif
void main()
{
#ifdef EXACT_SPHERE
    float k = 1.0 - dot(v_disc, v_disc);
    if (k < 0.0)
    {
        discard;
    }
    gl_FragDepth = gl_FragCoord.z + sqrt(k) * v_depthRadius;
#endif
}
)";

const char* const GLShaderSources::PARTICLE_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_centerSize;
layout(location = 4) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_uv;
out vec4 v_color;
void main()
{
    vec3 p = a_centerSize.xyz + (u_cameraRight * a_position.x + u_cameraUp * a_position.y) * a_centerSize.w;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

const char* const GLShaderSources::PARTICLE_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform int u_hasTexture;
uniform int u_additive;
uniform vec4 u_color;
layout(location = 0) out vec4 o_color;
void main()
{
    vec4 c = v_color * u_color;
    if (u_hasTexture == 1)
    {
        c *= texture(u_mainTex, v_uv);
    }
    else
    {
        float r = length(v_uv - vec2(0.5)) * 2.0;
        c.a *= clamp(1.0 - r * r, 0.0, 1.0);
    }
    vec3 e = DisplayEncode(c.rgb);
    o_color = u_additive == 1 ? vec4(e * c.a, 1.0) : vec4(e, c.a);
}
)";

const char* const GLShaderSources::FULLSCREEN_VERTEX = R"(
precision highp float;
void main()
{
    // One triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The last pass of a target, in variants chosen by lines defined before it: FXAA, then with POST
// the post effects' grade and vignette, and with GRAIN their film grain. The FXAA follows Timothy Lottes'
// console variant: pixels whose neighbourhood contrast is below the threshold are copied unchanged, the
// others are blended along the local edge direction.
const char* const GLShaderSources::COMPOSITE_FRAGMENT = R"(
precision highp float;
uniform sampler2D u_scene;
uniform vec2 u_texel;
uniform vec2 u_targetSize;
uniform int u_colorEffects;
uniform int u_smoothVignette;
uniform float u_contrast;
uniform float u_saturation;
uniform vec3 u_tint;
uniform float u_tintStrength;
uniform float u_vignette;
uniform float u_grain;
uniform float u_grainTiling;
layout(location = 0) out vec4 o_color;

#ifdef FXAA
const float EDGE_THRESHOLD = 0.125;
const float EDGE_THRESHOLD_MIN = 0.0625;
const float REDUCE_MUL = 1.0 / 8.0;
const float REDUCE_MIN = 1.0 / 128.0;
const float SPAN_MAX = 8.0;
float Luma(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}
vec3 Fxaa(ivec2 p)
{
    ivec2 maxP = textureSize(u_scene, 0) - 1;
    vec3 centre = texelFetch(u_scene, p, 0).rgb;
    float lumaM = Luma(centre);
    float lumaNW = Luma(texelFetch(u_scene, clamp(p + ivec2(-1, 1), ivec2(0), maxP), 0).rgb);
    float lumaNE = Luma(texelFetch(u_scene, clamp(p + ivec2(1, 1), ivec2(0), maxP), 0).rgb);
    float lumaSW = Luma(texelFetch(u_scene, clamp(p + ivec2(-1, -1), ivec2(0), maxP), 0).rgb);
    float lumaSE = Luma(texelFetch(u_scene, clamp(p + ivec2(1, -1), ivec2(0), maxP), 0).rgb);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    if (lumaMax - lumaMin < max(EDGE_THRESHOLD_MIN, lumaMax * EDGE_THRESHOLD))
    {
        return centre;
    }
    vec2 dir;
    dir.x = -((lumaNW + lumaNE) - (lumaSW + lumaSE));
    dir.y = ((lumaNW + lumaSW) - (lumaNE + lumaSE));
    float dirReduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 * REDUCE_MUL), REDUCE_MIN);
    float rcpDirMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + dirReduce);
    dir = clamp(dir * rcpDirMin, vec2(-SPAN_MAX), vec2(SPAN_MAX)) * u_texel;
    vec2 uv = (vec2(p) + 0.5) * u_texel;
    vec3 a = 0.5 * (texture(u_scene, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(u_scene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(u_scene, uv - dir * 0.5).rgb + texture(u_scene, uv + dir * 0.5).rgb);
    float lumaB = Luma(b);
    return (lumaB < lumaMin || lumaB > lumaMax) ? a : b;
}
#endif

void main()
{
#ifdef SCALED
    // The scene buffer is smaller than the target: each target pixel reads it bilinearly at its
    // own place (FXAA, when asked for, has already run on the buffer at its own size).
    vec3 s = texture(u_scene, gl_FragCoord.xy / u_targetSize).rgb;
#elif defined(FXAA)
    vec3 s = Fxaa(ivec2(gl_FragCoord.xy));
#else
    vec3 s = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb;
#endif
#ifdef POST
    {
        vec2 uv = gl_FragCoord.xy / u_targetSize;
        if (u_colorEffects == 1)
        {
            s = (s - 0.5) * u_contrast + 0.5;
            float luma = dot(s, vec3(0.2126, 0.7152, 0.0722));
            s = mix(vec3(luma), s, u_saturation);
            s = mix(s, s * u_tint, u_tintStrength);
        }
        vec2 d = (uv - 0.5) * 1.41421356;
        float r2 = dot(d, d);
        float falloff = u_smoothVignette == 1 ? smoothstep(0.2, 1.0, r2) : r2;
        s *= 1.0 - u_vignette * falloff;
#ifdef GRAIN
        vec2 g = floor(gl_FragCoord.xy / max(u_grainTiling, 0.001));
        float n = fract(sin(dot(g, vec2(12.9898, 78.233))) * 43758.5453);
        s += (n - 0.5) * u_grain;
#endif
    }
#endif
    o_color = vec4(clamp(s, 0.0, 1.0), 1.0);
}
)";

// The upscale of a finished picture, bilinear and nothing else: a shader this plain lets a
// software rasteriser take its fast path for copies, several times cheaper per pixel than any
// other full-screen pass. Mesa's llvmpipe takes that path only for a rectangle drawn as two
// triangles (never for one triangle past the viewport's edges), from a BGRA texture, into a
// target without a depth buffer.
const char* const GLShaderSources::UPSCALE_VERTEX = R"(
precision highp float;
out vec2 v_uv;
void main()
{
    // A quad of two triangles (a strip of four vertices) over the viewport.
    vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const GLShaderSources::UPSCALE_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
uniform sampler2D u_picture;
layout(location = 0) out vec4 o_color;
void main()
{
    o_color = texture(u_picture, v_uv);
}
)";

// The screen overlay: quads in pixels from the top-left, coloured, with the font atlas's coverage
// as alpha (solid rectangles sample its covered corner).
const char* const GLShaderSources::OVERLAY_VERTEX = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main()
{
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const GLShaderSources::OVERLAY_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
layout(location = 0) out vec4 o_color;
void main()
{
    o_color = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv).r);
}
)";

} // namespace tw
