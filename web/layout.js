// Where the cards of a hand stand in the width it has: side by side while they fit, then
// overlapping down to a step a finger can still hit, then in more rows.

// A hand of `count` cards `cardWidth` wide in `width` pixels, cards `gap` apart when they fit and
// at least `minStep` apart when they overlap: each card's left edge and row, and the rows used.
export function handLayout(count, width, cardWidth, gap = 6, minStep = 28) {
  const cards = [];
  if (count <= 0) return { cards, rows: 0, step: 0 };
  const room = Math.max(width, cardWidth);
  const fitting = Math.floor((room + gap) / (cardWidth + gap));
  const overlapping = 1 + Math.floor((room - cardWidth) / minStep);
  const perRow = count <= fitting ? count : Math.max(1, Math.min(count, Math.max(fitting, overlapping)));
  const rows = Math.ceil(count / perRow);
  // Every row is as full as the first, the last may hold fewer; each row's step is the same, so
  // that the rows line up.
  const step = perRow <= 1 ? 0 : Math.min(cardWidth + gap, (room - cardWidth) / (perRow - 1));
  for (let i = 0; i < count; ++i) {
    const row = Math.floor(i / perRow);
    const inRow = row === rows - 1 ? count - row * perRow : perRow;
    const used = cardWidth + step * (inRow - 1);
    const start = (room - used) / 2;
    cards.push({ left: Math.round(start + step * (i % perRow)), row });
  }
  return { cards, rows, step };
}

// The pixel width to ask the host for a card shown `cssWidth` wide at this pixel ratio, within
// the host's bounds.
export function pictureWidth(cssWidth, ratio) {
  const pixels = Math.round(cssWidth * Math.min(Math.max(ratio || 1, 1), 3));
  return Math.min(512, Math.max(16, Math.ceil(pixels / 8) * 8));
}
