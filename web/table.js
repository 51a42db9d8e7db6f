// Draws the table of one seat (or of a watcher) into the page: the other hands, the stock and the
// pile, the seat's own hand with its legal cards marked, the scores and the move log.

import { handLayout, pictureWidth } from './layout.js';
import {
  cardLabel, hints, isCard, lettersTaken, PICTURE_BACK, PICTURE_EMPTY, seatsInPlay,
  suitSign, topCard,
} from './rules.js';

const $ = (id) => document.getElementById(id);

function cardWidth(element, fallback) {
  const value = parseFloat(getComputedStyle(element).getPropertyValue('--card-width'));
  return Number.isFinite(value) && value > 0 ? value : fallback;
}

export function pictureUrl(picture, cssWidth) {
  return '/cards/' + picture + '.png?w=' + pictureWidth(cssWidth, window.devicePixelRatio);
}

function cardImage(card, cssWidth, open = true) {
  const img = document.createElement('img');
  img.src = pictureUrl(open && isCard(card) ? card : PICTURE_BACK, cssWidth);
  img.alt = open && isCard(card) ? cardLabel(card) : '';
  img.draggable = false;
  img.width = Math.round(cssWidth);
  img.height = Math.round(cssWidth * 1.5);
  return img;
}

// The first letters of a name and what the seat holds, for the score table's head.
function scoreCell(tag, textContent, className) {
  const cell = document.createElement(tag);
  cell.textContent = textContent;
  if (className) cell.className = className;
  return cell;
}

export class TableView {
  constructor(actions) {
    this.actions = actions; // { lay(card), draw(), pass(), refused(card) }
    this.focusCard = 0;
    $('stock').addEventListener('click', () => this.actions.draw());
    $('pass').addEventListener('click', () => this.actions.pass());
    $('hand').addEventListener('keydown', (e) => this.handKey(e));
    document.addEventListener('keydown', (e) => this.tableKey(e));
  }

  // Arrows walk the hand; Enter or Space on a card lays it (the buttons do that by themselves).
  handKey(e) {
    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
    const buttons = [...$('hand').querySelectorAll('button')];
    const at = buttons.indexOf(document.activeElement);
    if (buttons.length === 0) return;
    const next = at < 0 ? 0 : (at + (e.key === 'ArrowRight' ? 1 : buttons.length - 1)) % buttons.length;
    buttons[next].focus();
    e.preventDefault();
  }

  // The window's keys: the stock with "к" or "d", a pass with "п" or "p".
  tableKey(e) {
    if (e.target && (e.target.tagName === 'INPUT' || e.ctrlKey || e.altKey || e.metaKey)) return;
    if (document.querySelector('dialog[open]')) return;
    const key = e.key.toLowerCase();
    if (key === 'd' || key === 'к') this.actions.draw();
    else if (key === 'p' || key === 'з' || key === 'п') this.actions.pass();
  }

  render(page) {
    const { view, names, watching } = page;
    if (!view) return;
    const marks = watching ? { cards: new Set(), stock: false, pass: false } : hints(view);
    this.renderOthers(view, names);
    this.renderCenter(view, marks, page.moving);
    this.renderMine(view, names, marks, watching, page.moving);
    this.renderScores(view, names, page.history);
  }

  renderOthers(view, names) {
    const others = $('others');
    others.replaceChildren();
    const seats = seatsInPlay(view.player_count).filter((s) => s !== view.seat);
    const width = cardWidth(others, 30);
    for (const seat of seats) {
      const hand = view.hands.find((h) => h.seat === seat) || { count: 0, cards: null };
      const box = document.createElement('div');
      box.className = 'seat' + (view.turn === seat && running(view) ? ' turn' : '');
      box.dataset.seat = seat;
      const line = document.createElement('div');
      line.className = 'seat-line';
      line.append(scoreCell('span', names[seat] || 'Место ' + seat, 'name'));
      if (view.turn === seat && running(view)) line.append(scoreCell('span', '●', 'turn-mark'));
      line.append(scoreCell('span', String(hand.count), 'count'));
      box.append(line);
      const cards = document.createElement('div');
      cards.className = 'mini-hand';
      const shown = hand.cards ? hand.cards.filter((c) => c !== 0) : new Array(hand.count).fill(0);
      const room = Math.max(60, others.clientWidth / Math.max(1, seats.length) - 12);
      const layout = handLayout(shown.length, room, width, 2, 6);
      shown.forEach((card, i) => {
        const img = cardImage(card, width, hand.cards !== null);
        img.style.left = layout.cards[i].left + 'px';
        img.style.top = layout.cards[i].row * width * 0.5 + 'px';
        cards.append(img);
      });
      cards.style.height = (layout.rows > 0 ? width * 1.5 + (layout.rows - 1) * width * 0.5 : 0) + 'px';
      box.append(cards);
      others.append(box);
    }
  }

