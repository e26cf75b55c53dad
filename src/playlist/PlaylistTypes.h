#pragma once

// The value types passed between the document, the deck and the playlist panel.
#include "playlist/PlaylistRowData.h"
#include "playlist/RowToken.h"
#include "playlist/SortSpec.h"
#include "playlist/Stamp.h"
