#version 150 core

// One segment of the chartSample strip: per enabled channel a line or the
// symbols at its ends. Symbols are laid out in window pixels.
layout(lines) in;
layout(line_strip, max_vertices = 60) out;

in vec4 chartSample[];
out vec4 color;

uniform mat4 modelViewProjection;
uniform mat4 viewportMatrix;
uniform mat4 inverseViewportMatrix;
uniform float symbolRadius;
uniform uint channelMask;
uniform vec4 channel1Color;
uniform vec4 channel2Color;
uniform vec4 channel3Color;
uniform int channel1Style;
uniform int channel2Style;
uniform int channel3Style;

// Outputs are undefined after EmitVertex: every vertex sets its colour.
vec4 currentColor;

vec2 rotated(vec2 o, float a)
{
    return vec2(cos(a) * o.x + sin(a) * o.y, -sin(a) * o.x + cos(a) * o.y);
}

void emitAt(vec4 clip, vec4 win, vec2 offset)
{
    vec4 w = win + vec4(offset, 0.0, 0.0);
    color = currentColor;
    gl_Position = (inverseViewportMatrix * w) * clip.w;
    EmitVertex();
}

void symbol(vec4 point, int style, vec4 c)
{
    vec4 clip = modelViewProjection * point;
    vec4 win = viewportMatrix * (clip / clip.w);
    float r = symbolRadius;
    currentColor = c;
    if (style == 1) {
        emitAt(clip, win, vec2(-r, 0.0));
        emitAt(clip, win, vec2(r, 0.0));
        EndPrimitive();
        emitAt(clip, win, vec2(0.0, -r));
        emitAt(clip, win, vec2(0.0, r));
        EndPrimitive();
    } else if (style == 2) {
        float o = 0.707 * r;
        emitAt(clip, win, vec2(-o, -o));
        emitAt(clip, win, vec2(o, o));
        EndPrimitive();
        emitAt(clip, win, vec2(-o, o));
        emitAt(clip, win, vec2(o, -o));
        EndPrimitive();
    } else if (style == 3) {
        emitAt(clip, win, vec2(-r, -r));
        emitAt(clip, win, vec2(r, -r));
        emitAt(clip, win, vec2(r, r));
        emitAt(clip, win, vec2(-r, r));
        emitAt(clip, win, vec2(-r, -r));
        EndPrimitive();
    } else if (style == 4) {
        float o = 1.414 * r;
        emitAt(clip, win, vec2(-o, 0.0));
        emitAt(clip, win, vec2(0.0, -o));
        emitAt(clip, win, vec2(o, 0.0));
        emitAt(clip, win, vec2(0.0, o));
        emitAt(clip, win, vec2(-o, 0.0));
        EndPrimitive();
    } else if (style == 5) {
        float a = radians(-120.0);
        vec2 o = vec2(0.0, 1.4 * r);
        emitAt(clip, win, o);
        for (int i = 0; i < 3; ++i) {
            o = rotated(o, a);
            emitAt(clip, win, o);
        }
        EndPrimitive();
    } else if (style == 6) {
        int k = min(int(r) * 3 + 1, 9);
        float a = radians(-360.0) / float(k);
        vec2 start = vec2(0.0, 1.1 * r);
        vec2 o = start;
        emitAt(clip, win, o);
        for (int i = 1; i < k; ++i) {
            o = rotated(o, a);
            emitAt(clip, win, o);
        }
        emitAt(clip, win, start);
        EndPrimitive();
    }
}

void channel(float v0, float v1, int style, vec4 c)
{
    vec4 p0 = vec4(chartSample[0].x, v0, 0.0, 1.0);
    vec4 p1 = vec4(chartSample[1].x, v1, 0.0, 1.0);
    if (style < 1 || style > 6) {
        color = c;
        gl_Position = modelViewProjection * p0;
        EmitVertex();
        color = c;
        gl_Position = modelViewProjection * p1;
        EmitVertex();
        EndPrimitive();
        return;
    }
    if (gl_PrimitiveIDIn == 0)
        symbol(p0, style, c);
    symbol(p1, style, c);
}

void main()
{
    if ((channelMask & 1u) != 0u)
        channel(chartSample[0].y, chartSample[1].y, channel1Style, channel1Color);
    if ((channelMask & 2u) != 0u)
        channel(chartSample[0].z, chartSample[1].z, channel2Style, channel2Color);
    if ((channelMask & 4u) != 0u)
        channel(chartSample[0].w, chartSample[1].w, channel3Style, channel3Color);
}
