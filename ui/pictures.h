// The program's pictures, from the picture library when it is part of the tree.
#pragma once

#if __has_include("resources/pictures.h")
#include "resources/pictures.h"
#else
#include "ui/pictures_stand_in.h"
#endif
