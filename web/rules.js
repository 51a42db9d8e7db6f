// The cards and the few rules the page needs to mark what its seat may do: which card may go on
// the pile, whether a jack asks for a suit, the seats in play. The host checks every move again;
// these only spare the player a refusal.

export const SEATS = 4;
export const CARD_COUNT = 36;
export const HAND_SLOTS = 16;
export const JACK = 2;
export const QUEEN = 3;
export const KING = 4;
export const ACE = 11;
export const HEARTS = 4;
export const SPADES = 1;
export const CLUBS = 2;
export const DIAMONDS = 3;
export const SCORE_LIMIT = 100;
export const LETTERS_TO_LOSE = 4;
export const WORD = ['Л', 'У', 'М', 'О'];

// The card-sized pictures the host draws: 1..36 the faces, then these.
export const PICTURE_EMPTY = 37;
export const PICTURE_BACK = 38;

const RANK_VALUES = [6, 7, 8, 9, 10, JACK, QUEEN, KING, ACE];
const RANK_LABELS = ['6', '7', '8', '9', '10', 'В', 'Д', 'К', 'Т'];
const SUIT_SIGNS = ['♠', '♣', '♦', '♥'];

export function isCard(id) {
  return Number.isInteger(id) && id >= 1 && id <= CARD_COUNT;
}

export function cardSuit(id) {
  return isCard(id) ? Math.floor((id - 1) / 9) + 1 : 0;
}

export function cardValue(id) {
  return isCard(id) ? RANK_VALUES[(id - 1) % 9] : 0;
}

export function rankLabel(id) {
  return isCard(id) ? RANK_LABELS[(id - 1) % 9] : '--';
}

export function suitSign(suit) {
  return suit >= 1 && suit <= 4 ? SUIT_SIGNS[suit - 1] : '?';
}

export function cardLabel(id) {
  return isCard(id) ? rankLabel(id) + suitSign(cardSuit(id)) : '--';
}

export function isJack(id) {
  return cardValue(id) === JACK;
}

// Two players sit at seats 1 and 3.
export function seatInPlay(playerCount, i) {
  return playerCount === 2 && i === 1 ? 3 : i + 1;
}

export function seatsInPlay(playerCount) {
  const seats = [];
  for (let i = 0; i < playerCount; ++i) seats.push(seatInPlay(playerCount, i));
  return seats;
}

export function isSeatInPlay(playerCount, seat) {
  return playerCount === 2 ? seat === 1 || seat === 3 : seat >= 1 && seat <= playerCount;
}

// The seat k places after `current` in the play order.
export function seatAfter(playerCount, current, k) {
  if (playerCount === 2) return k % 2 === 0 ? current : current === 1 ? 3 : 1;
  return ((current - 1 + k) % playerCount) + 1;
}

// Whether `card` may go on `top` (null: the pile the dealer emptied, where any card goes) while
// `orderedSuit` (0: none) holds: a jack always, otherwise the ordered suit, or the top's suit or
// value.
export function canCover(card, top, orderedSuit) {
  if (!isCard(card)) return false;
  if (top === null) return true;
  if (isJack(card)) return true;
  if (orderedSuit > 0) return cardSuit(card) === orderedSuit;
  return cardSuit(card) === cardSuit(top) || cardValue(card) === cardValue(top);
}

const TO_MOVE = new Set(['to_move', 'drawn', 'must_lay']);

export function topCard(view) {
  return view.pile.length > 0 ? view.pile[view.pile.length - 1] : 0;
}

// The moves open to the view's own seat: the cards of its hand it may lay, a draw, a pass.
export function legalMoves(view) {
  const moves = { cards: new Set(), draw: false, pass: false };
  if (!view || !TO_MOVE.has(view.phase) || view.turn !== view.seat) return moves;
  const top = view.phase === 'must_lay' ? null : topCard(view);
  for (const card of ownHand(view)) if (canCover(card, top, view.suit)) moves.cards.add(card);
  moves.draw = view.phase === 'to_move';
  moves.pass = view.phase === 'drawn';
  return moves;
}

// The window's hints: the legal cards, or the stock when no card fits and a draw is open.
export function hints(view) {
  const moves = legalMoves(view);
  return { cards: moves.cards, stock: moves.cards.size === 0 && moves.draw, pass: moves.pass };
}

export function handOf(view, seat) {
  return view.hands.find((h) => h.seat === seat);
}

// The cards of the seat's own hand, in slot order.
export function ownHand(view) {
  const hand = handOf(view, view.seat);
  return hand && hand.cards ? hand.cards.filter((c) => c !== 0) : [];
}

// A jack laid asks its player for a suit unless it ends the round: it was the last card, or only
// jacks are left, which follow it by themselves.
export function jackAsksSuit(view, card) {
  if (!isJack(card)) return false;
  return ownHand(view).some((c) => c !== card && !isJack(c));
}

// Why a card may not be laid, as the window says it; empty when it may.
export function whyRefused(view, card) {
  if (!TO_MOVE.has(view.phase)) return '';
  const top = view.phase === 'must_lay' ? null : topCard(view);
  if (!isCard(card) || canCover(card, top, view.suit)) return '';
  if (view.suit > 0)
    return 'Заказана масть ' + suitSign(view.suit) + ': нужна карта этой масти или валет';
  return 'Нужна масть ' + suitSign(cardSuit(top)) + ', значение ' + rankLabel(top) + ' или валет';
}

export function russianPlural(count, one, few, many) {
  const n = Math.abs(count);
  const tens = n % 100;
  const units = n % 10;
  if (tens >= 11 && tens <= 14) return many;
  if (units === 1) return one;
  return units >= 2 && units <= 4 ? few : many;
}

export function lettersTaken(count) {
  return WORD.slice(0, Math.max(0, Math.min(count, LETTERS_TO_LOSE))).join('');
}

// A seat's score after a round that cost it `points`: past the limit a letter and nothing, at the
// limit exactly nothing.
export function scoreSeat(score, letters, points) {
  if (points === 0) return { entry: score, score, letters };
  const total = score + points;
  if (total > SCORE_LIMIT) return { entry: -1000 * (letters + 1), score: 0, letters: letters + 1 };
  const kept = total === SCORE_LIMIT ? 0 : total;
  return { entry: kept, score: kept, letters };
}
