#pragma once

// Every image operation of the picture viewer, by family. Each is a plain function from a
// picture and its parameters to a new picture or an error (ImageResult.h); none needs a window.
#include "pictures/ColorCount.h"
#include "pictures/ColorOperations.h"
#include "pictures/FilterOperations.h"
#include "pictures/GeometryOperations.h"
#include "pictures/SelectionMasks.h"
