// What the page marks as its seat's moves, and what it says of a card that may not go.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ACE, card as C, CLUBS, DIAMONDS, HEARTS, JACK, KING, QUEEN, SPADES } from './cards.mjs';
import { cardLabel, hints, jackAsksSuit, legalMoves, seatAfter, whyRefused } from '../../web/rules.js';

// A view of seat 1 holding `hand`, the pile ending in `top`.
function view({ hand, top = C(HEARTS, 9), phase = 'to_move', turn = 1, suit = 0, players = 2 }) {
  const cards = new Array(16).fill(0);
  hand.forEach((c, i) => (cards[i] = c));
  return {
    seat: 1, player_count: players, phase, turn, suit, stock: 10,
    pile: top ? [top] : [], scores: [0, 0, 0, 0, 0], letters: [0, 0, 0, 0, 0],
    hands: [{ seat: 1, count: hand.length, slots: (1 << hand.length) - 1, cards }, { seat: 3, count: 3, slots: 7, cards: null }],
  };
}

test('the legal cards: suit, value or a jack; the ordered suit; any card on the emptied pile', () => {
  const hand = [C(HEARTS, 6), C(SPADES, 9), C(CLUBS, JACK), C(SPADES, KING), C(DIAMONDS, ACE)];
  const cases = [
    ['same suit, same value, a jack', {}, [C(HEARTS, 6), C(SPADES, 9), C(CLUBS, JACK)]],
    ['an ordered suit wants that suit or a jack', { top: C(HEARTS, JACK), suit: SPADES }, [C(SPADES, 9), C(CLUBS, JACK), C(SPADES, KING)]],
    ['the pile the dealer emptied takes anything', { top: 0, phase: 'must_lay' }, hand],
    ['after a draw the same cards, and a pass', { phase: 'drawn' }, [C(HEARTS, 6), C(SPADES, 9), C(CLUBS, JACK)]],
    ['another seat to move: nothing', { turn: 3 }, []],
    ['the round over: nothing', { phase: 'round_over' }, []],
  ];
  for (const [what, options, legal] of cases)
    assert.deepEqual([...legalMoves(view({ hand, ...options })).cards].sort(), legal.sort(), what);
  assert.deepEqual(legalMoves(view({ hand })).draw, true);
  assert.deepEqual(legalMoves(view({ hand, phase: 'drawn' })).pass, true);
  assert.deepEqual(legalMoves(view({ hand, phase: 'drawn' })).draw, false);
});

test('the stock is marked only when no card fits', () => {
  assert.equal(hints(view({ hand: [C(SPADES, 7)] })).stock, true);
  assert.equal(hints(view({ hand: [C(HEARTS, 7)] })).stock, false);
  assert.equal(hints(view({ hand: [C(SPADES, 7)], phase: 'drawn' })).stock, false);
});

test('a jack asks for a suit unless only jacks are left after it', () => {
  const cases = [
    [[C(CLUBS, JACK), C(SPADES, 7)], C(CLUBS, JACK), true],
    [[C(CLUBS, JACK)], C(CLUBS, JACK), false],
    [[C(CLUBS, JACK), C(HEARTS, JACK)], C(CLUBS, JACK), false],
    [[C(CLUBS, 7), C(HEARTS, JACK)], C(CLUBS, 7), false],
  ];
  for (const [hand, laid, asks] of cases) assert.equal(jackAsksSuit(view({ hand }), laid), asks, cardLabel(laid) + ' of ' + hand.map(cardLabel));
});

test('a refused card is explained in the window\'s words', () => {
  assert.equal(whyRefused(view({ hand: [C(SPADES, 7)] }), C(SPADES, 7)), 'Нужна масть ♥, значение 9 или валет');
  assert.equal(whyRefused(view({ hand: [C(HEARTS, 7)], top: C(CLUBS, JACK), suit: SPADES }), C(HEARTS, 7)),
    'Заказана масть ♠: нужна карта этой масти или валет');
  assert.equal(whyRefused(view({ hand: [C(HEARTS, QUEEN)] }), C(HEARTS, QUEEN)), '');
});

test('the play order of two, three and four players', () => {
  assert.deepEqual([1, 2].map((k) => seatAfter(2, 1, k)), [3, 1]);
  assert.deepEqual([1, 2, 3].map((k) => seatAfter(3, 3, k)), [1, 2, 3]);
  assert.deepEqual([1, 2, 3, 4].map((k) => seatAfter(4, 2, k)), [3, 4, 1, 2]);
});
