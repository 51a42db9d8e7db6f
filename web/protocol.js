// The table's messages as the page reads and writes them: one JSON object per WebSocket text
// frame, version 1. What comes in is checked for its shape before the page uses any of it; a
// frame that is not a message the page knows is dropped.

import { CARD_COUNT, HAND_SLOTS, SEATS } from './rules.js';

export const VERSION = 1;
export const MAX_FRAME_BYTES = 4096;
export const MAX_NAME_CHARS = 10;
const CODE = /^[A-Z0-9]{8}$/;
const TOKEN = /^[0-9a-f]{32}$/;

const PHASES = new Set([
  'no_game', 'to_move', 'drawn', 'must_lay', 'order_suit', 'round_over', 'game_over',
]);
const EVENTS = new Set([
  'new_game', 'new_round', 'card_dealt', 'up_card_turned', 'up_jack_taken', 'card_drawn',
  'stock_closed', 'stock_ran_out', 'stock_refilled', 'card_laid', 'card_shown', 'suit_ordered',
  'moves_again', 'turn_passed', 'round_scored', 'game_over', 'game_abandoned', 'table_restored',
]);
const KINDS = new Set(['computer', 'network', 'host']);

function int(value, lo, hi) {
  return Number.isInteger(value) && value >= lo && value <= hi;
}

function text(value, most) {
  return typeof value === 'string' && value.length <= most;
}

// An array of SEATS numbers for seats 1..4, read into a list indexed by seat (index 0 unused).
function bySeat(value, lo, hi) {
  if (!Array.isArray(value) || value.length !== SEATS || !value.every((n) => int(n, lo, hi)))
    return null;
  return [0, ...value];
}

export function isTableCode(code) {
  return typeof code === 'string' && CODE.test(code);
}

export function isSeatToken(token) {
  return typeof token === 'string' && TOKEN.test(token);
}

