#version 150 core

in vec3 vertexPosition;
// x: line kind (1 head, 2 tail, 3 jump, 4 body line).
in vec4 customVertex;

uniform mat4 modelView;
uniform vec4 headLinesColor;
uniform vec4 tailLinesColor;
uniform vec4 jumpLinesColor;
uniform vec4 bodyLinesColor;

out vec4 vertexColor;

void main()
{
    float kind = customVertex.x;
    if (abs(kind - 1.0) < 0.00001)
        vertexColor = headLinesColor;
    else if (abs(kind - 2.0) < 0.00001)
        vertexColor = tailLinesColor;
    else if (abs(kind - 3.0) < 0.00001)
        vertexColor = jumpLinesColor;
    else
        vertexColor = bodyLinesColor;
    gl_Position = modelView * vec4(vertexPosition, 1.0);
}
