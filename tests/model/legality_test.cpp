/*
 * Checks which moves are legal and what a laid card does to the turn. The LegalMoves tests set up
 * a small table and pass it to ExpectMoves, which turns the answer into slot numbers, draw and
 * pass. The tests of EffectOf, CanCover and CardObligesAnotherMove need no table, since these
 * functions take only cards, a suit or a player count.
 */
#include "model/legality.h"

#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;

// Which slots of seat 1 may be laid, and whether it may draw or pass.
struct Expected {
    // In ascending order, because ExpectMoves collects the slots from 0 upwards and compares the
    // lists as they are.
    std::vector<int> slots;
    bool draw, pass;
};

void ExpectMoves(const GameState& s, int seat, const Expected& e) {
    const MoveList moves = LegalMoves(s, seat);
    std::vector<int> slots;
    for (int slot = 0; slot < kHandSlots; ++slot)
        if (moves.MayLay(slot)) slots.push_back(slot);
    EXPECT_EQ(slots, e.slots);
    // The count kept by the move list must agree with the slots it reports one by one.
    EXPECT_EQ(moves.CardCount(), static_cast<int>(e.slots.size()));
    EXPECT_EQ(moves.draw, e.draw);
    EXPECT_EQ(moves.pass, e.pass);
}

TEST(LegalMoves, CardsFollowTheTopAndTheOrderedSuitAlone) {
    struct Case {
        const char* what;
        std::vector<int> hand;
        int top, ordered;
        std::vector<int> slots;
    };
    // An order replaces the top card: the ten of suit 1 does not go on the jack of suit 1 once
    // hearts are ordered, while the ten of hearts does. A jack may be laid under any order.
    const Case cases[] = {
        {"suit, value, jack", {C(1, 7), C(2, 9), C(3, kJack), C(4, kKing)}, C(1, 9), 0, {0, 1, 2}},
        {"ordered suit alone", {C(1, 10)}, C(1, kJack), kHearts, {}},
        {"ordered suit", {C(4, 10)}, C(1, kJack), kHearts, {0}},
        {"a jack under an order", {C(2, 6), C(4, kJack)}, C(1, 10), kDiamonds, {1}},
        {"empty hand", {}, C(1, 10), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(3, 1);
        for (int card : c.hand)
            t.PutInSlot(1, t.Holding(1), card);
        t.Pile({c.top});
        t.state.OrderedSuit = c.ordered;
        ExpectMoves(t.state, 1, {c.slots, true, false});
    }
}

// A seat draws while the stock is offered to it and passes once it drew, a person or the
// computer alike: the computer's own mark of its turn does not count.
TEST(LegalMoves, DrawWhileTheStockIsOfferedPassOnceDrawn) {
    for (bool computer : {false, true}) {
        for (bool mark : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "computer " << computer << ", mark " << mark);
            Table t(3, 1);
            // Matches the top card in neither suit nor value, so no slot is ever legal and only
            // draw and pass can differ between the phases.
            t.Hand(1, {C(2, 6)});
            t.Pile({C(1, 9)});
            if (computer) t.Computers({1});
            t.state.ComputerMayDraw = mark;
            t.state.phase = Phase::ToMove;
            ExpectMoves(t.state, 1, {{}, true, false});
            t.state.phase = Phase::Drawn;
            ExpectMoves(t.state, 1, {{}, false, true});
        }
    }
}

TEST(LegalMoves, OnTheEmptyPileOnlyACardMayBeLaid) {
    Table t(3, 1);
    t.Hand(1, {C(2, 6), C(3, kJack)});
    t.Pile({});
    // The empty pile has to put the table in this phase; otherwise the expectation below would
    // test something else.
    ASSERT_EQ(t.state.phase, Phase::MustLay);
    ExpectMoves(t.state, 1, {{0, 1}, false, false});
}

