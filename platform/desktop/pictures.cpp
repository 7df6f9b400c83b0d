/*
 * Looks up a picture by number and passes on only its size.
 */
#include "platform/desktop/pictures.h"

#include "resources/pictures.h"

namespace vok {

PictureInfo picture_info(int number)
{
    auto const picture = find_picture(number);
    if (!picture)
        return {};
    return { picture->width, picture->height, true };
}

}
