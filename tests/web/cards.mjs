// Cards by suit and value for the page's tests, as the game numbers them.
export { ACE, CLUBS, DIAMONDS, HEARTS, JACK, KING, QUEEN, SPADES } from '../../web/rules.js';

const VALUES = [6, 7, 8, 9, 10, 2, 3, 4, 11];

export function card(suit, value) {
  return (suit - 1) * 9 + VALUES.indexOf(value) + 1;
}
