#include "platform/desktop/pictures.h"

namespace vok {

namespace {

struct Size {
    int width;
    int height;
};

// Engine faces, the same size in both languages.
bool engine_face_size(int face, Size* size)
{
    switch (face) {
    case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 16:
        *size = { 84, 26 };
        return true;
    case 4: case 5:
        *size = { 62, 26 };
        return true;
    case 13: case 63:
        *size = { 212, 36 };
        return true;
    case 53: case 56: case 57: case 58: case 59: case 60:
        *size = { 85, 28 };
        return true;
    case 64:
        *size = { 211, 35 };
        return true;
    case 77: case 78:
        *size = { 84, 27 };
        return true;
    case 94:
        *size = { 293, 355 };
        return true;
    default:
        return false;
    }
}

}

PictureInfo picture_info(int number)
{
    // The launcher's toolbar and its greyed lessons come before the language faces they overlap.
    if ((number >= 121 && number <= 132) || (number >= 142 && number <= 146))
        return { 42, 42, true };
    switch (number) {
    case 3:
        return { 142, 276, true };
    case 4:
        return { 48, 48, true };
    case 2000:
        return { 526, 150, true };
    case 2400:
        return { 209, 100, true };
    case 3000:
        return { 32, 32, true };
    default:
        break;
    }
    int const language = number / 100;
    if (language != 1 && language != 2)
        return {};
    Size size {};
    if (!engine_face_size(number % 100, &size))
        return {};
    return { size.width, size.height, true };
}

}
