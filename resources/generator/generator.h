// The picture generator: renders every picture of the game at its nominal size and at twice that
// size, from the card deck of gnome-cards-data and from our own art.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <stdexcept>
#include <vector>

#include "resources/card_painting.h"

class QSvgRenderer;

namespace lumo::gen {

struct Picture {
    QString name;    // the name the program asks for
    QImage normal;   // nominal size
    QImage doubled;  // twice the nominal size, for high-resolution screens
    // Small pictures only: kMasterScale times the nominal size, which the game scales down
    // smoothly to whatever size its table takes.
    QImage master;
};

inline constexpr int kMasterScale = 8;

struct IconImage {
    int size;
    QImage image;
};

struct Sources {
    QString deck;   // the Atlas deck, Атласные.svgz
    QString art;    // our own SVG art
    QString fonts;  // the DejaVu fonts
};

// Failures carry a message for a person: what is missing and what to install.
struct GeneratorError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty, transparent picture of the nominal size times the scale, and a painter on it that
// works in nominal units, with antialiasing.
QImage NewImage(QSize nominal, int scale);
void PreparePainter(QPainter& painter, int scale);

// Loads an SVG file or fails naming it and the package it should come from.
void LoadSvg(QSvgRenderer& renderer, const QString& path, const char* package);

// A card of the deck as the shapes the game fills (resources/card_painting.h).
DeckCard RecordDeckCard(QSvgRenderer& deck, const QString& element);

// A card of the deck, brought down to its shapes, as the game reads it.
struct DeckCardFile {
    QString element;
    QByteArray bytes;
};

// Card-sized pictures: the 36 faces, EMPTY, the four backs and their dimmed variants. The faces
// are drawn from the same shapes that go to `deckCards` for the game.
void RenderCards(QSvgRenderer& deck, const Sources& sources, std::vector<Picture>& out,
                 std::vector<DeckCardFile>& deckCards);

// The font families of the lettered pictures.
struct Fonts {
    QString sans;
    QString serif;
};

// Registers the DejaVu fonts from the sources, so that the letters do not depend on what the
// machine's font configuration would pick.
Fonts LoadFonts(const Sources& sources);

// Everything else: ASKn, SUITn, YOURMOVE, LETn, ABOUT, ICON.
void RenderSmallPictures(QSvgRenderer& deck, const Sources& sources, const Fonts& fonts,
                         std::vector<Picture>& out);
std::vector<IconImage> RenderIcons(const Sources& sources);

// Every picture with its name, both scales side by side, for people to look at.
QImage ContactSheet(const std::vector<Picture>& pictures, const std::vector<IconImage>& icons,
                    const Fonts& fonts);

}  // namespace lumo::gen
