// The card pictures a browser's page shows, drawn from the deck the game embeds, as PNG.
#pragma once

#include "net/http_site.h"

namespace lumo::net {

// Draws on the thread that calls it; the site keeps what it drew.
PictureSource DeckPictures();

}  // namespace lumo::net