  renderCenter(view, marks, moving) {
    const width = cardWidth($('center'), 64);
    const stock = $('stock');
    stock.querySelector('img').src = pictureUrl(view.stock > 0 ? PICTURE_BACK : PICTURE_EMPTY, width);
    $('stock-count').textContent = String(view.stock);
    stock.classList.toggle('hint', marks.stock && !moving);
    stock.setAttribute('aria-label', 'Колода: ' + view.stock);
    const pile = $('pile-cards');
    pile.replaceChildren();
    const top = topCard(view);
    // The top card and the two under it, turned a little, as they lie.
    const shown = view.pile.slice(-3);
    shown.forEach((card, i) => {
      const img = cardImage(card, width);
      img.className = 'pile-card';
      img.style.transform = 'rotate(' + (i - shown.length + 1) * 7 + 'deg)';
      pile.append(img);
    });
    if (shown.length === 0) pile.append(cardImage(PICTURE_EMPTY, width, false));
    const ordered = $('ordered');
    ordered.hidden = !(view.suit > 0);
    ordered.textContent = view.suit > 0 ? suitSign(view.suit) : '';
    ordered.className = view.suit === 3 || view.suit === 4 ? 'red' : '';
    $('pile').setAttribute('aria-label', 'Сброс: ' + (top ? cardLabel(top) : 'пусто'));
    $('pass').hidden = !marks.pass;
  }

  renderMine(view, names, marks, watching, moving) {
    $('mine').hidden = watching;
    if (watching) return;
    $('my-name').textContent = names[view.seat] || 'Место ' + view.seat;
    $('my-turn').hidden = !(view.turn === view.seat && running(view));
    $('mine').classList.toggle('turn', view.turn === view.seat && running(view));
    const handBox = $('hand');
    const hand = view.hands.find((h) => h.seat === view.seat);
    const cards = hand && hand.cards ? hand.cards.filter((c) => c !== 0) : [];
    const width = cardWidth(handBox, 64);
    const layout = handLayout(cards.length, handBox.clientWidth || 360, width, 6, 30);
    const hadFocus = handBox.contains(document.activeElement);
    handBox.replaceChildren();
    cards.forEach((card, i) => {
      const button = document.createElement('button');
      button.className = 'card-button' + (marks.cards.has(card) && !moving ? ' legal' : '');
      button.dataset.card = card;
      button.setAttribute('aria-label', cardLabel(card) + (marks.cards.has(card) ? ', можно положить' : ''));
      button.style.left = layout.cards[i].left + 'px';
      button.style.top = layout.cards[i].row * (width * 1.5 * 0.62) + 'px';
      button.append(cardImage(card, width));
      button.addEventListener('click', () => {
        this.focusCard = card;
        if (marks.cards.has(card)) this.actions.lay(card);
        else this.actions.refused(card);
      });
      handBox.append(button);
    });
    handBox.style.height =
      (layout.rows > 0 ? width * 1.5 + (layout.rows - 1) * width * 1.5 * 0.62 : width * 1.5) + 12 + 'px';
    if (hadFocus) {
      const again = handBox.querySelector('[data-card="' + this.focusCard + '"]') || handBox.querySelector('.legal') || handBox.firstChild;
      if (again) again.focus();
    }
  }

  renderScores(view, names, history) {
    const table = $('scores');
    table.replaceChildren();
    const seats = seatsInPlay(view.player_count);
    const head = document.createElement('tr');
    for (const seat of seats) head.append(scoreCell('th', names[seat] || 'Место ' + seat));
    const thead = document.createElement('thead');
    thead.append(head);
    const body = document.createElement('tbody');
    for (const row of history) {
      const tr = document.createElement('tr');
      seats.forEach((seat, column) => {
        const entry = row[column] ?? 0;
        // A letter's row holds −1000 times the letter's number, shown as the window shows it:
        // the word so far, «л», «лу», «лум», «лумо».
        const letter = entry <= -1000 ? lettersTaken(Math.floor(-entry / 1000)).toLowerCase() : '';
        tr.append(scoreCell('td', letter || String(entry), letter ? 'letter' : ''));
      });
      body.append(tr);
    }
    const foot = document.createElement('tfoot');
    const sums = document.createElement('tr');
    const letters = document.createElement('tr');
    for (const seat of seats) {
      const cell = scoreCell('td', String(view.scores[seat]), 'total');
      cell.dataset.seat = seat;
      cell.dataset.score = view.scores[seat];
      cell.dataset.letters = view.letters[seat];
      sums.append(cell);
      letters.append(scoreCell('td', lettersTaken(view.letters[seat]), 'letters'));
    }
    foot.append(sums, letters);
    table.append(thead, body, foot);
  }

  renderLog(lines) {
    const log = $('log');
    // Lines before the last stay as they were; only the last may have been rewritten.
    while (log.children.length > lines.length) log.lastChild.remove();
    for (let i = 0; i < lines.length; ++i) {
      if (i < log.children.length - 1) continue;
      if (i < log.children.length) {
        log.children[i].textContent = lines[i];
      } else {
        const item = document.createElement('li');
        item.textContent = lines[i];
        log.append(item);
      }
    }
    log.scrollTop = log.scrollHeight;
  }
}

export function running(view) {
  return ['to_move', 'drawn', 'must_lay', 'order_suit'].includes(view.phase);
}

