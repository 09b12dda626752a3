#version 150 core

// x, y and z of a measured point; w is 1.
in vec4 customVertex;

uniform mat4 modelViewProjection;
uniform bool manualScaling;
uniform float zMin;
uniform float zMax;
uniform float mMin;
uniform float mMax;

out vec4 vertexColor;

// The stops of the common palette "Jet", so that points and legend agree.
const int StopCount = 9;
const float StopPositions[StopCount] = float[](0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0);
const vec3 StopColors[StopCount] = vec3[](vec3(0.0, 0.0, 0.5), vec3(0.0, 0.0, 1.0), vec3(0.0, 0.5, 1.0),
                                          vec3(0.0, 1.0, 1.0), vec3(0.5, 1.0, 0.5), vec3(1.0, 1.0, 0.0),
                                          vec3(1.0, 0.5, 0.0), vec3(1.0, 0.0, 0.0), vec3(0.5, 0.0, 0.0));

vec3 jet(float position)
{
    // Below 0 the first segment is extrapolated; from 1 on the last stop holds.
    for (int i = 1; i < StopCount; ++i) {
        if (StopPositions[i] > position) {
            float t = (position - StopPositions[i - 1]) / (StopPositions[i] - StopPositions[i - 1]);
            return mix(StopColors[i - 1], StopColors[i], t);
        }
    }
    return StopColors[StopCount - 1];
}

void main()
{
    gl_Position = modelViewProjection * vec4(customVertex.xyz, 1.0);

    float lowest = manualScaling ? mMin : zMin;
    float highest = manualScaling ? mMax : zMax;
    float position = 0.5;
    if (abs(highest - lowest) > 0.00001)
        position = (customVertex.z - lowest) / (highest - lowest);
    vertexColor = vec4(jet(position), 1.0);
}