TEST(LegalMoves, NothingForASeatNotToMoveOrOutsideItsTurn) {
    Table t(3, 1);
    // Both hands match the top card by suit, so only the turn or the phase can be what forbids the
    // move.
    t.Hand(2, {C(1, 6)});
    t.Hand(1, {C(1, 7)});
    t.Pile({C(1, 9)});
    ExpectMoves(t.state, 2, {{}, false, false});
    for (Phase phase : {Phase::OrderSuit, Phase::RoundOver, Phase::GameOver, Phase::NoGame}) {
        t.state.phase = phase;
        ExpectMoves(t.state, 1, {{}, false, false});
    }
}

TEST(CardEffect, WhatEachCardDoes) {
    struct Case {
        int card, players;
        bool movesAgain;
        int draws, advance;
        bool ordersSuit, endsRound;
    };
    // A six moves the turn two seats and an eight three, counted around the table. With three
    // players an eight comes back to the same seat, so it moves again; with two, 3 mod 2 leaves an
    // advance of 1. In these rows a last card ends the round exactly where the advance is 1.
    const Case cases[] = {
        {C(1, kAce), 3, true, 0, 0, false, false},  {C(2, 7), 4, true, 2, 0, false, false},
        {C(4, kKing), 2, true, 4, 0, false, false}, {C(1, kKing), 2, false, 0, 1, false, true},
        {C(1, 6), 2, true, 0, 0, false, false},     {C(1, 6), 3, false, 0, 2, false, false},
        {C(1, 6), 4, false, 0, 2, false, false},    {C(1, 8), 3, true, 0, 0, false, false},
        {C(1, 8), 4, false, 0, 3, false, false},    {C(1, 8), 2, false, 0, 1, false, true},
        {C(3, kJack), 3, false, 0, 1, true, true},  {C(3, 9), 4, false, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << CardLabel(c.card) << ", " << c.players << " players");
        const CardEffect e = EffectOf(c.card, c.players);
        EXPECT_EQ(e.movesAgain, c.movesAgain);
        EXPECT_EQ(e.draws, c.draws);
        // The advance has no meaning while the same seat stays on turn, so it is not compared
        // then.
        if (!c.movesAgain) {
            EXPECT_EQ(e.advance, c.advance);
        }
        EXPECT_EQ(e.ordersSuit, c.ordersSuit);
        EXPECT_EQ(e.EndsRoundWhenLast(), c.endsRound);
    }
}

TEST(Legality, CanCover) {
    struct Case {
        int card, top, ordered;
        bool ok;
    };
    // With kAnyTop even an ordered suit does not bind: the six of suit 2 may be laid although
    // hearts are ordered.
    const Case cases[] = {
        {C(4, 9), C(1, 9), 0, true},      // same value
        {C(1, 7), C(1, 9), 0, true},      // same suit
        {C(3, kJack), C(1, 9), 0, true},  // a jack on anything
        {C(3, kKing), C(1, 9), 0, false},
        {C(4, 10), C(1, kJack), kHearts, true},
        {C(2, kJack), C(1, kJack), kHearts, true},
        {C(1, 10), C(1, kJack), kHearts, false},  // the ordered suit alone counts
        {C(2, 6), kAnyTop, kHearts, true},
        {0, C(1, 9), 0, false},  // an empty slot
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanCover(c.card, c.top, c.ordered), c.ok)
            << CardLabel(c.card) << " on " << CardLabel(c.top);
}

TEST(Legality, ObligesAnotherMove) {
    struct Case {
        int card, players;
        bool obliges;
    };
    // The answers for six and eight depend on the player count in the same way as movesAgain in
    // CardEffect: a six obliges with two players, an eight with three.
    const Case cases[] = {
        {C(1, kAce), 4, true},   {C(1, 7), 3, true},  {C(4, kKing), 2, true},
        {C(1, kKing), 2, false}, {C(1, 6), 2, true},  {C(1, 6), 3, false},
        {C(1, 8), 3, true},      {C(1, 8), 2, false}, {C(1, 8), 4, false},
        {C(1, kJack), 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardObligesAnotherMove(c.card, c.players), c.obliges)
            << CardLabel(c.card) << " " << c.players;
}

}  // namespace
}  // namespace lumo
