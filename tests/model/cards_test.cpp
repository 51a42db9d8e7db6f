#include <gtest/gtest.h>

#include "model/cards.h"

namespace lumo {
namespace {

TEST(Cards, CatalogueFollowsTheIdBlocks) {
    struct Case {
        int id, suit, value;
        const char* picture;
    };
    const Case cases[] = {
        {1, 1, 6, "CARD16"},    {5, 1, 10, "CARD110"},  {6, 1, 2, "CARD12"},  {9, 1, 11, "CARD111"},
        {14, 2, 10, "CARD210"}, {23, 3, 10, "CARD310"}, {25, 3, 3, "CARD33"}, {33, 4, 2, "CARD42"},
        {35, 4, 4, "CARD44"},   {36, 4, 11, "CARD411"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CardPictureName(c.id), c.picture);
        EXPECT_EQ(CardSuit(c.id), c.suit);
        EXPECT_EQ(CardValue(c.id), c.value);
        EXPECT_EQ(CardId(c.suit, c.value), c.id);
    }
}

TEST(Cards, AnythingButACardHasNoSuitValueOrPicture) {
    for (int id : {0, -1, 37, 100}) {
        EXPECT_EQ(CardSuit(id), 0) << id;
        EXPECT_EQ(CardValue(id), 0) << id;
        EXPECT_EQ(CardPictureName(id), "") << id;
    }
}

TEST(Cards, PictureIdsNameFacesBlankAndBacks) {
    struct Case {
        int pictureId, design;
        const char* name;
    };
    const Case cases[] = {
        {23, 1, "CARD310"}, {37, 3, "EMPTY"},    {38, 1, "BROBOT"},  {39, 1, "BROBOT2"},
        {38, 2, "BFISH"},   {39, 3, "BCASTLE2"}, {38, 4, "BBUNT"},   {39, 4, "BBUNT2"},
        {38, 0, "BROBOT"},  {39, 5, "BROBOT2"},  {38, -7, "BROBOT"}, {0, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureResourceName(c.pictureId, c.design), c.name)
            << c.pictureId << " " << c.design;
}

}  // namespace
}  // namespace lumo
