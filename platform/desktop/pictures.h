#pragma once

// Picture faces by number. An engine face k of language n is n * 100 + k; the launcher's
// toolbar, lesson and panel bitmaps have fixed numbers. The core needs only their sizes, taken
// from the descriptions in resources/, which a drawing backend also reads.

namespace vok {

struct PictureInfo {
    int width { 0 };
    int height { 0 };
    bool known { false };
};

// The size of picture `number`; an unknown number gives a 0 x 0, unknown picture.
PictureInfo picture_info(int number);

// The face number shown for face k in language n (1 Spanish, 2 English).
constexpr int language_face(int language, int face) { return language * 100 + face; }

// The greyed form of an engine face: k + 50 (toolbar lessons use k + 20).
constexpr int greyed_face(int face) { return face + 50; }

}
