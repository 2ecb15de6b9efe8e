// The single translation unit that compiles stb's Perlin noise.
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
