// The web log's lines against the window's: the same events read as the same words.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ACE, card as C, CLUBS, DIAMONDS, HEARTS, JACK, KING, QUEEN, SPADES } from './cards.mjs';
import { MoveStory } from '../../web/story.js';

const NAMES = ['', 'Игрок 1', 'Лумик (2)', 'Лумик (3)', 'Лумоша'];

const E = (event, seat = 0, card = 0, extra = {}) => ({ event, seat, slot: 0, card, suit: 0, count: 0, forced: false, automatic: false, ...extra });
const forced = (seat, card = 0) => E('card_drawn', seat, card, { forced: true });
const passed = (seat, count = 0) => E('turn_passed', seat, 0, { count });
const ordered = (seat, suit) => E('suit_ordered', seat, 0, { suit });
const refilled = (count) => E('stock_refilled', 0, 0, { count });
const automatic = (seat, card) => E('card_laid', seat, card, { automatic: true });
const scored = (seat, points, letters = [0, 0, 0, 0]) => E('round_scored', seat, 0, { points: [0, ...points], letters: [0, ...letters] });

function told(players, events, scores = [0, 0, 0, 0], letters = [0, 0, 0, 0]) {
  const story = new MoveStory();
  story.setTable({ player_count: players, scores: [0, ...scores], letters: [0, ...letters], turn: 1 }, NAMES, 0);
  for (const e of events) story.tell(e);
  return story.lines;
}

const moves = [
  ['a six skips the next seat', 3, [E('card_laid', 2, C(HEARTS, 6)), passed(1, 1)],
    ['Лумик (2) кладёт 6♥ — Лумик (3) пропускает ход']],
  ['an eight of four players skips two', 4, [E('card_laid', 3, C(CLUBS, 8)), passed(3, 2)],
    ['Лумик (3) кладёт 8♣ — Лумоша и Игрок 1 пропускают ход']],
  ['a plain card gives the turn on in silence', 3, [E('card_laid', 1, C(SPADES, 10)), passed(2)],
    ['Игрок 1 кладёт 10♠']],
  ['an ace: its player moves again', 3, [E('card_laid', 2, C(CLUBS, ACE)), E('moves_again', 2)],
    ['Лумик (2) кладёт Т♣ — ходит ещё раз']],
  ['a draw, then a pass', 3, [E('card_drawn', 1, C(DIAMONDS, 9)), E('stock_closed', 1), passed(2)],
    ['Игрок 1 берёт карту из колоды', 'Игрок 1 пасует']],
  ['a draw hidden from this seat', 3, [E('card_drawn', 2), E('stock_closed', 2)],
    ['Лумик (2) берёт карту из колоды']],
  ['a draw from nothing', 2, [E('card_drawn', 3, 0, { none: true }), E('stock_closed', 3)],
    ['Лумик (3) не может взять карту из колоды']],
  ['a draw that empties the stock refills it', 3, [E('card_drawn', 3), refilled(21), E('stock_closed', 3)],
    ['Лумик (3) берёт карту из колоды — колода пополнена из отбоя: 21 карта']],
  ['a jack and its suit', 4, [E('card_laid', 4, C(SPADES, JACK)), ordered(4, HEARTS), passed(1)],
    ['Лумоша кладёт В♠', 'Лумоша заказывает ♥']],
  ['a seven: the next seat draws two', 3, [E('card_laid', 1, C(CLUBS, 7)), forced(2), forced(2), E('moves_again', 1)],
    ['Игрок 1 кладёт 7♣ — Лумик (2) берёт две карты из колоды — Игрок 1 ходит ещё раз']],
  ['the king of hearts with a stock that runs short', 2,
    [E('card_laid', 3, C(HEARTS, KING)), forced(1), refilled(5), forced(1), forced(1), forced(1), E('moves_again', 3)],
    ['Лумик (3) кладёт К♥ — Игрок 1 берёт одну карту из колоды — колода пополнена из отбоя: 5 карт — Игрок 1 берёт три карты из колоды — Лумик (3) ходит ещё раз']],
  ['a deal and who moves first', 3,
    [E('new_round', 2), E('card_dealt', 3), E('card_dealt', 1, 5), E('up_card_turned', 0, C(DIAMONDS, 6)), passed(1, 1)],
    ['Партия 1, сдаёт Лумик (2) — открыта 6♦ — Лумик (3) пропускает ход — первым ходит Игрок 1']],
  ['a deal that turns up a jack', 2,
    [E('new_round', 1), E('up_card_turned', 0, C(CLUBS, JACK)), E('up_jack_taken', 1, C(CLUBS, JACK)), passed(1), E('card_laid', 1, C(HEARTS, 10)), passed(3)],
    ['Партия 1, сдаёт Игрок 1 — открыта В♣ — валета забирает сдающий и кладёт любую карту — первым ходит Игрок 1', 'Игрок 1 кладёт 10♥']],
  ['a new game, then one given up', 2, [E('new_game'), E('game_abandoned')], ['Новая игра', 'Игра прервана']],
];

test('each move reads as one line, as in the window', () => {
  for (const [what, players, events, lines] of moves) assert.deepEqual(told(players, events), lines, what);
});

test('the round summary tells the points and why', () => {
  const cases = [
    ['out on a jack', 3, [0, 90, 10, 0], [E('card_laid', 2, C(SPADES, JACK)), scored(2, [24, 0, 30, 0], [1, 0, 0, 0])],
      ['Лумик (2) кладёт В♠', 'Конец партии 1: Лумик (2) выходит валетом: очки остальных удвоены',
        'Игрок 1: 24 очка (карты на руке ×2), счёт перевалил за 100 — буква и счёт с нуля',
        'Лумик (2): 0 очков, счёт 10', 'Лумик (3): 30 очков (карты на руке ×2), счёт 30',
        'Игрок 1 получает букву «Л»: собрано «Л»']],
    ['out on the queen of spades', 3, [0, 90, 10, 0], [E('card_laid', 3, C(SPADES, QUEEN)), scored(3, [9, 4, -20, 0])],
      ['Лумик (3) кладёт Д♠', 'Конец партии 1: Лумик (3) выходит дамой пик: снимает 20 очков со своего счёта',
        'Игрок 1: 9 очков, счёт 99', 'Лумик (2): 4 очка, счёт 14', 'Лумик (3): −20 очков, счёт −20']],
    ['out on a run of jacks', 2, [0, 90, 0, 10], [E('card_laid', 1, C(CLUBS, JACK)), automatic(1, C(HEARTS, JACK)), scored(1, [0, 0, 90, 0])],
      ['Игрок 1 кладёт В♣ — за ним сам ложится В♥', 'Конец партии 1: Игрок 1 выходит, выложив подряд 2 валета: очки остальных ×4',
        'Игрок 1: 0 очков, счёт 90', 'Лумик (3): 90 очков (карты на руке ×4), ровно 100 — счёт с нуля']],
  ];
  for (const [what, players, scores, events, lines] of cases)
    assert.deepEqual(told(players, events, scores.slice(1)), lines, what);
});

test('the last letter ends the game', () => {
  const lines = told(2, [E('card_laid', 3, C(HEARTS, 9)), scored(3, [10, 0, 0, 0], [4, 0, 1, 0]),
    E('game_over', 3, 0, { lost: [false, true, false, false, false] })], [95, 0, 40, 0], [3, 0, 1, 0]);
  assert.equal(lines[lines.length - 2], 'Игрок 1 получает последнюю букву «О»: слово «ЛУМО» собрано');
  assert.equal(lines[lines.length - 1], 'Игра окончена: выигрывает Лумик (3), проигрывает Игрок 1');
});
