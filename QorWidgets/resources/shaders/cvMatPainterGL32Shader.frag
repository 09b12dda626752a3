#version 150 core

in vec2 texc;
uniform sampler2D texture;
out vec4 fragColor;

void main()
{
    fragColor = texture2D(texture, texc);
}
