// The desktop links stb_image's code from Debian's libstb; the browser build compiles it here.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
