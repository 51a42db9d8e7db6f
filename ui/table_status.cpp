#include "ui/table_status.h"

#include "model/cards.h"
#include "model/legality.h"

namespace lumo {

std::string WhyRefused(const GameState& s, int card) {
    const bool toMove =
        s.phase == Phase::ToMove || s.phase == Phase::Drawn || s.phase == Phase::MustLay;
    const int top = TopForPlay(s);
    if (!toMove || card == 0 || CanCover(card, top, s.OrderedSuit)) return "";
    if (s.OrderedSuit > 0)
        return "Заказана масть " + SuitSign(s.OrderedSuit) + ": нужна карта этой масти или валет";
    return "Нужна масть " + SuitSign(CardSuit(top)) + " или значение " + RankLabel(top);
}

std::string WhatCardDoes(int card, int playerCount) {
    const int value = CardValue(card);
    const bool again = CardObligesAnotherMove(card, playerCount);
    if (IsKingOfHearts(card))
        return "Король червей: следующий игрок берёт четыре карты, положивший ходит ещё раз";
    if (value == 7) return "Семёрка: следующий игрок берёт две карты, положивший ходит ещё раз";
    if (value == kAce) return "Туз: положивший ходит ещё раз";
    if (value == kJack) return "Валет: положивший заказывает масть, которой должен ходить следующий";
    if (value == 6)
        return again ? "Шестёрка: положивший ходит ещё раз"
                     : "Шестёрка: следующий игрок пропускает ход";
    if (value == 8 && again) return "Восьмёрка: положивший ходит ещё раз";
    if (value == 8 && playerCount == 4) return "Восьмёрка: пропускают ход двое следующих";
    return "";
}

std::string SuitOrderedText(int suit) {
    return "Заказана масть " + SuitSign(suit);
}

}  // namespace lumo
