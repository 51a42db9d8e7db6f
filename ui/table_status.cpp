/*
 * Turns the rules' verdicts on cards and moves into short Russian sentences. The functions keep no
 * state: each builds its string from its arguments and from what the model's rule functions
 * answer. Where a sentence depends on several conditions, the tests run from the most specific to
 * the most general and the first match returns, so their order decides the wording.
 */
#include "ui/table_status.h"

#include <algorithm>

#include "model/cards.h"
#include "model/legality.h"

namespace lumo {

std::string WhyRefused(const GameState& s, int card) {
    const bool toMove =
        s.phase == Phase::ToMove || s.phase == Phase::Drawn || s.phase == Phase::MustLay;
    const int top = TopForPlay(s);
    // The text comes only after CanCover has said no, so the reasons below need not test the card
    // again. Card 0 and phases outside the three above yield "".
    if (!toMove || card == 0 || CanCover(card, top, s.OrderedSuit)) return "";
    if (s.OrderedSuit > 0)
        return "Заказана масть " + SuitSign(s.OrderedSuit) + ": нужна карта этой масти или валет";
    return "Нужна масть " + SuitSign(CardSuit(top)) + ", значение " + RankLabel(top) + " или валет";
}

std::string WhatCardDoes(int card, int playerCount) {
    const int value = CardValue(card);
    const bool again = CardObligesAnotherMove(card, playerCount);
    // Tested before the value, because other kings have no text and fall through to "".
    if (IsKingOfHearts(card))
        return "Король червей: следующий игрок берёт четыре карты, положивший ходит ещё раз";
    if (value == 7) return "Семёрка: следующий игрок берёт две карты, положивший ходит ещё раз";
    if (value == kAce) return "Туз: положивший ходит ещё раз";
    if (value == kJack)
        return "Валет: положивший заказывает масть, которой должен ходить следующий";
    // A six always has a text, whereas an eight that neither moves again nor meets four players
    // ends in "".
    if (value == 6)
        return again ? "Шестёрка: положивший ходит ещё раз"
                     : "Шестёрка: следующий игрок пропускает ход";
    if (value == 8 && again) return "Восьмёрка: положивший ходит ещё раз";
    if (value == 8 && playerCount == 4) return "Восьмёрка: пропускают ход двое следующих";
    return "";
}

namespace {

// A card as the object of "сбросить": "семёрку", "даму", "туза".
std::string CardToLay(int card) {
    switch (CardValue(card)) {
        case 6:
            return "шестёрку";
        case 7:
            return "семёрку";
        case 8:
            return "восьмёрку";
        case 9:
            return "девятку";
        case 10:
            return "десятку";
        case kJack:
            return "валета";
        case kQueen:
            return "даму";
        case kKing:
            return IsKingOfHearts(card) ? "короля червей" : "короля";
        default:
            return "туза";
    }
}

// "очко", "очка", "очков" for n.
std::string PointsWord(int n) {
    const int tens = n % 100, ones = n % 10;
    // Here tens holds the last two digits, and 11 to 14 must be caught before the last digit
    // counts: 12 gives "очков", but 22 passes on to "очка".
    if (tens >= 11 && tens <= 14) return "очков";
    if (ones == 1) return "очко";
    if (ones >= 2 && ones <= 4) return "очка";
    return "очков";
}

}  // namespace

std::string WhyAdvised(const GameState& s, int seat, const Move& move) {
    const MoveList moves = LegalMoves(s, seat);
    if (move.kind == Move::Kind::Draw)
        return moves.AnyCard() ? "выгоднее взять карту из колоды и придержать свои"
                               : "ни одна карта не подходит: возьмите карту из колоды";
    if (move.kind == Move::Kind::Pass)
        return moves.AnyCard() ? "выгоднее спасовать и придержать свои карты"
                               : "ни одна карта не подходит: остаётся «Пас»";
    if (move.kind != Move::Kind::Lay) return "";

    const int card = move.card;
    const std::string lay = "выгоднее сбросить " + CardToLay(card);
    const CardEffect effect = EffectOf(card, s.PlayerCount);
    // After a jack, the suit the advice would order.
    const std::string suit =
        IsJack(card) && move.suit >= 1 && move.suit <= 4 ? SuitSign(move.suit) : "";
    // Comes before the single-card test, which a last card would also meet, so that going out is
    // what the player reads.
    if (s.HandCount[seat] == 1 && effect.EndsRoundWhenLast())
        return "последняя карта: вы выходите из партии";
    if (moves.OneCard())
        return "подходит только эта карта" + (suit.empty() ? "" : "; закажите масть " + suit);
    // Draws are tested before movesAgain, so a card that does both is described by its draw alone.
    if (effect.draws == 4) return lay + ": следующий берёт четыре карты";
    if (effect.draws == 2) return lay + ": следующий берёт две";
    if (effect.movesAgain) return lay + ": вы ходите ещё раз";
    // An advance counts seats: 2 passes over one player, 3 over two.
    if (effect.advance == 2) return lay + ": следующий пропускает ход";
    if (effect.advance == 3) return lay + ": двое следующих пропускают ход";
    if (effect.ordersSuit && suit.empty()) return lay + " и заказать масть";
    if (effect.ordersSuit) return lay + " и заказать масть " + suit;
    // The dearest card that fits goes while it may: left in the hand it would cost the most.
    int dearest = 0;
    // Only cards that may be laid now compete, so a dearer card that does not fit cannot change
    // the reason.
    for (int slot = 0; slot < kHandSlots; ++slot)
        if (moves.MayLay(slot)) dearest = std::max(dearest, CardPoints(s.Hands[seat][slot]));
    const int points = CardPoints(card);
    // Without the test for points above zero, a worthless card would match a dearest of 0 and be
    // said to cost 0.
    if (points > 0 && points == dearest)
        return lay + ": в руке эта карта стоила бы " + std::to_string(points) + " " +
               PointsWord(points);
    return lay + ": остальные карты пригодятся дальше";
}

std::string SuitOrderedText(int suit) {
    return "Заказана масть " + SuitSign(suit);
}

}  // namespace lumo
