// A hand fits its width: side by side, then overlapping, then in rows, never a card off the edge.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { handLayout, pictureWidth } from '../../web/layout.js';

test('a hand stays within its width at every count', () => {
  for (const [width, cardWidth, minStep] of [[374, 64, 30], [900, 88, 30], [120, 30, 6]]) {
    for (let count = 1; count <= 16; ++count) {
      const layout = handLayout(count, width, cardWidth, 6, minStep);
      assert.equal(layout.cards.length, count);
      for (const c of layout.cards) {
        assert.ok(c.left >= 0 && c.left + cardWidth <= width + 1, `${count} cards in ${width}: ${c.left}`);
      }
      if (layout.rows > 1 || count > 1) assert.ok(layout.step >= Math.min(minStep, cardWidth + 6) - 0.5 || layout.rows === 1);
    }
  }
});

test('a few cards lie side by side, many overlap, too many take two rows', () => {
  assert.deepEqual(handLayout(3, 374, 64).cards.map((c) => c.row), [0, 0, 0]);
  assert.equal(handLayout(3, 374, 64).step, 70);
  const eight = handLayout(8, 374, 64, 6, 30);
  assert.equal(eight.rows, 1);
  assert.ok(eight.step < 64 && eight.step >= 30);
  const sixteen = handLayout(16, 374, 64, 6, 30);
  assert.equal(sixteen.rows, 2);
});

test('pictures are asked for within the host\'s widths', () => {
  assert.equal(pictureWidth(64, 1), 64);
  assert.equal(pictureWidth(64, 3), 192);
  assert.equal(pictureWidth(400, 3), 512);
  assert.equal(pictureWidth(4, 1), 16);
});