// The code a link carries in its fragment: "#ABCD2345", upper-cased, or '' when none.
export function codeFromFragment(fragment) {
  const code = String(fragment || '').replace(/^#/, '').trim().toUpperCase();
  return isTableCode(code) ? code : '';
}

function readPlayers(list) {
  if (!Array.isArray(list) || list.length > SEATS) return null;
  const players = [];
  for (const p of list) {
    if (typeof p !== 'object' || p === null) return null;
    if (!int(p.seat, 1, SEATS) || !KINDS.has(p.kind) || !text(p.name, MAX_NAME_CHARS)) return null;
    players.push({ seat: p.seat, kind: p.kind, name: p.name, connected: p.connected === true });
  }
  return players;
}

function readView(m) {
  if (!int(m.step, 0, 2 ** 50) || !int(m.seat, 0, SEATS) || !int(m.player_count, 2, SEATS))
    return null;
  if (!PHASES.has(m.phase) || !int(m.turn, 1, SEATS) || !int(m.suit, 0, 4)) return null;
  if (!int(m.stock, 0, CARD_COUNT) || !int(m.history_rows, 0, 1 << 20)) return null;
  const scores = bySeat(m.scores, -1000000, 1000000);
  const letters = bySeat(m.letters, 0, SEATS);
  if (!scores || !letters) return null;
  if (!Array.isArray(m.pile) || m.pile.length > CARD_COUNT || !m.pile.every((c) => int(c, 1, CARD_COUNT)))
    return null;
  if (!Array.isArray(m.hands) || m.hands.length > SEATS) return null;
  const hands = [];
  for (const h of m.hands) {
    if (typeof h !== 'object' || h === null) return null;
    if (!int(h.seat, 1, SEATS) || !int(h.count, 0, HAND_SLOTS) || !int(h.slots, 0, 2 ** HAND_SLOTS - 1))
      return null;
    const hand = { seat: h.seat, count: h.count, slots: h.slots, cards: null };
    if (h.cards !== undefined) {
      if (!Array.isArray(h.cards) || h.cards.length !== HAND_SLOTS || !h.cards.every((c) => int(c, 0, CARD_COUNT)))
        return null;
      hand.cards = h.cards.slice();
    }
    hands.push(hand);
  }
  return {
    type: 'view', step: m.step, seat: m.seat, player_count: m.player_count, phase: m.phase,
    turn: m.turn, suit: m.suit, stock: m.stock, history_rows: m.history_rows, scores, letters,
    pile: m.pile.slice(), hands,
  };
}

function readEvent(m) {
  if (!EVENTS.has(m.event)) return null;
  if (!int(m.seat, 0, SEATS) || !int(m.slot, 0, HAND_SLOTS - 1) || !int(m.card, 0, CARD_COUNT))
    return null;
  if (!int(m.suit, 0, 4) || !int(m.count, 0, CARD_COUNT)) return null;
  const e = {
    type: 'event', event: m.event, seat: m.seat, slot: m.slot, card: m.card, suit: m.suit,
    count: m.count, forced: m.forced === true, on_empty_pile: m.on_empty_pile === true,
    answers_order: m.answers_order === true, automatic: m.automatic === true,
  };
  if (m.event === 'round_scored') {
    e.points = bySeat(m.points, -100000, 100000);
    e.letters = bySeat(m.letters, 0, SEATS);
    if (!e.points || !e.letters) return null;
  }
  if (m.event === 'game_over') {
    const lost = bySeat(m.lost, 0, 1);
    if (!lost) return null;
    e.lost = lost.map((n) => n === 1);
  }
  return e;
}

// A frame of the host as a message the page knows, or null.
export function readHostMessage(frame) {
  if (typeof frame !== 'string' || frame.length > MAX_FRAME_BYTES) return null;
  let m;
  try {
    m = JSON.parse(frame);
  } catch {
    return null;
  }
  if (typeof m !== 'object' || m === null || Array.isArray(m) || m.v !== VERSION) return null;
  switch (m.type) {
    case 'welcome': {
      const players = readPlayers(m.players);
      const watching = m.seat === 0 && m.token === undefined;
      if (!players || !int(m.seat, 0, SEATS) || !int(m.player_count, 2, SEATS)) return null;
      if (!watching && !isSeatToken(m.token)) return null;
      return { type: 'welcome', seat: m.seat, token: watching ? '' : m.token, player_count: m.player_count, players };
    }
    case 'seats': {
      const players = readPlayers(m.players);
      return players ? { type: 'seats', players } : null;
    }
    case 'view':
      return readView(m);
    case 'event':
      return readEvent(m);
    case 'history': {
      if (!int(m.from, 0, 1 << 20) || !Array.isArray(m.rows) || m.rows.length > 32) return null;
      const rows = [];
      for (const row of m.rows) {
        if (!Array.isArray(row) || row.length > SEATS || !row.every((n) => int(n, -1000000, 1000000)))
          return null;
        rows.push(row.slice());
      }
      return { type: 'history', from: m.from, rows };
    }
    case 'refused':
      return text(m.reason, 32) && text(m.text, 200) ? { type: 'refused', reason: m.reason, text: m.text } : null;
    case 'bye':
      return text(m.reason, 32) ? { type: 'bye', reason: m.reason } : null;
    default:
      return null;
  }
}

export function joinFrame(code, name, token, watch = false) {
  const m = { v: VERSION, type: 'join', code, name, seat_news: true };
  if (token) m.token = token;
  if (watch) m.watch = true;
  return JSON.stringify(m);
}

export function moveFrame(step, move) {
  const m = { v: VERSION, type: 'move', step, move: move.kind };
  if (move.kind === 'lay') {
    m.card = move.card;
    if (move.suit) m.suit = move.suit;
  }
  return JSON.stringify(m);
}

// Counts the page keeps between two views, for what an event alone cannot say: whether a draw
// the seat cannot see brought a card (one comes whenever the stock has one and the hand room).
export class TableCounts {
  constructor() {
    this.stock = 0;
    this.hands = [0, 0, 0, 0, 0];
  }

  setView(view) {
    this.stock = view.stock;
    this.hands = [0, 0, 0, 0, 0];
    for (const h of view.hands) this.hands[h.seat] = h.count;
  }

  // The event with `none` set on a draw that brought nothing.
  read(e) {
    const out = { ...e };
    switch (e.event) {
      case 'new_round':
        this.stock = CARD_COUNT;
        this.hands = [0, 0, 0, 0, 0];
        break;
      case 'card_dealt':
        this.stock = Math.max(0, this.stock - 1);
        ++this.hands[e.seat];
        break;
      case 'up_card_turned':
        this.stock = Math.max(0, this.stock - 1);
        break;
      case 'up_jack_taken':
        ++this.hands[e.seat];
        break;
      case 'card_drawn': {
        const came = e.card !== 0 || (this.stock > 0 && this.hands[e.seat] < HAND_SLOTS);
        out.none = !came;
        if (came) {
          this.stock = Math.max(0, this.stock - 1);
          ++this.hands[e.seat];
        }
        break;
      }
      case 'stock_ran_out':
        this.stock = 0;
        break;
      case 'stock_refilled':
        this.stock = e.count;
        break;
      case 'card_laid':
        this.hands[e.seat] = Math.max(0, this.hands[e.seat] - 1);
        break;
      default:
        break;
    }
    return out;
  }
}
