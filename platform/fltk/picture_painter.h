#pragma once

// Draws the pictures described in resources/ with FLTK's drawing calls, into whatever surface
// is current (a widget's draw(), an offscreen, an image surface).

#include "resources/pictures.h"

namespace vok {

struct FaceState {
    bool pressed { false };
    bool focused { false };
    bool enabled { true };
};

// The picture fills the rectangle (FLTK coordinates: x, y is the top-left corner); a
// rectangle a little different from the picture's own size stretches it. An unknown number
// shows a grey placeholder with the number, so a wrong number is seen, not hidden.
void draw_picture(int number, int x, int y, int width, int height, FaceState = {});
void draw_picture(const PictureDescription&, int x, int y, int width, int height, FaceState = {});
// The size a face's caption is drawn at in a face of that size. Needs the display.
int face_caption_size(const PictureDescription&, int width, int height);

}
