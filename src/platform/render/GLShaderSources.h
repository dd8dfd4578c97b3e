#pragma once

namespace tw
{

// GLSL sources of the GL backend. Each is written to compile as GLSL 3.30 core and as GLSL ES
// 3.00: only the version line, which the backend prepends, differs between the two. The lit and
// particle fragment shaders follow DISPLAY_ENCODE, which they call; COMPOSITE_FRAGMENT smooths
// edges when compiled after "#define FXAA".
struct GLShaderSources
{
    static const char* const VERSION_LINE;
    static const char* const DISPLAY_ENCODE;
    static const char* const LIT_VERTEX;
    static const char* const LIT_FRAGMENT;
    static const char* const DEPTH_VERTEX;
    static const char* const DEPTH_FRAGMENT;
    static const char* const PARTICLE_VERTEX;
    static const char* const PARTICLE_FRAGMENT;
    static const char* const FULLSCREEN_VERTEX;
    static const char* const COMPOSITE_FRAGMENT;
    static const char* const UPSCALE_VERTEX;
    static const char* const UPSCALE_FRAGMENT;
    static const char* const OVERLAY_VERTEX;
    static const char* const OVERLAY_FRAGMENT;
};

} // namespace tw
