#version 150 core

// One symbol per sample, sized in window pixels so that it keeps its size at
// any zoom: a circle where the signal was switched on, a hatch cross elsewhere.
layout(points) in;
layout(line_strip, max_vertices = 20) out;

flat in uint gSignalValue[];

uniform mat4 viewportMatrix;
uniform mat4 inverseViewportMatrix;
uniform float symbolRadius;

const float fullTurn = 6.28318530718;
const float diagonal = 0.707;

void emitAt(vec4 window, vec2 offset, float w)
{
    gl_Position = (inverseViewportMatrix * vec4(window.xy + offset, window.zw)) * w;
    EmitVertex();
}

void main()
{
    vec4 clip = gl_in[0].gl_Position;
    float w = clip.w;
    vec4 window = viewportMatrix * (clip / w);

    if (gSignalValue[0] == 1u) {
        float radius = 1.1 * symbolRadius;
        int segments = min(3 * int(symbolRadius) + 1, 19);
        for (int i = 0; i <= segments; ++i) {
            float angle = fullTurn * float(i) / float(segments);
            emitAt(window, vec2(radius * sin(angle), radius * cos(angle)), w);
        }
        EndPrimitive();
    } else {
        float reach = diagonal * symbolRadius;
        emitAt(window, vec2(-reach, -reach), w);
        emitAt(window, vec2(reach, reach), w);
        EndPrimitive();
        emitAt(window, vec2(-reach, reach), w);
        emitAt(window, vec2(reach, -reach), w);
        EndPrimitive();
    }
}
