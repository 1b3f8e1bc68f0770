// The window's pictures: the eight tool pictures of the image list and the program icon.
#pragma once

#include <QIcon>

namespace resources {

// Tool pictures by their place in the toolbar's image list: 0 open folder,
// 1 floppy disk, 2 folder, 3 magic wand, 4 purple box, 5 red cross, 6 orange floppy disk,
// 7 microchip. A null icon outside 0..7.
QIcon toolPicture(int index);
constexpr int kToolPictureCount = 8;

QIcon programIcon();

}  // namespace resources
