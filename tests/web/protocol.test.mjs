// The page reads only the messages it knows, of the shape the host sends, and tells a hidden
// draw from one that brought nothing.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { codeFromFragment, joinFrame, moveFrame, readHostMessage, TableCounts } from '../../web/protocol.js';

const view = {
  v: 1, type: 'view', step: 7, seat: 3, player_count: 2, phase: 'to_move', turn: 3, suit: 0, stock: 20,
  history_rows: 0, scores: [0, 0, 0, 0], letters: [0, 0, 0, 0], pile: [5],
  hands: [{ seat: 1, count: 2, slots: 3 }, { seat: 3, count: 2, slots: 3, cards: [1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] }],
};

test('a view is read with its seats indexed from one', () => {
  const m = readHostMessage(JSON.stringify(view));
  assert.equal(m.type, 'view');
  assert.deepEqual(m.scores, [0, 0, 0, 0, 0]);
  assert.equal(m.hands[0].cards, null);
  assert.deepEqual(m.hands[1].cards.slice(0, 2), [1, 2]);
});

test('frames of another shape are dropped', () => {
  const bad = [
    ['not JSON', '{'],
    ['another version', JSON.stringify({ ...view, v: 2 })],
    ['an unknown type', JSON.stringify({ v: 1, type: 'teleport' })],
    ['a card out of range', JSON.stringify({ ...view, pile: [37] })],
    ['scores of three seats', JSON.stringify({ ...view, scores: [0, 0, 0] })],
    ['a hand of fifteen slots', JSON.stringify({ ...view, hands: [{ seat: 3, count: 0, slots: 0, cards: new Array(15).fill(0) }] })],
    ['an unknown phase', JSON.stringify({ ...view, phase: 'dancing' })],
    ['an unknown event', JSON.stringify({ v: 1, type: 'event', event: 'card_stolen', seat: 1, slot: 0, card: 0, suit: 0, count: 0 })],
    ['a welcome with a bad token', JSON.stringify({ v: 1, type: 'welcome', seat: 1, token: 'x', player_count: 2, players: [] })],
    ['a name too long', JSON.stringify({ v: 1, type: 'seats', players: [{ seat: 1, kind: 'host', name: 'абвгдеёжзий', connected: true }] })],
    ['a frame too large', JSON.stringify({ v: 1, type: 'bye', reason: 'x'.repeat(5000) })],
    ['an array', '[1,2]'],
  ];
  for (const [what, frame] of bad) assert.equal(readHostMessage(frame), null, what);
});

test('a draw this seat cannot see brought a card only while the stock had one and the hand room', () => {
  const counts = new TableCounts();
  counts.setView({ stock: 1, hands: [{ seat: 1, count: 5 }, { seat: 3, count: 2 }] });
  const draw = { event: 'card_drawn', seat: 1, card: 0 };
  assert.equal(counts.read(draw).none, false);
  assert.equal(counts.stock, 0);
  assert.equal(counts.read(draw).none, true);
  counts.read({ event: 'stock_refilled', count: 4 });
  assert.equal(counts.read(draw).none, false);
  counts.setView({ stock: 5, hands: [{ seat: 1, count: 16 }] });
  assert.equal(counts.read(draw).none, true);
});

test('the code comes from the link\'s fragment, and the frames the page writes', () => {
  assert.equal(codeFromFragment('#abcd2345'), 'ABCD2345');
  assert.equal(codeFromFragment('#ABCD'), '');
  assert.equal(codeFromFragment('#ABCD-234'), '');
  assert.deepEqual(JSON.parse(joinFrame('ABCD2345', 'Аня', '')), { v: 1, type: 'join', code: 'ABCD2345', name: 'Аня', seat_news: true });
  assert.deepEqual(JSON.parse(moveFrame(4, { kind: 'lay', card: 11, suit: 2 })), { v: 1, type: 'move', step: 4, move: 'lay', card: 11, suit: 2 });
  assert.deepEqual(JSON.parse(moveFrame(4, { kind: 'draw' })), { v: 1, type: 'move', step: 4, move: 'draw' });
});
